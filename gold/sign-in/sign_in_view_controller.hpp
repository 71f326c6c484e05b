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
    bool signing() const { return signing_; }

protected:
    // Sends the sign-in; its answer ends in signedIn() or failed().
    virtual void sendSignIn();
    // The plate after a success, from the member's gold as the server now counts it.
    virtual std::string goldText(const Json& member) const;
    // The refusal on the phone when the stored day state says signed.
    virtual void showAlreadySigned();
    void signedIn(const std::string& amount);
    void failed() { signing_ = false; }

private:
    void readState();
    void answered(const Json& reply, bool failed);
    void playOverlay();
    bool signing_ = false;
    long shownCount_ = 0;
};

// "签到" of the older user centre, on the newer base: the same plate, button and check overlay;
// the plate shows the gold alone ("家庭金币：…" with the family's gold for a member of a family
// account). Registry "RQSignInVC"; no built screen opens it. The sign-in goes through the member
// session's sign-in (which shows the server's words or "签到失败"); a stored day state of signed
// refuses on the phone with "您已经签到～" for 1 s on the key window.
class RQSignInVC : public SignInViewController {
public:
    static constexpr const char* kClassName = "RQSignInVC";
    void viewDidLoad() override;

protected:
    void sendSignIn() override;
    std::string goldText(const Json& member) const override;
    void showAlreadySigned() override;
};

namespace nw::gold {
// Registers both older sign-in screens.
void registerOlderSignInScreen();
}  // namespace nw::gold
