/*
 * Shows the orders in six tabs, each with its own table on a page of a sideways scroll view. The
 * pages object holds the orders of each tab and hands out requests; load() sends one, the reply
 * goes back into pages, and landed() then redraws that tab. orderState is the current tab and has
 * to be set before the refreshers or the footer actions are used, since they work on it. Table
 * tags lead from a table to its tab, footer tags from a button to its order. Cancelling, deleting
 * and confirming first ask through a card, and the order chosen by the tap is kept in strOrderId
 * until the answer.
 */
#include "mall/orders/mall/wm_my_order_view_controller.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_class.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/screens/wm_my_order_cell.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/catalogue/reviews/rq_refund_view.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;
using nw::orders::byHeight;
using nw::orders::OrderAction;

namespace {

constexpr CGFloat kStripHeight = 44, kOrderHeaderHeight = 50, kBandTop = 10;
constexpr const char* kListTitle = "商城订单";
constexpr const char* kOrdersLoading = "加载中";
constexpr const char* kOrderNumber = "订单编号：";
constexpr const char* kInvalid = "已失效";
constexpr const char* kRefundMark = "退款";
constexpr const char* kListPageSize = "10";
constexpr const char* kMallListCall = "get.onlineshop.myorderlist";
constexpr double kActionToastSeconds = 1.0;
constexpr long kRefundedState = -6;

// Copies the records out of the reply; called after checkData() has accepted it, so "data" is
// expected to be there.
std::vector<Json> dataOf(const Json& reply)
{
    std::vector<Json> rows;
    for (const auto& row : reply.at("data")) rows.push_back(row);
    return rows;
}

}  // namespace

const std::array<const char*, WMMyOrderViewController::kTabs>& WMMyOrderViewController::arrScr()
{
    // The position is the tab's index, and load() sends that index as "orderstate": "待付款" at
    // position 1 asks for state 1. Changing the order here changes what each tab loads.
    static const std::array<const char*, kTabs> titles = {"全部", "待付款", "待发货", "待收货", "待评价", "退款"};
    return titles;
}

// ---- UIViewController

void WMMyOrderViewController::viewDidLoad()
{
    BaseNavViewController::viewDidLoad();
    labelTitle->setText(kListTitle);
    btnRight->setHidden(true);
}

void WMMyOrderViewController::viewWillAppear(bool animated)
{
    BaseNavViewController::viewWillAppear(animated);
    // Back from the details, payment, refund, logistics or review: the current tab afresh.
    if (fistrRefresh == 0) return;
    load(pages.refresh(static_cast<std::size_t>(orderState)));
    // Redraws at once from what pages holds now, so that the table's rows agree with it while the
    // request is running; landed() draws again when the reply is there.
    tables[static_cast<std::size_t>(orderState)]->reloadData();
}

void WMMyOrderViewController::viewDidAppear(bool animated)
{
    BaseNavViewController::viewDidAppear(animated);
    // Set after the first appearance, since viewWillAppear() runs before it. The first load
    // therefore comes from initData() alone, and each later return to the screen refreshes.
    fistrRefresh = 1;
}

