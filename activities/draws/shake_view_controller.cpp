/*
 * Runs one draw per shake: the gesture starts a request and a timed hand animation together, and
 * the result shows once both are done. isShake is the gate, closed when a draw starts and opened
 * again when its outcome has been dealt with. replyArrived_, failed_, outcomeDue_ and dicContent
 * carry the draw's progress between the reply handler, ShutDownAnimation and showOutcome, while
 * drawSerial_ tells a draw's reply from an older one's. The win and return panels are built once,
 * kept hidden and filled for each outcome.
 */
#include "activities/draws/shake_view_controller.hpp"

#include "activities/draws/draw_look.hpp"
#include "activities/draws/qj_shake_data.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/resources.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {
namespace shake_view_controller_local {
constexpr CGFloat kSvBar = 64;
// These tell the win panel's two buttons apart in btnClickedOnShakeForWin.
constexpr long kSvPrizeTag = 5, kSvShareTag = 6;
constexpr const char* kSvHandPicture = "动效2x";

// A null background leaves the title alone, as the "✕" of the win panel needs.
std::shared_ptr<UIButton> svMakeButton(CGRect frame, const std::string& title, const char* background)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(15);
    if (background) button->setBackgroundImage(UIImage::imageNamed(background), UIControlStateNormal);
    return button;
}
}  // namespace shake_view_controller_local
using namespace shake_view_controller_local;
}  // namespace

// Turns a draw's record into a panel or an alert. A null record, or one that is not an object, is
// read as an empty object, so the lookups need no checks of their own. For an Alert the last field
// holds the server's message in place of a prize name.
ShakeViewController::Outcome ShakeViewController::outcomeOf(const Json* record)
{
    const Json none = Json::object();
    const Json& reply = record && record->is_object() ? *record : none;
    const std::int64_t state = nw::integerValue(nw::objectForKey(reply, "state"));
    if (record && state == 1) {
        // Stars run against the level: level 1 gives 5 stars with "zhongjiang5 bg" and
        // "5-star.png", level 5 gives 1 star.
        const std::int64_t stars = 6 - nw::integerValue(nw::objectForKey(reply, "level"));
        return {Outcome::Win, "zhongjiang" + std::to_string(stars) + " bg", std::to_string(stars) + "-star.png",
                nw::description(nw::objectForKey(reply, "awardname"))};
    }
    if (record) {
        // These codes differ only in the picture, which has to carry the whole message, as the
        // return panel has no label.
        if (state == -18) return {Outcome::Return, "sorry", "", ""};
        if (state == -9) return {Outcome::Return, "help", "", ""};
        if (state == -7) return {Outcome::Return, "yizhongjiang", "", ""};
        if (state == -6) return {Outcome::Return, "die", "", ""};
    }
    return {Outcome::Alert, "", "", nw::description(nw::objectForKey(reply, "msg"))};
}

// ---- UIViewController

void ShakeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    labelTitle->setText("摇一摇");
    auto prizes = UIButton::buttonWithType(UIButtonTypeSystem);
    prizes->setFrame(CGRectMake(nw::draws::screenWidth() - 80, 29, 70, 35));
    prizes->setTitle("我的奖品", UIControlStateNormal);
    prizes->titleLabel()->font = UIFont::systemFontOfSize(14);
    prizes->setTitleColor(nw::draws::hexColor("#333333"), UIControlStateNormal);
    prizes->setTintColor(UIColor::whiteColor());
    std::weak_ptr<ShakeViewController> weak = sharedAs<ShakeViewController>();
    prizes->addTarget(nullptr, "btnMyPrizeClicked:", nw::weakCall(weak, &ShakeViewController::btnMyPrizeClicked),
                      UIControlEventTouchUpInside);
    view()->addSubview(prizes);
}

