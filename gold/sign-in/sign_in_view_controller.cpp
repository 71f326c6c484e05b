/*
 * Builds a full-screen sign-in page and a second screen that keeps its views but swaps the sending
 * call, the gold text and the refusal notice. Opening builds the views, then asks the server for
 * the day's state and the family flag. A tap on the button goes through signIn() to the virtual
 * sendSignIn(), and a success ends in signedIn(), which stores the day as signed, fetches the new
 * gold and plays the check overlay. signing_ holds off further taps while a call runs, and
 * shownCount_ ties delayed overlay steps to the showing that started them.
 */
#include "gold/sign-in/sign_in_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "gold/mall/gold_balance.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"

namespace {

constexpr const char* kOlderTitle = "签到";
constexpr const char* kAlreadySigned = "您已经签过到";
constexpr const char* kAlreadySignedNewer = "您已经签到～";
constexpr double kNewerToastSeconds = 1.0;
constexpr const char* kSignFailed = "签到失败";
constexpr CGFloat kOlderBar = 64;
constexpr CGSize kCheckSize{225, 235};

// Reads the whole stored record, changes one key and writes it all back, so the other keys
// survive. With no stored record it starts from an empty object.
void storeMemberValue(const char* key, const Json& value)
{
    Json stored = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
    stored[key] = value;
    nw::api::storeMemberRecord(stored);
}

// With no member the answer is false. Just the value 1 counts here, while readState() takes any
// value but 0 as the family flag.
bool inFamilyAccount()
{
    const auto member = TQUser::sharedUser();
    return member && nw::integerValue(member->isMemberOfHomeAccount) == 1;
}

}  // namespace

void SignInViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width, H = screen.height;
    view()->setBackgroundColor(UIColor::whiteColor());
    // The picture starts beneath the bar. Aspect fill keeps its proportions and lets it run past
    // the frame, so clipping is needed to keep it off the bar.
    auto background = UIView::make<UIImageView>(CGRectMake(0, kOlderBar, W, H - kOlderBar));
    background->setImage(UIImage::imageNamed(H <= 480 ? "qiandaoOld_bg" : "qiandaoOldbg_568h"));
    background->contentMode = UIViewContentModeScaleAspectFill;
    background->setClipsToBounds(true);
    view()->addSubview(background);

    auto bar = TQBarView::make(CGRectMake(0, 0, W, kOlderBar), kOlderTitle);
    // The page owns the bar and the controls, and they own their callbacks. A strong pointer in a
    // callback would close that ring and the page would never be released.
    std::weak_ptr<SignInViewController> weak = sharedAs<SignInViewController>();
    bar->myblock = [weak](const std::shared_ptr<UIButton>&) {
        auto me = weak.lock();
        if (!me) return;
        // The opener's block runs before the pop, while the page is still on the navigation stack.
        if (me->block) me->block();
        if (auto navigation = me->navigationController()) navigation->popViewControllerAnimated(true);
    };
    view()->addSubview(bar);

    auto plate = UIView::make<UIImageView>(CGRectMake(20, kOlderBar + 20, 138, 32));
    plate->setImage(UIImage::imageNamed("qiandao_text_bg"));
    view()->addSubview(plate);
    // Icon and label are placed in the plate's own coordinates: the icon ends at 28, the label
    // starts at 30 and ends at 138, the plate's right edge.
    plateIcon = UIView::make<UIImageView>(CGRectMake(5, 4.5, 23, 23));
    plateIcon->setImage(UIImage::imageNamed(ISFamilyMainAccount ? "family_jinbi" : "wo_icon04"));
    plate->addSubview(plateIcon);
    plateLabel = UIView::make<UILabel>(CGRectMake(30, 6, 108, 20));
    plateLabel->textColor = UIColor::yellowColor();
    plateLabel->font = UIFont::systemFontOfSize(14);
    const auto member = TQUser::sharedUser();
    plateLabel->setText(ISFamilyMainAccount ? "家庭金币：" + member->HomeGold : "当前金币：" + member->priceNum);
    plate->addSubview(plateLabel);

    signButton = UIButton::buttonWithType(UIButtonTypeCustom);
    signButton->setFrame(CGRectMake((W - 182) / 2, H - 100, 182, 44));
    signButton->setImage(UIImage::imageNamed("qiandao_btn01"), UIControlStateNormal);
    signButton->setImage(UIImage::imageNamed("qiandao_btn01_h"), UIControlStateHighlighted);
    signButton->addTarget(nullptr, "signIn", nw::weakCall(weak, &SignInViewController::signIn),
                          UIControlEventTouchUpInside);
    view()->addSubview(signButton);

    // Added after the other views, so once shown it lies over the whole page and takes every tap,
    // including those meant for the sign-in button or the bar.
    overlay = UIView::make<UIControl>(CGRectMake(0, 0, W, H));
    overlay->setBackgroundColor(UIColor::clearColor());
    overlay->setHidden(true);
    overlay->addTarget(nullptr, "dismiss", nw::weakCall(weak, &SignInViewController::dismissOverlay),
                       UIControlEventTouchUpInside);
    view()->addSubview(overlay);
    // One point in the middle of the screen, so that the first animation in playOverlay() grows
    // the picture out from the centre.
    checkView = UIView::make<UIImageView>(CGRectMake(W / 2, H / 2, 1, 1));
    checkView->setImage(UIImage::imageNamed("check_qd"));
    // With touches off, a tap on the picture falls through to the overlay and closes it as a tap
    // beside it does.
    checkView->userInteractionEnabled = false;
    overlay->addSubview(checkView);
    // A child of the check picture, so its frame counts from the picture's corner and it moves
    // along as the picture grows. The text set here is replaced in playOverlay() before the label
    // is shown.
    amountLabel = UIView::make<UILabel>(CGRectMake(0, 85, 0, 0));
    amountLabel->font = UIFont::boldSystemFontOfSize(20);
    amountLabel->textAlignment = NSTextAlignmentCenter;
    amountLabel->textColor = UIColor::colorWithHexString("F5931B");
    amountLabel->setText("+ 1");
    checkView->addSubview(amountLabel);

    readState();
}

