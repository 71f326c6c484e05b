/*
 * Builds a fixed-height row once and refills it for each model. The labels, icon and timeline are
 * placed at creation, the web view's width is corrected at each layout, and setting a model writes
 * the two text lines and loads the reply's HTML. The cell is its own web view delegate, so it
 * decides which loads may go ahead and adjusts the scrollable area once the page has loaded.
 */
#include "community/reports/detail/baoliao_detail_fellow_cell.hpp"

#include "foundation/web/qj_web_view.hpp"
#include "platform/core/log.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr const char* kFellowReplyHeading = "受理回复";
constexpr const char* kFellowRed = "#E60006";
constexpr CGFloat kFellowTextLeft = 51, kFellowLineX = 30;

UIColor fellowRed() { return UIColor::colorWithHexString(kFellowRed); }

std::shared_ptr<UIView> fellowRedLine(CGFloat top, CGFloat bottom)
{
    // One point wide from x 30, so its centre is 30.5, the same as that of the rings (25.5 + 5)
    // and the icon (20 + 10.5). Moving one of them means moving the others.
    auto line = UIView::make<UIView>(CGRectMake(kFellowLineX, top, 1, bottom - top));
    line->setBackgroundColor(fellowRed());
    return line;
}

std::shared_ptr<UIView> fellowRedRing(CGFloat top)
{
    auto ring = UIView::make<UIView>(CGRectMake(25.5, top, 10, 10));
    // Half of the 10-point side, which turns the square into a circle.
    ring->layer()->cornerRadius = 5;
    ring->layer()->borderWidth = 1;
    ring->layer()->borderColor = fellowRed();
    return ring;
}

}  // namespace

std::shared_ptr<BaoLiaoDetailFellowCell> BaoLiaoDetailFellowCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<BaoLiaoDetailFellowCell>(kIdentifier);
}

void BaoLiaoDetailFellowCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto content = contentView();
    jinDuImage = UIView::make<UIImageView>(CGRectMake(20, 10, 21, 21));
    jinDuImage->setImage(UIImage::imageNamed("xinfeng_icon"));
    jinDuImage->setClipsToBounds(true);
    // Makes a grey 14-point label and attaches it to the content view; the heading overrides
    // colour, font and line count afterwards.
    auto label = [&](CGFloat y) {
        auto made = UIView::make<UILabel>(CGRectMake(kFellowTextLeft, y, W - 100, 20));
        made->setBackgroundColor(UIColor::clearColor());
        made->font = UIFont::systemFontOfSize(14);
        made->textColor = UIColor::colorWithRed(94 / 255.0, 93 / 255.0, 94 / 255.0, 1);
        made->numberOfLines = 0;
        content->addSubview(made);
        return made;
    };
    replyLabel = label(10.5);
    replyLabel->setText(kFellowReplyHeading);
    replyLabel->textColor = fellowRed();
    replyLabel->font = UIFont::systemFontOfSize(15);
    replyLabel->numberOfLines = 1;
    departLabel = label(40.5);
    replyTimeLabel = label(70.5);
    // 90.5 + 39.5 is 130, exactly kHeight, so a change to the row height has to be carried over
    // here and in layoutSubviews.
    contentWeb = UIView::make<UIWebView>(CGRectMake(kFellowTextLeft, 90.5, W - kFellowTextLeft, 39.5));
    contentWeb->setBackgroundColor(UIColor::clearColor());
    contentWeb->scrollView()->setBackgroundColor(UIColor::clearColor());
    content->addSubview(jinDuImage);
    content->addSubview(contentWeb);
    content->addSubview(fellowRedLine(0, 10));
    content->addSubview(fellowRedLine(31, 45.5));
    content->addSubview(fellowRedRing(45.5));
    content->addSubview(fellowRedLine(55.5, 75.5));
    content->addSubview(fellowRedRing(75.5));
    content->addSubview(fellowRedLine(85.5, kHeight));
}

void BaoLiaoDetailFellowCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // Creation used the screen's width; this follows the width the cell really has.
    contentWeb->setFrame(CGRectMake(kFellowTextLeft, 90.5, bounds().size.width - kFellowTextLeft, 39.5));
}

void BaoLiaoDetailFellowCell::setBaoLiaoDetailModel(const std::shared_ptr<BaoLiaoDetailFellowModel>& model)
{
    baoLiaoDetailModel = model;
    // A null model still overwrites everything, with bare captions and an empty page, so a reused
    // cell does not keep the previous follow-up's text.
    departLabel->setText("办理部门：" + (model ? model->fellowusername : std::string()));
    replyTimeLabel->setText("回复时间：" + (model ? model->fellowtime : std::string()));
    // Set before the load below so that this load already passes through the delegate methods.
    contentWeb->setDelegate(std::dynamic_pointer_cast<UIWebViewDelegate>(shared_from_this()));
    contentWeb->loadHTMLString(model ? model->fellowcontent : std::string(), std::nullopt);
}

// ---- UIWebViewDelegate

bool BaoLiaoDetailFellowCell::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                         UIWebViewNavigationType navigationType)
{
    // Loads other than link taps are left to the shared check, which answers whether to refuse,
    // hence the negation. For a tapped link just the scheme is logged, not the whole address.
    if (navigationType != UIWebViewNavigationTypeLinkClicked)
        return !nw::refusesNavigationStartedByPage(webView, navigationType, "report follow-up");
    NSLog("report follow-up: link not followed: %s", request.URL().scheme().c_str());
    return false;
}

void BaoLiaoDetailFellowCell::webViewDidFinishLoad(UIWebView& webView)
{
    const CGFloat fitting = webView.sizeThatFits(CGSizeMake(0, 0)).height;
    // Using the frame's width as content width leaves nothing to scroll sideways. A fitting height
    // of 85 gives 80 points of content, which scroll inside the 39.5-point view; the row keeps its
    // height.
    webView.scrollView()->setContentSize(CGSizeMake(webView.frame().size.width, fitting - 5));
}
