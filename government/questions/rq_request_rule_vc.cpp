/*
 * Shows the publishing rules as a web page under a heading with a red mark. initViews lays out
 * mark, heading and web view inside a scroll view, each placed from the measured size of the one
 * before. initData requests the rules, stores the first record in dataDic and calls render, which
 * wraps its HTML and loads it. The web view and the scroll view are created on first use, so their
 * accessors can be called in any order.
 */
#include "government/questions/rq_request_rule_vc.hpp"

#include "api/requests/h_http_request.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/html_text.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/web/web_view.hpp"

namespace {

using namespace nw::government;

constexpr CGFloat kRuleBar = 64;
constexpr const char* kRuleMark = "#E60006";
constexpr const char* kRuleStyle = "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>";
constexpr const char* kRuleBody = "<body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">";

}  // namespace

// The body tag comes after the text on purpose of its attributes only: an HTML parser that meets a
// second body tag adds its missing attributes to the body already open, so the margins and the
// white background apply to the text before it. Attributes already set by a body tag in the
// protocol win.
std::string RQRequestRuleVC::pageHTML(const Json& record)
{
    const TQHTML prepared(textOf(record, "protocol"));
    return std::string(kRuleStyle) + prepared.htmlString() + kRuleBody;
}

nw::FixedBarViewController::Look RQRequestRuleVC::look() const
{
    // The white bar keeps the base's dark back arrow: the app's "back2_new" is drawn white for the
    // gallery's black bar and would not show here.
    Look l = BaseNavViewController::look();
    l.rightNormal = l.rightHighlighted = l.rightSelected = "";
    return l;
}

std::shared_ptr<UIScrollView> RQRequestRuleVC::scrollView()
{
    if (scrollView_) return scrollView_;
    const CGFloat width = screenWidth(), height = screenHeight();
    scrollView_ = UIView::make<UIScrollView>(CGRect{0, kRuleBar, width, height - kRuleBar});
    scrollView_->pagingEnabled = true;
    scrollView_->setBackgroundColor(UIColor::whiteColor());
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->showsVerticalScrollIndicator = false;
    // The content is exactly as large as the frame, so this outer view has no distance to scroll.
    // Long rules scroll inside the web view instead.
    scrollView_->setContentSize(CGSize{width, height - kRuleBar});
    return scrollView_;
}

// Starts with an empty frame, because the real one depends on the heading's height, which
// initViews measures.
std::shared_ptr<UIWebView> RQRequestRuleVC::webView()
{
    if (!webView_) webView_ = UIView::make<UIWebView>(CGRectZero);
    return webView_;
}

// ---- the base life cycle

void RQRequestRuleVC::initViews()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    labelTitle->setText("");
    view()->addSubview(scrollView());

    auto mark = UIView::make<UIView>(CGRect{10, 10, scaledH(5), scaledV(14)});
    mark->setBackgroundColor(UIColor::colorWithHexString(kRuleMark));
    scrollView()->addSubview(mark);

    const CGFloat markRight = CGRectGetMaxX(mark->frame());
    // The width leaves 10 points free on the right: with the mark ending at 15 on a 375-point
    // screen the label starts at 25, is 340 wide and ends at 365.
    titleLab = UIView::make<UILabel>(CGRect{markRight + 10, 10, width - markRight - 20, scaledV(40)});
    titleLab->numberOfLines = 0;
    titleLab->font = UIFont::systemFontOfSize(plusSize(17, 19));
    titleLab->setText(kHeading);
    // Needs the width, font and text set above, since they decide how the heading wraps.
    // Everything placed below uses the resulting height.
    UILabel_AutoSize::resizeLabelVertical(*titleLab);
    scrollView()->addSubview(titleLab);
    CGRect markFrame = mark->frame();
    // Centres the mark on the resized heading: a heading at y 10 with height 48 has its middle at
    // 34, so a mark 14 high moves to y 27.
    markFrame.origin.y = CGRectGetMidY(titleLab->frame()) - markFrame.size.height / 2;
    mark->setFrame(markFrame);

    const CGFloat labelBottom = CGRectGetMaxY(titleLab->frame());
    // Fills what is left under the heading: on a 667-point screen with the heading ending at 58,
    // the height is 667 - 64 - 58 = 545.
    webView()->setFrame(CGRect{0, labelBottom, width, height - kRuleBar - labelBottom});
    webView()->scrollView()->bounces = true;
    webView()->scrollView()->setScrollEnabled(true);
    scrollView()->addSubview(webView());
}

void RQRequestRuleVC::initData()
{
    std::weak_ptr<RQRequestRuleVC> weak = sharedAs<RQRequestRuleVC>();
    HHTTPRequest::postParameters({{"id", 1}}, "get.mobile.protocol",
                                 [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     if (!isGoodList(reply, error)) return failedToast(self->view());
                                     const Json& data = reply["data"];
                                     // An empty list is a valid reply and still renders, with an
                                     // empty record in place of the first one. The record is
                                     // copied into the screen because the reply belongs to the
                                     // callback.
                                     self->dataDic = data.empty() ? Json::object() : data[0];
                                     self->render();
                                 });
}

void RQRequestRuleVC::render()
{
    // Keeps phone numbers, dates and the like in the rules as plain text instead of turning them
    // into links.
    webView()->dataDetectorTypes = UIDataDetectorTypeNone;
    // The rules are shown, never run: a script in them cannot move the page elsewhere.
    webView()->pageScriptsEnabled = false;
    // No base address is given, so relative links or pictures in the protocol have nothing to
    // resolve against.
    webView()->loadHTMLString(pageHTML(dataDic), std::nullopt);
}
