/*
 * Shows the member's balance, lets them withdraw all of it after a confirmation, and leads on to
 * the records, red packet and coupon screens. The balance area is built first and the tiles are
 * placed below it; then the balance is asked for. `strMoney` holds the text shown and
 * `balanceCents` the amount used for decisions and for the withdrawal; they are set or emptied
 * together. A withdrawal goes from the button to a card, from the card to the request, and on
 * success back to `loadBalance`. `refundView` and `withdrawing` keep that path from being entered
 * twice.
 */
#include "mall/orders/wallet/rq_wallet_view_controller.hpp"

#include "api/requests/h_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/money.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/mall/member_screens.hpp"
#include "mall/orders/wallet/rq_payment_details_vc.hpp"
#include "mall/orders/wallet/wallet_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"

using nw::mall::hex;
using nw::mall::plusFont;
using nw::mall::screenH;
using nw::mall::screenW;
using nw::wallet::kLargeFrom;
using nw::wallet::kRecordsTitle;
using nw::wallet::memberId;

namespace {

constexpr const char* kWalletTitle = "我的钱包";
constexpr const char* kBalanceCall = "get.member.balance";
constexpr const char* kWithdrawCall = "update.member.balance";
constexpr const char* kBarColour = "#54565D";
// Stands in the balance label until a balance arrives, and again when a reply's amount can't be
// read.
constexpr const char* kNoBalance = "￥--";
constexpr const char* kWithdrawFailed = "提现失败";
constexpr const char* kWithdrawLost = "提现失败，请检查网络后重试";
constexpr const char* kNothingToWithdraw = "暂无可提现的余额";
// Serves both as the bar's right inset and as the button's width, so the title's room and the
// button stay in step.
constexpr CGFloat kRightWidth = 88;
// The balance area: caption, balance and the withdrawal button on the bar's colour.
constexpr CGFloat kGoldHeight = 170, kRefundWidth = 110, kRefundHeight = 34;
constexpr CGFloat kDesignHeight = 667, kDesignWidth = 375;
constexpr CGFloat kPanel = 133, kIcon = 51, kTitleHeight = 21;

UIColor tileLine() { return UIColor::colorWithRed(230 / 255.0, 230 / 255.0, 230 / 255.0, 1); }

struct Tile {
    const char* title;
    const char* image;
};
// Left to right on screen. The position also decides the button's tag, so reordering the entries
// changes which screen a tile opens.
constexpr Tile kTiles[] = {{"红包", "qianbao_hongbao"}, {"优惠券", "qianbao_youhuiquan"}, {"敬请期待", "qianbao_more"}};

// Whether the server took the withdrawal: the record's "state" is 1.
bool accepted(const Json& record) { return record.is_object() && nw::intValue(nw::objectForKey(record, "state")) == 1; }

}  // namespace

CGFloat RQWalletViewController::panelHeight(CGFloat screenHeight)
{
    // On the scaled branch a height of 667 gives 133 itself and 736 gives about 146.8.
    return screenHeight < kLargeFrom ? kPanel : screenHeight / kDesignHeight * kPanel;
}

CGFloat RQWalletViewController::iconSide(CGFloat screenWidth, CGFloat screenHeight)
{
    // The height picks the branch but the width does the scaling: when scaled, 375 gives 51 and
    // 414 about 56.3.
    return screenHeight < kLargeFrom ? kIcon : screenWidth / kDesignWidth * kIcon;
}

nw::FixedBarViewController::Look RQWalletViewController::look() const
{
    // Starts from the base look and changes only what differs here. The right button's image name
    // is cleared because that button carries a text title, set in `viewDidLoad`.
    Look l = BaseMallViewController::look();
    l.backNormal = "zhibo_fanhui";
    l.titleHex = "#FFFFFF";
    l.rightInset = kRightWidth;
    l.rightNormal.clear();
    l.rightHidden = false;
    l.lineHidden = true;
    return l;
}

// ---- UIViewController

void RQWalletViewController::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    imgViewBg->setBackgroundColor(hex(kBarColour));
    labelTitle->setText(kWalletTitle);
    // Flush with the right edge below the 20-point status bar: on a 375-point width it starts at x
    // 287.
    btnRight->setFrame(CGRectMake(screenW() - kRightWidth, 20, kRightWidth, 44));
    btnRight->setTitle(kRecordsTitle, UIControlStateNormal);
    btnRight->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    btnRight->titleLabel()->font = plusFont(18, 16);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