void WMMyOrderViewController::initViews()
{
    const CGFloat W = screenW(), H = screenH();
    view()->setBackgroundColor(UIColor::whiteColor());
    std::weak_ptr<WMMyOrderViewController> weak = sharedAs<WMMyOrderViewController>();

    scrView = UIView::make<UIScrollView>(CGRectMake(0, nw::mall::kBar, W, kStripHeight));
    scrView->setBackgroundColor(UIColor::whiteColor());
    scrView->setContentSize(CGSizeMake(W, kStripHeight));
    scrView->showsHorizontalScrollIndicator = false;
    const UIFont font = UIFont::systemFontOfSize(
        nw::screenClass() == nw::ScreenClass::large ? 16 : (nw::screenClass() == nw::ScreenClass::medium ? 14 : 13));
    for (std::size_t i = 0; i < kTabs; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // Six equal parts: at a width of 375 each is 62.5 wide and the third starts at 125. The
        // index is cast first so that the division keeps its fraction.
        button->setFrame(CGRectMake(static_cast<CGFloat>(i) * W / kTabs, 0, W / kTabs, kStripHeight));
        button->setTitle(arrScr()[i], UIControlStateNormal);
        button->titleLabel()->font = font;
        // Tab 0 starts in red to match the orderState that initData() sets.
        button->setTitleColor(i == 0 ? hex(nw::mall::kTabRed) : UIColor::blackColor(), UIControlStateNormal);
        button->tag = kTabTagBase + static_cast<long>(i);
        // The tag is copied into the callback, so the handler gets the tab number without the
        // button.
        const long tag = button->tag;
        button->addTarget(nullptr, "btnClikedForChangeTable",
                          nw::weakCall(weak, &WMMyOrderViewController::btnClikedForChangeTable, tag),
                          UIControlEventTouchUpInside);
        scrView->addSubview(button);
        tabButtons[i] = button;
        // Separators stand between tabs, so the last tab gets none. A height of 20 starting at 12
        // centres them in the strip of 44.
        if (i + 1 < kTabs) {
            auto separator = UIView::make<UIView>(CGRectMake(static_cast<CGFloat>(i + 1) * W / kTabs, 12, 1, 20));
            separator->setBackgroundColor(hex("#f4f4f4"));
            scrView->addSubview(separator);
        }
    }
    view()->addSubview(scrView);

    const CGFloat top = nw::mall::kBar + kStripHeight, height = H - top;
    bgScrView = UIView::make<UIScrollView>(CGRectMake(0, top, W, height));
    bgScrView->pagingEnabled = true;
    bgScrView->bounces = false;
    bgScrView->showsHorizontalScrollIndicator = false;
    bgScrView->setContentSize(CGSizeMake(W * kTabs, height));
    // This screen is the delegate of the page view and of the tables inside it, which is why the
    // scroll callbacks below compare addresses first.
    bgScrView->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->addSubview(bgScrView);
    for (std::size_t i = 0; i < kTabs; ++i) {
        auto table =
            UITableView::withStyle(CGRectMake(static_cast<CGFloat>(i) * W, 0, W, height), UITableViewStylePlain);
        table->setBackgroundColor(UIColor::whiteColor());
        table->separatorStyle = UITableViewCellSeparatorStyleNone;
        // The data source methods find the tab by this tag, so it must be set before the table
        // asks for its rows.
        table->tag = kTableTagBase + static_cast<long>(i);
        table->setDataSource(sharedAs<UITableViewDataSource>());
        table->setDelegate(sharedAs<UITableViewDelegate>());
        // Both refreshers act on the current tab through orderState, not on the table they belong
        // to. The weak pointer keeps the tables from holding the screen alive.
        nw::addGifRefreshers(*table, shared_from_this(), "loadNewData",
                             nw::weakCall(weak, &WMMyOrderViewController::loadNewData), "loadMoreData",
                             nw::weakCall(weak, &WMMyOrderViewController::loadMoreData));
        bgScrView->addSubview(table);
        tables[i] = table;
    }

    // Added last so that it lies over the strip and the tables while it shows.
    hudView = UIView::make<UIView>(CGRectMake(0, nw::mall::kBar, W, H - nw::mall::kBar));
    view()->addSubview(hudView);
}

void WMMyOrderViewController::initData()
{
    orderState = 0;
    TQTool::showHudView(hudView, kOrdersLoading, true);
    // A request comes back if the tab has to be loaded; its reply takes the cover away in
    // landed().
    if (auto request = pages.show(0)) load(*request);
}

// ---- UITableViewDataSource

