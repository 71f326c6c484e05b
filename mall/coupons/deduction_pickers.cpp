/*
 * Runs the coupon and red packet screens, which share one table controller with two modes. As a
 * picker it shows the order's entries, lets one row be chosen and hands amount and id back to the
 * opener once. As a list it sends two requests, for usable and expired entries, and HeldLists
 * matches the replies to the current load by a generation number. The two subclasses supply the
 * texts, pictures and row filling, and the coupon one adds a dialog for entering a code.
 * Registration creates the screens by class name and sets their arguments before the view loads.
 */
#include "mall/coupons/deduction_pickers.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_blocks.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/coupons/coupon_records.hpp"
#include "mall/coupons/get_coupon_view_controller.hpp"
#include "mall/coupons/not_spend_vcontroller.hpp"
#include "mall/coupons/older_coupons.hpp"
#include "mall/coupons/rq_rule_view_controller.hpp"
#include "mall/coupons/vouchers.hpp"
#include "mall/coupons/rq_red_coupons_cell.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"
#include "ui-kit/bars/picker_bar.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using nw::mall::hex;
using nw::mall::onTouchUp;
using nw::mall::plusFont;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr CGFloat kHeldBar = nw::kPickerBarHeight, kExpiredHeader = 35, kTallScreen = 736;
constexpr const char* kHeaderGrey = "#f4f4f4";
constexpr const char* kRightGrey = "#999999";
constexpr const char* kAddRed = "#ee0c00";
// The "usestate" values ask() sends to tell the two lists apart.
constexpr int kUsableState = 1, kExpiredState = 4;
constexpr const char* kAddCall = "set.onlineshop.mycoupon";
constexpr const char* kAddDialogTitle = "添加优惠券";
constexpr const char* kAddPlaceholder = "请输入优惠券码";
constexpr const char* kAddedTitle = "添加成功";
constexpr const char* kAddFailedTitle = "添加失败";
constexpr const char* kAddedWhere = "已存入我的优惠券";

bool tallScreen() { return screenH() >= kTallScreen; }
// Scaling starts at a height of 736 but is measured against 667: 175 stays 175 on a 667 point
// screen and becomes about 193 on a 736 point one.
CGFloat tallScaled(CGFloat x) { return tallScreen() ? screenH() / 667 * x : x; }

// The expired section's header: "已失效" over a thin line.
std::shared_ptr<UIView> expiredHeader()
{
    const CGFloat W = screenW();
    auto header = UIView::make(CGRectMake(0, 0, W, kExpiredHeader));
    header->setBackgroundColor(hex(kHeaderGrey));
    auto line = UIView::make(CGRectMake(50, 25, W - 100, 1));
    line->setBackgroundColor(hex("#e6e6e6"));
    header->addSubview(line);
    // The label is centred on the line, from 15 to 35 with the line at 25, and its background in
    // the header's grey hides the part of the line behind the text.
    auto label = UIView::make<UILabel>(CGRectMake((W - 80) / 2, 15, 80, 20));
    label->setText(nw::coupons::DeductionPicker::kExpiredTitle);
    label->font = plusFont(16, 14);
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(hex(kHeaderGrey));
    header->addSubview(label);
    return header;
}

// Adds one centred line of text across the card, narrowed by inset on both sides. The label is
// returned so that the caller can place the next line below it or allow it more lines.
std::shared_ptr<UILabel> cardLine(const std::shared_ptr<UIView>& card, CGFloat y, const std::string& text,
                                  CGFloat large, CGFloat small, CGFloat inset = 0)
{
    auto label = UIView::make<UILabel>(CGRectMake(inset, y, card->frame().size.width - 2 * inset, 20));
    label->setText(text);
    label->font = plusFont(large, small);
    label->textAlignment = NSTextAlignmentCenter;
    card->addSubview(label);
    return label;
}

}  // namespace

