/*
 * Shows how a tip's payment ended, with the amount and article title when it succeeded. The record
 * handed to initWithModel decides everything: null means failure. viewDidLoad reads it once to
 * choose picture, texts and colours and to fill or hide the award block, so it has to be set
 * before the view loads.
 */
#include "community/reports/tips/qj_reporter_award_result_view_controller.hpp"

#include "community/reports/tips/tip_payment.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr const char* kResultRed = "#ee0c00";
constexpr const char* kResultGrey = "#909090";
constexpr const char* kResultLine = "#f4f4f4";
constexpr CGFloat kResultTop = 64, kResultPicture = 80, kResultPictureTop = 40, kResultGap = 12, kResultLineHeight = 24;
constexpr CGFloat kResultAwardHeight = 110, kResultSide = 15, kResultYuanSize = 16, kResultAmountSize = 36;

std::shared_ptr<UILabel> resultLabel(CGFloat size, const UIColor& colour)
{
    auto label = UIView::make<UILabel>();
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = colour;
    label->textAlignment = NSTextAlignmentCenter;
    label->numberOfLines = 1;
    return label;
}

}  // namespace

std::shared_ptr<QJReporterAwardResultViewController>
QJReporterAwardResultViewController::initWithModel(std::shared_ptr<QJReporterAwardMe> record)
{
    // Model and bottom-bar flag are set before the page is returned, as the flag takes effect when
    // the page is pushed and a model changed after viewDidLoad would not show.
    auto page = UIViewController::make<QJReporterAwardResultViewController>();
    page->model = std::move(record);
    page->hidesBottomBarWhenPushed = true;
    return page;
}

void QJReporterAwardResultViewController::viewDidLoad()
{
    QJReporterAwardBackViewController::viewDidLoad();
    setCenterTitle(kTitle);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const bool succeeded = model != nullptr;

    // The height is 40 + 80 + 24 + 48 + 12 = 204. Inside it the picture ends at 120, the title
    // spans 132 to 156 and the note 162 to 186, leaving 18 points below.
    tipView = UIView::make<UIView>(CGRectMake(
        0, kResultTop, W, kResultPictureTop + kResultPicture + 2 * kResultGap + 2 * kResultLineHeight + kResultGap));
    imgView = UIView::make<UIImageView>(
        CGRectMake((W - kResultPicture) / 2, kResultPictureTop, kResultPicture, kResultPicture));
    imgView->contentMode = UIViewContentModeScaleAspectFit;
    imgView->setImage(UIImage::imageNamed(succeeded ? "reportpaysuccess" : "reportpayfail"));
    tipView->addSubview(imgView);
    tipText = resultLabel(20, UIColor::colorWithHexString(succeeded ? kResultRed : "#333333"));
    // Replaces the regular font that resultLabel has just set; the size stays 20.
    tipText->font = UIFont::boldSystemFontOfSize(20);
    tipText->setText(succeeded ? kSucceeded : kFailed);
    tipText->setFrame(CGRectMake(0, CGRectGetMaxY(imgView->frame()) + kResultGap, W, kResultLineHeight));
    tipView->addSubview(tipText);
    tipTextDes = resultLabel(14, UIColor::colorWithHexString(kResultGrey));
    tipTextDes->setText(succeeded ? kSucceededNote : kFailedNote);
    tipTextDes->setFrame(CGRectMake(0, CGRectGetMaxY(tipText->frame()) + kResultGap / 2, W, kResultLineHeight));
    tipView->addSubview(tipTextDes);
    view()->addSubview(tipView);

    // Placed from the tip block's frame: that ends at 64 + 204 = 268, so this block starts at 280
    // and ends at 390.
    awardView =
        UIView::make<UIView>(CGRectMake(0, CGRectGetMaxY(tipView->frame()) + kResultGap, W, kResultAwardHeight));
    awardView->setBackgroundColor(UIColor::colorWithHexString(kResultLine));
    awardPrice = resultLabel(kResultAmountSize, UIColor::colorWithHexString(kResultRed));
    awardPrice->setFrame(CGRectMake(kResultSide, 15, W - 2 * kResultSide, 48));
    awardView->addSubview(awardPrice);
    awardEvent = resultLabel(15, UIColor::colorWithHexString("#333333"));
    awardEvent->setFrame(CGRectMake(kResultSide, CGRectGetMaxY(awardPrice->frame()) + 6, W - 2 * kResultSide, 22));
    awardView->addSubview(awardEvent);
    // On failure the block is still built and added, just hidden, so its labels are never null
    // after loading.
    awardView->setHidden(!succeeded);
    // model may be dereferenced only in this branch, as it is null on failure.
    if (succeeded) {
        const std::string amount = nw::reports::tipAmountText(model->rewardCents());
        // The whole text starts out large and red, then the first character is made smaller: in
        // "￥18" the sign gets size 16 and "18" keeps 36. The range of one needs a text that is not
        // empty and begins with the sign.
        NSMutableAttributedString text(amount, {{NSFontAttributeName, UIFont::systemFontOfSize(kResultAmountSize)},
                                                {NSForegroundColorAttributeName, awardPrice->textColor}});
        // "￥" is one UTF-16 unit.
        text.addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(kResultYuanSize), NSMakeRange(0, 1));
        awardPrice->setAttributedText(text);
        awardEvent->setText(model->newsname);
    }
    view()->addSubview(awardView);
}

void QJReporterAwardResultViewController::viewWillAppear(bool animated)
{
    // Puts the default status bar style back, since the tip screen below uses light content.
    QJReporterAwardBackViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}