long WMMyOrderViewController::numberOfSectionsInTableView(UITableView& tableView)
{
    // One section per order. A table whose tag is not one of the six tabs gets none.
    const long tab = tableView.tag - kTableTagBase;
    if (tab < 0 || tab >= static_cast<long>(kTabs)) return 0;
    return static_cast<long>(pages.orders(static_cast<std::size_t>(tab)).size());
}

long WMMyOrderViewController::numberOfRowsInSection(UITableView& tableView, long section)
{
    const auto order = orderOfTable(tableView, section);
    // One row for each kind of goods and one for the footer: three goods give rows 0 to 2 and the
    // footer as row 3.
    return order ? static_cast<long>(order->goods().size()) + 1 : 0;
}

std::shared_ptr<UITableViewCell> WMMyOrderViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                const NSIndexPath& indexPath)
{
    // If the section no longer exists, an empty order stands in. It has no goods, so the row
    // becomes a footer and the table still gets a cell.
    const auto order = orderOfTable(tableView, indexPath.section).value_or(RQMyOrderBaseClass{});
    const auto goods = order.goods();
    if (indexPath.row >= static_cast<long>(goods.size())) {
        auto footer = WMFooterCell::cellWithTableView(tableView);
        // Set each time because cells are reused. The cell holds it weakly, so the table does not
        // keep the screen alive.
        footer->delegate = std::static_pointer_cast<WMFooterCellDelegate>(sharedAs<WMMyOrderViewController>());
        footer->labGoodsNum->setText(nw::format("共%.f件商品，合计：", order.number));
        footer->labTotalPrice->setText("￥" + order.priceText());
        // Carries the section to the tap handlers: section 3 gives the tags 10003 and 20003, and
        // the handlers subtract the base again. A reused cell would otherwise point to another
        // order.
        footer->btnLeft->tag = WMFooterCell::kLeftTagBase + indexPath.section;
        footer->rightView->tag = WMFooterCell::kRightTagBase + indexPath.section;
        footer->refershCellUI(order.state());
        return footer;
    }
    const auto& entry = goods[static_cast<std::size_t>(indexPath.row)];
    auto cell = WMMyOrderCell::cellWithTableView(tableView);
    cell->labTitle->setText(entry.goodstitle);
    cell->labDiscout->setText(nw::format("￥%.2f", entry.goodsprices));
    cell->labNum->setText(nw::format("x %.f", entry.buynumber));
    // Shown and hidden parts are set for each row, because a reused cell still has the look of the
    // row it served before.
    cell->labNum->setHidden(false);
    cell->labMark->setText("规格：" + entry.buyattrs);
    nw::showWebPicture(cell->imgView, entry.goodsimg, "img_moren_dingdan");
    cell->btnDelete->setHidden(true);
    cell->priceView->setHidden(true);
    cell->labRefund->setText(kRefundMark);
    // The mark shows for orders in the refunded state and applies to each goods row of the order.
    cell->labRefund->setHidden(order.state() != kRefundedState);
    cell->StateView->setHidden(entry.isfailure != 1);
    cell->labState->setText(kInvalid);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> WMMyOrderViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath)
{
    const auto order = orderOfTable(tableView, indexPath.section);
    // The same split as in cellForRowAtIndexPath(): rows below the number of goods are goods rows,
    // the next one is the footer. Both tests must change together.
    if (order && indexPath.row < static_cast<long>(order->goods().size())) return WMMyOrderCell::kHeight;
    return WMFooterCell::height();
}

std::optional<CGFloat> WMMyOrderViewController::heightForHeaderInSection(UITableView&, long)
{
    return byHeight(kOrderHeaderHeight);
}

