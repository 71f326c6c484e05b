#pragma once
// "摇一摇", the draw itself. Opened for a running draw by the draw list, the prize overview's state
// button and the typed jumps, for a member with a bound phone (the openers check).
//
// A shake (the phone's shake motion, which reaches the screen as the first responder) starts one
// draw: "get.draw.lucky" is sent once (never repeated, never answered from a cache), the hand
// animation and "sound_shake" run for 4.0 s, and "sound_finish" plays at 4.0 s. At 4.0 s the
// outcome shows: a win (level and prize, with sharing), not won with the draws left, already won,
// no chances left (each on the other panel), all prizes gone (the resting picture changes and
// drawing ends), or the alert "温馨提示" with the server's message or "哎呀出错啦！" (a failure, a
// bad reply, the request's time-out). A reply that has not come by 4.0 s is shown when it comes;
// a reply for an earlier draw, or after the screen has gone, is dropped. Further shakes are
// ignored while a draw runs and while a panel is open.
//
// Opened "over" (no prizes left), the resting picture says so and a shake does nothing. The bar's
// "我的奖品" opens the member's prizes, "奖品一览" the prize overview of this draw, the win
// panel's "查看奖品" the new prize among the member's prizes.
#include <cstdint>
#include <memory>

#include "activities/draws/draw_records.hpp"
#include "activities/draws/qj_shake_back_view_controller.hpp"
#include "app-kit/share/share_strips.hpp"
#include "platform/device/audio.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"

class QJShakeViewController : public QJShakeBaseViewController, public XXSharePopDelagate {
public:
    static constexpr double kDrawSeconds = 4.0;
    static constexpr int kFrames = 37;

    // `initWithId:over:`.
    static std::shared_ptr<QJShakeViewController> initWithId(std::int64_t drawId, bool over);

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool canBecomeFirstResponder() const override { return true; }
    void motionBegan(UIEventSubtype motion, const std::shared_ptr<UIEvent>& event) override;
    bool navgationBarPlusDidClicked(long side, long index) override;
    using QJShakeBaseViewController::navgationBarPlusDidClicked;

    // ---- XXSharePopDelagate
    bool shareOver() override;
    bool shareClose() override;

    // ---- the draw
    void shakePhoneForPrize();
    void playEndVoice();
    void ShutDownAnimation();
    void colseView();
    void lucklyShareDidClick();
    void commentCoverTap();
    void showGlod(const std::string& title);
    // The share's texts and address for the win; none without a prize name.
    struct ShareText {
        std::string title, text, url;
    };
    std::optional<ShareText> shareText() const;

    std::int64_t pId = 0;
    bool isOver = false;
    bool isShake = true;
    std::shared_ptr<QJShakeResponse> res;
    std::shared_ptr<AVAudioPlayer> thePlayer;

    std::shared_ptr<UIImageView> imgShakeBg, imgShakeTip, imgShakehandBg, imgShakehand;
    std::shared_ptr<UIButton> btnLook;
    std::shared_ptr<UIView> lucklyView;
    std::shared_ptr<UILabel> lucklyLevel, lucklyLevelTip, lucklyLevelTipSmall;
    std::shared_ptr<UIButton> lucklyOk, lucklyShare;
    std::shared_ptr<UIView> tipFullView;
    std::shared_ptr<UIImageView> tipFullBgView;
    std::shared_ptr<UILabel> tipFullTip, tipFullTipSmall;
    std::shared_ptr<UIView> commentCover;
    std::shared_ptr<XXSharePop> sharePop;

private:
    void makeStage();
    void makeLucklyView();
    void makeTipFullView();
    void beginSendToSeverLottery();
    void showOutcome();
    void playSound(const std::string& name);
    void closeShare();
    bool isGone() const;

    std::uint64_t drawSerial_ = 0;  // the draw whose reply counts
    bool replyArrived_ = false;     // this draw's reply (or its failure) is in
    bool outcomeDue_ = false;       // 4.0 s have passed without a reply
};
