#pragma once
// "摇一摇", the oldest shake screen: a picture that swings on a shake (to −1 rad in 0.3 s, to +1 in
// 0.6 s, back in 0.3 s), the shake sound, the fixed rules and (with the review switch) the draw's
// own rules. Opened by the oldest draw list with the draw's rules and record.
//
// A shake of a guest asks to log in (alert 99, "登录" opens the login screen), of a member without
// a phone asks to bind one (alert 100, any button opens the phone binding). Otherwise
// "get.draw.lucky" {"uuid", "userid", "drawid"} is sent once; its result shows once the swing has
// ended (looked at again every 0.2 s): a win lays the congratulation over the window ("确定" hides
// it; the screen then takes no more shakes), anything else shows the server's message (or
// "网络不稳定,请稍后再试") in a box that fades, and shaking resumes 3 s later. A failed call shows
// "网络不给力呀" and allows shaking again. No shake starts while a draw is out.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"
#include "platform/device/audio.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class TQShakeViewController : public UIViewController, public UIAlertViewDelegate {
public:
    static constexpr long kLoginAlert = 99, kPhoneAlert = 100;
    static constexpr double kRetrySeconds = 0.2, kLossSeconds = 3.0;

    ~TQShakeViewController() override;
    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool canBecomeFirstResponder() const override { return true; }
    void motionBegan(UIEventSubtype motion, const std::shared_ptr<UIEvent>& event) override;
    // ---- UIAlertViewDelegate
    void clickedButtonAtIndex(UIAlertView& alert, long index) override;

    void snake();
    void endLottery(const Json& reply);
    void clikedSureHideButton();

    std::string rule;
    Json drawDic = Json::object();
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UIView> ruleView;
    std::shared_ptr<UIImageView> lotteryImageView;
    std::shared_ptr<UILabel> promptLabel;
    std::shared_ptr<UIView> clearColerView;
    std::shared_ptr<UITextView> acceptAwardTextView;
    std::shared_ptr<UIView> didNotWinView;
    std::shared_ptr<UILabel> shakeNumberLabel;
    std::shared_ptr<AVAudioPlayer> thePlayer;
    Json awardMutableDictionary = Json::object();
    bool flagIsAnimating = false, flagIsShowingNotcieImageView = false, flagIsLoading = false;

private:
    void ruleForApple();
    void beginSendToSeverLottery();
    void swing();
    void playSound(const std::string& name);
};