void ShakeViewController::initViews()
{
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    imgShakeBg = UIView::make<UIImageView>(CGRectMake(0, kSvBar, width, height - kSvBar));
    imgShakeBg->setImage(UIImage::imageNamed("yao_bg"));
    imgShakeBg->contentMode = UIViewContentModeScaleAspectFill;
    imgShakeBg->setClipsToBounds(true);
    view()->addSubview(imgShakeBg);
    imgRestingHand =
        UIView::make<UIImageView>(CGRectMake((width - 150) / 2, kSvBar + nw::draws::scaledHeight(110), 150, 160));
    imgRestingHand->setImage(UIImage::imageNamed("shake"));
    view()->addSubview(imgRestingHand);
    // Takes the resting hand's frame, so swapping the two hidden flags looks like one hand
    // starting to move.
    imgShakehand = UIView::make<UIImageView>(imgRestingHand->frame());
    imgShakehand->setHidden(true);
    view()->addSubview(imgShakehand);

    auto overview = svMakeButton(CGRectMake((width - 200) / 2, height - nw::draws::scaledHeight(90), 200, 40),
                               "奖品一览", "btn_short");
    std::weak_ptr<ShakeViewController> weak = sharedAs<ShakeViewController>();
    overview->addTarget(nullptr, "btnClickedOnShakeViewController:",
                        nw::weakCall(weak, &ShakeViewController::btnClickedOnShakeViewController),
                        UIControlEventTouchUpInside);
    view()->addSubview(overview);

    // Both panels are added after the hands and the overview button so that they cover them when
    // shown; the return panel lies topmost.
    makeStarView();
    makeReturnView();
    isShake = true;
    // Has to follow the line that sets isShake to true. With prizeGone at 0 motionBegan starts no
    // draw, while the overview and prize buttons keep working.
    if (prizeGone == 0) {
        imgShakeBg->setImage(UIImage::imageNamed("new bg"));
        isShake = false;
    }
}

void ShakeViewController::makeStarView()
{
    const CGFloat width = nw::draws::screenWidth();
    starView = UIView::make<UIView>(CGRectMake(20, kSvBar + nw::draws::scaledHeight(60), width - 40, 300));
    imgStarBg = UIView::make<UIImageView>(starView->bounds());
    starView->addSubview(imgStarBg);
    const CGFloat inner = starView->bounds().size.width;
    imgStarLevel = UIView::make<UIImageView>(CGRectMake((inner - 120) / 2, 70, 120, 24));
    imgStarLevel->contentMode = UIViewContentModeScaleAspectFit;
    starView->addSubview(imgStarLevel);
    labPrizeName = UIView::make<UILabel>(CGRectMake(10, 110, inner - 20, 50));
    labPrizeName->font = UIFont::boldSystemFontOfSize(20);
    labPrizeName->textColor = UIColor::whiteColor();
    labPrizeName->textAlignment = NSTextAlignmentCenter;
    labPrizeName->numberOfLines = 2;
    starView->addSubview(labPrizeName);
    std::weak_ptr<ShakeViewController> weak = sharedAs<ShakeViewController>();
    // 48 is three gaps of 16: left, middle and right. On a 320-point screen inner is 280 and each
    // button 116 wide, from 16 to 132 and from 148 to 264.
    const CGFloat buttonWidth = (inner - 48) / 2;
    for (long tag : {kSvPrizeTag, kSvShareTag}) {
        auto button = svMakeButton(CGRectMake(tag == kSvPrizeTag ? 16 : 32 + buttonWidth, 200, buttonWidth, 40),
                                 tag == kSvPrizeTag ? "查看奖品" : "分享", "btn_short");
        button->tag = tag;
        // The tag is bound into the callback, so one handler serves both buttons.
        button->addTarget(
            nullptr, "btnClickedOnShakeForWin:", nw::weakCall(weak, &ShakeViewController::btnClickedOnShakeForWin, tag),
            UIControlEventTouchUpInside);
        starView->addSubview(button);
    }
    auto close = svMakeButton(CGRectMake(inner - 40, 6, 34, 34), "✕", nullptr);
    close->addTarget(nullptr, "btnClickedForDismissStarView:",
                     nw::weakCall(weak, &ShakeViewController::btnClickedForDismissStarView),
                     UIControlEventTouchUpInside);
    starView->addSubview(close);
    starView->setHidden(true);
    view()->addSubview(starView);
}

