#pragma once
// An institution's profile: the record it was opened with (icon, "name", "订阅量：ordernum") over
// the institution's own introduction, the HTML "note" of "get.institutions.details", shown with
// pictures no wider than the page and 16-pixel side margins on white. A failed call toasts
// "数据请求失败" (centre, 0.6 s) and keeps the header.
//
// Registry "RQInsititutionDetailVC": "recieveDic" the institution record ("id", "icon", "name",
// "ordernum").
#include <memory>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/web/web_view.hpp"

class RQInsititutionDetailVC : public BaseNavViewController {
public:
    static constexpr const char* kClassName = "RQInsititutionDetailVC";

    Json recieveDic = Json::object();
    Json dataDic = Json::object();

    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UIView> topView;
    std::shared_ptr<UIButton> imageBtn;
    std::shared_ptr<UILabel> titleLab, subTitleLab;
    std::shared_ptr<UIWebView> webView;

    void initViews() override;
    void requestNetWork();
    void initMainUI();
    void loadWebView();
    // The page loaded for a note: the picture rule, the processed note, then the white body.
    static std::string pageFor(const std::string& note);
};

namespace nw::government {
void registerInstitutionProfile();
}  // namespace nw::government
