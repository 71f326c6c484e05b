/*
 * Turns a shake of the phone into one draw request and shows the result as a window-wide win
 * overlay or a fading loss panel. The motion event is posted as a notification that reaches snake
 * while the screen is on view. There the login and phone checks run, after which the request and
 * the picture's swing start side by side. The result waits for the swing to end. Three flags, for
 * the swing, the request and the shown result, decide whether a new shake is accepted, so every
 * path that raises or lowers one matters.
 */
#include "activities/draws/tq_shake_view_controller.hpp"

#include "activities/draws/draw_look.hpp"
#include "activities/draws/qj_shake_data.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/resources.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/window.hpp"

namespace {
namespace tq_shake_view_controller_local {
constexpr CGFloat kTsBar = 64;
// The same name is used to post and to observe; if the two differed, shakes would no longer reach
// snake.
constexpr const char* kTsBeginShake = "beginSnake";
constexpr const char* kTsUnsteady = "网络不稳定,请稍后再试";
constexpr const char* kTsRules =
    "1、登录Tarnwick摇一摇，有机会摇取Tarnwick精心准备的奖品;\n2、摇到奖品后，可以在我的奖品中查看奖品;\n"
    "3、填写领奖信息，领取奖品；\n4、本活动Tarnwick作为赞助商拥有最终解释权,本活动与苹果公司无关;";
}  // namespace tq_shake_view_controller_local
using namespace tq_shake_view_controller_local;
}  // namespace

TQShakeViewController::~TQShakeViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // The overlay is a child of the window and not of this screen's view, so the window would keep
    // it after the screen has gone unless it is taken out here.
    if (clearColerView) clearColerView->removeFromSuperview();
}

// Builds everything up front, including the win overlay and the loss panel, which stay invisible
// until endLottery fills them.
void TQShakeViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGFloat width = nw::draws::screenWidth(), height = nw::draws::screenHeight();
    view()->setBackgroundColor(nw::draws::hexColor("#F4F4F4"));
    navBar = nw::draws::makeOldestBar(*this, "摇一摇", 320, "back_btn", "back_btn_black_after");
    std::weak_ptr<TQShakeViewController> weak = sharedAs<TQShakeViewController>();
    view()->addSubview(navBar);

    scrollView = UIView::make<UIScrollView>(CGRectMake(0, kTsBar, width, height - kTsBar));
    view()->addSubview(scrollView);
    lotteryImageView = UIView::make<UIImageView>(CGRectMake(width / 2 - 75, 66, 150, 160));
    lotteryImageView->setImage(UIImage::imageNamed("shake"));
    scrollView->addSubview(lotteryImageView);
    promptLabel = UIView::make<UILabel>(CGRectMake(0, CGRectGetMaxY(lotteryImageView->frame()) + 20, width, 20));
    promptLabel->setText("跟着节奏摇一摇，就是这个feel～");
    promptLabel->font = UIFont::systemFontOfSize(15);
    promptLabel->textColor = UIColor::grayColor();
    promptLabel->textAlignment = NSTextAlignmentCenter;
    promptLabel->numberOfLines = 0;
    scrollView->addSubview(promptLabel);

    auto window = UIWindow::keyWindow();
    // Sized to the key window so that it also covers the navigation bar. Without a key window it
    // takes the screen's size and is not attached anywhere.
    clearColerView = UIView::make<UIView>(window ? window->bounds() : CGRectMake(0, 0, width, height));
    clearColerView->setBackgroundColor(UIColor::colorWithWhite(0.2, 0.5));
    clearColerView->setHidden(true);
    auto card = UIView::make<UIView>(CGRectMake((width - 240) / 2, 150, 240, 120));
    card->setBackgroundColor(UIColor::colorWithWhite(0.2, 0.8));
    card->layer()->cornerRadius = 5;
    card->layer()->borderWidth = 1;
    card->layer()->borderColor = UIColor::whiteColor();
    clearColerView->addSubview(card);
    // Added after the card so that it is drawn on top. The card spans 150 to 270 points and this
    // text 170 to 220, which leaves room below for the button endLottery adds at 225 to 245.
    acceptAwardTextView = UIView::make<UITextView>(CGRectMake(50, 170, width - 100, 50));
    acceptAwardTextView->setBackgroundColor(UIColor::clearColor());
    acceptAwardTextView->textColor = UIColor::whiteColor();
    acceptAwardTextView->setFont(UIFont::boldSystemFontOfSize(14));
    acceptAwardTextView->textAlignment = NSTextAlignmentCenter;
    acceptAwardTextView->editable = false;
    acceptAwardTextView->setText("恭喜你，摇到一个礼物\n快去领取你的礼物吧！");
    clearColerView->addSubview(acceptAwardTextView);
    if (window) window->addSubview(clearColerView);

    didNotWinView = UIView::make<UIView>();
    didNotWinView->setBackgroundColor(UIColor::colorWithWhite(0, 0.9));
    didNotWinView->layer()->cornerRadius = 5;
    // Made invisible through alpha, not the hidden flag, because endLottery fades the panel by
    // animating alpha.
    didNotWinView->setAlpha(0);
    shakeNumberLabel = UIView::make<UILabel>();
    shakeNumberLabel->textColor = UIColor::whiteColor();
    shakeNumberLabel->textAlignment = NSTextAlignmentCenter;
    shakeNumberLabel->numberOfLines = 0;
    didNotWinView->addSubview(shakeNumberLabel);
    view()->addSubview(didNotWinView);
    // Comes last because it places the rules below promptLabel and adds them to scrollView, so
    // both must exist.
    ruleForApple();
}

