#pragma once
// "摇一摇", the older shake screen. Opened for a running draw by the typed jump "drawdetail", the
// square's routers, the QR scanner and the older prize overview, each after the checks of a member
// who may draw (login, bound phone), with the draw id and the prizes left (`prizeGone`; 0 shows
// "new bg" and takes no shake).
//
// A shake starts one draw: "get.draw.lucky" {"userid", "UUID", "drawid"} is sent once (never
// repeated, never answered from a cache), the hand animation and "sound_shake" run, "sound_finish"
// plays at 3.8 s, and at 4.66 s this draw's outcome shows (or, when its reply has not come yet, when
// it comes): a win (stars of the level, the prize; "查看奖品" opens the prize, "分享" shares it), or
// the no-win panel ("sorry" -18, "help" -9, "yizhongjiang" -7, "die" -6), or the alert "温馨提示"
// with the server's message for any other code. A failed or bad reply shows "网络不给力呀" and
// allows shaking again. A reply for an earlier draw, or after the screen has gone, is dropped.
//
// "我的奖品" opens the member's older prize list; "奖品一览" the older overview of this draw.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/device/audio.hpp"

class ShakeViewController : public BaseViewController {
public:
    static constexpr double kFinishSoundSeconds = 3.8;
    static constexpr double kOutcomeSeconds = 4.66;

    // What a reply record shows. `kind` Win: `background` "zhongjiang<N> bg" and `stars` "<N>-star.png"
    // with N = 6 − level, `name` the prize; Return: `background` the no-win picture; Alert: `name`
    // the server's message.
    struct Outcome {
        enum Kind { Win, Return, Alert } kind = Alert;
        std::string background, stars, name;
    };
    static Outcome outcomeOf(const Json* record);

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void initViews() override;
    void viewDidAppear(bool animated) override;
    bool canBecomeFirstResponder() const override { return true; }
    void motionBegan(UIEventSubtype motion, const std::shared_ptr<UIEvent>& event) override;

    // ---- actions
    void shakePhoneForPrize();
    void btnClickedOnShakeViewController();
    void btnClickedForDismissStarView();
    void btnClickedForDismissReturnView();
    void btnClickedOnShakeForWin(long tag);
    void btnMyPrizeClicked();

    double PrizeID = 0;
    std::int32_t prizeGone = 0;
    bool isShake = true;
    std::optional<Json> dicContent;
    std::shared_ptr<AVAudioPlayer> thePlayer;

    std::shared_ptr<UIImageView> imgShakeBg, imgShakehand;
    // The hand at rest, in the animated hand's place: hidden while that one moves.
    std::shared_ptr<UIImageView> imgRestingHand;
    std::shared_ptr<UIView> starView;
    std::shared_ptr<UIImageView> imgStarBg, imgStarLevel;
    std::shared_ptr<UILabel> labPrizeName;
    std::shared_ptr<UIView> returnView;
    std::shared_ptr<UIImageView> imgReturn;

private:
    void makeStarView();
    void makeReturnView();
    void playSound(const std::string& name);
    void ShutDownAnimation();
    void showOutcome();
    bool isGone() const;

    std::uint64_t drawSerial_ = 0;
    bool replyArrived_ = false, failed_ = false, outcomeDue_ = false;
};
