/*
 * Lists a member's group-buy orders in five tabs, each with its own table on a side-by-side scroll
 * view. The tab index ties everything together: it selects the table, the empty note, the
 * requested order state and the order list held in `pages`. Choosing a tab or pulling a refresher
 * leads to load, which fetches in the background, and applyPage then merges the reply into `pages`
 * and redraws that tab. Row taps and buttons look their order up in `pages` and open another
 * screen. Deletion goes from swipe to alert to server, and the row leaves once the server agrees.
 */
#include "mall/orders/older/my_orde_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/tools/background_call.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/groupbuy/rq_order_list_view.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr const char* kGroupBuyListTitle = "团购订单";
constexpr const char* kListCall = "get.order.list";
constexpr const char* kLine = "#EEEEEE";
constexpr const char* kTableGrey = "#F4F4F4";
constexpr CGFloat kListBarHeight = 64, kStripWidth = 320, kGroupBuyStripHeight = 35;
constexpr const char* kPayImage = "fukuan";
constexpr const char* kEvaluateImage = "pingjia";
constexpr long kDeleteAlertTag = 1;

// Placed on the key window rather than on this screen's view, so the text is not tied to the
// screen staying in front. Without a key window nothing is shown.
void toastOnKeyWindow(const std::string& text)
{
    if (auto window = UIApplication::sharedApplication()->keyWindow())
        nw::makeToast(window, text, MyOrdeViewController::kToastSeconds, nw::ToastPosition::center());
}

// The order's first goods line, null when it has none.
Json firstLine(const Json& order)
{
    // "OrderItem" may be missing or empty; both give a null Json, which the caller hands to the
    // cell like any other line.
    const Json* lines = nw::objectForKey(order, "OrderItem");
    const Json* first = lines ? nw::objectAtIndex(*lines, 0) : nullptr;
    return first ? *first : Json();
}

}  // namespace

namespace nw::older {

// Decides the row's button from "orderstate": 0 gets the pay image, 4 the evaluate image, and
// other states hide the button. State 2, for example, leaves `image` null, so the button is hidden
// and both its images are cleared. The tap handler in cellForRowAtIndexPath branches on the same
// two values, so a state added here needs a branch there too.
long setRowAction(MyOrderCell& cell, const Json& order)
{
    const long state = static_cast<long>(nw::integerValue(nw::objectForKey(order, "orderstate")));
    const char* image = state == 0 ? kPayImage : state == 4 ? kEvaluateImage : nullptr;
    // Visibility and images are written on every call, because a recycled cell still carries those
    // of the order it showed before.
    cell.payButton->setHidden(image == nullptr);
    cell.payButton->setImage(image ? UIImage::imageNamed(image) : nullptr, UIControlStateNormal);
    cell.payButton->setImage(image ? UIImage::imageNamed(image) : nullptr, UIControlStateHighlighted);
    return state;
}

}  // namespace nw::older

const std::array<const char*, MyOrdeViewController::kTabs>& MyOrdeViewController::titles()
{
    // The order is significant: index 3 and index 4 get special treatment in
    // didSelectRowAtIndexPath, and tabStates must list its states in the same order.
    static const std::array<const char*, kTabs> texts = {"全部", "未付款", "未消费", "待评价", "退款单"};
    return texts;
}

// The same "get.order.list" states as the group-buy order list's tabs.
const std::array<const char*, MyOrdeViewController::kTabs>& MyOrdeViewController::tabStates()
{
    return RQOrderListView::tabStates();
}

// ---- UIViewController

void MyOrdeViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(UIColor::whiteColor());
    currentTab = 0;
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    const Json* login = nw::objectForKey(stored, "userid");
    // A missing or null "userid" becomes an empty string. The value is read once here, and load
    // sends it with every page request.
    userID = login && !login->is_null() ? nw::description(login) : std::string();

    const CGFloat w = screenW(), h = screenH();
    std::weak_ptr<MyOrdeViewController> weak = sharedAs<MyOrdeViewController>();
    navBar = TQBarView::make(CGRectMake(0, 0, w, kListBarHeight), kGroupBuyListTitle);
    navBar->myblock = nw::weakCall(weak, &MyOrdeViewController::back);
    view()->addSubview(navBar);

    columnView = std::make_shared<TQColumnView>();
    // The strip has a fixed width of 320 and is centred: on a screen 375 wide it starts at x =
    // 27.5.
    columnView->initWithFrame(CGRectMake((w - kStripWidth) / 2, kListBarHeight, kStripWidth, kGroupBuyStripHeight),
                              true);
    columnView->setColumnArray(std::vector<std::string>(titles().begin(), titles().end()));
    columnView->delegate = sharedAs<TQColumnViewDelegate>();
    view()->addSubview(columnView);
    // Measured from the strip's actual frame, so the line and pages follow if the strip changes
    // its height. At 35 the line sits at 64 + 35 = 99 and the pages start at 100.
    const CGFloat lineY = kListBarHeight + columnView->frame().size.height;
    auto line = UIView::make<UIView>(CGRectMake(0, lineY, w, 1));
    line->setBackgroundColor(hex(kLine));
    view()->addSubview(line);

    const CGFloat top = lineY + 1, height = h - top;
    pagingView = UIView::make<UIScrollView>(CGRectMake(0, top, w, height));
    pagingView->pagingEnabled = true;
    // Swiping between pages is off, so the visible page changes through currentSelcect, which
    // keeps currentTab in step with it. A swipe would move the page without updating currentTab,
    // which the row buttons rely on.
    pagingView->setScrollEnabled(false);
    pagingView->showsHorizontalScrollIndicator = false;
    pagingView->setContentSize(CGSizeMake(w * kTabs, height));
    view()->addSubview(pagingView);

    for (std::size_t i = 0; i < kTabs; ++i) {
        auto table =
            UITableView::withStyle(CGRectMake(static_cast<CGFloat>(i) * w, 0, w, height), UITableViewStylePlain);
        table->setBackgroundColor(hex(kTableGrey));
        table->separatorStyle = UITableViewCellSeparatorStyleNone;
        // The tag is how the shared data source and delegate tell the five tables apart; tabOf
        // subtracts the base again.
        table->tag = kTableTagBase + static_cast<long>(i);
        table->setDataSource(sharedAs<UITableViewDataSource>());
        table->setDelegate(sharedAs<UITableViewDelegate>());
        table->enableSwipeToDelete();
        // Each table's refreshers carry their own tab index, so a pull loads the table it was made
        // on, whichever tab is current. The weak pointer keeps the tables, which this screen owns,
        // from owning the screen in return.
        nw::addGifRefreshers(*table, shared_from_this(), "refershData",
                             nw::weakCall(weak, &MyOrdeViewController::refershData, i), "loadMoreData",
                             nw::weakCall(weak, &MyOrdeViewController::loadMoreData, i));
        auto note = UIView::make<UILabel>(CGRectMake(0, 10, w, 20));
        note->textAlignment = NSTextAlignmentCenter;
        note->font = UIFont::systemFontOfSize(14);
        note->textColor = UIColor::lightGrayColor();
        note->setBackgroundColor(UIColor::clearColor());
        note->setText(kEmptyNote);
        note->tag = kNoteTagBase + static_cast<long>(i);
        table->addSubview(note);
        pagingView->addSubview(table);
        tables[i] = table;
        notes[i] = note;
    }
    // Comes after the loop because the load it starts ends in applyPage, which needs the table and
    // note of its tab to be stored. The other tabs wait until they are selected.
    if (auto header = tables[0]->refreshHeader()) header->beginRefreshing();
}

void MyOrdeViewController::viewWillAppear(bool animated)
{
    // The status bar style belongs to the whole application, so it is set again on every
    // appearance in case another screen changed it.
    UIViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleDefault);
}

// ---- UITableViewDataSource / UITableViewDelegate

std::size_t MyOrdeViewController::tabOf(const UITableView& tableView) const
{
    const long tab = tableView.tag - kTableTagBase;
    // A table with a tag outside the five falls back to tab 0, which keeps the result usable as an
    // array index.
    return tab >= 0 && tab < static_cast<long>(kTabs) ? static_cast<std::size_t>(tab) : 0;
}

// Returns a pointer into the list held by `pages`, or null for a row outside it, including the -1
// that callers pass for a missing button. Use it at once and do not keep it: a reload or a removal
// can invalidate it. Code that has to wait, such as the deletion, stores the order id instead.
const Json* MyOrdeViewController::orderAt(std::size_t tab, long row) const
{
    const auto& orders = pages.orders(tab);
    return row >= 0 && row < static_cast<long>(orders.size()) ? &orders[static_cast<std::size_t>(row)] : nullptr;
}

long MyOrdeViewController::numberOfRowsInSection(UITableView& tableView, long)
{
    return static_cast<long>(pages.orders(tabOf(tableView)).size());
}

