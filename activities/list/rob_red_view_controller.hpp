#pragma once
// "抢红包", grabbing a red envelope of the mall: the grabs left today ("今日抢红包还剩 N 次", the
// number in red), a big grab button and the result line; a won envelope lays ReceiveHongBao over
// the screen with the amount (exact cents, at most two decimals: "￥5", "￥0.5", "￥1.25") and its
// last valid day. Opened for a member by the mall home's "抢红包" and the mall pages'
// "goredpacketlist"; "红包规则" opens the rules page.
//
// Calls (mall host): "get.onlineshop.redpackedetail" {"userid", "siteid" "10000"} on opening (no
// activity: "暂无任何活动，感谢您的关注！"; already won: a counter of 0 and
// "活动期间每位用户只能抢一次红包哦！"), "set.onlineshop.redpackedetail" for each grab, one at a time
// (taps during a grab do nothing). A guest's tap opens the login screen. Failures: the toast.
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class WMRedBaseClass;

// The overlay of a won envelope.
class ReceiveHongBao : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> RedLB, validDateLabel;
    std::shared_ptr<UIButton> button;
};

class RobRedViewController : public UIViewController {
public:
    // "今日抢红包还剩 <count> 次" with the count in red from the ninth character.
    static NSAttributedString counterText(const std::string& count);
    // "￥" and the amount of a reply's "recode" in yuan (up to two decimals, no trailing zeros);
    // none when it is no amount.
    static std::optional<std::string> amountText(const Json& recode);

    void init() override { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override;

    void loadStatus();
    void grab();
    void showGrab(const WMRedBaseClass& record);

    std::shared_ptr<MyCustomNavView> navView;
    std::shared_ptr<UIImageView> imageView;
    std::shared_ptr<UILabel> robSurplusCountLB, robResultLB;
    std::shared_ptr<UIButton> grabButton;
    std::shared_ptr<ReceiveHongBao> received;

private:
    Json parameters() const;
    bool grabbing_ = false;
};
