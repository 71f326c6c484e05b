/*
 * Keeps five order lists in one paged scroll view and synchronises them with a row of tab buttons.
 * The tab index ties the parts together: it selects the button, the table, the state sent to the
 * server and the slot in `pages`, which holds the orders and decides which page to request. Taps
 * and swipes both end in isFershData, which records the current tab and loads it if needed. Button
 * taps in a cell come back through orderCellClick, which either opens a screen, asks for
 * confirmation or calls the server. Replies go through weak pointers, so a closed screen is not
 * kept alive by a running request.
 */
#include "mall/orders/groupbuy/rq_order_list_view.hpp"

#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_class.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/orders/mall/order_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/groupbuy/rq_order_info_vc.hpp"
#include "mall/orders/groupbuy/rq_order_pay_way_vc.hpp"
#include "mall/orders/groupbuy/rq_order_state_vc.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using nw::mall::hex;
using nw::mall::screenH;
using nw::mall::screenW;

namespace {

constexpr CGFloat kMenuHeight = 40;
constexpr const char* kGroupListTitle = "团购订单";
constexpr const char* kGroupListCall = "get.order.list";
constexpr const char* kCancelQuestion = "确定取消此订单吗？？";
constexpr const char* kDeleteQuestion = "确定删除此订单吗？？";
constexpr double kGroupToastSeconds = 1.0;

// Shown on the key window rather than on this screen's view; without a key window the text is
// dropped.
void toastOnWindow(const std::string& text)
{
    if (auto window = UIWindow::keyWindow())
        nw::makeToast(window, text, kGroupToastSeconds, nw::ToastPosition::center());
}

}  // namespace

// ---- RQOrderMeunView

void RQOrderMeunView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    // The tabs share the width equally: 320 points over five tabs gives 64 each.
    const CGFloat W = frame.size.width, w = W / RQOrderListView::kTabs;
    std::weak_ptr<RQOrderMeunView> weak = sharedAs<RQOrderMeunView>();
    for (std::size_t i = 0; i < RQOrderListView::kTabs; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(static_cast<CGFloat>(i) * w, 0, w, frame.size.height));
        button->setTitle(RQOrderListView::titles()[i], UIControlStateNormal);
        button->setTitle(RQOrderListView::titles()[i], UIControlStateSelected);
        button->setTitleColor(hex("#999999"), UIControlStateNormal);
        button->setTitleColor(hex(nw::mall::kTabRed), UIControlStateSelected);
        button->titleLabel()->font = UIFont::systemFontOfSize(nw::orders::bySizeClass(16, 15, 14));
        // Tags run from 1010 to 1014. clicked subtracts the base to get the index back, and
        // selectItem adds it to find the button.
        button->tag = kTagBase + static_cast<long>(i);
        nw::mall::onTouchUp(
            button, sharedAs<RQOrderMeunView>(), "clicked",
            [](RQOrderMeunView& self, const std::shared_ptr<UIButton>& sender) { self.clicked(sender); });
        addSubview(button);
        if (i == 0) {
            // The first tab starts selected, matching the list's initial selectIndex of 0, so a
            // tap on it does nothing until another tab has been chosen.
            button->setSelected(true);
            midBtn = button;
        } else {
            auto separator = UIView::make<UIView>(CGRectMake(static_cast<CGFloat>(i) * w, 10, 1, 20));
            separator->setBackgroundColor(hex("#EEEEEE"));
            addSubview(separator);
        }
    }
    auto line = UIView::make<UIView>(CGRectMake(0, frame.size.height - 1, W, 1));
    line->setBackgroundColor(hex("#EEEEEE"));
    addSubview(line);
}