// The dark sheet fills the whole area below the bar, not just the picture's box, so the overview
// button is covered while the panel is open.
void ShakeViewController::makeReturnView()
{
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    returnView = UIView::make<UIView>(CGRectMake(0, kSvBar, width, height - kSvBar));
    returnView->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    imgReturn = UIView::make<UIImageView>(CGRectMake((width - 200) / 2, nw::draws::scaledHeight(110), 200, 150));
    imgReturn->setBackgroundColor(UIColor::whiteColor());
    imgReturn->layer()->cornerRadius = 8;
    imgReturn->layer()->masksToBounds = true;
    returnView->addSubview(imgReturn);
    // 170 is the picture's height of 150 and a gap of 20.
    auto close = svMakeButton(CGRectMake((width - 120) / 2, nw::draws::scaledHeight(110) + 170, 120, 36), "知道了",
                            "btn_short");
    std::weak_ptr<ShakeViewController> weak = sharedAs<ShakeViewController>();
    close->addTarget(nullptr, "btnClickedForDismissReturnView:",
                     nw::weakCall(weak, &ShakeViewController::btnClickedForDismissReturnView),
                     UIControlEventTouchUpInside);
    returnView->addSubview(close);
    returnView->setHidden(true);
    view()->addSubview(returnView);
}

void ShakeViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Motion events go to the first responder, so without this a shake would not reach
    // motionBegan. It is repeated at each appearance, since another screen may have taken the role
    // meanwhile.
    becomeFirstResponder();
}

void ShakeViewController::motionBegan(UIEventSubtype, const std::shared_ptr<UIEvent>&)
{
    if (isShake) shakePhoneForPrize();
}

// ---- the draw

void ShakeViewController::shakePhoneForPrize()
{
    // Closed before anything else, so shaking on during the draw sends no second request.
    isShake = false;
    // An earlier prize must not show up when this reply brings no record.
    dicContent.reset();
    // The reply handler keeps this number. If another draw has begun by the time it runs, the
    // numbers differ and the reply is dropped instead of overwriting the newer draw's state.
    const std::uint64_t serial = ++drawSerial_;
    replyArrived_ = failed_ = outcomeDue_ = false;
    playSound("sound_shake");
    auto self = sharedAs<ShakeViewController>();
    // The steps keep the screen until they have run, as a leaving member does not stop the draw.
    nw::RunLoop::main().schedule(kFinishSoundSeconds, [self] { self->playSound("sound_finish"); });
    nw::RunLoop::main().schedule(kOutcomeSeconds, [self] { self->ShutDownAnimation(); });

    const Json parameters = {{"userid", UserInfoToolHB::userLoginID()},
                             {"UUID", QJShakeData::deviceIdentifier()},
                             {"drawid", static_cast<std::int64_t>(PrizeID)}};
    // Unlike the two timed steps, the request does not keep the screen alive.
    std::weak_ptr<ShakeViewController> weak = self;
    TQHTTPRequest::post(parameters, "get.draw.lucky", "Method",
                        [weak, serial](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto screen = weak.lock();
                            if (!screen || serial != screen->drawSerial_ || screen->isGone()) return;
                            screen->replyArrived_ = true;
                            const Json* records = nw::objectForKey(reply, "data");
                            if (error || !records || !records->is_array()) {
                                // The notice appears at once, even while the hand still moves;
                                // failed_ then makes showOutcome skip its alert, so the failure is
                                // reported once.
                                screen->failed_ = true;
                                nw::draws::showNetworkFailed(*screen);
                            } else if (!records->empty()) {
                                // An empty array is not a failure: dicContent stays unset, and
                                // showOutcome ends in the alert for a null record.
                                screen->dicContent = records->front();
                            }
                            if (screen->outcomeDue_) screen->showOutcome();
                        });

    const auto bytes = nw::Resources::shared().dataForResource(kSvHandPicture, "gif");
    // Without the bytes, or when they give no animation, the still picture stands in, because the
    // resting hand is about to be hidden.
    auto animation = bytes ? nw::animatedImageWithGIFData(*bytes) : nullptr;
    imgShakehand->setImage(animation ? animation : UIImage::imageNamed("shake"));
    imgShakehand->setHidden(false);
    imgRestingHand->setHidden(true);
}

