/*
 * Shows one HTML note chosen by `strType` and sizes its card to the text. initViews sets the title
 * and builds the scroll view, web view and reloader; initData then asks for the text and loads it
 * into the web view. When loading ends, webViewDidFinishLoad stretches the card and the scroll
 * area. initData uses the reloader, so initViews has to come first.
 */
#include "mall/coupons/rq_rule_view_controller.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "ui-kit/lists/load_state_views.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr const char* kNotesCall = "get.onlineshop.instructions";
constexpr const char* kNotesAmber = "#ffbc00";
constexpr CGFloat kNotesSide = 10;

// "info" of the first record of a counted reply; none otherwise.
std::optional<std::string> notesText(const Json& reply, bool failed)
{
    // The order matters: the reply is checked before "data" is read, and the empty test comes
    // before index 0.
    if (failed || !TQTool::checkData(reply) || reply["data"].empty()) return std::nullopt;
    const Json* info = nw::objectForKey(reply["data"][0], "info");
    // A value that isn't a string counts as no text, which keeps the get below from throwing.
    if (!info || !info->is_string()) return std::nullopt;
    return info->get<std::string>();
}

}  // namespace

std::optional<RQRuleViewController::Notes> RQRuleViewController::notesOf(const std::string& word)
{
    if (word == "RedRule") return Notes{"红包规则", 1};
    if (word == "RedExplain") return Notes{"使用说明", 2};
    if (word == "CouponExplain") return Notes{"使用说明", 3};
    return std::nullopt;
}

void RQRuleViewController::initViews()
{
    const auto notes = notesOf(strType);
    // An unknown word leaves the title empty, and initData then sends nothing.
    labelTitle->setText(notes ? notes->title : "");
    const CGFloat W = screenW();
    scrView = UIView::make<UIScrollView>(CGRectMake(0, nw::mall::kBar, W, screenH() - nw::mall::kBar));
    scrView->setBackgroundColor(hex(nw::mall::kPageGrey));
    view()->addSubview(scrView);
    // Starts practically flat, so no empty amber card shows before the text has been measured.
    myExplainWebView = UIView::make<UIWebView>(CGRectMake(kNotesSide, kNotesSide, W - 2 * kNotesSide, 0.00001));
    myExplainWebView->setDelegate(std::dynamic_pointer_cast<UIWebViewDelegate>(shared_from_this()));
    myExplainWebView->setBackgroundColor(hex(kNotesAmber));
    myExplainWebView->layer()->cornerRadius = 4;
    myExplainWebView->setClipsToBounds(true);
    myExplainWebView->scrollView()->alwaysBounceVertical = false;
    scrView->addSubview(myExplainWebView);
    // The reloader belongs to this screen, so its callback holds the screen weakly; a strong
    // pointer would keep both alive.
    std::weak_ptr<RQRuleViewController> weak = sharedAs<RQRuleViewController>();
    reloader = XTNetReloader::make(scrView->frame(), nw::weakCall(weak, &RQRuleViewController::initData));
}

void RQRuleViewController::initData()
{
    const auto notes = notesOf(strType);
    if (!notes) return;
    // This also runs as the reloader's retry, so the reload view goes away before the new request
    // starts.
    reloader->dismiss();
    TQTool::showHud(view(), "", true);
    std::weak_ptr<RQRuleViewController> weak = sharedAs<RQRuleViewController>();
    WHTTPRequest::getParameters({{"type", notes->type}, {"siteid", nw::mall::kSiteId}}, kNotesCall,
                                [weak](const Json& reply, const auto& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    // The HUD is hidden before the text is examined, so success
                                    // and failure both clear it.
                                    TQTool::hideHud(self->view(), true);
                                    const auto text = notesText(reply, error.has_value());
                                    if (!text) {
                                        self->reloader->showInView(self->view());
                                        return;
                                    }
                                    self->myExplainWebView->loadHTMLString(*text, std::nullopt);
                                });
}

bool RQRuleViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&, UIWebViewNavigationType)
{
    return !webView.navigationStartedByPage();
}

void RQRuleViewController::webViewDidFinishLoad(UIWebView& webView)
{
    CGRect frame = webView.frame();
    // Keeps the width and asks only for the height that fits it. A text 500 high makes the card
    // end at 510, as it starts at 10, and the scroll content 520 high.
    frame.size.height = webView.sizeThatFits(CGSizeMake(frame.size.width, 0)).height;
    webView.setFrame(frame);
    scrView->setContentSize(CGSizeMake(scrView->frame().size.width, CGRectGetMaxY(frame) + kNotesSide));
}
