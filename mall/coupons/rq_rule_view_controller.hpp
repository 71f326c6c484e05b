#pragma once
// "红包规则" / "使用说明": one of the mall's three HTML notes, by the word the opener sets in
// `strType`: "RedRule" (type 1, the red-envelope page's rules), "RedExplain" (type 2, opened by
// "我的红包"), "CouponExplain" (type 3, opened by "我的优惠券"). "get.onlineshop.instructions"
// (mall API, GET, "type", "siteid") gives "info" of the first record, shown on an amber card that
// is as high as its text, in a scroll view below the bar; the page has no address and runs no
// native functions, and links it starts itself are not followed. A failed call or a reply without
// "info" shows the kit's reload view, whose "重新加载" asks again.
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/web/web_view.hpp"

class XTNetReloader;

class RQRuleViewController : public BaseMallViewController, public UIWebViewDelegate {
public:
    static constexpr const char* kClassName = "RQRuleViewController";

    std::string strType;
    std::shared_ptr<UIWebView> myExplainWebView;
    std::shared_ptr<UIScrollView> scrView;
    std::shared_ptr<XTNetReloader> reloader;

    // The title and "type" of a word; none for any other word.
    struct Notes {
        const char* title;
        int type;
    };
    static std::optional<Notes> notesOf(const std::string& word);

    // ---- BaseMallViewController
    void initViews() override;
    void initData() override;

    // ---- UIWebViewDelegate
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&, UIWebViewNavigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
};