namespace nw::coupons {

// ---- HeldLists

long HeldLists::start()
{
    // A full load starts from empty lists and waits for two replies. Raising the generation makes
    // accept() refuse replies to any earlier load.
    usable.clear();
    expired.clear();
    pending = 2;
    counted = 0;
    return ++generation;
}

// False means the reply belongs to a replaced load and must change nothing. A failed reply still
// lowers pending but leaves counted and the list as they were: after one success and one failure
// pending is 0 and counted 1.
bool HeldLists::accept(long replyGeneration, bool usableList, const std::optional<std::vector<Json>>& entries)
{
    if (replyGeneration != generation) return false;
    if (pending > 0) --pending;
    if (!entries) return true;
    ++counted;
    (usableList ? usable : expired) = *entries;
    return true;
}

// Keeps the entries worth more than nothing, in their order and with all their fields. An amount
// that is 0, missing or unreadable counts as 0 and drops out, as does anything that isn't an
// object.
std::vector<Json> offeredEntries(const Json& entries, const char* amountKey)
{
    std::vector<Json> offered;
    if (!entries.is_array()) return offered;
    for (const auto& entry : entries)
        if (entry.is_object() && money::centsOfReplyYuan(entry.value(amountKey, Json())).value_or(0) > 0)
            offered.push_back(entry);
    return offered;
}

// No value and an empty vector mean different things: the first is a failed load that keeps the
// rows shown, the second an answer without entries. "data" is read only after checkData has
// accepted the reply, and elements that aren't objects are skipped.
std::optional<std::vector<Json>> countedEntries(const Json& reply, bool failed)
{
    if (failed || !TQTool::checkData(reply)) return std::nullopt;
    std::vector<Json> entries;
    for (const auto& entry : reply["data"])
        if (entry.is_object()) entries.push_back(entry);
    return entries;
}

// Used when the first section has no header height of its own. On a 736 point high screen it gives
// about 54, on lower ones 50.
CGFloat DeductionPicker::headerScrollLimit() { return tallScreen() ? screenH() / 667 * 40 + 10 : 50; }

// ---- UIViewController

void DeductionPicker::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(hex(kHeaderGrey));
    std::weak_ptr<DeductionPicker> weak = sharedAs<DeductionPicker>();
    // The button's title is fixed here, while its action asks pickerMode() at each tap.
    navView = pickerBar(kind().title, pickerMode() ? kConfirmTitle : kNotesTitle,
                        nw::weakCall(weak, &DeductionPicker::back), [weak] {
                            if (auto self = weak.lock()) self->pickerMode() ? self->confirm() : self->openNotes();
                        });
    auto right = navView->rightButton;
    right->setFrame(CGRectMake(screenW() - 90, right->frame().origin.y, 80, right->frame().size.height));
    right->setTitleColor(hex(kRightGrey), UIControlStateNormal);
    right->titleLabel()->font = plusFont(16, 14);
    view()->addSubview(navView);

    tableView = UITableView::withStyle(CGRectMake(0, kHeldBar, screenW(), screenH() - kHeldBar), UITableViewStylePlain);
    tableView->setBackgroundColor(UIColor::clearColor());
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableView);

    if (pickerMode()) {
        // The order's entries are read and filtered once, here, so they must be set before the
        // view loads. Returning now leaves the picker without refresh header, empty view and
        // reloader; this is why the loading methods turn back in picker mode.
        orderEntries_ = offeredEntries(entries(), kind().amountKey);
        return;
    }
    // The views come first because loadNewData uses the reloader straight away.
    makeListViews();
    loadNewData();
}

