/*
 * Fills and measures the block above an article's body. The view tree owns the tag and labels that
 * initWithFrame creates, and this class reaches them through weak pointers, so initWithFrame has
 * to run before anything else; only the button is held strongly. initDataTitle sets the texts and
 * runs the layout at once, which ends by writing the view's own height, so the owner can place
 * things under the header as soon as filling returns. Taps go through play to the delegate.
 */
#include "news/article/dovuza_detail_header_view.hpp"

#include <algorithm>

#include "comments/views/comment_look.hpp"
#include "foundation/categories/date_categories.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "foundation/models/network_probes.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/alerts/qj_alert_view.hpp"

namespace {

constexpr const char* kHeaderTitleColour = "#333333";
constexpr const char* kHeaderSourceColour = "#bbbbbb";
constexpr const char* kHeaderTimePattern = "yyyy-M-d H:mm";
// The tag covers x 10 to 18, which leaves 8 points before the text column at 26.
constexpr CGRect kHeaderTagFrame{{10, 12}, {8, 19}};
constexpr CGFloat kHeaderTextLeft = 26, kHeaderTitleTop = 10, kHeaderLineGap = 10, kHeaderLineHeight = 15;
constexpr CGFloat kHeaderTitleLimit = 75;
constexpr int kHeaderTitleLines = 3;
constexpr const char* kHeaderPlayColour = "#b6292f";
constexpr const char* kHeaderPlay = "开始播报";
constexpr const char* kHeaderStop = "停止播报";
constexpr const char* kHeaderOffline = "无网络状态下不能播报";
constexpr CGSize kHeaderPlaySize{85, 26};

}  // namespace

namespace nw::news {

std::string articleHeaderTime(const std::string& serverTime)
{
    return NSString_QJExt::timeOfTextWithFromatter(serverTime, kHeaderTimePattern, false, true).value_or("");
}

// A height of 480 keeps the plain 75; 568 also gives 75, and 667 gives 75 * 667 / 568, about 88.
CGFloat articleTitleLimit()
{
    const CGFloat H = nw::comments::mainHeight();
    return H <= 480 ? kHeaderTitleLimit : kHeaderTitleLimit * H / 568;
}

}  // namespace nw::news

void DOVuzaDetailHeaderView::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    auto tag = UIView::make<UIView>();
    addSubview(tag);
    tagView_ = tag;
    auto title = nw::comments::commentLabel(nw::comments::fontByPhone(22, 20),
                                            UIColor::colorWithHexString(kHeaderTitleColour));
    title->numberOfLines = kHeaderTitleLines;
    addSubview(title);
    lblTitle_ = title;
    auto source = nw::comments::commentLabel(nw::comments::fontByPhone(14, 12),
                                             UIColor::colorWithHexString(kHeaderSourceColour));
    source->numberOfLines = 0;
    addSubview(source);
    lblSource_ = source;
    auto time = nw::comments::commentLabel(source->font, source->textColor);
    addSubview(time);
    lblTime_ = time;
}

void DOVuzaDetailHeaderView::initDataTitle(const std::string& title, const std::string& source,
                                           const std::string& timeStr)
{
    tagView()->setBackgroundColor(UIColor::redColor());
    lblTitle()->setText(title);
    lblSource()->setText(source);
    lblTime()->setText(nw::news::articleHeaderTime(timeStr));
    auto button = playBtn();
    if (!button->superview()) addSubview(button);
    // Each filling hides the button again, so the owner must reveal it after this call, not
    // before.
    button->setHidden(true);
    layoutSubviews();
}

void DOVuzaDetailHeaderView::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = frame().size.width, S = nw::comments::mainWidth();
    auto title = lblTitle();
    auto source = lblSource();
    auto time = lblTime();
    tagView()->setFrame(kHeaderTagFrame);
    const CGFloat titleWidth = S - 2 * kHeaderTextLeft;
    const CGFloat limit = nw::news::articleTitleLimit();
    const CGFloat needed = title->sizeThatFits(CGSizeMake(titleWidth, limit)).height;
    title->setFrame(CGRectMake(kHeaderTextLeft, kHeaderTitleTop, titleWidth, std::min(needed, limit)));
    const CGFloat lineY = CGRectGetMaxY(title->frame()) + kHeaderLineGap;
    const std::string sourceText = source->text();
    // Half the width is the cap, so a long source cannot push the time off the line.
    const CGFloat sourceWidth = std::min(nw::sizeWithFont(sourceText, source->font).width, W / 2);
    source->setFrame(CGRectMake(kHeaderTextLeft, lineY, sourceWidth, kHeaderLineHeight));
    // A source 60 wide ends at 86 and the time starts at 96; with no source the time moves to the
    // left edge.
    const CGFloat timeX = sourceText.empty() ? kHeaderTextLeft : CGRectGetMaxX(source->frame()) + kHeaderLineGap;
    time->setFrame(CGRectMake(timeX, lineY, nw::sizeWithFont(time->text(), time->font).width, kHeaderLineHeight));
    // The member is tested instead of calling playBtn(), so a layout pass does not build the
    // button. Its 85 points at W - 95 leave a margin of 10.
    if (playBtn_)
        playBtn_->setFrame(CGRectMake(W - 95, time->frame().origin.y - 4, kHeaderPlaySize.width, kHeaderPlaySize.height));
    CGRect own = frame();
    // A title 50 high ends at 60, the source line runs from 70 to 85, and the header becomes 95
    // high. Origin and width stay as they were.
    own.size.height = CGRectGetMaxY(time->frame()) + kHeaderLineGap;
    UIView::setFrame(own);
}

std::shared_ptr<UIButton> DOVuzaDetailHeaderView::playBtn()
{
    if (playBtn_) return playBtn_;
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(frame().size.width - 95, 0, kHeaderPlaySize.width, kHeaderPlaySize.height));
    const UIColor colour = UIColor::colorWithHexString(kHeaderPlayColour);
    button->setTitle(kHeaderPlay, UIControlStateNormal);
    button->setTitle(kHeaderStop, UIControlStateSelected);
    button->setTitleColor(colour, UIControlStateNormal);
    button->setTitleColor(colour, UIControlStateSelected);
    button->titleLabel()->font = UIFont::systemFontOfSize(12);
    button->setImage(UIImage::imageNamed("bobao_play"), UIControlStateNormal);
    button->setImage(UIImage::imageNamed("bobao_stop"), UIControlStateSelected);
    button->titleEdgeInsets = UIEdgeInsetsMake(0, 5, 0, 0);
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = colour;
    button->layer()->cornerRadius = kHeaderPlaySize.height / 2;
    button->setClipsToBounds(true);
    // The view owns the button and the button owns this callback; a strong pointer here would keep
    // the view alive for good.
    std::weak_ptr<DOVuzaDetailHeaderView> weak = sharedAs<DOVuzaDetailHeaderView>();
    button->addTarget(nullptr, "play:", nw::weakCall(weak, &DOVuzaDetailHeaderView::play), UIControlEventTouchUpInside);
    playBtn_ = button;
    return playBtn_;
}

void DOVuzaDetailHeaderView::play()
{
    if (CheckNetwork::checkCurrentNetWorkStatus() == 0) {
        QJAlertView::initWithIcon(std::nullopt, std::string("温馨提示"), std::string(kHeaderOffline))->show();
        return;
    }
    auto button = playBtn();
    // The selected state is also the record of whether reading is on: the first tap sends true,
    // the next one false.
    button->setSelected(!button->selected());
    if (auto listener = delegate.lock()) listener->playNews(button->selected());
}
