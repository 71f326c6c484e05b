/*
 * Draws a draw's row: a picture with a state badge, then the title, the count with a progress bar,
 * and a button. The views are created once; setRecord fills them, with stateLook choosing the
 * pictures and progressOf the bar's fill. Sizes come from the screen and the content view, so
 * layoutSubviews places everything again. The button's handler passes the click to a weakly held
 * delegate.
 */
#include "activities/draws/cells/shake_cell.hpp"

#include "activities/draws/draw_look.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"

namespace {
namespace shake_cell_local {
constexpr CGFloat kInset = 10;
constexpr CGFloat kPictureHeight = 100;
constexpr CGFloat kButtonWidth = 90, kButtonHeight = 30;
constexpr const char* kProgressRed = "#DF2040";
}  // namespace shake_cell_local
using namespace shake_cell_local;
}  // namespace

void ShakeCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(nw::draws::hexColor(nw::draws::kListGround));
    card_ = UIView::make<UIView>();
    card_->setBackgroundColor(UIColor::whiteColor());
    card_->layer()->cornerRadius = 4;
    // Clips the picture at the top of the card to the rounded corners.
    card_->layer()->masksToBounds = true;
    contentView()->addSubview(card_);

    imgView = UIView::make<UIImageView>();
    imgView->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill lets a picture of other proportions spill over its frame; clipping keeps it off
    // the texts below.
    imgView->setClipsToBounds(true);
    card_->addSubview(imgView);
    imgState = UIView::make<UIImageView>();
    card_->addSubview(imgState);

    // Fonts grow with the screen width on screens taller than 480 points: at 375 wide the factor
    // is about 1.17 and the title about 16.4 points. Shorter screens keep the design size.
    const CGFloat widthScale = nw::draws::screenHeight() > 480 ? nw::draws::screenWidth() / 320 : 1;
    labTItle = UIView::make<UILabel>();
    labTItle->font = UIFont::boldSystemFontOfSize(14 * widthScale);
    labTItle->textColor = nw::draws::hexColor("#333333");
    card_->addSubview(labTItle);

    detailsView = UIView::make<UIView>();
    card_->addSubview(detailsView);
    labNum = UIView::make<UILabel>();
    labNum->font = UIFont::boldSystemFontOfSize(13 * widthScale);
    labNum->textColor = nw::draws::hexColor("#909090");
    detailsView->addSubview(labNum);
    progressView = UIView::make<UIProgressView>();
    progressView->trackTintColor = UIColor::lightGrayColor();
    progressView->progressTintColor = nw::draws::hexColor(kProgressRed);
    progressView->layer()->cornerRadius = 3;
    progressView->layer()->masksToBounds = true;
    progressView->setProgress(0.1f);
    detailsView->addSubview(progressView);

    btnRemind = UIButton::buttonWithType(UIButtonTypeCustom);
    // The cell owns the button and the button holds this handler, so the handler must not own the
    // cell.
    std::weak_ptr<ShakeCell> weak = sharedAs<ShakeCell>();
    btnRemind->addTarget(
        nullptr, "btnClickedOnShakeCell:", nw::weakForward(weak, &ShakeCell::btnClickedOnShakeCell),
        UIControlEventTouchUpInside);
    card_->addSubview(btnRemind);
}

void ShakeCell::layoutSubviews()
{
    BaseCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    const CGFloat width = bounds.size.width - 2 * kInset;
    // Half the inset above and half below make 10 points between the cards of neighbouring rows.
    card_->setFrame(CGRectMake(kInset, kInset / 2, width, bounds.size.height - kInset));
    const CGFloat pictureHeight = nw::draws::scaledHeight(kPictureHeight);
    imgView->setFrame(CGRectMake(0, 0, width, pictureHeight));
    imgState->setFrame(CGRectMake(0, 8, 61, 21));
    const CGFloat below = pictureHeight + 6;
    // For a 300-point card the texts are 180 wide and end at 190; the button starts at 200, so one
    // inset separates them.
    labTItle->setFrame(CGRectMake(kInset, below, width - kButtonWidth - 3 * kInset, 20));
    detailsView->setFrame(CGRectMake(kInset, below + 24, width - kButtonWidth - 3 * kInset, 18));
    labNum->setFrame(CGRectMake(0, 0, 70, 18));
    // Reads the width just given to detailsView, so that frame has to be set first. With 180
    // points the bar gets 108, to the right of the count.
    progressView->setFrame(CGRectMake(72, 6, detailsView->bounds().size.width - 72, 6));
    btnRemind->setFrame(CGRectMake(width - kButtonWidth - kInset, below + 7, kButtonWidth, kButtonHeight));
}

CGFloat ShakeCell::rowHeight() { return nw::draws::scaledHeight(kDesignHeight); }

float ShakeCell::progressOf(const Json& record)
{
    // Read as doubles so that the division keeps its fraction: 50 used of 200 gives 0.25, where
    // integers would give 0.
    const double total = nw::doubleValue(nw::objectForKey(record, "totalCount"));
    const double used = nw::doubleValue(nw::objectForKey(record, "useCount"));
    // A zero or negative total gives an empty bar and avoids a division by zero.
    if (total <= 0) return 0;
    return static_cast<float>(used / total);
}

// Values other than 0 and 1, negative ones included, count as finished. State 1 alone has a
// highlighted button picture.
ShakeCell::StateLook ShakeCell::stateLook(std::int64_t state)
{
    if (state == 0) return {"sign_to start", "btn_to start", nullptr};
    if (state == 1) return {"sign_doing", "btn_shake it right now", "afterbtn_shake it right now"};
    return {"sign_finished", "btn_finished", nullptr};
}

void ShakeCell::setRecord(const Json& record)
{
    labTItle->setText(nw::description(nw::objectForKey(record, "drawname")));
    labNum->setText("共" + nw::description(nw::objectForKey(record, "totalCount")) + "份");
    progressView->setProgress(progressOf(record));
    btnRemind->userInteractionEnabled = false;
    const StateLook look = stateLook(nw::integerValue(nw::objectForKey(record, "state")));
    imgState->setImage(UIImage::imageNamed(look.badge));
    btnRemind->setBackgroundImage(UIImage::imageNamed(look.button), UIControlStateNormal);
    // Passing null clears the highlighted picture that a reused cell may still have from a running
    // draw.
    btnRemind->setBackgroundImage(look.buttonHighlighted ? UIImage::imageNamed(look.buttonHighlighted) : nullptr,
                                  UIControlStateHighlighted);
    setNeedsLayout();
}

void ShakeCell::btnClickedOnShakeCell(const std::shared_ptr<UIControl>& sender)
{
    // The delegate may be gone by now; the click is then dropped.
    if (auto listener = delegate.lock())
        listener->btnClicked(std::dynamic_pointer_cast<UIButton>(sender), sharedAs<BaseCell>());
}
