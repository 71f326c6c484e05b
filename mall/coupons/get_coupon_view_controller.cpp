/*
 * Shows a paged list of coupons and claims one when its row is tapped. Pages land in `pages` as
 * raw records, and a cell, a tap and a claim's reply each parse the record they need afresh. The
 * opening, a pull-down and a pull-up share one load routine, whose reply passes through
 * CentrePages::accept before the table redraws. A claim is tracked by coupon id from tap to reply;
 * success marks the stored record and lays a ReceivedCoupon card over the screen. Request
 * callbacks hold the screen weakly, so a reply arriving after it has gone is dropped.
 */
#include "mall/coupons/get_coupon_view_controller.hpp"

#include "api/requests/w_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/coupons/coupon_records.hpp"
#include "mall/coupons/deduction_pickers.hpp"
#include "mall/coupons/rq_red_coupons_cell.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/bars/picker_bar.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/refresh_gif.hpp"
#include "ui-kit/text/added_label.hpp"
#include "ui-kit/text/label_attributed.hpp"

using nw::mall::H;
using nw::mall::hex;
using nw::mall::plusFont;
using nw::mall::screenH;
using nw::mall::screenW;
using nw::mall::W;

namespace {

constexpr const char* kCentreList = "get.onlineshop.coupon";
constexpr const char* kCentreReceive = "set.onlineshop.coupon";
constexpr const char* kCentreLoading = "加载中";
constexpr const char* kTakeIt = "点击领取";
constexpr const char* kTaken = "领取完毕";
constexpr const char* kCentreHeader = "pic_youhuiquan";
// The bar height is used as it stands, while the header height is a design value that goes through
// H() where the picture is made.
constexpr CGFloat kCentreBar = nw::kPickerBarHeight, kCentreHeaderHeight = 120;

}  // namespace

namespace nw::coupons {

// Files the reply for page `asked` and tells whether the table must redraw. Page 1 replaces the
// list and later pages append. With 20 coupons held and `page` at 2, an empty reply for page 3
// changes nothing and gives false, so `page` stays at the last page that had entries. An empty
// page 1 leaves an empty list, sets `page` to 0 and gives true, because the old rows must vanish.
bool CentrePages::accept(long asked, const std::vector<Json>& entries)
{
    if (asked == 1) coupons.clear();
    if (entries.empty()) {
        if (asked == 1) page = 0;
        return asked == 1;
    }
    coupons.insert(coupons.end(), entries.begin(), entries.end());
    page = asked;
    return true;
}

}  // namespace nw::coupons

// ---- ReceivedCoupon

void ReceivedCoupon::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // Half-transparent black dims what lies behind the card while leaving it visible.
    setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
}

// Builds the white card on first use and centres it in the bounds of that moment, so the popup
// needs its frame before any of its parts is asked for. With both scales at 1 in a 375 by 667
// view, the card's origin is (77.5, 258.5). The other getters add their views to this card,
// creating it if needed.
std::shared_ptr<UIView> ReceivedCoupon::secondView()
{
    if (!secondView_) {
        const CGFloat cardW = W(220), cardH = H(150);
        secondView_ = UIView::make(
            CGRectMake((bounds().size.width - cardW) / 2, (bounds().size.height - cardH) / 2, cardW, cardH));
        secondView_->setBackgroundColor(UIColor::whiteColor());
        secondView_->layer()->cornerRadius = 8;
        secondView_->setClipsToBounds(true);
        addSubview(secondView_);
    }
    return secondView_;
}

std::shared_ptr<UILabel> ReceivedCoupon::titleLabel()
{
    if (!titleLabel_) {
        titleLabel_ = nw::addLabel(secondView(), CGRectMake(0, H(15), secondView()->frame().size.width, H(30)),
                                   kFirstTitle, nw::mall::plusSize(20, 18), UIColor::redColor());
        titleLabel_->textAlignment = NSTextAlignmentCenter;
    }
    return titleLabel_;
}

// Starts with an empty frame and no text; setEndTime gives it both.
std::shared_ptr<UILabel> ReceivedCoupon::validLB()
{
    if (!validLB_) {
        validLB_ = nw::addLabel(secondView(), CGRectZero, "", nw::mall::plusSize(16, 14), UIColor::redColor());
    }
    return validLB_;
}

std::shared_ptr<UILabel> ReceivedCoupon::promptLB()
{
    if (!promptLB_) {
        promptLB_ = nw::addLabel(secondView(), CGRectZero, kWhere, nw::mall::plusSize(16, 14));
    }
    return promptLB_;
}

