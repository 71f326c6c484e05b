/*
 * Runs one draw from the shake to its outcome. While isShake is true, motionBegan starts
 * shakePhoneForPrize, which closes that gate, clears the former draw's state, sends the request
 * and schedules the end of the animation. The outcome needs both the reply and the end of the
 * animation: whichever comes second calls showOutcome, which they settle through replyArrived_ and
 * outcomeDue_. The reply stays in res, from which a win is shared later. Closing a panel,
 * finishing a share or showing the alert opens the gate again; the Finished outcome leaves it
 * closed.
 */
#include "activities/draws/qj_shake_view_controller.hpp"

#include <cstdio>

#include "activities/draws/draw_look.hpp"
#include "activities/draws/qj_shake_data.hpp"
#include "activities/draws/shake_outcome.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/resources.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace {
namespace qj_shake_view_controller_local {
constexpr CGFloat kBarHeight = 64;
constexpr CGFloat kHandWidth = 150, kHandHeight = 160;
constexpr CGFloat kPanelInset = 30, kPanelHeight = 280;
constexpr double kShareFade = 0.25;
constexpr CGFloat kShareStartScale = 1.2, kCoverDimming = 0.3;
constexpr const char* kShakeRed = "#E60006";
constexpr const char* kResting = "shake";
constexpr const char* kAllGone = "yao_qiangguang";

std::shared_ptr<UILabel> makeLabel(CGRect frame, CGFloat size, const UIColor& colour, bool bold = false)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size);
    label->textColor = colour;
    label->textAlignment = NSTextAlignmentCenter;
    return label;
}

std::shared_ptr<UIButton> makeButton(CGRect frame, const std::string& title, const char* background)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(15);
    button->setBackgroundImage(UIImage::imageNamed(background), UIControlStateNormal);
    return button;
}

// Both panels start hidden and showOutcome reveals them. The inset applies on both sides, so a
// screen 375 points wide gives a panel of 375 - 2 * 30 = 315. masksToBounds keeps the contents
// inside the rounded corners.
std::shared_ptr<UIView> makePanel()
{
    const CGFloat width = nw::draws::screenWidth();
    auto panel = UIView::make<UIView>(
        CGRectMake(kPanelInset, nw::draws::scaledHeight(130), width - 2 * kPanelInset, kPanelHeight));
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->layer()->cornerRadius = 8;
    panel->layer()->masksToBounds = true;
    panel->setHidden(true);
    return panel;
}

}  // namespace qj_shake_view_controller_local
using namespace qj_shake_view_controller_local;
}  // namespace

std::shared_ptr<QJShakeViewController> QJShakeViewController::initWithId(std::int64_t drawId, bool over)
{
    auto screen = UIViewController::make<QJShakeViewController>();
    screen->pId = drawId;
    // Takes effect through viewDidLoad alone, so it has to be set before the view loads.
    screen->isOver = over;
    return screen;
}

// ---- UIViewController

void QJShakeViewController::viewDidLoad()
{
    QJShakeBaseViewController::viewDidLoad();
    // The stage goes in first so that the panels, added after it, lie above the pictures. It also
    // creates imgShakehandBg, which the isOver branch below needs.
    makeStage();
    makeLucklyView();
    makeTipFullView();
    isShake = true;
    if (isOver) {
        imgShakehandBg->setImage(UIImage::imageNamed(kAllGone));
        // With the gate closed from the start, motionBegan starts no draw, and so no panel appears
        // whose closing would open it again.
        isShake = false;
    }
    commentCover = UIView::make<UIView>(UIScreen::mainScreen()->bounds());
    commentCover->setBackgroundColor(UIColor::blackColor());
    commentCover->setHidden(true);
    commentCover->setAlpha(0);
    // The screen owns the cover, and the cover its recogniser, so a strong pointer in the action
    // would form a cycle and the screen would never be freed.
    std::weak_ptr<QJShakeViewController> weak = sharedAs<QJShakeViewController>();
    commentCover->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &QJShakeViewController::commentCoverTap)));
    view()->addSubview(commentCover);
}