// Sends two independent requests, so their answers may come in either order. The first updates the
// stored record and needs no screen; the second sets a field of this page and is dropped once the
// page is gone.
void SignInViewController::readState()
{
    std::weak_ptr<SignInViewController> weak = sharedAs<SignInViewController>();
    if (strID.empty()) strID = UserInfoToolHB::userLoginID();
    TQHTTPRequest::post({{"UserID", UserInfoToolHB::userLoginID()}}, "get.member.signrecord", "Method",
                        [](const Json& reply, const std::optional<nw::HttpError>& error) {
                            const Json* record =
                                error || !TQTool::checkData(reply) ? nullptr : nw::gold::firstDataRecord(reply);
                            // The member may have logged out while the call ran. Storing then
                            // would write a record for a member who is no longer there.
                            if (!record || !TQUser::isLogin()) return;
                            const auto state = nw::integerValue(nw::objectForKey(*record, "state"));
                            // Just 0 and 1 are taken over, as text; with another state the stored
                            // value stays as it was.
                            if (state == 0 || state == 1) storeMemberValue("isSigned", std::to_string(state));
                        });
    TQHTTPRequest::post({{"userid", strID}}, "get.member.information", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto me = weak.lock();
                            const Json* record =
                                error || !TQTool::checkData(reply) ? nullptr : nw::gold::firstDataRecord(reply);
                            if (me && record)
                                me->ISFamilyMainAccount =
                                    nw::integerValue(nw::objectForKey(*record, "isMemberOfHomeAccount")) != 0;
                        });
}