// Stacks the rules under the prompt and sets the scrollable height from the last block's lower
// edge, so whatever is added beneath must also move `bottom`.
void TQShakeViewController::ruleForApple()
{
    const CGFloat width = nw::draws::screenWidth();
    const CGFloat h = Unit::heightWithString(kTsRules, UIFont::systemFontOfSize(14), width);
    ruleView = UIView::make<UIView>(CGRectMake(0, CGRectGetMaxY(promptLabel->frame()) + 30, width, h));
    auto title = UIView::make<UILabel>(CGRectMake(20, 20, width - 40, 20));
    title->setText("摇一摇规则");
    title->font = UIFont::systemFontOfSize(15);
    ruleView->addSubview(title);
    auto rules = UIView::make<UILabel>(CGRectMake(20, 43, width - 40, h + 20));
    rules->font = UIFont::systemFontOfSize(14);
    rules->numberOfLines = 0;
    rules->setText(kTsRules);
    ruleView->addSubview(rules);
    // The final height is the label's top at 43 plus its height of h + 20. With h = 100 the label
    // ends at 163 and the view is 163 tall.
    ruleView->setFrame(CGRectMake(0, ruleView->frame().origin.y, width, h + 63));
    scrollView->addSubview(ruleView);
    CGFloat bottom = CGRectGetMaxY(ruleView->frame());
    // When this check is true, the draw's own rule text follows 60 points below the built-in
    // rules, and `bottom` moves down to include it.
    if (Unit::checkIOSSettingReview()) {
        const CGFloat ruleHeight = Unit::heightWithString(rule, UIFont::systemFontOfSize(14), width) + 20;
        auto own = UIView::make<UILabel>(CGRectMake(0, bottom + 60, width, ruleHeight));
        own->font = UIFont::systemFontOfSize(14);
        own->textColor = UIColor::grayColor();
        own->numberOfLines = 0;
        own->setText(rule);
        scrollView->addSubview(own);
        bottom = CGRectGetMaxY(own->frame());
    }
    scrollView->setContentSize(CGSizeMake(width, bottom));
}

// First responder status is what brings motion events to this screen. It is asked for on each
// appearance, since another screen may have taken it in between.
void TQShakeViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    becomeFirstResponder();
    std::weak_ptr<TQShakeViewController> weak = sharedAs<TQShakeViewController>();
    // Registered here and removed in viewWillDisappear, so the pair stays balanced when the user
    // goes to another screen and returns. The weak call keeps the notification center from holding
    // the screen alive.
    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakCall(weak, &TQShakeViewController::snake),
                                                      kTsBeginShake);
}

void TQShakeViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// Does not start the draw itself: it posts the notification, and whether the shake counts is
// decided in snake.
void TQShakeViewController::motionBegan(UIEventSubtype, const std::shared_ptr<UIEvent>&)
{
    NSNotificationCenter::defaultCenter().postNotificationName(kTsBeginShake);
}

void TQShakeViewController::playSound(const std::string& name)
{
    // Keeping the player in a member makes it outlive this call while the sound runs. When no
    // player comes back, the previous one is kept.
    if (auto player = nw::draws::playDrawSound(name)) thePlayer = player;
}

// The entry point of a draw. A shake is dropped while a result is showing, the picture is swinging
// or a request is open. Login is tested before the phone check, and either one failing ends in an
// alert with no flag raised and nothing sent.
void TQShakeViewController::snake()
{
    if (flagIsShowingNotcieImageView || flagIsAnimating || flagIsLoading) return;
    playSound("sound_shake");
    if (!TQUser::isLogin()) {
        auto alert = UIAlertView::make("", "你当前还未登录\n登录后才可抽奖", sharedAs<UIAlertViewDelegate>(), "取消", {"登录"});
        alert->tag = kLoginAlert;
        alert->show();
        return;
    }
    if (nw::draws::memberGate()) {
        auto alert = UIAlertView::make("温馨提示", "您还未绑定手机,请先绑定手机号", sharedAs<UIAlertViewDelegate>(), "确定", {});
        alert->tag = kPhoneAlert;
        alert->show();
        return;
    }
    // Both flags go up before the work starts, because the callbacks of the request and the swing
    // are what bring them down. They end separately, and a new shake has to wait for both.
    flagIsAnimating = flagIsLoading = true;
    beginSendToSeverLottery();
    swing();
}

void TQShakeViewController::swing()
{
    std::weak_ptr<TQShakeViewController> weak = sharedAs<TQShakeViewController>();
    // The blocks share ownership of the picture, so they can finish even if the screen has gone;
    // the screen itself is only held weakly.
    auto image = lotteryImageView;
    UIView::animateWithDuration(
        0.3, [image] { image->setTransform(CGAffineTransformMakeRotation(-1)); },
        [weak, image](bool) {
            UIView::animateWithDuration(
                0.6, [image] { image->setTransform(CGAffineTransformMakeRotation(1)); },
                [weak, image](bool) {
                    UIView::animateWithDuration(
                        0.3, [image] { image->setTransform(CGAffineTransformMakeRotation(0)); },
                        [weak](bool) {
                            if (auto self = weak.lock()) self->flagIsAnimating = false;
                        });
                });
        });
}

void TQShakeViewController::beginSendToSeverLottery()
{
    const Json parameters = {{"uuid", QJShakeData::deviceIdentifier()},
                             {"userid", UserInfoToolHB::userLoginID()},
                             {"drawid", nw::description(nw::objectForKey(drawDic, "drawid"))}};
    // Held weakly so that an open request does not keep a closed screen alive; its reply is then
    // dropped.
    std::weak_ptr<TQShakeViewController> weak = sharedAs<TQShakeViewController>();
    TQHTTPRequest::post(parameters, "get.draw.lucky", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (error || !TQTool::checkData(reply)) {
                                // A failure never reaches endLottery, so the loading flag has to
                                // be cleared here. A new shake still waits until the swing is
                                // over.
                                self->flagIsLoading = false;
                                return nw::draws::showNetworkFailed(*self);
                            }
                            self->endLottery(reply);
                        });
}