std::shared_ptr<UIView> WMMyOrderViewController::viewForHeaderInSection(UITableView& tableView, long section)
{
    const auto order = orderOfTable(tableView, section).value_or(RQMyOrderBaseClass{});
    const CGFloat W = screenW(), height = byHeight(kOrderHeaderHeight);
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, height));
    header->setBackgroundColor(hex(nw::mall::kPageGrey));
    // The header's top part stays page grey and separates the orders. Before scaling, 10 of the 50
    // points are grey and 40 are white.
    auto band = UIView::make<UIView>(CGRectMake(0, byHeight(kBandTop), W, height - byHeight(kBandTop)));
    band->setBackgroundColor(UIColor::whiteColor());
    header->addSubview(band);
    const UIFont font = UIFont::systemFontOfSize(nw::orders::largeOr(16, 14));
    // Its position is relative to the white band, not to the header.
    auto number = UIView::make<UILabel>(CGRectMake(10, byHeight(10), 230, byHeight(20)));
    number->font = font;
    number->textColor = hex(nw::mall::kBodyText);
    number->setText(kOrderNumber + order.ordersid);
    band->addSubview(number);
    auto state = UIView::make<UILabel>(CGRectMake(W - 80, byHeight(10), 70, byHeight(20)));
    state->font = font;
    state->textAlignment = NSTextAlignmentRight;
    state->textColor = hex(nw::mall::kTabRed);
    state->setText(order.statusinfo);
    band->addSubview(state);
    // Lies on the header's last point, so it closes the header towards the first goods row.
    auto line = UIView::make<UIImageView>(CGRectMake(10, height - 1, W - 20, 1));
    line->setImage(UIImage::imageNamed("tg_line_long"));
    header->addSubview(line);
    return header;
}

void WMMyOrderViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto order = orderOfTable(tableView, indexPath.section);
    // The footer row has its own buttons, so a tap beside them opens nothing.
    if (!order || indexPath.row >= static_cast<long>(order->goods().size())) return;
    pushNamed("WMMyOrderDetailsViewController", {{"orderID", order->ordersid}, {"statusid", order->statusid}});
}

// The order headers scroll away with their orders instead of staying pinned at the top: while an
// order table's offset lies within the first header's height its top inset follows the offset,
// beyond it the inset stays at minus the header's height.
void WMMyOrderViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // The page view reports its sideways scrolling here too, and its inset must stay untouched.
    if (&scrollView == bgScrView.get()) return;
    const CGFloat header = byHeight(kOrderHeaderHeight), y = scrollView.contentOffset().y;
    // Above the top the user is pulling to refresh, so the inset is left alone.
    if (y < 0) return;
    UIEdgeInsets inset = scrollView.contentInset();
    // With a header of 50, an offset of 20 gives an inset of -20 and an offset of 200 gives -50.
    inset.top = y <= header ? -y : -header;
    scrollView.setContentInset(inset);
}

void WMMyOrderViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != bgScrView.get()) return;
    // The page follows from the offset: at a width of 375 an offset of 750 is tab 2.
    const long tab = static_cast<long>(scrollView.contentOffset().x / screenW());
    if (tab < 0 || tab >= static_cast<long>(kTabs)) return;
    // Set before showTab(), so that refreshers and footer taps already refer to the page now in
    // view.
    orderState = tab;
    markTab(static_cast<std::size_t>(tab));
    scrView->setContentOffset(CGPointMake(tab == static_cast<long>(kTabs) - 1 ? screenW() / 5 : 0, 0));
    showTab(static_cast<std::size_t>(tab), true);
}

// ---- WMFooterCellDelegate