void RQWalletViewController::viewWillAppear(bool animated)
{
    BaseMallViewController::viewWillAppear(animated);
    // Set again on each appearance, because leaving for a pushed screen puts the default style
    // back and `viewDidLoad` does not run on return.
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

void RQWalletViewController::viewWillDisappear(bool animated)
{
    BaseMallViewController::viewWillDisappear(animated);
    // The status bar is shared by the whole app, so the light text must not be carried over to the
    // next screen.
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void RQWalletViewController::initViews()
{
    BaseMallViewController::initViews();
    // Has to come before `makeTiles`, which reads the bottom edge of `goldView` to place its
    // panel.
    makeGoldView();
    Unit::getLayoutHeight(view());
    makeTiles();
}

void RQWalletViewController::makeGoldView()
{
    const CGFloat W = screenW();
    // The parts inside are stacked at fixed offsets: caption 18 to 38, balance 48 to 98, button
    // 114 to 148, which leaves 22 points below. A change to one height means moving those under
    // it.
    goldView = UIView::make<UIView>(CGRectMake(0, nw::mall::kBar, W, kGoldHeight));
    goldView->setBackgroundColor(hex(kBarColour));
    auto caption = UIView::make<UILabel>(CGRectMake(0, 18, W, 20));
    caption->setText("账户余额（元）");
    caption->textAlignment = NSTextAlignmentCenter;
    caption->textColor = UIColor::colorWithWhite(1, 0.7);
    caption->font = plusFont(15, 13);
    goldView->addSubview(caption);
    labMoney = UIView::make<UILabel>(CGRectMake(0, 48, W, 50));
    labMoney->setText(kNoBalance);
    labMoney->textAlignment = NSTextAlignmentCenter;
    labMoney->textColor = UIColor::whiteColor();
    labMoney->font = UIFont::systemFontOfSize(40);
    goldView->addSubview(labMoney);
    btnRefund = UIButton::buttonWithType(UIButtonTypeCustom);
    btnRefund->setFrame(CGRectMake((W - kRefundWidth) / 2, 114, kRefundWidth, kRefundHeight));
    btnRefund->setTitle("申请提现", UIControlStateNormal);
    btnRefund->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    btnRefund->titleLabel()->font = plusFont(16, 14);
    btnRefund->layer()->cornerRadius = 4;
    btnRefund->layer()->borderWidth = 1;
    btnRefund->layer()->borderColor = UIColor::whiteColor();
    nw::mall::onTouchUp(btnRefund, sharedAs<RQWalletViewController>(), "btnClickedForRefund:",
                        [](RQWalletViewController& self, const auto&) { self.btnClickedForRefund(); });
    goldView->addSubview(btnRefund);
    view()->addSubview(goldView);
}

void RQWalletViewController::makeTiles()
{
    const CGFloat W = screenW(), P = panelHeight(screenH()), S = iconSide(screenW(), screenH());
    tilePanel = UIView::make<UIView>(CGRectMake(0, CGRectGetMaxY(goldView->frame()), W, P));
    tilePanel->setBackgroundColor(UIColor::whiteColor());
    auto line = UIView::make<UIView>(CGRectMake(0, P - 1, W, 1));
    line->setBackgroundColor(tileLine());
    tilePanel->addSubview(line);
    // Icon, gap and title are centred as one block. With a 51-point icon the block is 51 + 10 + 21
    // = 82 high, so in a 133-point panel it starts at y 25.5.
    const CGFloat tileW = W / 3, holderH = S + 10 + kTitleHeight;
    // The count matches both the entries of `kTiles` and the division of the width by three; a
    // further tile needs all three places changed.
    for (long i = 0; i < 3; ++i) {
        const Tile& tile = kTiles[i];
        const CGFloat x = tileW * static_cast<CGFloat>(i);
        auto holder = UIView::make<UIView>(CGRectMake(x, (P - holderH) / 2, tileW, holderH));
        auto icon = UIView::make<UIImageView>(CGRectMake((tileW - S) / 2, 0, S, S));
        icon->setImage(UIImage::imageNamed(tile.image));
        holder->addSubview(icon);
        auto title = UIView::make<UILabel>(CGRectMake(0, S + 5, tileW, kTitleHeight));
        title->setText(tile.title);
        title->textAlignment = NSTextAlignmentCenter;
        title->textColor = UIColor::blackColor();
        title->font = plusFont(17, 15);
        holder->addSubview(title);
        tilePanel->addSubview(holder);

        // A clear button over the whole tile, added after the picture and title so that it lies
        // above them and takes touches anywhere in the tile.
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(x, 0, tileW, P));
        button->setBackgroundColor(UIColor::clearColor());
        // `btnClickedForNext` tells the tiles apart by this tag alone, so the tag constants must
        // follow the order of `kTiles`.
        button->tag = kRedPacketTag + i;
        nw::mall::onTouchUp(button, sharedAs<RQWalletViewController>(), "btnClickedForNext:",
                            [](RQWalletViewController& self, const auto& sender) { self.btnClickedForNext(sender); });
        auto separator = UIView::make<UIView>(CGRectMake(tileW - 1, 0, 1, P));
        separator->setBackgroundColor(tileLine());
        // The separator sits on a tile's right edge, and the last tile ends at the screen's edge.
        separator->setHidden(i == 2);
        button->addSubview(separator);
        tilePanel->addSubview(button);
    }
    view()->addSubview(tilePanel);
}

void RQWalletViewController::initData()
{
    BaseMallViewController::initData();
    loadBalance();
}

void RQWalletViewController::loadBalance()
{
    // Held weakly, so a reply that comes after the page is gone does nothing.
    std::weak_ptr<RQWalletViewController> weak = sharedAs<RQWalletViewController>();
    HHTTPRequest::getParameters({{"userid", memberId()}}, kBalanceCall, [weak](const Json& reply, const auto& error) {
        auto self = weak.lock();
        // A failed, refused or empty reply leaves the page as it was, with an earlier balance
        // still shown. The emptiness test also has to precede reading the first entry.
        if (!self || error || !TQTool::checkData(reply) || reply["data"].empty()) return;
        const Json& record = reply["data"][0];
        const Json* account = record.is_object() ? nw::objectForKey(record, "account") : nullptr;
        if (!account || account->is_null()) return;
        // A balance that is not an amount of money is not shown, and nothing can be withdrawn.
        const auto cents = nw::money::centsOfReplyYuan(*account);
        // Stored before the check, so an unreadable amount also clears the cents of an earlier
        // reply and the withdrawal button stops acting.
        self->balanceCents = cents;
        if (!cents) {
            self->strMoney.reset();
            self->labMoney->setText(kNoBalance);
            return;
        }
        // The text shown is the server's own, not one rebuilt from the cents; a value that is not
        // a string is turned into text first.
        self->strMoney = account->is_string() ? account->get<std::string>() : nw::description(account);
        self->labMoney->setText("￥" + *self->strMoney);
    });
}

// ---- the page's own actions

void RQWalletViewController::btnRightClicked() { push(RQPaymentDetailsVC::kClassName); }

void RQWalletViewController::btnClickedForNext(const std::shared_ptr<UIButton>& button)
{
    // Tags other than the two below do nothing, which is how the third tile stays without a
    // screen.
    if (!button) return;
    if (button->tag == kRedPacketTag)
        push("MyRedEnvelopeViewController");
    else if (button->tag == kCouponTag)
        push("MyCouponsViewController");
}

void RQWalletViewController::btnClickedForRefund()
{
    auto navigation = navigationController();
    // Ignores the tap while no balance is known, a card is already open or a withdrawal is under
    // way, so quick repeated taps open one card. The test for a known balance must come before the
    // cents are read below.
    if (!strMoney || !balanceCents || refundView || withdrawing || !navigation) return;
    // Zero and negative balances get a message instead of the card.
    if (*balanceCents <= 0) {
        TQTool::showAlert(kNothingToWithdraw);
        return;
    }
    // Covers the full screen and is added to the navigation controller's view, not the page's, so
    // that it lies over the bar as well.
    refundView = DeOrderView::initWithFrame(CGRectMake(0, 0, screenW(), screenH()), kRefundQuestion, 0);
    refundView->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    // The page owns the card and the card owns these handlers; a strong capture would close the
    // circle and keep both alive.
    std::weak_ptr<RQWalletViewController> weak = sharedAs<RQWalletViewController>();
    refundView->btnSure()->addTarget(shared_from_this(), "sureRefund",
                                     nw::weakCall(weak, &RQWalletViewController::sureRefund),
                                     UIControlEventTouchUpInside);
    // The card's own "取消" closes it; the page forgets it then too.
    refundView->btnCancle()->addTarget(
        shared_from_this(), "cancelRefund",
        [weak](const auto&) {
            if (auto self = weak.lock()) self->refundView = nullptr;
        },
        UIControlEventTouchUpInside);
    navigation->view()->addSubview(refundView);
    refundView->showDeOrderView();
}

void RQWalletViewController::sureRefund()
{
    // The card goes first, whatever the checks below decide, so no path leaves it on screen.
    if (refundView) refundView->removeFromSuperview();
    refundView = nullptr;
    // Checked again because a balance reply can arrive while the card is open and change or clear
    // the amount.
    if (!balanceCents || *balanceCents <= 0 || withdrawing) return;
    // Set before the request is sent and undone in its reply. The flag stops a second withdrawal
    // in code, and the disabled button shows it to the member.
    withdrawing = true;
    btnRefund->setEnabled(false);
    TQTool::showHud(view(), "", true);
    std::weak_ptr<RQWalletViewController> weak = sharedAs<RQWalletViewController>();
    // Asks for the whole balance. The amount is written from the cents and not from the text
    // shown, so 1250 cents goes out as 12.50 however the server spelled it.
    HHTTPRequest::getParameters({{"userid", memberId()}, {"account", nw::money::yuanTextTwoDecimals(*balanceCents)}},
                                kWithdrawCall, [weak](const Json& reply, const auto& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    // Released before the outcome is looked at, so the member can
                                    // try again after a failure too.
                                    self->withdrawing = false;
                                    self->btnRefund->setEnabled(true);
                                    if (error) TQTool::showAlert(kWithdrawLost);
                                    if (!error && TQTool::checkData(reply) && !reply["data"].empty()) {
                                        const Json& record = reply["data"][0];
                                        const Json* msg =
                                            record.is_object() ? nw::objectForKey(record, "msg") : nullptr;
                                        // A missing message or one that is not a string counts as
                                        // empty. With state 1 and no message there is no alert,
                                        // and the reloaded balance is the only sign of success.
                                        const std::string text = msg && msg->is_string() ? msg->get<std::string>() : "";
                                        // A refusal that gives no reason still says it failed; nothing shows an empty alert.
                                        if (!text.empty())
                                            TQTool::showAlert(text);
                                        else if (!accepted(record))
                                            TQTool::showAlert(kWithdrawFailed);
                                        // What the server holds now is what the page shows.
                                        if (accepted(record)) self->loadBalance();
                                    }
                                    // Outside the branches, so the cover comes off after an error
                                    // or a refused reply as well.
                                    TQTool::hideHud(self->view(), true);
                                });
}

void RQWalletViewController::push(const char* className)
{
    auto navigation = navigationController();
    auto screen = nw::ScreenRegistry::make(className);
    // Without a navigation controller, or when the registry gives no screen for the name, the tap
    // has no effect.
    if (!navigation || !screen) return;
    // Must be set before the push, since the navigation controller reads it while pushing.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

namespace nw::wallet {

void registerWalletScreens()
{
    // The record model is registered here along with the screens, so one call at start-up covers
    // the wallet and its records list.
    registerPaymentRecord();
    // The set-up functions for both screens are empty: neither takes anything from the Json it is
    // opened with, and the member's id is read when a request is made.
    nw::orders::registerMemberScreen<RQWalletViewController>(RQWalletViewController::kClassName,
                                                             [](RQWalletViewController&, const Json&) {});
    nw::orders::registerMemberScreen<RQPaymentDetailsVC>(RQPaymentDetailsVC::kClassName,
                                                         [](RQPaymentDetailsVC&, const Json&) {});
}

}  // namespace nw::wallet
