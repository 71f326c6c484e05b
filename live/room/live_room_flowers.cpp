// The live room's flower widget: earning a flower every five minutes of a running live, giving
// them from the countdown, the hint toast and the flying flower.
#include <cstdio>

#include "api/requests/tq_http_request.hpp"
#include "foundation/categories/image_categories.hpp"
#include "live/room/live_replies.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/device/barrage_renderer.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr const char* kEarnCall = "get.live.flowers";
constexpr const char* kGiveCall = "set.live.flowers";
constexpr const char* kFlowerImage = "zhibo_flower";
constexpr const char* kGreyFlowerImage = "zhibo_flower_hui";
constexpr const char* kBadgeRed = "#E60006";
constexpr const char* kFixedTime = "05:00";
// Five minutes, the same span that kFixedTime shows as text, so the two have to change together.
constexpr std::int64_t kFlowerSeconds = 300;

// The badge is placed from the button's frame, so that frame must be set before the call. The
// separate button at x 69, for example, puts its badge at x 104.
std::shared_ptr<UILabel> flowerBadgeFor(const std::shared_ptr<UIButton>& button, bool active, double flowers)
{
    auto badge = UIView::make<UILabel>(CGRectMake(button->frame().origin.x + 35, 5, 20, 10));
    badge->textColor = UIColor::whiteColor();
    badge->textAlignment = NSTextAlignmentCenter;
    badge->font = UIFont::systemFontOfSize(10);
    badge->layer()->cornerRadius = 5;
    badge->setClipsToBounds(true);
    badge->setBackgroundColor(active ? UIColor::colorWithHexString(kBadgeRed) : UIColor::lightGrayColor());
    char text[32];
    // "%.0f" writes no decimals, and snprintf cuts the text at the buffer's size. From 99 up the
    // number is replaced, so 98 is the last whole count shown exactly.
    std::snprintf(text, sizeof text, "%.0f", flowers);
    badge->setText(flowers >= 99 ? "99+" : text);
    return badge;
}

void lookOf(const std::shared_ptr<UIButton>& button, bool active)
{
    // Clipping also cuts the button's subviews, such as the countdown, to the rounded outline.
    button->setClipsToBounds(true);
    button->layer()->cornerRadius = 12;
    button->layer()->borderWidth = 1;
    button->layer()->borderColor = active ? UIColor::redColor() : UIColor::lightGrayColor();
}

void addFixedTime(const std::shared_ptr<UIButton>& button)
{
    auto label = UIView::make<UILabel>(CGRectMake(18, 0, 45, 26));
    label->setText(kFixedTime);
    label->font = UIFont::systemFontOfSize(10);
    label->textColor = UIColor::lightGrayColor();
    button->addSubview(label);
}

}  // namespace

// Builds the widget once, on the first call made after the detail has arrived. A call before that
// returns without setting flowersBuilt_, so it can simply be repeated later. The steps run from
// choosing the button, through its look and badge, to the countdown, which only an active widget
// gets.
void RQLiveListDetailController::loadButton()
{
    if (flowersBuilt_ || !zhiBoTopDetailModel) return;
    flowersBuilt_ = true;
    makeFlowerButtons();
    const auto& detail = *zhiBoTopDetailModel;
    flowerNum = static_cast<long>(detail.flowers);
    const auto widget = nw::live::flowerWidgetFor(detail.livestate, detail.liveclass, nw::live::memberIdText().has_value());
    std::shared_ptr<UIButton> button;
    switch (widget.button) {
    case nw::live::FlowerButton::Time: button = timeButton_; break;
    case nw::live::FlowerButton::Picture: button = picButton_; break;
    case nw::live::FlowerButton::Separate:
        // This case makes a button of its own and hides timeButton_; the code after the switch
        // then treats it like the other two through `button`.
        separateFlower_ = UIButton::buttonWithType(UIButtonTypeCustom);
        separateFlower_->setFrame(CGRectMake(69, 7, 50, 26));
        separateFlower_->setImage(UIImage::imageNamed(kGreyFlowerImage), UIControlStateNormal);
        separateFlower_->imageEdgeInsets = UIEdgeInsets{0, -30, 0, 0};
        if (clickView_) clickView_->addSubview(separateFlower_);
        timeButton_->setHidden(true);
        button = separateFlower_;
        break;
    }
    // Only a picture live shows the picture button (as its own header gives it).
    picButton_->setHidden(detail.liveclass != 0);
    if (widget.button == nw::live::FlowerButton::Time) timeButton_->setHidden(false);
    if (widget.greyFlower) button->setImage(UIImage::imageNamed(kGreyFlowerImage), UIControlStateNormal);
    // A view that takes no touches keeps them from its subviews too, so this also decides whether
    // the countdown added below can be tapped.
    button->userInteractionEnabled = widget.takesTouches;
    lookOf(button, widget.active);
    badge_ = flowerBadgeFor(button, widget.active, detail.flowers);
    if (clickView_) clickView_->addSubview(badge_);
    // Later count changes are written through markLabel_. When the badge is not kept here,
    // getLiveFlower() and giveLiveFlower() still change flowerNum but skip the text.
    if (widget.badgeKept) markLabel_ = badge_;
    // An inactive widget ends here with a fixed time label: no countdown is made, so it neither
    // earns by time nor offers the tap that gives a flower.
    if (!widget.active) {
        addFixedTime(button);
        return;
    }
    countDown_ = CZCountDownView::cz_countDown();
    countDown_->minuesLabel()->textColor = UIColor::redColor();
    countDown_->secondsLabel()->textColor = UIColor::redColor();
    countDown_->setFrame(CGRectMake(-1, 0, 45, 26));
    // The controller holds countDown_, which holds the block below. A strong pointer in that block
    // would close a cycle, and neither object would be freed.
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    countDown_->setTimerStopBlock([weak] {
        auto self = weak.lock();
        if (!self) return;
        // The next five minutes are set right after the request goes out, without waiting for its
        // answer. A failed request therefore loses one flower but does not stop the rhythm.
        self->getLiveFlower();
        if (self->countDown_) self->countDown_->setTimestamp(kFlowerSeconds);
    });
    countDown_->setTimestamp(kFlowerSeconds);
    // The tap sits on the countdown itself and leads to Actiondo(), which gives a flower or shows
    // the message for an empty count.
    countDown_->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &RQLiveListDetailController::Actiondo)));
    countDown_->userInteractionEnabled = true;
    button->addSubview(countDown_);
}