// Handles a tap: it moves the highlight first and then tells the delegate, which scrolls the
// pages. A tap on the tab already selected is ignored, so it causes neither a scroll nor a load.
void RQOrderMeunView::clicked(const std::shared_ptr<UIButton>& button)
{
    if (!button || button == midBtn) return;
    if (midBtn) midBtn->setSelected(false);
    button->setSelected(true);
    midBtn = button;
    if (auto listener = delegate.lock()) listener->orderMeunViewSelctIndex(button->tag - kTagBase);
}

// Serves the swipe path, where the pages have already moved; calling the delegate here would start
// a second scroll. An index without a button leaves the old selection in place.
void RQOrderMeunView::selectItem(long index)
{
    auto button = std::dynamic_pointer_cast<UIButton>(viewWithTag(kTagBase + index));
    if (!button) return;
    if (midBtn) midBtn->setSelected(false);
    button->setSelected(true);
    midBtn = button;
}

// ---- RQOrderListView

const std::array<const char*, RQOrderListView::kTabs>& RQOrderListView::titles()
{
    static const std::array<const char*, kTabs> texts = {"全部", "待付款", "待消费", "待评价", "退款"};
    return texts;
}

// Runs parallel to titles(), so both must change together: tab 1, "待付款", asks for "0" and tab 4,
// "退款", for "-3".
const std::array<const char*, RQOrderListView::kTabs>& RQOrderListView::tabStates()
{
    static const std::array<const char*, kTabs> states = {"", "0", "3", "4", "-3"};
    return states;
}

void RQOrderListView::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    addBackEventTouch();
    setTitleString(kGroupListTitle);
    selectIndex = 0;
    view()->setBackgroundColor(hex("#f4f4f4"));
    const CGFloat W = screenW(), H = screenH();
    meunView = UIView::make<RQOrderMeunView>(CGRectMake(0, nw::mall::kBar, W, kMenuHeight));
    meunView->delegate = std::static_pointer_cast<RQOrderMenuViewDelegate>(sharedAs<RQOrderListView>());
    view()->addSubview(meunView);
    const CGFloat top = nw::mall::kBar + kMenuHeight;
    myScrollView = UIView::make<UIScrollView>(CGRectMake(0, top, W, H - top));
    myScrollView->setBackgroundColor(UIColor::whiteColor());
    myScrollView->pagingEnabled = true;
    myScrollView->showsHorizontalScrollIndicator = false;
    myScrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    // The width spans all the pages, for example 5 * 320 = 1600 points, while the zero height
    // leaves nothing to scroll vertically.
    myScrollView->setContentSize(CGSizeMake(W * kTabs, 0));
    view()->addSubview(myScrollView);
    std::weak_ptr<RQOrderListView> weak = sharedAs<RQOrderListView>();
    for (std::size_t i = 0; i < kTabs; ++i) {
        auto table =
            UITableView::withStyle(CGRectMake(static_cast<CGFloat>(i) * W, 0, W, H - top), UITableViewStylePlain);
        table->separatorStyle = UITableViewCellSeparatorStyleNone;
        table->setBackgroundColor(hex("#f4f4f4"));
        // One controller serves all five tables, so the tag, 100 to 104, is how the data source
        // methods tell which tab is asking.
        table->tag = kTableTagBase + static_cast<long>(i);
        table->setDataSource(sharedAs<UITableViewDataSource>());
        table->setDelegate(sharedAs<UITableViewDelegate>());
        // Each table's callbacks are bound to its own index, so pulling a table loads that tab
        // whatever selectIndex says.
        nw::addGifRefreshers(*table, shared_from_this(), "refershData",
                             nw::weakCall(weak, &RQOrderListView::refershData, i), "loadData",
                             nw::weakCall(weak, &RQOrderListView::loadData, i));
        myScrollView->addSubview(table);
        tables[i] = table;
    }
    // Only the first tab is loaded here, through its header so that the refresh is visible; the
    // others wait for isFershData.
    if (auto header = tables[0]->refreshHeader()) header->beginRefreshing();
}

// ---- UITableViewDataSource / UITableViewDelegate

