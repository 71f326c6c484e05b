/*
 * Runs the red packet screen: one call reads how many grabs are left, another makes a grab.
 * viewDidLoad builds the views and then loadStatus fills the counter or shows why there is nothing
 * to grab. A tap goes through grab, which insists on a login and on a single call at a time, and
 * showGrab turns the answer into either a new count with a message or a ReceiveHongBao laid over
 * the screen. Both calls send the same parameters and differ only in the name of the call.
 */
#include "activities/list/rob_red_view_controller.hpp"

#include <cstdio>

#include "activities/list/wm_red_base_class.hpp"
#include "api/requests/w_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_class.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/money.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"

namespace {
namespace rob_red_view_controller_local {
constexpr const char* kRrStatusCall = "get.onlineshop.redpackedetail";
constexpr const char* kRrGrabCall = "set.onlineshop.redpackedetail";
constexpr const char* kRrNoActivity = "暂无任何活动，感谢您的关注！";
constexpr const char* kRrOnlyOnce = "活动期间每位用户只能抢一次红包哦！";
// Length of the words before the count in counterText: seven characters and a space. It has to
// change with that wording, or the red colour shifts.
constexpr std::size_t kRrCountFrom = 8;

CGFloat rrScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat rrScreenHeight() { return UIScreen::mainScreen()->bounds().size.height; }
// Measures are given for a 320 by 568 screen and stretched on each axis separately. On 375 by 667,
// rrSx(100) is about 117 and rrSy(80) about 94. Screens of 480 points or less in height use the
// values as they are, since scaling would shrink the vertical ones.
CGFloat rrSx(CGFloat value) { return rrScreenHeight() > 480 ? value * rrScreenWidth() / 320 : value; }
CGFloat rrSy(CGFloat value) { return rrScreenHeight() > 480 ? value * rrScreenHeight() / 568 : value; }
bool rrLarge() { return nw::screenClass() == nw::ScreenClass::large; }
}  // namespace rob_red_view_controller_local
using namespace rob_red_view_controller_local;
}  // namespace

// ---- ReceiveHongBao

void ReceiveHongBao::initWithFrame(CGRect frame)
{
    // Stacks its lines downwards with a running y, so a changed height or gap moves everything
    // below it. On 320 by 568 the amount ends at 270, the three lines start at 290, 320 and 340,
    // the validity at 370 and the button at 394. RedLB and validDateLabel are kept as members
    // because showGrab writes the won amount and the validity into them before the view is added.
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    imgView = UIView::make<UIImageView>(bounds());
    imgView->setImage(UIImage::imageNamed("pic_hongbao"));
    // An image view ignores touches by default, and its subviews then get none either; without
    // this the close button inside it would not react.
    imgView->userInteractionEnabled = true;
    addSubview(imgView);
    const CGFloat width = frame.size.width, middle = width / 2;
    // The box is centred 5 points left of the middle: on a width of 320 it spans 55 to 255.
    RedLB = UIView::make<UILabel>(CGRectMake(middle - 5 - rrSx(100), rrSy(190), rrSx(200), rrSy(80)));
    RedLB->textColor = UIColor::redColor();
    RedLB->font = UIFont::systemFontOfSize(48);
    RedLB->textAlignment = NSTextAlignmentCenter;
    RedLB->setText("￥1999");
    imgView->addSubview(RedLB);
    auto line = [&](CGFloat y, CGFloat height, const std::string& text, const UIFont& font, const UIColor& colour) {
        auto label = UIView::make<UILabel>(CGRectMake(0, y, width, height));
        label->setText(text);
        label->font = font;
        label->textColor = colour;
        label->textAlignment = NSTextAlignmentCenter;
        imgView->addSubview(label);
        return label;
    };
    const UIColor orange = UIColor::colorWithRed(243 / 255.0, 153 / 255.0, 0, 1);
    CGFloat y = CGRectGetMaxY(RedLB->frame()) + rrSy(20);
    line(y, rrSy(20), "恭喜您", UIFont::systemFontOfSize(rrLarge() ? 18 : 16), UIColor::whiteColor());
    y += rrSy(20) + rrSy(10);
    const UIFont bold = UIFont::fontWithName("Helvetica-Bold", rrLarge() ? 16 : 14);
    line(y, rrSy(20), "已存入红包", bold, orange);
    y += rrSy(20);
    line(y, rrSy(20), "通过个人中心查看", bold, orange);
    y += rrSy(20) + rrSy(10);
    validDateLabel = line(y, rrSy(14), "有效期至:2016.10.01", UIFont::fontWithName("Helvetica-Bold", rrLarge() ? 13 : 11),
                          UIColor::whiteColor());
    y += rrSy(14) + rrSy(10);
    button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(middle - rrSx(50), y, rrSx(100), rrSy(30)));
    button->setBackgroundImage(UIImage::imageNamed("btn_chakanhongbao"), UIControlStateNormal);
    button->setTitle("我知道了", UIControlStateNormal);
    button->setTitleColor(UIColor::redColor(), UIControlStateNormal);
    // The button belongs to this view, so a strong pointer in its action would form a cycle and
    // keep the view alive after closing.
    std::weak_ptr<ReceiveHongBao> weak = sharedAs<ReceiveHongBao>();
    button->addTarget(nullptr, "close", nw::weakCall(weak, &ReceiveHongBao::removeFromSuperview),
                      UIControlEventTouchUpInside);
    imgView->addSubview(button);
}