// Two checks come before a call goes out: a tap during a running call is dropped silently, and a
// day already stored as signed gets the notice instead.
void SignInViewController::signIn()
{
    if (signing_) return;
    if (nw::integerValue(TQUser::sharedUser()->isSigned) == 1) {
        showAlreadySigned();
        return;
    }
    // Set before sending, because the answer is what clears it. Set afterwards, it would stay true
    // if the answer came back at once, and the button would be dead.
    signing_ = true;
    sendSignIn();
}

void SignInViewController::showAlreadySigned()
{
    nw::makeToast(view(), kAlreadySigned, kToastSeconds, nw::ToastPosition::center());
}

void SignInViewController::sendSignIn()
{
    std::weak_ptr<SignInViewController> weak = sharedAs<SignInViewController>();
    TQHTTPRequest::post({{"UserID", UserInfoToolHB::userLoginID()}}, "set.member.signrecord", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (auto me = weak.lock()) me->answered(reply, error.has_value());
                        });
}

// There are three ends: no usable record shows the fixed failure text, a state other than 1 shows
// the server's own message, and state 1 goes on to signedIn(). Both refusals clear signing_ first,
// so the member can try again.
void SignInViewController::answered(const Json& reply, bool failed)
{
    const Json* record = failed || !TQTool::checkData(reply) ? nullptr : nw::gold::firstDataRecord(reply);
    if (!record) {
        signing_ = false;
        nw::makeToast(view(), kSignFailed, kToastSeconds, nw::ToastPosition::center());
        return;
    }
    if (nw::integerValue(nw::objectForKey(*record, "state")) != 1) {
        signing_ = false;
        nw::makeToast(view(), nw::gold::recordText(*record, "msg"), kToastSeconds, nw::ToastPosition::center());
        return;
    }
    // A SignInScore of 5 appears on the overlay as "+5".
    signedIn("+" + nw::gold::recordText(*record, "SignInScore"));
}

std::string SignInViewController::goldText(const Json& member) const
{
    return "当前金币：" + std::to_string(nw::integerValue(nw::objectForKey(member, "priceNum")));
}

// The common end of a successful sign-in for both screens, whichever way the call was sent.
void SignInViewController::signedIn(const std::string& amount)
{
    signing_ = false;
    // The day is signed: further taps are refused on the phone.
    storeMemberValue("isSigned", "1");
    // Must be set before playOverlay(), which reads it for the label.
    amountText = amount;
    std::weak_ptr<SignInViewController> weak = sharedAs<SignInViewController>();
    // Runs beside the overlay, and the plate changes when the answer arrives. A null result keeps
    // the old text; goldText() is virtual, so each screen words the plate its own way.
    nw::gold::reloadMemberGold([weak](const Json* gold) {
        auto me = weak.lock();
        if (me && gold) me->plateLabel->setText(me->goldText(*gold));
    });
    playOverlay();
}

void SignInViewController::playOverlay()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    overlay->setHidden(false);
    checkView->setAlpha(1);
    amountLabel->setText(amountText.empty() ? "+1" : amountText);
    amountLabel->setHidden(true);
    // Each showing gets its own number, and delayed steps compare it before acting. If showing 1
    // is tapped away after 2 s and showing 2 starts at 3 s, the first timer fires at 4 s, finds 2
    // instead of 1 and leaves the new overlay alone.
    const long shown = ++shownCount_;
    std::weak_ptr<SignInViewController> weak = sharedAs<SignInViewController>();
    UIView::animateWithDuration(
        kGrow,
        [weak, screen] {
            auto me = weak.lock();
            if (!me) return;
            me->overlay->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
            // On a screen 320 wide the picture ends at x = (320 - 225) / 2 = 47.5, which is
            // centred.
            me->checkView->setFrame(CGRectMake((screen.width - kCheckSize.width) / 2,
                                               (screen.height - kCheckSize.height) / 2, kCheckSize.width,
                                               kCheckSize.height));
        },
        [weak, shown](bool) {
            auto me = weak.lock();
            // A tap during the growth has already put the overlay back, so the amount must stay
            // hidden for the next showing.
            if (!me || me->overlay->hidden() || me->shownCount_ != shown) return;
            me->amountLabel->setHidden(false);
            UIView::animateWithDuration(kAmountMove, [weak] {
                // The label opens to the picture's full width, so its centred text ends up in the
                // middle of the picture.
                if (auto again = weak.lock()) again->amountLabel->setFrame(CGRectMake(0, 85, kCheckSize.width, 20));
            });
        });
    // The time counts from the start of the growth, not its end: after 1 s of growing and 0.5 s
    // for the amount, the finished picture stands for about 2.5 s.
    dispatch_after(kShown, dispatch_get_main_queue(), [weak, shown] {
        auto me = weak.lock();
        if (me && me->shownCount_ == shown) me->dismissOverlay();
    });
}