std::optional<RQOrderListModel> RQOrderListView::orderOf(const UITableView& tableView, long section) const
{
    const long tab = tableView.tag - kTableTagBase;
    if (tab < 0 || tab >= static_cast<long>(kTabs)) return std::nullopt;
    const auto& orders = pages.orders(static_cast<std::size_t>(tab));
    if (section < 0 || section >= static_cast<long>(orders.size())) return std::nullopt;
    RQOrderListModel order;
    order.initWithDictionary(orders[static_cast<std::size_t>(section)]);
    return order;
}

long RQOrderListView::numberOfSectionsInTableView(UITableView& tableView)
{
    const long tab = tableView.tag - kTableTagBase;
    if (tab < 0 || tab >= static_cast<long>(kTabs)) return 0;
    return static_cast<long>(pages.orders(static_cast<std::size_t>(tab)).size());
}

long RQOrderListView::numberOfRowsInSection(UITableView& tableView, long section)
{
    // The four rows are parts of the same order, so a section without an order has no rows.
    return orderOf(tableView, section) ? 4 : 0;
}

std::shared_ptr<UITableViewCell> RQOrderListView::cellForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath)
{
    // If the order is no longer there, the cell is filled from an empty model instead of failing.
    const RQOrderListModel order = orderOf(tableView, indexPath.section).value_or(RQOrderListModel{});
    const Orderitem line = order.line();
    switch (indexPath.row) {
    case 0: {
        auto cell = RQOrderCell::cellWithTableView(tableView);
        cell->leftLab->setText("订单号：" + order.orderid);
        cell->rightLab->setText(nw::groupbuy::stateText(order.orderstate));
        return cell;
    }
    case 1: {
        auto cell = RQOrderCell3::cellWithTableView(tableView);
        nw::groupbuy::showGoodsPicture(cell->photoView, line.ProductPic, true);
        cell->titleLab->setText(line.ProductName);
        cell->priceLab->setText(line.actualprice);
        cell->countLab->setText("x" + line.BuyCount);
        return cell;
    }
    case 2: {
        auto cell = RQOrderCell1::cellWithTableView(tableView);
        cell->leftLab->setText("共" + line.BuyCount + "件商品,合计：");
        cell->rightLab->setText("￥" + line.actualprice);
        return cell;
    }
    default: {
        auto cell = RQOrderCell2::cellWithTableView(tableView);
        // Set on each pass, because a reused cell may not have been configured here before. Its
        // button taps arrive in orderCellClick.
        cell->delegate = std::static_pointer_cast<RQOrderCellDelegate>(sharedAs<RQOrderListView>());
        cell->refershCell(order);
        return cell;
    }
    }
}

std::optional<CGFloat> RQOrderListView::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Must match the row kinds in cellForRowAtIndexPath: 35 + 90 + 35 + 50 makes 210 points per
    // order, plus the 10-point footer.
    switch (indexPath.row) {
    case 1: return 90;
    case 3: return 50;
    default: return 35;
    }
}

std::shared_ptr<UIView> RQOrderListView::viewForFooterInSection(UITableView&, long)
{
    auto gap = UIView::make<UIView>(CGRectMake(0, 0, screenW(), 10));
    gap->setBackgroundColor(hex("#f4f4f4"));
    return gap;
}

void RQOrderListView::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto order = orderOf(tableView, indexPath.section);
    if (!order) return;
    // The state page receives the converted display state rather than the raw value of the order.
    nw::mall::pushScreen(*this, nw::mall::registeredScreen(RQOrderStateVC::kClassName,
                                                           {{"orderid", order->orderid},
                                                            {"state", nw::groupbuy::displayState(order->state())}}));
}

void RQOrderListView::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // This controller is also the delegate of the tables, which scroll too, so their vertical
    // movement has to be filtered out here.
    if (&scrollView != myScrollView.get()) return;
    // The offset divided by the page width gives the tab: 640 / 320 = 2, the third one. The cast
    // drops any fraction.
    const long index = static_cast<long>(scrollView.contentOffset().x / screenW());
    meunView->selectItem(index);
    isFershData(index);
}