std::shared_ptr<UIButton> ReceivedCoupon::seeCouponBtn()
{
    if (!seeCouponBtn_) {
        seeCouponBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
        seeCouponBtn_->setBackgroundColor(UIColor::whiteColor());
        seeCouponBtn_->setTitle(kClose, UIControlStateNormal);
        seeCouponBtn_->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
        seeCouponBtn_->layer()->borderWidth = 1;
        seeCouponBtn_->layer()->borderColor = UIColor::grayColor();
        seeCouponBtn_->layer()->cornerRadius = 8;
        // The card owns the button and the popup owns the card, so a strong reference in the
        // button's action would keep the popup alive after its removal.
        std::weak_ptr<ReceivedCoupon> weak = sharedAs<ReceivedCoupon>();
        seeCouponBtn_->addTarget(nullptr, "seeCoupon", nw::weakCall(weak, &ReceivedCoupon::removeFromSuperview),
                                 UIControlEventTouchUpInside);
        secondView()->addSubview(seeCouponBtn_);
    }
    return seeCouponBtn_;
}

// Fills in the validity date and lays out everything below the title. It must be called once the
// popup has its size, since this is also where the closing button is created and placed. With a
// vertical scale of 1, the title ends at 45, the date line starts at 45 + (150 - 130) / 2 = 55,
// the prompt at 75 and the button at 105.
void ReceivedCoupon::setEndTime(const std::string& endTime)
{
    endTime_ = endTime;
    const CGFloat cardW = secondView()->frame().size.width, cardH = secondView()->frame().size.height;
    const UIFont font = plusFont(16, 14);
    const CGFloat promptW = Unit::widthWithString(kWhere, font);
    // Both lines share this left edge, taken from centring the prompt, so the date lines up with
    // the prompt's start.
    const CGFloat left = (cardW - promptW) / 2;
    const CGFloat validTop = CGRectGetMaxY(titleLabel()->frame()) + (cardH - H(130)) / 2;
    validLB()->setFrame(CGRectMake(left, validTop, cardW, 20));
    validLB()->setText(std::string("有效期：") + endTime);
    // The first four characters are the prefix "有效期："; they turn black while the date keeps the
    // label's red. The text has to be set first.
    UILabel_Attributed::setColor(*validLB(), UIColor::blackColor(), 0, 4);
    promptLB()->setFrame(CGRectMake(left, CGRectGetMaxY(validLB()->frame()), promptW, 20));
    seeCouponBtn()->setFrame(CGRectMake(W(40), cardH - H(45), cardW - W(80), H(30)));
}

// ---- GetCouponViewController

void GetCouponViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    TQTool::showHud(view(), kCentreLoading, true);
    std::weak_ptr<GetCouponViewController> weak = sharedAs<GetCouponViewController>();
    navView = nw::pickerBar(
        kTitle, "",
        [weak] {
            auto self = weak.lock();
            if (auto navigation = self ? self->navigationController() : nullptr)
                navigation->popViewControllerAnimated(true);
        },
        [] {});
    // The shared bar comes with a right button; this screen has no use for it, hence the empty
    // action above and the hiding here.
    navView->rightButton->setHidden(true);
    view()->addSubview(navView);

    const CGFloat w = screenW();
    BaseTableView =
        UITableView::withStyle(CGRectMake(0, kCentreBar, w, screenH() - kCentreBar), UITableViewStyleGrouped);
    BaseTableView->setBackgroundColor(UIColor::whiteColor());
    BaseTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    auto header = UIView::make<UIImageView>(CGRectMake(0, 0, w, H(kCentreHeaderHeight)));
    header->setImage(UIImage::imageNamed(kCentreHeader));
    BaseTableView->setTableHeaderView(header);
    BaseTableView->setDataSource(sharedAs<UITableViewDataSource>());
    BaseTableView->setDelegate(sharedAs<UITableViewDelegate>());
    nw::addGifRefreshers(*BaseTableView, shared_from_this(), "loadNewData",
                         nw::weakCall(weak, &GetCouponViewController::loadNewData), "loadMoreData",
                         nw::weakCall(weak, &GetCouponViewController::loadMoreData));
    view()->addSubview(BaseTableView);
    // Comes last because the reply redraws the table and ends its refreshers, so the table must
    // already exist.
    load(pages.firstPage());
}

void GetCouponViewController::loadNewData() { load(pages.firstPage()); }

void GetCouponViewController::loadMoreData() { load(pages.nextPage()); }