void WMMyOrderViewController::controlClicked(UIControl& control, WMFooterCell&)
{
    // The tag gives the section back, and the order is looked up in the current tab. If the list
    // has become shorter in the meantime there may be no such order, and the tap is dropped.
    const auto order = currentOrder(control.tag - WMFooterCell::kRightTagBase);
    if (!order) return;
    // The card's answer arrives later and without arguments, so the order's number and record are
    // stored here for ConfirmGoods() and orderAction().
    strOrderId = order->ordersid;
    sureModel = order;
    const auto goods = order->goods();
    switch (nw::orders::rightAction(order->state())) {
    case OrderAction::pay:
        pushNamed("ZhiFuStyleViewController", {{"orderID", order->ordersid}, {"totalPrice", order->priceText()}});
        return;
    case OrderAction::refund: {
        // The first goods decide below, so an order without goods cannot go further.
        if (goods.empty()) return;
        // Goods marked this way bring up a notice instead of the refund page.
        if (goods.front().isdownprice == 1) {
            auto notice = RQRefundView::make(CGRectMake(0, 0, screenW(), screenH()), RQRefundView::kPromotionMessage);
            view()->addSubview(notice);
            notice->showRefundView();
            return;
        }
        pushNamed("ApplyReturnViewController", {{"model", order->dictionary()}});
        return;
    }
    case OrderAction::confirmReceipt:
        // The card is kept in a member so that ConfirmGoods() can remove it.
        deSureView = ask(kConfirmQuestion, &WMMyOrderViewController::ConfirmGoods);
        return;
    case OrderAction::evaluate: pushNamed("WMDiscussViewController", {{"model", order->dictionary()}}); return;
    case OrderAction::deleteOrder: deDeView = ask(kDeleteQuestion, &WMMyOrderViewController::deleteGoods); return;
    default: return;
    }
}

void WMMyOrderViewController::btnClicked(UIButton& button, WMFooterCell&)
{
    // Uses the left base; subtracting the other one would give a negative section and therefore no
    // order.
    const auto order = currentOrder(button.tag - WMFooterCell::kLeftTagBase);
    if (!order) return;
    strOrderId = order->ordersid;
    const auto goods = order->goods();
    switch (nw::orders::leftAction(order->state())) {
    case OrderAction::cancel: deView = ask(kCancelQuestion, &WMMyOrderViewController::cancelGoods); return;
    case OrderAction::logistics:
        // The logistics page gets the first goods' picture, so there has to be one.
        if (goods.empty()) return;
        pushNamed("CheckLogisticsViewController", {{"orderID", order->ordersid},
                                                   {"goodsImg", goods.front().goodsimg},
                                                   {"goodsNum", std::to_string(goods.size())}});
        return;
    case OrderAction::deleteOrder: deDeView = ask(kDeleteQuestion, &WMMyOrderViewController::deleteGoods); return;
    default: return;
    }
}

// ---- the list's own actions

void WMMyOrderViewController::btnClikedForChangeTable(long tag)
{
    const long tab = tag - kTabTagBase;
    if (tab < 0 || tab >= static_cast<long>(kTabs)) return;
    // Comes before the comparison, so a tap on the current tab repaints the strip but loads
    // nothing.
    markTab(static_cast<std::size_t>(tab));
    if (tab == orderState) return;
    orderState = tab;
    // Setting the offset from code does not end in scrollViewDidEndDecelerating(), so the tab is
    // shown by the call below.
    bgScrView->setContentOffset(CGPointMake(static_cast<CGFloat>(tab) * screenW(), 0));
    showTab(static_cast<std::size_t>(tab), false);
}

void WMMyOrderViewController::loadNewData() { load(pages.refresh(static_cast<std::size_t>(orderState))); }

void WMMyOrderViewController::loadMoreData() { load(pages.more(static_cast<std::size_t>(orderState))); }

// The card is taken away before the request is sent; deleteGoods() takes it away afterwards.
void WMMyOrderViewController::cancelGoods() { orderAction("set.onlineshop.ordercancel", deView, true); }

void WMMyOrderViewController::deleteGoods() { orderAction("set.onlineshop.orderdelete", deDeView, false); }