void DeductionPicker::makeListViews()
{
    std::weak_ptr<DeductionPicker> weak = sharedAs<DeductionPicker>();
    tableView->setRefreshHeader(QJRefreshProvider::sharedInstance().headerGifWithTarget(
        shared_from_this(), "loadNewData", nw::weakCall(weak, &DeductionPicker::loadNewData)));
    const CGFloat W = screenW(), H = screenH();
    // Below 736 points the empty view keeps its base sizes; on a 414 point wide tall screen the
    // 105 becomes about 116.
    const CGFloat scale = tallScreen() ? W / 375 : 1;
    NoView = RQNoDataView::make(CGRectMake(0, kHeldBar, W, H - kHeldBar), 105 * scale, 105 * scale, 125 * scale);
    view()->addSubview(NoView);
    // Only created here; replied() shows it when a load has failed as a whole, and its button runs
    // the load again.
    reloader = XTNetReloader::make(CGRectMake(0, kHeldBar, W, H - kHeldBar),
                                   nw::weakCall(weak, &DeductionPicker::loadNewData));
}

// After confirm() or back() this has no effect, since answerOnce has already given its answer.
void DeductionPicker::viewDidDisappear(bool animated)
{
    UIViewController::viewDidDisappear(animated);
    // Left some other way than its buttons (an edge drag): it answers "none".
    if (pickerMode() && leftNavigationStack(sharedAs<UIViewController>())) answerOnce(0, 0);
}

// ---- list mode's loads

void DeductionPicker::loadNewData()
{
    if (pickerMode()) return;
    // Takes away the failure view of an earlier attempt before the new one starts.
    reloader->dismiss();
    // One indicator for the load in flight: a load it replaces takes its own along.
    if (lists.pending > 0) TQTool::hideHud(view(), false);
    TQTool::showHud(view(), kLoading, true);
    // Has to come after the pending test above, which is about the load being replaced; start()
    // sets pending to 2.
    const long generation = lists.start();
    // start() has emptied both lists, so the table must drop its old rows now, before it asks for
    // one that no longer exists.
    tableView->reloadData();
    // Both requests carry the same generation and may be answered in either order.
    ask(generation, true);
    ask(generation, false);
}

// Raises the generation without start(), which would empty both lists; the rows therefore stay on
// screen until the reply replaces the usable ones.
void DeductionPicker::reloadUsable()
{
    if (pickerMode()) return;
    // The expired list stays as it is and counts: a failed reload keeps the rows shown.
    const long generation = ++lists.generation;
    // A single request is sent, so its one reply brings pending to 0 and ends the load in
    // replied().
    lists.pending = 1;
    lists.counted = 1;
    ask(generation, true);
}

// Both lists come from the same call and differ only in "usestate"; page 1 is the one page asked
// for. The reply is told apart by the generation and list flag captured with it.
void DeductionPicker::ask(long generation, bool usableList)
{
    const Json parameters = {{"pageindex", 1},
                             {"usestate", usableList ? kUsableState : kExpiredState},
                             {"userid", mall::storedUserId()},
                             {"siteid", mall::kSiteId}};
    std::weak_ptr<DeductionPicker> weak = sharedAs<DeductionPicker>();
    WHTTPRequest::getParameters(parameters, kind().call,
                                [weak, generation, usableList](const Json& reply, const auto& error) {
                                    if (auto self = weak.lock())
                                        self->replied(generation, usableList, countedEntries(reply, error.has_value()));
                                });
}

void DeductionPicker::replied(long generation, bool usableList, const std::optional<std::vector<Json>>& entries)
{
    // A late reply must not touch the indicator or the rows, which by now belong to a newer load.
    if (!lists.accept(generation, usableList, entries)) return;
    // The usable list comes first on screen, so its reply ends the indicator, even a failed one,
    // without waiting for the expired list.
    if (usableList) TQTool::hideHud(view(), true);
    if (entries) {
        tableView->reloadData();
        // Judged after each successful reply. If the usable list comes back empty first, the empty
        // view appears, and it is hidden again when the expired list brings rows.
        const bool empty = lists.usable.empty() && lists.expired.empty();
        NoView->imgView->setImage(empty ? UIImage::imageNamed(kind().emptyPicture) : nullptr);
        NoView->labTitle->setText(empty ? kind().emptyText : "");
        NoView->setHidden(!empty);
    }
    // From here on only the last reply of a load counts: it ends the pull and decides whether the
    // failure view is needed.
    if (lists.pending > 0) return;
    if (auto header = tableView->refreshHeader()) header->endRefreshing();
    TQTool::hideHud(view(), true);
    if (lists.failedWhole()) reloader->showInView(view());
}