// Shows the result of a reply that passed checkData. If the picture is still swinging, it
// schedules itself again with the same reply every kRetrySeconds until the swing ends. A reply
// after 0.2 s therefore shows only once the 1.2 s swing is done.
void TQShakeViewController::endLottery(const Json& reply)
{
    if (flagIsAnimating) {
        std::weak_ptr<TQShakeViewController> weak = sharedAs<TQShakeViewController>();
        nw::RunLoop::main().schedule(kRetrySeconds, nw::weakCall(weak, &TQShakeViewController::endLottery, reply));
        return;
    }
    // Lowered only past the wait above, so no second draw can start while a result is pending.
    flagIsLoading = false;
    playSound("sound_finish");
    const Json* records = nw::objectForKey(reply, "data");
    // front() is reached only for a non-empty array. Without an object in first place, the reply
    // takes the loss branch with the unsteady-network text.
    const bool hasRecord = records && records->is_array() && !records->empty() && records->front().is_object();
    const Json first = hasRecord ? records->front() : Json::object();
    std::string message = kTsUnsteady;
    if (hasRecord) message = nw::description(nw::objectForKey(first, "msg"));
    const CGFloat width = nw::draws::screenWidth();
    if (hasRecord && nw::integerValue(nw::objectForKey(first, "state")) == 1) {
        // Keeps the winning record on the screen after the reply itself is gone.
        awardMutableDictionary = first;
        acceptAwardTextView->setText(message);
        clearColerView->setHidden(false);
        auto sure = UIButton::buttonWithType(UIButtonTypeSystem);
        sure->setFrame(CGRectMake((width - 60) / 2, CGRectGetMaxY(acceptAwardTextView->frame()) + 5, 60, 20));
        sure->setTitle("确定", UIControlStateNormal);
        sure->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        std::weak_ptr<TQShakeViewController> weak = sharedAs<TQShakeViewController>();
        sure->addTarget(nullptr, "clikedSureHideButton",
                        nw::weakCall(weak, &TQShakeViewController::clikedSureHideButton), UIControlEventTouchUpInside);
        clearColerView->addSubview(sure);
    } else {
        shakeNumberLabel->setText(message);
        // The text is measured first, within 200 by 400 points, and the panel is built around it.
        // A text of 180 by 40 gives a panel of 200 by 90, with margins of 10 at the sides and 25
        // above and below. In a view of 320 by 568 its corner lies at (60, 239).
        const CGSize size = shakeNumberLabel->sizeThatFits(CGSizeMake(200, 400));
        shakeNumberLabel->setFrame(CGRectMake(10, 25, size.width, size.height));
        const CGRect bounds = view()->bounds();
        didNotWinView->setFrame(CGRectMake((bounds.size.width - size.width - 20) / 2,
                                           (bounds.size.height - size.height - 50) / 2, size.width + 20,
                                           size.height + 50));
        didNotWinView->setAlpha(1);
        auto box = didNotWinView;
        // The panel stays almost opaque for 2 s, going from 1 to 0.9, then fades out in 1 s. The
        // second animation starts from the first one's completion, so they run in turn.
        UIView::animateWithDuration(2.0, [box] { box->setAlpha(0.9); },
                                    [box](bool) { UIView::animateWithDuration(1.0, [box] { box->setAlpha(0); }); });
        std::weak_ptr<TQShakeViewController> weak = sharedAs<TQShakeViewController>();
        // Shaking is allowed again by this timer and not by the end of the fade, so kLossSeconds
        // and the 3 s of animation should be changed together.
        nw::RunLoop::main().schedule(kLossSeconds, [weak] {
            if (auto self = weak.lock()) self->flagIsShowingNotcieImageView = false;
        });
    }
    flagIsShowingNotcieImageView = true;
}

void TQShakeViewController::clikedSureHideButton() { clearColerView->setHidden(true); }

void TQShakeViewController::clickedButtonAtIndex(UIAlertView& alert, long index)
{
    // The tag tells the two alerts apart. The phone alert has a single button, so its index needs
    // no test and it goes straight to binding, with an empty object when there is no stored login
    // record.
    if (alert.tag != kLoginAlert) {
        const Json record = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
        nw::draws::open(*this, {"BindPhoneViewController", {{"dicBind", record}}});
        return;
    }
    // Index 1 is the login button; index 0 cancels and opens nothing.
    if (index == 1) nw::draws::open(*this, {"LoginViewController"});
    flagIsShowingNotcieImageView = false;
}