void WMMyOrderViewController::ConfirmGoods()
{
    // Done first, so the question is gone whatever the reply brings. Unlike cancelling and
    // deleting, a confirmed receipt leads to another screen instead of a refresh, so it does not
    // go through orderAction().
    if (deSureView) deSureView->removeFromSuperview();
    deSureView = nullptr;
    std::weak_ptr<WMMyOrderViewController> weak = sharedAs<WMMyOrderViewController>();
    WHTTPRequest::postParameters(
        {{"userid", nw::mall::storedUserId()}, {"orderid", strOrderId}, {"siteid", nw::mall::kSiteId}},
        "set.onlineshop.confirmorder", [weak](const Json& reply, const auto& error) {
            auto self = weak.lock();
            // The tests run from left to right: the reply is not read after an error, and the
            // first record is taken from a list that has one. In these cases nothing is shown.
            if (!self || error || !TQTool::checkData(reply) || reply["data"].empty()) return;
            const Json& record = reply["data"][0];
            // State 1 counts as success and opens the evaluation with the order stored at the tap;
            // any other state shows the server's message.
            if (nw::orders::stateOf(record) == 1) {
                Json order = self->sureModel ? self->sureModel->dictionary() : Json::object();
                self->pushNamed("WMEvaluateViewController", {{"model", order}});
                return;
            }
            nw::makeToast(self->view(), nw::orders::messageOf(record), kActionToastSeconds,
                          nw::ToastPosition::center());
        });
}

// ---- private

std::optional<RQMyOrderBaseClass> WMMyOrderViewController::orderOfTable(const UITableView& tableView,
                                                                        long section) const
{
    const long tab = tableView.tag - kTableTagBase;
    if (tab < 0 || tab >= static_cast<long>(kTabs)) return std::nullopt;
    const auto& orders = pages.orders(static_cast<std::size_t>(tab));
    // Tables can ask with a section from before the last change, so the range is checked against
    // the orders held now.
    if (section < 0 || section >= static_cast<long>(orders.size())) return std::nullopt;
    // The model is built anew on each call and returned by value, so callers can keep it when
    // pages changes. Asking once and reusing the result saves work.
    return RQMyOrderBaseClass::modelObjectWithDictionary(orders[static_cast<std::size_t>(section)]);
}

std::optional<RQMyOrderBaseClass> WMMyOrderViewController::currentOrder(long section) const
{
    // The table of the current tab carries the tag that orderOfTable() needs. orderState must be
    // within the six tabs, as the places that set it ensure.
    return orderOfTable(*tables[static_cast<std::size_t>(orderState)], section);
}

void WMMyOrderViewController::load(const nw::orders::OrderTabPages::Request& request)
{
    Json parameters = {{"userid", nw::mall::storedUserId()},
                       {"orderstate", static_cast<long>(request.tab)},
                       {"pageSize", kListPageSize},
                       {"siteid", nw::mall::kSiteId}};
    // The first page goes out as the text "1", later pages as numbers: page 2 is sent as 2.
    if (request.page == 1)
        parameters["pageIndex"] = "1";
    else
        parameters["pageIndex"] = request.page;
    std::weak_ptr<WMMyOrderViewController> weak = sharedAs<WMMyOrderViewController>();
    // The request is copied into the callback and handed back with the reply, so the result is
    // booked on the tab and page it was sent for, even if the user has moved to another tab.
    WHTTPRequest::getParameters(parameters, kMallListCall, [weak, request](const Json& reply, const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!error && TQTool::checkData(reply))
            self->pages.accept(request, dataOf(reply));
        else
            self->pages.failed(request);
        // Runs after success and failure alike; otherwise the cover and the refreshers would keep
        // going after a failed call.
        self->landed(request.tab);
    });
}

void WMMyOrderViewController::landed(std::size_t tab)
{
    TQTool::hideHudView(hudView, true);
    const auto& table = tables[tab];
    nw::endRefreshers(*table);
    std::weak_ptr<WMMyOrderViewController> weak = sharedAs<WMMyOrderViewController>();
    // Comes after pages has taken in the result, since failedEmpty() depends on it. The table's
    // frame lies in the page view's coordinates, so the view for tab 2 starts at two screen widths
    // and covers just its own page.
    reloaders.update(tab, pages.failedEmpty(tab), table->frame(), bgScrView, [weak, tab] {
        if (auto self = weak.lock()) self->load(self->pages.refresh(tab));
    });
    table->reloadData();
}