// ---- UITableViewDataSource

const std::vector<Json>& DeductionPicker::rows(long section) const
{
    // A lasting empty vector, so that a reference can be returned for a picker's sections without
    // rows.
    static const std::vector<Json> none;
    if (pickerMode()) return section == 0 ? orderEntries_ : none;
    return section == 0 ? lists.usable : lists.expired;
}

long DeductionPicker::numberOfRowsInSection(UITableView&, long section)
{
    return static_cast<long>(rows(section).size());
}

std::shared_ptr<UITableViewCell> DeductionPicker::cellForRowAtIndexPath(UITableView& table,
                                                                        const NSIndexPath& indexPath)
{
    auto cell = RQRedCouponsCell::cellWithTableView(table);
    const auto& entries = rows(indexPath.section);
    // An index outside the current rows returns the cell unfilled rather than reading past the
    // end.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(entries.size())) return cell;
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->imgView->setImage(UIImage::imageNamed(indexPath.section == 0 ? kind().usableCard : kind().expiredCard));
    fillRow(*cell, entries[static_cast<std::size_t>(indexPath.row)]);
    // Set on every draw, since a reused cell may still show the mark of another row.
    cell->imgState->setHidden(!(pickerMode() && indexPath.section == 0 && indexPath.row == chosenRow));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> DeductionPicker::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return RQRedCouponsCell::rowHeight();
}

std::optional<CGFloat> DeductionPicker::heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? firstHeaderHeight() : kExpiredHeader;
}

std::shared_ptr<UIView> DeductionPicker::viewForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? firstHeader() : expiredHeader();
}

void DeductionPicker::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    // Rows can be chosen only in a picker's first section; elsewhere a tap just clears the
    // highlight.
    if (!pickerMode() || indexPath.section != 0) return;
    chosenRow = indexPath.row;
    // Redraws both the row that loses the mark and the one that gains it.
    table.reloadData();
}

void DeductionPicker::scrollViewDidScroll(UIScrollView& scrollView)
{
    // The headers scroll away with the rows instead of sticking.
    const CGFloat limit = firstHeaderHeight() > 0 ? firstHeaderHeight() : headerScrollLimit();
    const CGFloat y = scrollView.contentOffset().y;
    // Pulling down below the top is left alone so that the refresh header can manage the inset
    // itself.
    if (y < 0) return;
    UIEdgeInsets inset = scrollView.contentInset();
    // The negative inset follows the scroll up to the limit. With a limit of 50, an offset of 30
    // gives -30 and an offset of 80 gives -50.
    const CGFloat top = y <= limit ? -y : -limit;
    // Changing the inset can make the scroll view report a scroll again; stopping at an equal
    // value ends that loop.
    if (inset.top == top) return;
    inset.top = top;
    scrollView.setContentInset(inset);
}

// ---- the screen's own actions