void QJShakeViewController::viewDidAppear(bool animated)
{
    QJShakeBaseViewController::viewDidAppear(animated);
    // Asked for at each appearance, as another screen may have become first responder in between;
    // without it the shake would not reach motionBegan.
    becomeFirstResponder();
}

void QJShakeViewController::makeStage()
{
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    imgShakeBg = UIView::make<UIImageView>(CGRectMake(0, kBarHeight, width, height - kBarHeight));
    imgShakeBg->setImage(UIImage::imageNamed("yao_bg"));
    imgShakeBg->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill can make the picture larger than its frame; clipping keeps it from running up
    // under the bar.
    imgShakeBg->setClipsToBounds(true);
    view()->addSubview(imgShakeBg);
    imgShakeTip =
        UIView::make<UIImageView>(CGRectMake((width - 240) / 2, kBarHeight + nw::draws::scaledHeight(36), 240, 40));
    imgShakeTip->setImage(UIImage::imageNamed("yao_tip"));
    view()->addSubview(imgShakeTip);
    // The resting and the animated hand share one frame, so swapping them at the start and end of
    // a draw does not make the hand jump.
    const CGRect hand =
        CGRectMake((width - kHandWidth) / 2, kBarHeight + nw::draws::scaledHeight(120), kHandWidth, kHandHeight);
    imgShakehandBg = UIView::make<UIImageView>(hand);
    imgShakehandBg->setImage(UIImage::imageNamed(kResting));
    view()->addSubview(imgShakehandBg);
    imgShakehand = UIView::make<UIImageView>(hand);
    imgShakehand->setHidden(true);
    view()->addSubview(imgShakehand);

    btnLook = makeButton(CGRectMake((width - 200) / 2, height - nw::draws::scaledHeight(90), 200, 40), "奖品一览",
                         "btn_short");
    std::weak_ptr<QJShakeViewController> weak = sharedAs<QJShakeViewController>();
    btnLook->addTarget(
        nullptr, "btnLook",
        [weak](const auto&) {
            if (auto self = weak.lock()) nw::draws::open(*self, {"QJPrizeShowViewController", {{"id", self->pId}}});
        },
        UIControlEventTouchUpInside);
    view()->addSubview(btnLook);
}

void QJShakeViewController::makeLucklyView()
{
    lucklyView = makePanel();
    const CGFloat width = lucklyView->bounds().size.width;
    auto picture = UIView::make<UIImageView>(CGRectMake((width - 120) / 2, 16, 120, 90));
    picture->setImage(UIImage::imageNamed("yao_yizhong"));
    lucklyView->addSubview(picture);
    lucklyView->addSubview(makeLabel(CGRectMake(0, 110, width, 20), 15, nw::draws::hexColor("#666666")));
    // The label has no member of its own and is fetched back as the last subview. The cast is
    // unchecked, so no other view may be added between these two lines.
    std::static_pointer_cast<UILabel>(lucklyView->subviews().back())->setText("恭喜您获得");
    lucklyLevel = makeLabel(CGRectMake(0, 134, width, 28), 22, nw::draws::hexColor(kShakeRed), true);
    lucklyView->addSubview(lucklyLevel);
    lucklyLevelTip = makeLabel(CGRectMake(10, 164, width - 20, 22), 16, nw::draws::hexColor("#333333"));
    lucklyView->addSubview(lucklyLevelTip);
    lucklyLevelTipSmall = makeLabel(CGRectMake(10, 188, width - 20, 18), 12, nw::draws::hexColor("#909090"));
    lucklyLevelTipSmall->setText("奖品已放入“我的奖品”");
    lucklyView->addSubview(lucklyLevelTipSmall);
    // The 48 points are three gaps of 16: left, middle and right. A panel of 315 gives buttons of
    // 133.5; the second starts at 165.5 and ends at 299, 16 short of the edge.
    const CGFloat buttonWidth = (width - 48) / 2;
    lucklyOk = makeButton(CGRectMake(16, 222, buttonWidth, 40), "查看奖品", "btn_short");
    lucklyShare = makeButton(CGRectMake(32 + buttonWidth, 222, buttonWidth, 40), "分享", "btn_short");
    std::weak_ptr<QJShakeViewController> weak = sharedAs<QJShakeViewController>();
    lucklyOk->addTarget(
        nullptr, "lucklyOk",
        [weak](const auto&) {
            // The reply names no prize: the member's prizes, where the new one is.
            if (auto self = weak.lock()) nw::draws::open(*self, {"QJPrizeViewController"});
        },
        UIControlEventTouchUpInside);
    lucklyShare->addTarget(nullptr,
                           "lucklyShareDidClick:", nw::weakCall(weak, &QJShakeViewController::lucklyShareDidClick),
                           UIControlEventTouchUpInside);
    lucklyView->addSubview(lucklyOk);
    lucklyView->addSubview(lucklyShare);
    lucklyView->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &QJShakeViewController::colseView)));
    view()->addSubview(lucklyView);
}