void WMMyOrderViewController::showTab(std::size_t tab, bool coverAlways)
{
    const auto request = pages.show(tab);
    if (request || coverAlways) TQTool::showHudView(hudView, kOrdersLoading, true);
    // No request means that pages sees no need to load, and the table keeps what it shows.
    if (request) load(*request);
}

void WMMyOrderViewController::markTab(std::size_t tab)
{
    // Repaints the whole strip, so the former tab turns black without having to be remembered.
    for (std::size_t i = 0; i < kTabs; ++i)
        tabButtons[i]->setTitleColor(i == tab ? hex(nw::mall::kTabRed) : UIColor::blackColor(), UIControlStateNormal);
}

std::shared_ptr<DeOrderView> WMMyOrderViewController::ask(const char* question,
                                                          void (WMMyOrderViewController::*confirm)())
{
    auto navigation = navigationController();
    // The card goes over the whole navigation view, the bar included. Without a navigation
    // controller no question is asked, and the caller stores null.
    if (!navigation) return nullptr;
    auto card = DeOrderView::initWithFrame(CGRectMake(0, 0, screenW(), screenH()), question, 0);
    card->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    std::weak_ptr<WMMyOrderViewController> weak = sharedAs<WMMyOrderViewController>();
    card->btnSure()->addTarget(
        shared_from_this(), "confirm",
        [weak, confirm](const auto&) {
            // The screen may be gone by the time of the tap, so it is locked first. The outer
            // brackets are needed because a call binds more tightly than the member pointer
            // operator.
            if (auto self = weak.lock()) ((*self).*confirm)();
        },
        UIControlEventTouchUpInside);
    navigation->view()->addSubview(card);
    card->showDeOrderView();
    // The caller stores the card in the member that the confirming method later clears.
    return card;
}

void WMMyOrderViewController::orderAction(const char* call, std::shared_ptr<DeOrderView>& overlay, bool removeFirst)
{
    // The overlay is a reference to the caller's member. It is emptied at once while the local
    // copy keeps the card alive until it has been removed, at the start or at the end of this
    // method.
    auto card = overlay;
    overlay = nullptr;
    if (card && removeFirst) card->removeFromSuperview();
    std::weak_ptr<WMMyOrderViewController> weak = sharedAs<WMMyOrderViewController>();
    // Taken when the request is sent, so a change of tab before the reply still refreshes the list
    // the order was in.
    const auto tab = static_cast<std::size_t>(orderState);
    WHTTPRequest::postParameters(
        {{"userid", nw::mall::storedUserId()}, {"orderid", strOrderId}, {"siteid", nw::mall::kSiteId}}, call,
        [weak, tab](const Json& reply, const auto& error) {
            auto self = weak.lock();
            if (!self || error || !TQTool::checkData(reply) || reply["data"].empty()) return;
            const Json& record = reply["data"][0];
            // The message shows for success and refusal alike; the refresh below follows a state
            // of 1.
            nw::makeToast(self->view(), nw::orders::messageOf(record), kActionToastSeconds,
                          nw::ToastPosition::center());
            if (nw::orders::stateOf(record) != 1) return;
            self->load(self->pages.refresh(tab));
            // Draws the rows from what pages holds right after the refresh was asked for; the
            // reply draws them again.
            self->tables[tab]->reloadData();
        });
    if (card && !removeFirst) card->removeFromSuperview();
}

void WMMyOrderViewController::pushNamed(const std::string& className, const Json& arguments)
{
    // The screen is found by its name in the registry, so this list does not depend on the classes
    // it opens. The keys of the arguments must be those the target screen knows.
    nw::mall::pushScreen(*this, nw::mall::registeredScreen(className, arguments));
}