// Reached by a tap or by the timer. It puts back the small centred picture and the hidden,
// zero-width amount, since the next showing animates from whatever frames it finds. Running it
// twice changes nothing more.
void SignInViewController::dismissOverlay()
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    overlay->setHidden(true);
    overlay->setBackgroundColor(UIColor::clearColor());
    checkView->setFrame(CGRectMake(screen.width / 2, screen.height / 2, 0, 0));
    amountLabel->setFrame(CGRectMake(0, 85, 0, 0));
    amountLabel->setHidden(true);
}

// ---- RQSignInVC

void RQSignInVC::viewDidLoad()
{
    // The base has to run first: it creates the plate's icon and label that are altered below.
    SignInViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString("#ee0c00"));
    const auto member = TQUser::sharedUser();
    // Takes the family state from the member itself, not from ISFamilyMainAccount, which is filled
    // later by an answer from the server.
    const bool family = inFamilyAccount();
    plateIcon->setImage(UIImage::imageNamed(family ? "family_jinbi" : "wo_icon04"));
    plateLabel->font = UIFont::systemFontOfSize(13);
    if (member) plateLabel->setText(family ? "家庭金币：" + member->HomeGold : member->priceNum);
}

// Replaces the base request and so bypasses answered(). Both outcomes must still reach signedIn()
// or failed(), or signing_ would stay true and block the button.
void RQSignInVC::sendSignIn()
{
    std::weak_ptr<RQSignInVC> weak = sharedAs<RQSignInVC>();
    RQUser::signIn([weak](std::optional<std::string> score, bool success) {
        auto me = weak.lock();
        if (!me) return;
        if (success)
            me->signedIn(score.value_or(""));
        else
            me->failed();
    });
}

// The family state is looked up when the gold arrives, so the plate follows the member as stored
// at that moment.
std::string RQSignInVC::goldText(const Json& member) const
{
    if (inFamilyAccount())
        return "家庭金币：" + std::to_string(nw::integerValue(nw::objectForKey(member, "HomeGold")));
    return SignInViewController::goldText(member);
}

void RQSignInVC::showAlreadySigned()
{
    // Without a key window the page's own view carries the notice.
    std::shared_ptr<UIView> window = UIWindow::keyWindow();
    nw::makeToast(window ? window : view(), kAlreadySignedNewer, kNewerToastSeconds, nw::ToastPosition::center());
}

namespace nw::gold {

void registerOlderSignInScreen()
{
    registerPushedScreen<RQSignInVC>(RQSignInVC::kClassName);
    ScreenBlocks::registerScreen(SignInViewController::kClassName,
                                 [](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
                                     auto screen = UIViewController::make<SignInViewController>();
                                     screen->strID = description(objectForKey(arguments, "strID"));
                                     // The registry's block takes a Json argument while the page's
                                     // takes none, so it is wrapped and called with a null value.
                                     // Without one the page's block stays empty, which the back
                                     // button checks.
                                     if (auto found = blocks.find("block"); found != blocks.end())
                                         screen->block = [answer = found->second] { answer(Json()); };
                                     // Has to be set before the page is pushed, because the
                                     // navigation controller reads it during the push.
                                     screen->hidesBottomBarWhenPushed = true;
                                     return std::static_pointer_cast<UIViewController>(screen);
                                 });
}

}  // namespace nw::gold