// ---- RQOrderMenuViewDelegate

void RQOrderListView::orderMeunViewSelctIndex(long index)
{
    myScrollView->setContentOffset(CGPointMake(static_cast<CGFloat>(index) * screenW(), 0), true);
    isFershData(index);
}

// ---- RQOrderCellDelegate

void RQOrderListView::orderCellClick(RQOrderCell2& cell, long orderType)
{
    // The cell doesn't know its position, so it is looked up in the current tab's table at the
    // moment of the tap. selectIndex must therefore name the visible table; a cell that table
    // can't place is ignored.
    const auto& table = tables[static_cast<std::size_t>(selectIndex)];
    const auto indexPath = table->indexPathForCell(cell);
    if (!indexPath) return;
    const auto order = orderOf(*table, indexPath->section);
    if (!order) return;
    const Orderitem line = order->line();
    const std::string userid = RQUser::share()->userid;
    switch (orderType) {
    case nw::groupbuy::payOrder:
        nw::mall::pushScreen(*this, nw::mall::registeredScreen("RQOrderPayWayVC", {{"orderid", order->orderid},
                                                                                   {"goodName", line.ProductName},
                                                                                   {"totalPrice", line.actualprice}}));
        return;
    // The id is stored before the card appears, because the card's button handler has neither the
    // cell nor the order at hand.
    case nw::groupbuy::cancelOrder: pendingOrderId = order->orderid; return ask(kCancelCardTag, kCancelQuestion);
    case nw::groupbuy::refundOrder:
        // This call names the member "uid", unlike cancel and delete, which use "userid", and it
        // also needs the order's mshopid.
        return act("set.order.refundapply",
                   {{"orderid", order->orderid},
                    {"uid", userid},
                    {"admin", order->mshopid},
                    {"money", line.actualprice},
                    {"appremark", "退款"}},
                   false);
    case nw::groupbuy::deleteOrder: pendingOrderId = order->orderid; return ask(kDeleteCardTag, kDeleteQuestion);
    // Any order type not handled above opens the review screen, which gets the whole order record.
    default:
        nw::mall::pushScreen(*this, nw::mall::registeredScreen("RQCommentVC", {{"model", order->dictionary()}}));
        return;
    }
}

// ---- the list's own actions

void RQOrderListView::refershData(std::size_t tab) { load(pages.refresh(tab)); }

void RQOrderListView::loadData(std::size_t tab) { load(pages.more(tab)); }

void RQOrderListView::isFershData(long index)
{
    if (index < 0 || index >= static_cast<long>(kTabs)) return;
    // Updated even when nothing needs loading, since orderCellClick and act rely on it.
    selectIndex = index;
    // An empty result from show means there is nothing to request for this tab now.
    if (auto request = pages.show(static_cast<std::size_t>(index))) load(*request);
}

void RQOrderListView::btnCancelOrder()
{
    // The card is found by its tag and removed before the call starts, so it can't be confirmed a
    // second time.
    if (auto card = view()->viewWithTag(kCancelCardTag)) card->removeFromSuperview();
    act("set.order.cancel", {{"orderid", pendingOrderId}, {"userid", RQUser::share()->userid}}, false);
}

void RQOrderListView::btnDeleteOrder()
{
    if (auto card = view()->viewWithTag(kDeleteCardTag)) card->removeFromSuperview();
    // The final `true` makes act show the reply in an alert as well as in a toast; cancel and
    // refund pass `false`.
    act("set.order.delete", {{"orderid", pendingOrderId}, {"userid", RQUser::share()->userid}}, true);
}

// ---- private