void ShakeViewController::playSound(const std::string& name)
{
    // thePlayer is replaced only when a player came back; otherwise the former one stays.
    if (auto player = nw::draws::playDrawSound(name)) thePlayer = player;
}

// Puts the resting hand back even when the reply is still outstanding; in that case only the
// outcome waits.
void ShakeViewController::ShutDownAnimation()
{
    imgShakehand->setImage(nullptr);
    imgShakehand->setHidden(true);
    imgRestingHand->setHidden(false);
    if (replyArrived_)
        showOutcome();
    else
        outcomeDue_ = true;
}

// Called by whichever came last, the reply or the end of the animation, so failed_ and dicContent
// are settled here.
void ShakeViewController::showOutcome()
{
    outcomeDue_ = false;
    // The timed steps hold the screen and can lead here after the member has left; the alert must
    // not pop up over another screen then.
    if (isGone()) return;
    if (failed_) {
        isShake = true;
        return;
    }
    const Outcome outcome = outcomeOf(dicContent ? &*dicContent : nullptr);
    // Behind the win and return panels isShake stays false until their close buttons set it. The
    // alert has no delegate to report its closing, so that case opens the gate at once.
    switch (outcome.kind) {
    case Outcome::Win:
        imgStarBg->setImage(UIImage::imageNamed(outcome.background));
        imgStarLevel->setImage(UIImage::imageNamed(outcome.stars));
        labPrizeName->setText(outcome.name);
        starView->setHidden(false);
        break;
    case Outcome::Return:
        imgReturn->setImage(UIImage::imageNamed(outcome.background));
        returnView->setHidden(false);
        break;
    case Outcome::Alert:
        UIAlertView::make("温馨提示", outcome.name, nullptr, "确定", {})->show();
        isShake = true;
        break;
    }
}

bool ShakeViewController::isGone() const { return nw::draws::hasLeftStack(*this); }

// ---- actions

void ShakeViewController::btnClickedOnShakeViewController()
{
    nw::draws::open(*this, {"PrizeBrowseViewController", {{"prizeID", PrizeID}, {"stateType", 1}}});
}

void ShakeViewController::btnClickedForDismissStarView()
{
    starView->setHidden(true);
    isShake = true;
}

void ShakeViewController::btnClickedForDismissReturnView()
{
    returnView->setHidden(true);
    isShake = true;
}

// Closing the panel leaves dicContent alone and only the next draw resets it, so both buttons read
// the prize just won: the first needs its number, the second its name.
void ShakeViewController::btnClickedOnShakeForWin(long tag)
{
    if (!dicContent) return;
    if (tag == kSvPrizeTag)
        nw::draws::open(*this, {"MyPrizeDetailsViewController",
                                {{"awardID", static_cast<std::int32_t>(
                                                 nw::integerValue(nw::objectForKey(*dicContent, "number")))}}});
    else if (tag == kSvShareTag)
        nw::draws::sharePrize(*this, nw::description(nw::objectForKey(*dicContent, "awardname")));
}

void ShakeViewController::btnMyPrizeClicked() { nw::draws::open(*this, {"MyPrizeViewController"}); }