std::shared_ptr<UITableViewCell> MyOrdeViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                             const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<MyOrderCell>(tableView.dequeueReusableCellWithIdentifier("Cell2"));
    if (!cell) {
        // The tap handler is attached when the cell is created and not on reuse, otherwise a
        // recycled cell would collect several handlers. It therefore captures no order and looks
        // one up from the button's tag at the tap.
        cell = UITableViewCell::withStyle<MyOrderCell>(UITableViewCellStyleDefault, "Cell2");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        // The button acts on the order its row shows when it is tapped.
        nw::mall::onTouchUp(cell->payButton, sharedAs<MyOrdeViewController>(), "payDetail",
                            [](MyOrdeViewController& self, const std::shared_ptr<UIButton>& button) {
                                // Uses currentTab rather than the cell's table, which works
                                // because the page on screen is the one of currentTab.
                                const Json* order = self.orderAt(static_cast<std::size_t>(self.currentTab),
                                                                 button ? button->tag - kPayTagBase : -1);
                                if (!order) return;
                                const long state =
                                    static_cast<long>(nw::integerValue(nw::objectForKey(*order, "orderstate")));
                                if (state == 0) self.payDetail(button);
                                if (state == 4) self.discuss(button);
                            });
    }
    const Json* order = orderAt(tabOf(tableView), indexPath.row);
    if (!order) return cell;
    cell->refershUI1(firstLine(*order), *order);
    cell->deleteOrderButton->setHidden(true);
    nw::older::setRowAction(*cell, *order);
    // Carries the row number to the tap handler, which subtracts the base again: row 3 is stored
    // as kPayTagBase + 3.
    cell->payButton->tag = kPayTagBase + indexPath.row;
    return cell;
}

void MyOrdeViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const std::size_t tab = tabOf(tableView);
    const Json* order = orderAt(tab, indexPath.row);
    if (!order) return;
    // Tab 3 leads straight to the evaluation screen. Of the remaining tabs, 0 to 2 pass "isRefund"
    // as true and tab 4, the refund list, passes false, so the receiving screen must be read with
    // that sense of the flag.
    if (tab == 3)
        open("DiscussViewController", {{"dataDic", *order}, {"discussState", 1}});
    else
        open("NOTSpendVController", {{"dataDic", *order}, {"isRefund", tab != 4}});
}

void MyOrdeViewController::commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style,
                                              const NSIndexPath& indexPath)
{
    if (style != UITableViewCellEditingStyleDelete) return;
    const std::size_t tab = tabOf(tableView);
    const Json* order = orderAt(tab, indexPath.row);
    if (!order) return;
    // Nothing is removed yet. The id and tab are kept for the alert's answer, because the row
    // number may no longer fit if the list reloads while the alert is open.
    deleteOrderID = nw::description(nw::objectForKey(*order, "orderid"));
    deleteTab = tab;
    auto alert = UIAlertView::make("删除", "确定删除此订单", sharedAs<UIAlertViewDelegate>(), "取消", {"确定"});
    alert->tag = kDeleteAlertTag;
    alert->show();
}

// ---- TQColumnViewDelegate

void MyOrdeViewController::currentSelcect(long index, const std::string&)
{
    if (index < 0 || index >= static_cast<long>(kTabs)) return;
    currentTab = index;
    const auto tab = static_cast<std::size_t>(index);
    // `pages` decides whether the tab needs loading on selection. If so, the load is started
    // through the refresh header, so it takes the same path as a pull by hand.
    if (pages.select(tab))
        if (auto header = tables[tab]->refreshHeader()) header->beginRefreshing();
    // Pages lie side by side, one screen width each: index 2 on a screen 375 wide moves to x =
    // 750, without animation.
    pagingView->setContentOffset(CGPointMake(static_cast<CGFloat>(index) * screenW(), 0), false);
}

// ---- UIAlertViewDelegate

void MyOrdeViewController::clickedButtonAtIndex(UIAlertView& alertView, long index)
{
    // Index 0 is "取消" and index 1 is "确定", so dismissing the alert with cancel leaves the order
    // alone.
    if (alertView.tag == kDeleteAlertTag && index == 1) deleteOrder();
}

// ---- the list's own actions

void MyOrdeViewController::refershData(std::size_t tab) { load(tab, 1); }

void MyOrdeViewController::loadMoreData(std::size_t tab) { load(tab, pages.nextPage(tab)); }

// Does not check the order's state itself; the tap handler calls it for state 0. The order is
// copied into infoDic before the next screen is opened with it.
void MyOrdeViewController::payDetail(const std::shared_ptr<UIButton>& button)
{
    const Json* order = orderAt(static_cast<std::size_t>(currentTab), button ? button->tag - kPayTagBase : -1);
    if (!order) return;
    infoDic = *order;
    open("SureOrderViewController", {{"dataDic", infoDic}});
}

