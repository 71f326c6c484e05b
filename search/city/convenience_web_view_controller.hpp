#pragma once
// ConvenienceWebViewController: one service or ad page in a web view under the older bar titled
// `strTitle` ("ConvenienceWebViewController" with "strTitle" and "strUrl"); the older square opens
// it for its service plug-ins and the "便民" page for its service buttons and carousel pages. The
// address loads as given (http and https only). "正在加载数据" shows until a load ends, finished or
// failed. After every finished load a signed-in member's ad read is reported ("set.adread.add");
// a gift other than empty or null shows in the gold toast 2.0 s after the reply. A guest reports
// nothing; a failed report changes nothing.
#include <memory>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/web/web_view.hpp"

class ConvenienceWebViewController : public BaseViewController, public UIWebViewDelegate {
public:
    static constexpr const char* kClassName = "ConvenienceWebViewController";
    static constexpr const char* kLoading = "正在加载数据";

    static std::shared_ptr<ConvenienceWebViewController> make(const std::string& title, const std::string& url);

    // ---- BaseViewController
    void initViews() override;
    // ---- UIWebViewDelegate
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const nw::HttpError& error) override;

    std::string strTitle;
    std::string strUrl;
    std::shared_ptr<UIWebView> webView;
    // The gift of the last ad-read report.
    std::string strGold;

private:
    void hideLoading();
    bool loadingShown_ = false;
};