void QJShakeViewController::makeTipFullView()
{
    tipFullView = makePanel();
    const CGFloat width = tipFullView->bounds().size.width;
    // The picture and both texts stay empty here; showOutcome fills them before it reveals the
    // panel.
    tipFullBgView = UIView::make<UIImageView>(CGRectMake((width - 160) / 2, 24, 160, 120));
    tipFullView->addSubview(tipFullBgView);
    tipFullTip = makeLabel(CGRectMake(10, 160, width - 20, 28), 20, nw::draws::hexColor("#333333"), true);
    tipFullView->addSubview(tipFullTip);
    tipFullTipSmall = makeLabel(CGRectMake(10, 196, width - 20, 20), 14, nw::draws::hexColor("#909090"));
    tipFullView->addSubview(tipFullTipSmall);
    auto close = makeLabel(CGRectMake(10, 238, width - 20, 20), 12, nw::draws::hexColor("#BBBBBB"));
    close->setText("轻触关闭");
    tipFullView->addSubview(close);
    std::weak_ptr<QJShakeViewController> weak = sharedAs<QJShakeViewController>();
    tipFullView->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &QJShakeViewController::colseView)));
    view()->addSubview(tipFullView);
}

bool QJShakeViewController::navgationBarPlusDidClicked(long side, long index)
{
    if (side == 2) {
        nw::draws::open(*this, {"QJPrizeViewController"});
        return true;
    }
    return QJShakeBaseViewController::navgationBarPlusDidClicked(side, index);
}

void QJShakeViewController::motionBegan(UIEventSubtype, const std::shared_ptr<UIEvent>&)
{
    // The kind of motion is not looked at; isShake alone decides whether a draw starts.
    if (isShake) shakePhoneForPrize();
}

// ---- the draw

void QJShakeViewController::shakePhoneForPrize()
{
    // Closed before anything else, so that a second shake during this draw is ignored.
    isShake = false;
    // A failed request assigns nothing to res, so a former win left here would be shown again as
    // this draw's outcome.
    res.reset();
    // The serial and both flags must be set before the request goes out: the request copies the
    // serial, and clearing the flags later could wipe out the arrival of its reply.
    ++drawSerial_;
    replyArrived_ = false;
    outcomeDue_ = false;
    beginSendToSeverLottery();

    playSound("sound_shake");
    auto self = sharedAs<QJShakeViewController>();
    // The steps keep the screen until they have run, as a leaving member does not stop the draw.
    nw::RunLoop::main().schedule(kDrawSeconds, [self] { self->playEndVoice(); });

    std::vector<std::shared_ptr<UIImage>> frames;
    // Asks for yaojiang01 to yaojiang37 and leaves out those that are not found. The duration
    // covers the whole run, so 37 frames last about 0.108 s each, and fewer frames last longer
    // within the same 4.0 s.
    for (int i = 1; i <= kFrames; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "yaojiang%02d", i);
        if (auto frame = UIImage::imageNamed(name)) frames.push_back(frame);
    }
    imgShakehand->animationImages = std::move(frames);
    imgShakehand->animationDuration = kDrawSeconds;
    // One pass takes as long as the timer below waits; the default of 0 would repeat without end.
    imgShakehand->animationRepeatCount = 1;
    imgShakehand->setHidden(false);
    imgShakehand->startAnimating();
    imgShakehandBg->setHidden(true);
    lucklyView->setHidden(true);
    tipFullView->setHidden(true);
    nw::RunLoop::main().schedule(kDrawSeconds, [self] { self->ShutDownAnimation(); });
}