void MyOrdeViewController::discuss(const std::shared_ptr<UIButton>& button)
{
    const Json* order = orderAt(static_cast<std::size_t>(currentTab), button ? button->tag - kPayTagBase : -1);
    if (order) open("DiscussViewController", {{"dataDic", *order}, {"discussState", 1}});
}

void MyOrdeViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- private

void MyOrdeViewController::load(std::size_t tab, long page)
{
    const Json parameters = {{"userid", userID},  {"orderstate", tabStates()[tab]}, {"picheight", "120"},
                             {"picwidth", "160"}, {"pageSize", pageSize},           {"pageIndex", page}};
    std::weak_ptr<MyOrdeViewController> weak = sharedAs<MyOrdeViewController>();
    nw::callInBackground([parameters] { return TQHTTPRequset::getOrderList(parameters); },
                         nw::weakForward(weak, &MyOrdeViewController::applyPage, tab, page));
}

void MyOrdeViewController::applyPage(std::size_t tab, long page, const Json& reply)
{
    const auto& table = tables[tab];
    // Runs before the reply is examined, because an unchanged list returns early below and its
    // refresh animation would otherwise go on.
    nw::endRefreshers(*table);
    // Page 1 and later pages are merged by different calls; the later ones also pass their page
    // number. A false result means the list is as before, so neither the note nor the table is
    // touched.
    const bool changed = page == 1 ? pages.firstPage(tab, reply) : pages.laterPage(tab, page, reply);
    if (!changed) return;
    updateNote(tab);
    table->reloadData();
}

void MyOrdeViewController::updateNote(std::size_t tab)
{
    auto& note = notes[tab];
    // The note is gone for good once it has been removed, and every later update of that tab ends
    // here.
    if (!note) return;
    switch (pages.note(tab)) {
    case nw::older::OlderOrderPages::Note::shown: note->setHidden(false); break;
    case nw::older::OlderOrderPages::Note::hidden: note->setHidden(true); break;
    case nw::older::OlderOrderPages::Note::removed:
        note->removeFromSuperview();
        note = nullptr;
        break;
    }
}

void MyOrdeViewController::deleteOrder()
{
    // Copied so that the reply refers to the order it was sent for, even if another swipe
    // overwrites deleteOrderID and deleteTab in the meantime.
    const std::string orderId = deleteOrderID;
    const std::size_t tab = deleteTab;
    std::weak_ptr<MyOrdeViewController> weak = sharedAs<MyOrdeViewController>();
    TQHTTPRequest::post({{"orderid", orderId}, {"userid", UserInfoToolHB::userLoginID()}}, "set.order.delete", "Method",
                        [weak, orderId, tab](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (auto self = weak.lock()) self->deleteReply(orderId, tab, reply, error.has_value());
                        });
}

void MyOrdeViewController::deleteReply(const std::string& orderId, std::size_t tab, const Json& reply, bool failed)
{
    // Two levels are checked: here the exchange as a whole, with "verification" 1, and further
    // down the "state" of the first record, which says whether this order was deleted. A failure
    // here shows the fixed text, since there is no server message to rely on.
    if (failed || !TQTool::checkData(reply) || nw::integerValue(nw::objectForKey(reply, "verification")) != 1) {
        toastOnKeyWindow(kDeleteFailed);
        return;
    }
    const Json* first = nw::objectAtIndex(reply["data"], 0);
    const Json* msg = first ? nw::objectForKey(*first, "msg") : nullptr;
    const std::string message = msg && !msg->is_null() ? nw::description(msg) : std::string();
    if (first && nw::integerValue(nw::objectForKey(*first, "state")) == 1) {
        // The order leaves `pages` before the table row goes, because the table compares its row
        // count with the data source during the deletion: 8 orders must already read as 7. The row
        // is looked up by id at this moment, and a negative result means the list no longer holds
        // the order, so there is no row to animate.
        const long row = pages.remove(tab, orderId);
        if (row >= 0)
            tables[tab]->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(row, 0)}, UITableViewRowAnimationLeft);
    }
    // Reached for a refusal as well as for a success, so the server's "msg" explains either
    // outcome. A missing or null "msg" gives an empty text.
    toastOnKeyWindow(message);
}

void MyOrdeViewController::open(const char* className, Json arguments)
{
    nw::mall::pushScreen(*this, nw::mall::registeredScreen(className, arguments));
}