// Asks for one page. The page number travels with the callback, so the reply is filed under the
// page it was asked for, whatever `pages` holds by then.
void GetCouponViewController::load(long page)
{
    const Json parameters = {{"pageindex", page},
                             {"pagesize", kPageSize},
                             {"userid", nw::mall::storedUserId()},
                             {"siteid", nw::mall::kSiteId}};
    std::weak_ptr<GetCouponViewController> weak = sharedAs<GetCouponViewController>();
    WHTTPRequest::postParameters(parameters, kCentreList, [weak, page](const Json& reply, const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        const auto entries = nw::coupons::countedEntries(reply, error.has_value());
        // An empty array still counts as a reply and goes to accept; only a failed or malformed
        // one shows the message, and it leaves the list and page as they were.
        if (entries) {
            if (self->pages.accept(page, *entries)) self->BaseTableView->reloadData();
        } else {
            TQTool::showMessage(self->view());
        }
        // Runs on success and failure alike, otherwise the indicator or a refresher would keep
        // spinning.
        TQTool::hideHud(self->view(), true);
        nw::endRefreshers(*self->BaseTableView);
    });
}

// ---- UITableViewDataSource

long GetCouponViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(pages.coupons.size());
}

// Draws a row from its stored record, so a mark written there by `received` shows at the next
// reload. A row outside the list gets the cell without any coupon data.
std::shared_ptr<UITableViewCell> GetCouponViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                const NSIndexPath& indexPath)
{
    auto cell = RQRedCouponsCell::cellWithTableView(tableView);
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(pages.coupons.size())) return cell;
    RQMCouponModel model;
    model.initWithDictionary(pages.coupons[static_cast<std::size_t>(indexPath.row)]);
    const bool received = nw::coupons::isReceived(model);
    cell->labCode->setHidden(true);
    cell->labState->setText(received ? kTaken : kTakeIt);
    cell->imgView->setImage(UIImage::imageNamed(received ? "youhuiquan_ex" : "youhuiquan_now"));
    // A `uselimit` of 100 reads "满100元使用" after the product class.
    cell->labLimit->setText(model.productclass + " 满" + std::to_string(model.uselimit) + "元使用");
    cell->labTime->setText("有效期至：" + model.endtime);
    cell->labPrice->setText(nw::coupons::amountText(model.couponprices));
    cell->imgState->setHidden(true);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> GetCouponViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return RQRedCouponsCell::rowHeight();
}

void GetCouponViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(pages.coupons.size())) return;
    // The list can be browsed without a login, but a claim needs a member. The tap ends here and
    // is not remembered, so the row must be tapped again after logging in.
    if (!TQUser::isLogin()) {
        nw::mall::pushScreen(*this, nw::mall::loginScreen());
        return;
    }
    receive(static_cast<std::size_t>(indexPath.row));
}

// ---- the screen's own actions

void GetCouponViewController::receive(std::size_t row)
{
    WMCouponBaseClass coupon;
    coupon.initWithDictionary(pages.coupons[row]);
    // The insert fails when this coupon's claim is still awaiting its reply, so repeated taps send
    // one request. Other coupons can be claimed meanwhile.
    if (!receiving.insert(coupon.couponid).second) return;
    const Json parameters = {
        {"couponid", coupon.couponid}, {"userid", nw::mall::storedUserId()}, {"siteid", nw::mall::kSiteId}};
    std::weak_ptr<GetCouponViewController> weak = sharedAs<GetCouponViewController>();
    WHTTPRequest::postParameters(parameters, kCentreReceive,
                                 [weak, id = coupon.couponid](const Json& reply, const auto& error) {
                                     if (auto self = weak.lock()) self->received(id, reply, error.has_value());
                                 });
}

void GetCouponViewController::received(std::int64_t couponId, const Json& reply, bool failed)
{
    // Released before any early return, so a coupon whose claim failed can be tapped again.
    receiving.erase(couponId);
    const auto entries = nw::coupons::countedEntries(reply, failed);
    if (!entries || entries->empty()) {
        TQTool::showMessage(view());
        return;
    }
    const Json& first = entries->front();
    const std::string message = nw::description(nw::objectForKey(first, "msg"));
    // Only state 1 is a successful claim; any other answer shows the server's words as a toast and
    // leaves the row unmarked.
    if (nw::integerValue(nw::objectForKey(first, "state")) != 1) {
        nw::makeToast(view(), message, nw::mall::kToastSeconds, nw::ToastPosition::center());
        return;
    }
    // The row of that coupon (the list may have been reloaded meanwhile).
    std::string endTime;
    for (std::size_t row = 0; row < pages.coupons.size(); ++row) {
        WMCouponBaseClass coupon;
        coupon.initWithDictionary(pages.coupons[row]);
        if (coupon.couponid != couponId) continue;
        // Marks the raw record rather than a cell, because cells are refilled from these records.
        // If the coupon is no longer listed, nothing is marked and the card appears with an empty
        // date.
        pages.coupons[row]["isreceive"] = 1;
        endTime = coupon.endtime;
        BaseTableView->reloadData();
        break;
    }
    auto popup = UIView::make<ReceivedCoupon>(view()->bounds());
    popup->titleLabel()->setText(message);
    popup->setEndTime(endTime);
    view()->addSubview(popup);
}
