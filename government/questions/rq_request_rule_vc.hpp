#pragma once
// "Tarnwick《Nearwell》客户端用户发布提问规定": the rules for publishing questions, opened by the
// question form's link "发布提问规定" (screen registry "RQRequestRuleVC", no arguments). A red
// mark and the heading over a web view with the rules.
//
// Calls "get.mobile.protocol" {"id": 1} on every opening; the first record's "protocol" (HTML, ""
// when missing) is prepared by TQHTML and loaded after the image style and before the white body
// with 16-pixel side margins. A failed reply toasts "数据请求失败" and leaves the web view empty.
// The rules run no page scripts.
#include <memory>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"

class UIScrollView;
class UIWebView;

class RQRequestRuleVC : public BaseNavViewController {
public:
    static constexpr const char* kClassName = "RQRequestRuleVC";
    static constexpr const char* kHeading = "Tarnwick《Nearwell》客户端用户发布提问规定";

    // The whole text the web view loads for a protocol record.
    static std::string pageHTML(const Json& record);

    // ---- the base life cycle
    void initViews() override;
    void initData() override;

    std::shared_ptr<UILabel> titleLab;
    std::shared_ptr<UIWebView> webView();
    std::shared_ptr<UIScrollView> scrollView();
    Json dataDic = Json::object();

protected:
    Look look() const override;

private:
    void render();
    std::shared_ptr<UIWebView> webView_;
    std::shared_ptr<UIScrollView> scrollView_;
};