void QJShakeViewController::beginSendToSeverLottery()
{
    // Copied into the handler so that it can tell its own draw from a later one: a reply carrying
    // 3 while drawSerial_ is 4 changes neither res nor the flags.
    const std::uint64_t serial = drawSerial_;
    std::weak_ptr<QJShakeViewController> weak = sharedAs<QJShakeViewController>();
    QJShakeData::setPrizeLuckWithId(pId, [weak, serial](auto records) {
        auto self = weak.lock();
        if (!self || serial != self->drawSerial_ || self->isGone()) return;
        // Set for a failure or an empty reply too. res then stays null, but the draw still counts
        // as answered and its outcome does not wait for ever.
        self->replyArrived_ = true;
        if (records && !records->empty()) self->res = records->front();
        // A reply after 2.5 s finds outcomeDue_ false and leaves the showing to ShutDownAnimation;
        // one after 6 s finds it true and shows the outcome here.
        if (self->outcomeDue_) self->showOutcome();
    });
}

void QJShakeViewController::playEndVoice() { playSound("sound_finish"); }

void QJShakeViewController::playSound(const std::string& name)
{
    // An AVAudioPlayer stops when it is released, so the member keeps it alive while it plays.
    // When no player comes back, the former one is kept.
    if (auto player = nw::draws::playDrawSound(name)) thePlayer = player;
}

void QJShakeViewController::ShutDownAnimation()
{
    imgShakehand->stopAnimating();
    // Lets go of the frame pictures between draws; the next draw fills the list anew.
    imgShakehand->animationImages.clear();
    imgShakehandBg->setHidden(false);
    imgShakehand->setHidden(true);
    // The other half of the meeting with the reply handler. Both run on the main queue, so the two
    // flags need no lock.
    if (replyArrived_)
        showOutcome();
    else
        outcomeDue_ = true;
}

void QJShakeViewController::showOutcome()
{
    outcomeDue_ = false;
    // The timers hold the screen strongly, so this can run after it has left the stack; without
    // the check the alert could appear over another screen.
    if (isGone()) return;
    // res is null after a failed or empty reply, so outcomeOf has to accept a null pointer.
    const nw::draws::ShakeOutcome outcome = nw::draws::outcomeOf(res.get());
    switch (outcome.kind) {
    // isShake stays false while a panel is open; colseView or shareOver sets it again.
    case nw::draws::ShakeOutcome::Win:
        lucklyLevel->setText(outcome.tip);
        lucklyLevelTip->setText(outcome.tipSmall);
        lucklyView->setHidden(false);
        break;
    // This branch opens no panel and leaves isShake false, so there is nothing to close and later
    // shakes are ignored.
    case nw::draws::ShakeOutcome::Finished: imgShakehandBg->setImage(UIImage::imageNamed(outcome.picture)); break;
    case nw::draws::ShakeOutcome::Panel:
        tipFullBgView->setImage(UIImage::imageNamed(outcome.picture));
        tipFullTip->setText(outcome.tip);
        tipFullTipSmall->setText(outcome.tipSmall);
        tipFullView->setHidden(false);
        break;
    case nw::draws::ShakeOutcome::Alert:
        UIAlertView::make("温馨提示", outcome.tip, nullptr, "确定", {})->show();
        // The alert has no delegate to report its closing, so the gate is opened here at once;
        // otherwise no further shake would be taken.
        isShake = true;
        break;
    }
}