void DeductionPicker::confirm()
{
    // Zero amount and zero id are the answer "none", which stands when no valid row is chosen.
    money::Cents amount = 0;
    std::int64_t id = 0;
    if (chosenRow >= 0 && chosenRow < static_cast<long>(orderEntries_.size())) {
        const Json& entry = orderEntries_[static_cast<std::size_t>(chosenRow)];
        // Read from the entry itself and handed on in cents, so 5.5 yuan becomes 550.
        amount = money::centsOfReplyYuan(entry.value(kind().amountKey, Json())).value_or(0);
        id = integerValue(objectForKey(entry, kind().idKey));
    }
    // Answered before the pop, so the answer given in viewDidDisappear finds the work done and
    // can't replace the choice with "none".
    answerOnce(amount, id);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void DeductionPicker::back()
{
    // Leaving a picker by its back button also counts as an answer, so the opener learns that
    // nothing was chosen.
    if (pickerMode()) answerOnce(0, 0);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void DeductionPicker::openNotes()
{
    // The notes screen is shared; the kind's notesType tells it which text is wanted.
    auto notes = ScreenRegistry::make("RQRuleViewController", {{"strType", kind().notesType}});
    auto navigation = navigationController();
    if (!notes || !navigation) return;
    notes->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(notes, true);
}

void DeductionPicker::answerOnce(money::Cents amount, std::int64_t id)
{
    // The flag is set before the opener's block runs, so a call coming back in from that block
    // can't answer twice.
    if (answered_) return;
    answered_ = true;
    answerWith(amount, id);
}

}  // namespace nw::coupons

// ---- MyCouponsViewController

nw::coupons::DeductionPicker::Kind MyCouponsViewController::kind() const
{
    // The values are matched by position, so their order has to follow the members of Kind.
    return {"我的优惠券",     "get.onlineshop.mycoupon", nw::coupons::kCouponAmountKey, nw::coupons::kCouponIdKey,
            "youhuiquan_now", "youhuiquan_ex",           "youhuiquan_wu",               "暂无任何优惠券",
            "CouponExplain"};
}

void MyCouponsViewController::fillRow(RQRedCouponsCell& cell, const Json& entry) const
{
    RQCouponsModel model;
    model.initWithDictionary(entry);
    // Shown explicitly because red packets use the same cell class and hide this label.
    cell.labCode->setHidden(false);
    cell.labCode->setText("优惠码：" + model.couponcode);
    cell.labState->setText(model.stateinfo);
    // A uselimit of 100 reads "满100元使用" after the product class.
    cell.labLimit->setText(model.productclass + " 满" + std::to_string(model.uselimit) + "元使用");
    cell.labTime->setText("有效期至：" + model.endtime);
    cell.labPrice->setText(nw::coupons::amountText(model.couponprices));
}

std::shared_ptr<UIView> MyCouponsViewController::firstHeader()
{
    const CGFloat W = screenW(), h = firstHeaderHeight();
    auto header = UIView::make(CGRectMake(0, 0, W, h));
    header->setBackgroundColor(hex(kHeaderGrey));
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // The button starts 10 points down and is 10 shorter than the header, so it ends flush with
    // the header's lower edge.
    button->setFrame(CGRectMake(10, 10, W - 20, h - 10));
    button->setBackgroundColor(UIColor::whiteColor());
    button->layer()->cornerRadius = 4;
    button->setTitle(kAddTitle, UIControlStateNormal);
    button->setTitleColor(hex(kAddRed), UIControlStateNormal);
    button->titleLabel()->font = plusFont(16, 14);
    onTouchUp(button, sharedAs<MyCouponsViewController>(), "openAddDialog",
              [](MyCouponsViewController& self, const auto&) { self.openAddDialog(); });
    header->addSubview(button);
    return header;
}

// Builds a new dialog on each call and points addView and filedCode at it, so the field starts
// empty. addCoupon() and added() work on whatever these two members hold.
void MyCouponsViewController::openAddDialog()
{
    const CGRect whole = view()->bounds();
    addView = BaseAlertView::initWithFrame(whole, UIColor::colorWithWhite(0, 0.8), tallScaled(175), 1);
    auto card = addView->bgView();
    cardLine(card, 27, kAddDialogTitle, 20, 18);
    filedCode = UIView::make<UITextField>(CGRectMake(20, 69, card->frame().size.width - 40, 30));
    filedCode->setPlaceholder(kAddPlaceholder);
    filedCode->font = plusFont(16, 14);
    card->addSubview(filedCode);
    auto line = UIView::make(CGRectMake(20, CGRectGetMaxY(filedCode->frame()) + 5, card->frame().size.width - 40, 1));
    line->setBackgroundColor(hex(kHeaderGrey));
    card->addSubview(line);
    onTouchUp(addView->btnSure(), sharedAs<MyCouponsViewController>(), "addCoupon",
              [](MyCouponsViewController& self, const auto&) { self.addCoupon(); });
    view()->addSubview(addView);
    addView->showBaseAlertView();
}

void MyCouponsViewController::addCoupon()
{
    if (!addView || !filedCode) return;
    auto sure = addView->btnSure();
    // The disabled button marks a request in flight, so a second tap doesn't send the code twice.
    // added() enables it again when the reply comes.
    if (!sure->enabled()) return;
    sure->setEnabled(false);
    const std::string code = filedCode->text();
    if (code.empty()) {
        nw::makeToast(view(), kAddPlaceholder, nw::mall::kToastSeconds, nw::ToastPosition::center());
        // No request goes out for an empty code, so added() won't run and the button has to be
        // enabled here.
        sure->setEnabled(true);
        return;
    }
    const Json parameters = {{"userid", nw::mall::storedUserId()}, {"couponcode", code}, {"siteid", nw::mall::kSiteId}};
    std::weak_ptr<MyCouponsViewController> weak = sharedAs<MyCouponsViewController>();
    WHTTPRequest::postParameters(parameters, kAddCall, [weak](const Json& reply, const auto& error) {
        if (auto self = weak.lock()) self->added(reply, error.has_value());
    });
}

void MyCouponsViewController::added(const Json& reply, bool failed)
{
    // Done before looking at the reply, so that the user can try again after a failed request too.
    if (addView) addView->btnSure()->setEnabled(true);
    const auto entries = nw::coupons::countedEntries(reply, failed);
    // A failed or empty reply leaves the dialog open with its code. If the dialog was closed in
    // the meantime, no result is shown.
    if (!entries || entries->empty() || !addView) return;
    const Json& first = entries->front();
    stateCoupon = static_cast<long>(nw::integerValue(nw::objectForKey(first, "state")));
    // Hidden rather than removed: after a refused code resultConfirmed() shows the same card
    // again, with the text still in its field.
    addView->bgView()->setHidden(true);
    // Clear, because the dark backdrop of addView stays on screen beneath it.
    alertView = BaseAlertView::initWithFrame(view()->bounds(), UIColor::clearColor(), tallScaled(175), 1);
    auto card = alertView->bgView();
    // State 1 is success and shows the reply's "gift" as the end date; every other state shows the
    // server's "msg".
    if (stateCoupon == 1) {
        cardLine(card, 27, kAddedTitle, 20, 18);
        auto valid = cardLine(card, 59, "有效期至：" + nw::description(nw::objectForKey(first, "gift")), 16, 14);
        cardLine(card, CGRectGetMaxY(valid->frame()) + 5, kAddedWhere, 16, 14);
    } else {
        cardLine(card, 27, kAddFailedTitle, 20, 18);
        auto why = cardLine(card, 69, nw::description(nw::objectForKey(first, "msg")), 16, 14, 20);
        why->numberOfLines = 2;
    }
    onTouchUp(alertView->btnSure(), sharedAs<MyCouponsViewController>(), "resultConfirmed",
              [](MyCouponsViewController& self, const auto&) { self.resultConfirmed(); });
    // The page owns alertView and with it this button, so the handler holds the page weakly.
    std::weak_ptr<MyCouponsViewController> weak = sharedAs<MyCouponsViewController>();
    alertView->btnCancle()->addTarget(
        nullptr, "closeBoth",
        [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            if (self->addView) self->addView->removeView();
            self->addView = nullptr;
            self->alertView = nullptr;
        },
        UIControlEventTouchUpInside);
    view()->addSubview(alertView);
    alertView->showBaseAlertView();
}

// Closes the result card. After a success the code dialog goes as well and the usable list is
// loaded again; otherwise the code card comes back for another try.
void MyCouponsViewController::resultConfirmed()
{
    if (alertView) alertView->hiddenBaseAlertView();
    alertView = nullptr;
    if (stateCoupon == 1) {
        if (addView) addView->hiddenBaseAlertView();
        addView = nullptr;
        filedCode = nullptr;
        // The order's own list stays: a coupon added here may not apply to it.
        reloadUsable();
        return;
    }
    if (addView) addView->bgView()->setHidden(false);
}

// ---- MyRedEnvelopeViewController

nw::coupons::DeductionPicker::Kind MyRedEnvelopeViewController::kind() const
{
    return {"我的红包",    "get.onlineshop.myredpacket",
            nw::coupons::kRedPacketAmountKey, nw::coupons::kRedPacketIdKey,
            "hongbao_now", "hongbao_ex",
            "hongbao_wu",  "暂无任何红包",
            "RedExplain"};
}

void MyRedEnvelopeViewController::fillRow(RQRedCouponsCell& cell, const Json& entry) const
{
    RQRedModel model;
    model.initWithDictionary(entry);
    // A red packet has no code, and the cell may last have shown something else.
    cell.labCode->setHidden(true);
    cell.labState->setText(model.stateinfo);
    cell.labLimit->setText(model.productclass);
    cell.labTime->setText("有效期至：" + model.stoptime);
    cell.labPrice->setText(nw::coupons::amountText(model.rpmoney));
}

// ---- registration

namespace nw::coupons {

namespace {

// Wraps the opener's block as an answer; without such a block the result is a default Answer. The
// block is copied, so it outlives the map it came from. "amount" is passed in cents: 5.5 yuan
// arrives as 550.
DeductionPicker::Answer blockAnswer(const ScreenBlocks::Blocks& blocks, const char* name)
{
    auto found = blocks.find(name);
    if (found == blocks.end()) return {};
    return [block = found->second](money::Cents amount, std::int64_t id) { block({{"amount", amount}, {"id", id}}); };
}

// A missing argument or one that isn't text gives an empty string.
std::string typeArgument(const Json& arguments)
{
    const Json* type = objectForKey(arguments, "strType");
    return type && type->is_string() ? type->get<std::string>() : "";
}

// A picker by its class name: "strType", its entries under `entriesKey`, and the opener's block
// `blockName` as its answer.
template <class Picker>
void registerPicker(const char* className, Json Picker::*entries, const char* entriesKey,
                    void (Picker::*giveAnswer)(DeductionPicker::Answer), const char* blockName)
{
    // The lambda copies entriesKey and blockName as bare pointers, so they must outlive the
    // registration; string literals do. Entries and answer are set before the picker is returned,
    // because viewDidLoad reads the entries once. A missing entries key gives an empty array.
    ScreenBlocks::registerScreen(className, [=](const Json& arguments, const ScreenBlocks::Blocks& blocks) {
        auto picker = UIViewController::make<Picker>();
        picker->strType = typeArgument(arguments);
        (*picker).*entries = arguments.value(entriesKey, Json::array());
        ((*picker).*giveAnswer)(blockAnswer(blocks, blockName));
        picker->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(picker);
    });
}

}  // namespace

void registerCouponScreens()
{
    // The records are registered before the screens that build on them.
    registerCouponRecords();
    registerPicker(MyCouponsViewController::kClassName, &MyCouponsViewController::arrCoupon, "arrCoupon",
                   &MyCouponsViewController::getCoupon, "getCoupon");
    registerPicker(MyRedEnvelopeViewController::kClassName, &MyRedEnvelopeViewController::arrMyRedPacket,
                   "arrMyRedPacket", &MyRedEnvelopeViewController::getRed, "getRed");
    ScreenRegistry::registerScreen(GetCouponViewController::kClassName, [](const Json&) {
        auto centre = UIViewController::make<GetCouponViewController>();
        centre->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(centre);
    });
    // openNotes() reaches this screen by its name, passing the kind's notesType as "strType".
    ScreenRegistry::registerScreen(RQRuleViewController::kClassName, [](const Json& arguments) {
        auto notes = UIViewController::make<RQRuleViewController>();
        notes->strType = typeArgument(arguments);
        notes->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(notes);
    });
    registerVoucherScreens();
    registerOrderCodeScreen();
    registerOlderCouponScreens();
}

}  // namespace nw::coupons