// ---- RobRedViewController

NSAttributedString RobRedViewController::counterText(const std::string& count)
{
    NSMutableAttributedString text("今日抢红包还剩 " + count + " 次");
    // The count is coloured for its own length: "3" gives the range {8, 1} and "12" gives {8, 2}.
    text.addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), NSMakeRange(kRrCountFrom, nw::length(count)));
    return text;
}

// Passes the amount through cents before formatting it. A value that can't be converted gives no
// text, and showGrab then shows a message instead of the win.
std::optional<std::string> RobRedViewController::amountText(const Json& recode)
{
    const auto cents = nw::money::centsOfReplyYuan(recode);
    if (!cents) return std::nullopt;
    return "￥" + nw::money::yuanText(*cents);
}

void RobRedViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGFloat width = rrScreenWidth(), height = rrScreenHeight();
    view()->setBackgroundColor(UIColor::whiteColor());
    navView = UIView::make<MyCustomNavView>(CGRectMake(0, 0, width, 64));
    navView->setBackgroundColor(UIColor::whiteColor());
    navView->titleLabel->setText("抢红包");
    navView->rightButton->setTitle("红包规则", UIControlStateNormal);
    navView->rightButton->setTitleColor(UIColor::redColor(), UIControlStateNormal);
    std::weak_ptr<RobRedViewController> weak = sharedAs<RobRedViewController>();
    // The bar's actions hold the screen weakly, because the screen owns the bar and a strong
    // pointer would keep both alive. Each also checks for a navigation controller before using it.
    navView->leftButton->addTarget(
        nullptr, "back",
        [weak](const auto&) {
            auto self = weak.lock();
            if (auto navigation = self ? self->navigationController() : nullptr)
                navigation->popViewControllerAnimated(true);
        },
        UIControlEventTouchUpInside);
    navView->rightButton->addTarget(
        nullptr, "rule",
        [weak](const auto&) {
            auto self = weak.lock();
            auto navigation = self ? self->navigationController() : nullptr;
            // The rules screen is made by its registered name, and the result is checked before
            // the push because the registry may return nothing.
            auto rules = nw::ScreenRegistry::make("RQRuleViewController", {{"strType", "RedRule"}});
            if (navigation && rules) navigation->pushViewController(rules, true);
        },
        UIControlEventTouchUpInside);
    view()->addSubview(navView);

    imageView = UIView::make<UIImageView>(CGRectMake(0, 64, width, height - 64));
    imageView->setImage(UIImage::imageNamed("pic_qianghongbao"));
    imageView->userInteractionEnabled = true;
    view()->addSubview(imageView);
    auto badge = UIView::make<UIImageView>(CGRectMake(width - rrSx(131), rrSy(10), rrSx(131), rrSy(26)));
    badge->setImage(UIImage::imageNamed("hognbao_cishu"));
    // The badge stays hidden until loadStatus has a record, so the count of 3 set below isn't seen
    // while that call is out.
    badge->setHidden(true);
    badge->tag = 1;
    robSurplusCountLB = UIView::make<UILabel>(badge->bounds());
    robSurplusCountLB->textColor = UIColor::whiteColor();
    robSurplusCountLB->textAlignment = NSTextAlignmentCenter;
    robSurplusCountLB->font = UIFont::systemFontOfSize(rrLarge() ? 14 : 12);
    robSurplusCountLB->setAttributedText(counterText("3"));
    badge->addSubview(robSurplusCountLB);
    imageView->addSubview(badge);

    // The result line is placed from the same value: it starts 30 points above the button and is
    // 20 high, which leaves a gap of 10. On 320 by 568 the image area is 504 high, the button
    // starts at 404 and the line at 374.
    const CGFloat buttonTop = imageView->bounds().size.height - rrSx(100);
    grabButton = UIButton::buttonWithType(UIButtonTypeCustom);
    grabButton->setFrame(CGRectMake(rrSx(83), buttonTop, rrSx(150), rrSy(50)));
    grabButton->setImage(UIImage::imageNamed("btn_qianghongbao"), UIControlStateNormal);
    grabButton->addTarget(nullptr, "grab", nw::weakCall(weak, &RobRedViewController::grab),
                          UIControlEventTouchUpInside);
    imageView->addSubview(grabButton);
    robResultLB = UIView::make<UILabel>(CGRectMake(0, buttonTop - 30, width, 20));
    robResultLB->textColor = UIColor::redColor();
    robResultLB->textAlignment = NSTextAlignmentCenter;
    robResultLB->font = UIFont::systemFontOfSize(rrLarge() ? 17 : 15);
    imageView->addSubview(robResultLB);
    // Comes last because the reply writes into the labels made above.
    loadStatus();
}