// Asks the server to record one earned flower and raises the local count only when the reply is
// accepted. A guest is sent as the text "0" here, not as the number 0 that memberIdOrZero() gives.
void RQLiveListDetailController::getLiveFlower()
{
    const Json parameters = {{"liveid", liveID}, {"userid", nw::live::memberIdText().value_or("0")}};
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    TQHTTPRequest::post(parameters, kEarnCall, "Method", [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!nw::live::accepted(reply, error)) {
            NSLog("Live room: an earned flower was not recorded");
            return;
        }
        // The new total is counted on from the number the detail gave; no total is read from the
        // reply.
        self->flowerNum += 1;
        if (self->markLabel_) self->markLabel_->setText(nw::live::flowerBadgeText(self->flowerNum));
    });
}

void RQLiveListDetailController::Actiondo()
{
    // The check reads the badge's text, so code that changes flowerNum must also update the badge.
    // Without a kept badge the check is passed over, and the count is tested only when the answer
    // to the gift comes.
    if (markLabel_ && markLabel_->text() == "0") {
        RQLiveTool::showMessage(view());
        return;
    }
    giveLiveFlower();
}

// Nothing is taken off before the answer comes, so a failed call leaves the count as it was. A
// second tap during the wait posts again: with flowerNum at 1, the first answer brings it to 0 and
// starts the flight, and the second takes the other branch.
void RQLiveListDetailController::giveLiveFlower()
{
    const Json parameters = {{"liveid", liveID}, {"userid", nw::live::memberIdText().value_or("0")}};
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    TQHTTPRequest::post(parameters, kGiveCall, "Method", [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto self = weak.lock();
        if (!self || !nw::live::accepted(reply, error)) return;
        if (self->flowerNum >= 1) {
            self->StartLittleHeartShow();
            self->flowerNum -= 1;
            if (self->markLabel_) self->markLabel_->setText(nw::live::flowerBadgeText(self->flowerNum));
        } else {
            // None left when the answer came (two quick gifts for one flower).
            RQLiveTool::showMessage(self->view());
            self->flowerNum = 0;
            if (self->markLabel_) self->markLabel_->setText("0");
        }
    });
}

// Draws five random numbers and hands them to flowerFlight() with the screen size, the kind of
// live and the time button's frame. The result gives the start frame, the end frame and the
// duration for one flower, which is a new view on each call.
void RQLiveListDetailController::StartLittleHeartShow()
{
    long draws[5];
    for (long& draw : draws) draw = nw::BarrageRandom::random();
    const bool video = zhiBoTopDetailModel && zhiBoTopDetailModel->liveclass != 0;
    // An empty frame is passed when there is no time button.
    const CGRect time = timeButton_ ? timeButton_->frame() : CGRectZero;
    const auto flight = nw::live::flowerFlight(draws, UIScreen::mainScreen()->bounds().size, video, time);
    auto flower = UIView::make<UIImageView>(flight.start);
    flower->setImage(UIImage_RQImage_LiveImage::imageWithTintColor(UIImage::imageNamed(kFlowerImage), UIColor::colorWithRed(1, 0, 0, 1)));
    view()->addSubview(flower);
    const CGRect end = flight.end;
    // The blocks hold the flower and a copy of the end frame, not references to locals, because
    // the completion runs after this method has returned. It takes the flower off the screen;
    // otherwise each gift would leave one more view behind.
    UIView::animateWithDuration(flight.duration, [flower, end] { flower->setFrame(end); }, [flower](bool) {
        flower->setHidden(true);
        flower->removeFromSuperview();
    });
}
