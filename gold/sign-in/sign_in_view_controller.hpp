#pragma once
// "签到" of the older member centre: a full-screen picture, the member's gold on a small plate and
// one sign-in button; a success plays a check picture with the amount over the screen for up to
// 4 s (a tap closes it at once).
//
// Registry "SignInViewController" {"strID": the member id}; the older member centre opens it.
// Calls: "get.member.signrecord" {"UserID"} and "get.member.information" {"userid"} on opening (the
// day's state is stored as "isSigned"; the family flag is read); "set.member.signrecord"
// {"UserID"} on the button, unless the stored day state says signed ("您已经签过到"). A success
// stores "isSigned" "1" and the gold as the server now counts it. Failures: "签到失败" or the
// server's "msg" for 0.8 s.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class SignInViewController : public UIViewController {
public:
    static constexpr const char* kClassName = "SignInViewController";
    static constexpr double kGrow = 1.0, kAmountMove = 0.5, kShown = 4.0, kToastSeconds = 0.8;

    std::string strID;
    bool ISFamilyMainAccount = false;
    std::function<void()> block;

    std::shared_ptr<UIButton> signButton;
    std::shared_ptr<UILabel> plateLabel, amountLabel;
    std::shared_ptr<UIImageView> plateIcon, checkView;
    std::shared_ptr<UIControl> overlay;
    std::string amountText;

    void viewDidLoad() override;
    void signIn();
    void dismissOverlay();

private:
    void readState();
    void answered(const Json& reply, bool failed);
    void playOverlay();
    bool signing_ = false;
    long shownCount_ = 0;
};

namespace nw::gold {
void registerOlderSignInScreen();
}  // namespace nw::gold