void RQOrderListView::load(const nw::orders::OrderTabPages::Request& request)
{
    const Json parameters = {{"userid", RQUser::share()->userid},
                             {"orderstate", tabStates()[request.tab]},
                             {"pageIndex", std::to_string(request.page)},
                             {"pageSize", "10"},
                             {"picwidth", "400"},
                             {"picheight", "0"}};
    std::weak_ptr<RQOrderListView> weak = sharedAs<RQOrderListView>();
    RQModel::postCacheParames<RQOrderListModel>(parameters, kGroupListCall, [weak, request](auto models, auto error) {
        auto self = weak.lock();
        if (!self) return;
        const auto& table = self->tables[request.tab];
        // Done before looking at the result, so the refresh animation stops on failure as well as
        // on success.
        nw::endRefreshers(*table);
        if (error) {
            self->pages.failed(request);
        } else {
            std::vector<Json> orders;
            for (const auto& model : models) orders.push_back(model->dictionary());
            // `pages` decides whether the reply is taken; if it isn't, the table keeps showing
            // what it had.
            if (self->pages.accept(request, orders)) table->reloadData();
        }
        const std::size_t tab = request.tab;
        // Has to follow failed or accept, because failedEmpty reports the state they leave behind.
        // The retry callback starts over with a refresh request and holds the list weakly.
        self->reloaders.update(tab, self->pages.failedEmpty(tab), table->frame(), self->myScrollView, [weak, tab] {
            if (auto list = weak.lock()) list->load(list->pages.refresh(tab));
        });
    });
}

void RQOrderListView::ask(long tag, const char* message)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Screens below 736 points keep a height of 175; from there it scales against 667, so 736
    // gives 736 / 667 * 175, about 193.
    const CGFloat height = screen.height < 736 ? 175 : screen.height / 667 * 175;
    auto card = BaseAlertView::initWithFrame(CGRect{{0, 0}, screen}, UIColor::colorWithWhite(0, 0.8), height, 1);
    // The tag has two uses: it selects the action below, and it lets the button handlers find the
    // card again under view().
    card->tag = tag;
    auto panel = card->bgView();
    auto question = UIView::make<UILabel>(CGRectMake(0, 45, panel->bounds().size.width, 20));
    question->setText(message);
    question->textAlignment = NSTextAlignmentCenter;
    question->font = UIFont::systemFontOfSize(nw::screenClass() == nw::ScreenClass::large ? 18 : 16);
    panel->addSubview(question);
    const bool cancel = tag == kCancelCardTag;
    nw::mall::onTouchUp(card->btnSure(), sharedAs<RQOrderListView>(), cancel ? "btnCancelOrder" : "btnDeleteOrder",
                        [cancel](RQOrderListView& self, const auto&) {
                            if (cancel)
                                self.btnCancelOrder();
                            else
                                self.btnDeleteOrder();
                        });
    view()->addSubview(card);
    card->showBaseAlertView();
}

// Shared by cancel, delete and refund. An error gives the fixed toast and ends there, and a reply
// without records is dropped silently; otherwise the server's message is shown whatever the state.
void RQOrderListView::act(const char* call, const Json& parameters, bool alertToo)
{
    std::weak_ptr<RQOrderListView> weak = sharedAs<RQOrderListView>();
    // Captured now, because the member may switch tabs before the reply and the refresh belongs to
    // the tab where the action began.
    const auto tab = static_cast<std::size_t>(selectIndex);
    RQModel::postParames<RQPayStateModel>(parameters, call, [weak, tab, alertToo](auto models, auto error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) return toastOnWindow(kActionFailed);
        if (models.empty()) return;
        const auto& reply = *models.front();
        toastOnWindow(reply.msg);
        // State 1 triggers the header's refresh, which fetches the orders again instead of editing
        // the stored list locally.
        if (reply.state == 1)
            if (auto header = self->tables[tab]->refreshHeader()) header->beginRefreshing();
        if (alertToo) TQTool::showAlertViewWithTitle("温馨提示", reply.msg);
    });
}