// The user id is read afresh for each call, so a grab made after logging in carries the id stored
// by then, not the one from when the screen opened.
Json RobRedViewController::parameters() const
{
    return {{"userid", nw::description(NSUserDefaults::standardUserDefaults().objectForKey("userid"))},
            {"siteid", "10000"}};
}

void RobRedViewController::loadStatus()
{
    std::weak_ptr<RobRedViewController> weak = sharedAs<RobRedViewController>();
    WHTTPRequest::postParameters(parameters(), kRrStatusCall, [weak](const Json& reply, const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error || !TQTool::checkData(reply)) {
            TQTool::showMessage(self->view());
            return;
        }
        const Json& records = reply["data"];
        // The badge isn't a member; it is reached as the parent of the counter label. Moving that
        // label to another parent would make this show the wrong view.
        auto badge = self->robSurplusCountLB->superview();
        // A good reply without a usable record means there is no activity, not a failure: the
        // message appears and the badge remains hidden.
        if (records.empty() || !records[0].is_object()) {
            self->robResultLB->setText(kRrNoActivity);
            return;
        }
        if (badge) badge->setHidden(false);
        const Json& status = records[0];
        // A member who has already won sees 0 whatever "residue" says: "iswinner" 1 with "residue"
        // 2 shows 0 and the once-only message, while "iswinner" 0 shows 2.
        if (nw::integerValue(nw::objectForKey(status, "iswinner")) > 0) {
            self->robSurplusCountLB->setAttributedText(counterText("0"));
            self->robResultLB->setText(kRrOnlyOnce);
        } else {
            self->robSurplusCountLB->setAttributedText(counterText(nw::description(nw::objectForKey(status, "residue"))));
        }
    });
}

void RobRedViewController::grab()
{
    // Ignores further taps while a grab is out, so two quick taps send one request.
    if (grabbing_) return;
    if (!TQUser::isLogin()) {
        auto navigation = navigationController();
        if (navigation) navigation->pushViewController(nw::LoginScreen::make(), true);
        return;
    }
    // Set only after the login check. Set earlier, the flag would stay on after the trip to the
    // login screen, as no reply would come to clear it, and the button would be dead.
    grabbing_ = true;
    std::weak_ptr<RobRedViewController> weak = sharedAs<RobRedViewController>();
    WHTTPRequest::postParameters(parameters(), kRrGrabCall, [weak](const Json& reply, const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the reply is examined, so that each early return below still allows
        // another try.
        self->grabbing_ = false;
        if (error || !TQTool::checkData(reply)) {
            TQTool::showMessage(self->view());
            return;
        }
        const Json& records = reply["data"];
        if (records.empty()) return;
        self->showGrab(*WMRedBaseClass::modelObjectWithDictionary(records[0]));
    });
}

// Only state 1 is a win. The two outcomes read different fields: without a win "recode" is the
// number of grabs left, with one recodeValue is the amount. The amount is checked before the view
// is built, so an unreadable one leaves nothing half shown.
void RobRedViewController::showGrab(const WMRedBaseClass& record)
{
    if (record.state != 1) {
        char count[32];
        // Prints the double without decimals, so 2.0 appears as "2".
        std::snprintf(count, sizeof count, "%.f", record.recode);
        robSurplusCountLB->setAttributedText(counterText(count));
        robResultLB->setText(record.msg.value_or(""));
        return;
    }
    const auto amount = amountText(record.recodeValue);
    if (!amount) {
        TQTool::showMessage(view());
        return;
    }
    received = UIView::make<ReceiveHongBao>(view()->bounds());
    received->RedLB->setText(*amount);
    // A string is taken as it is because dump would put quotation marks around it; other JSON
    // values are shown as their dumped text, and a missing one leaves the date blank.
    const std::string validity = record.gift ? (record.gift->is_string() ? record.gift->get<std::string>()
                                                                          : record.gift->dump())
                                             : "";
    received->validDateLabel->setText("有效期至:" + validity);
    view()->addSubview(received);
}