// Serves the tap on either panel, and hiding both saves asking which one is open. res is left
// alone until the next draw clears it.
void QJShakeViewController::colseView()
{
    lucklyView->setHidden(true);
    tipFullView->setHidden(true);
    isShake = true;
}

// ---- sharing a win

std::optional<QJShakeViewController::ShareText> QJShakeViewController::shareText() const
{
    // Guards against a missing reply and an unnamed prize, as the title is built around the name.
    if (!res || res->awardname.empty()) return std::nullopt;
    // Goes through a number so that the address carries plain digits: draw 12 and member 345 end
    // in "drawid=12&drawuserid=345".
    const std::int64_t member = nw::integerValue(UserInfoToolHB::userLoginID());
    return ShareText{"我在TarnwickApp中了" + res->awardname + "，大家快来参加吧", "摇一摇赢大奖",
                     nw::share::mobileSite() + "/AwardShare/share?drawid=" + std::to_string(pId) +
                         "&drawuserid=" + std::to_string(member)};
}

void QJShakeViewController::lucklyShareDidClick()
{
    auto text = shareText();
    // sharePop also serves as the sign that a share is open, so a second tap on the button adds no
    // second one.
    if (!text || sharePop) return;
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    sharePop =
        UIView::make<XXSharePop>(CGRectMake(12, (height - XXSharePop::kHeight) / 2, width - 24, XXSharePop::kHeight));
    sharePop->mediaType = 2;
    sharePop->shareTitle = text->title;
    sharePop->shareString = text->text;
    sharePop->image = UIImage::imageNamed("icon_share");
    sharePop->url = text->url;
    sharePop->delegate = sharedAs<XXSharePopDelagate>();
    view()->addSubview(sharePop);
    commentCover->setHidden(false);
    // The order matters: the cover is raised above the win panel first, then the share view above
    // the cover, where it can still be tapped.
    view()->bringSubviewToFront(commentCover);
    view()->bringSubviewToFront(sharePop);
    XXSharePop::fadeIn(sharePop, commentCover, kShareStartScale, kCoverDimming);
}

void QJShakeViewController::closeShare()
{
    // Empties the member at once, so another tap on the cover during the fade does nothing. The
    // blocks hold their own pointers, which keep the view alive until it has been removed.
    auto pop = std::move(sharePop);
    sharePop.reset();
    auto cover = commentCover;
    UIView::animateWithDuration(
        kShareFade,
        [pop, cover] {
            cover->setAlpha(0);
            if (pop) pop->setAlpha(0);
        },
        [pop, cover](bool) {
            // Removal waits for the end of the fade, or both views would vanish at once. The check
            // is needed because the close can be called with no share open.
            if (pop) pop->removeFromSuperview();
            cover->setHidden(true);
        });
}

void QJShakeViewController::commentCoverTap()
{
    view()->endEditing(true);
    if (sharePop) closeShare();
}

bool QJShakeViewController::shareClose()
{
    // Leaves the win panel open and isShake false, so the same win can be shared again.
    closeShare();
    return true;
}

bool QJShakeViewController::shareOver()
{
    // A finished share also closes the win panel and lets the next shake through, as colseView
    // does.
    lucklyView->setHidden(true);
    tipFullView->setHidden(true);
    isShake = true;
    closeShare();
    showGlod("分享成功");
    return true;
}

void QJShakeViewController::showGlod(const std::string& title)
{
    if (title.empty() || QJNetwork::checkNetworkState() == 0) return;
    QJGlodAlert::make(QJGlodAlert::standardFrame(), title)->showGlod();
}

// A live pointer does not show that the screen is still in the stack, since the timers keep it
// alive; the reply handler and showOutcome therefore ask this as well.
bool QJShakeViewController::isGone() const { return nw::draws::hasLeftStack(*this); }
