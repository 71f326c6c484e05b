/*
 * Builds the back-office order lists and turns order records into the state, count and amount
 * texts their rows show. MerPagedScreen holds the shared path: a subclass lays out its views and
 * calls makeTable, the seller check starts load, and load joins the subclass's pageParameters and
 * callName into one request. The reply fills dataArray, which the table reads back row by row
 * through the cells' setRecord. Pulls and tab taps only change pageIndex or OrderState and call
 * load again. SellerOrderListController stands apart: it takes its paging from SellerPagedList and
 * supplies the parameters, the call and the rows.
 */
#include "mall/merchants/seller/merchant_orders.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/money.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/merchants/seller/seller_check.hpp"
#include "mall/orders/older/my_order_cell.hpp"
#include "mall/merchants/seller/seller_screen.hpp"
#include "platform/core/date.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr long kOrderPageSize = 10;
// Serves both as the tag of the first tab button and as the starting OrderState. The next tags,
// 101 and 102, are written out in orderStateOfTab, so a change here has to be made there too.
constexpr long kFirstTab = 100;
// Used twice in the tabbed screen: as the height of the strip and as the offset of the table below
// it, so the two stay flush.
constexpr CGFloat kTabHeight = 35;
constexpr const char* kNoMore = "已无更多数据";

UIColor listGround() { return UIColor::colorWithRed(0.906, 0.902, 0.906, 1); }

std::shared_ptr<UILabel> orderRowLabel(CGRect frame, CGFloat size, const char* hex)
{
    auto label = Unit::createLable(frame, "", size);
    label->textColor = UIColor::colorWithHexString(hex);
    return label;
}

}  // namespace

namespace nw::seller {

// Any value other than 0, 3 and 4 counts as verified, so a state the server adds later would read
// "已验证" until it gets a case here.
std::string orderStateText(const Json& statusid)
{
    switch (nw::integerValue(statusid)) {
    case 0: return "未付款";
    case 3:
    case 4: return "未验证";
    default: return "已验证";
    }
}

// The default covers the first tab as well as unknown tags: tag 100 has no case of its own and
// comes out as state 100, all orders.
long orderStateOfTab(long tag)
{
    switch (tag) {
    case 101: return 1;
    case 102: return 4;
    default: return 100;
    }
}

OrderAmounts orderAmounts(const Json& order)
{
    const Json* countValue = nw::objectForKey(order, "BuyCount");
    // A missing count is taken as 0, so the row then reads "x0" rather than staying blank.
    const std::int64_t count = countValue ? nw::integerValue(*countValue) : 0;
    const Json* priceValue = nw::objectForKey(order, "actualprice");
    const std::optional<nw::money::Cents> price = priceValue ? nw::money::centsOfReplyYuan(*priceValue) : std::nullopt;
    // Without a readable price no amount can be given, but the count still can: a count of 3
    // yields "x3" and an empty total.
    if (!price) return {nw::format("x%ld", static_cast<long>(count)), ""};
    // The product is taken in whole cents, so no rounding creeps in: 19.90 yuan is 1990 cents,
    // times 3 is 5970, shown as "￥59.70". When multiply yields no value, the total stays empty
    // while the unit price and count are still shown.
    const std::optional<nw::money::Cents> total = nw::money::multiply(*price, count);
    return {"￥" + nw::money::yuanTextTwoDecimals(*price) + nw::format(" x%ld", static_cast<long>(count)),
            total ? "￥" + nw::money::yuanTextTwoDecimals(*total) : ""};
}

void registerOrderScreens()
{
    registerPlainScreen<MerOrderListViewController>("MerOrderListViewController");
    // Registered with its own maker because the screen needs a goods id: strGoodsID is copied from
    // the arguments before the screen is returned, so it is in place for the first request.
    ScreenRegistry::registerScreen("MerOrderTableViewController",
                                   [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                       auto screen = UIViewController::make<MerOrderTableViewController>();
                                       screen->strGoodsID = nw::seller::fieldText(arguments, "strGoodsID");
                                       return screen;
                                   });
    registerPlainScreen<SellerOrderListController>("SellerOrderListController");
}

}  // namespace nw::seller

// ---- MerOrdersListCell

void MerOrdersListCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    imgView = UIView::make<UIImageView>(CGRectMake(10, 8, 80, 59));
    contentView()->addSubview(imgView);
    labTitle = orderRowLabel(CGRectMake(100, 8, W - 110, 21), 15, "#333333");
    contentView()->addSubview(labTitle);
    // The widths of the two price labels and the line are only starting values; setRecord sizes
    // them anew for each record.
    labDiscount = orderRowLabel(CGRectMake(100, 34, 60, 21), 14, "#E60006");
    contentView()->addSubview(labDiscount);
    labPrice = orderRowLabel(CGRectMake(170, 34, 60, 21), 14, "#999999");
    contentView()->addSubview(labPrice);
    // Added after labPrice so that it is drawn over the price. Its y of 44 is about the middle of
    // the label, which runs from 34 to 55.
    imgLine = UIView::make<UIView>(CGRectMake(170, 44, 70, 2));
    imgLine->setBackgroundColor(UIColor::colorWithHexString("#999999"));
    contentView()->addSubview(imgLine);
    labSaleNum = orderRowLabel(CGRectMake(W - 90, 50, 80, 20), 12, "#999999");
    labSaleNum->textAlignment = NSTextAlignmentRight;
    contentView()->addSubview(labSaleNum);
}

void MerOrdersListCell::setRecord(const Json& goods)
{
    nw::showWebPicture(imgView, nw::seller::fieldText(goods, "pics"), "list_default.png");
    labTitle->setText(nw::seller::fieldText(goods, "name"));
    labDiscount->setText("￥" + nw::seller::fieldText(goods, "salePirce"));
    labPrice->setText("￥" + nw::seller::fieldText(goods, "marketPrice"));
    labSaleNum->setText("已售" + nw::seller::fieldText(goods, "buypeople"));
    // The font size must match the 14 given to both labels in initWithStyle; otherwise the
    // measured widths would no longer fit the text.
    const CGFloat w1 = Unit::widthWithString(labDiscount->text(), UIFont::systemFontOfSize(14));
    const CGFloat w2 = Unit::widthWithString(labPrice->text(), UIFont::systemFontOfSize(14));
    labDiscount->setFrame(CGRectMake(100, 34, w1, 21));
    labPrice->setFrame(CGRectMake(110 + w1, 34, w2, 21));
    imgLine->setFrame(CGRectMake(110 + w1, 44, w2 + 10, 2));
}

// ---- MerOrderCell

void MerOrderCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    labOrderTime = orderRowLabel(CGRectMake(10, 5, W - 20, 20), 12, "#999999");
    contentView()->addSubview(labOrderTime);
    imgView = UIView::make<UIImageView>(CGRectMake(10, 30, 80, 58));
    contentView()->addSubview(imgView);
    labTItle = orderRowLabel(CGRectMake(100, 30, W - 170, 20), 15, "#333333");
    contentView()->addSubview(labTItle);
    labState = orderRowLabel(CGRectMake(W - 70, 30, 60, 20), 13, "#E60006");
    labState->textAlignment = NSTextAlignmentRight;
    contentView()->addSubview(labState);
    labNum = orderRowLabel(CGRectMake(100, 55, W - 110, 18), 13, "#666666");
    contentView()->addSubview(labNum);
    labTotalPrice = orderRowLabel(CGRectMake(100, 73, W - 110, 18), 14, "#E60006");
    contentView()->addSubview(labTotalPrice);
}

void MerOrderCell::setRecord(const Json& order)
{
    labOrderTime->setText("订单编号：" + nw::seller::fieldText(order, "ordersid") + "  时间：" +
                          nw::seller::fieldText(order, "orderstime"));
    nw::showWebPicture(imgView, nw::seller::fieldText(order, "ProductPic"), "bg_my gift");
    labTItle->setText(nw::seller::fieldText(order, "ProductName"));
    const Json* status = nw::objectForKey(order, "statusid");
    labState->setHidden(false);
    labState->setText(nw::seller::orderStateText(status ? *status : Json()));
    // Both labels are written even when a text is empty, so a reused row can't keep the amounts of
    // the order it showed before.
    const nw::seller::OrderAmounts amounts = nw::seller::orderAmounts(order);
    labNum->setText(amounts.each);
    labTotalPrice->setText(amounts.total);
}

// ---- MerPagedScreen

void MerPagedScreen::makeTable(CGFloat top)
{
    // The table fills the screen from top downwards, so a caller must pass the bottom edge of
    // whatever it has placed above.
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    myTableView = UITableView::withStyle<PullTableView>(CGRectMake(0, top, screen.width, screen.height - top),
                                                        UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setBackgroundColor(listGround());
    myTableView->setPullLastRefreshDate(NSDate::date());
    // The screen itself answers for rows, taps and pulls. shared_from_this needs the screen to be
    // owned by a shared_ptr already, so this can't run from a constructor.
    myTableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    myTableView->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
    myTableView->setPullDelegate(std::dynamic_pointer_cast<PullTableViewDelegate>(shared_from_this()));
    view()->addSubview(myTableView);
    labelTitle->textColor = UIColor::grayColor();
    btnRight->setHidden(true);
}

void MerPagedScreen::initData()
{
    // The check may finish after the screen has been closed; the weak pointer lets load be dropped
    // then instead of keeping the screen alive.
    std::weak_ptr<MerPagedScreen> weak = self<MerPagedScreen>();
    nw::seller::requireSeller(self<UIViewController>(), nw::weakCall(weak, &MerPagedScreen::load));
}

void MerPagedScreen::pullTableViewDidTriggerRefresh(PullTableView&)
{
    // The rows are not cleared here: they stay visible until the reply for page 1 replaces them,
    // and remain if the call fails.
    pageIndex = 1;
    load();
}

void MerPagedScreen::pullTableViewDidTriggerLoadMore(PullTableView&)
{
    pageIndex += 1;
    load();
}

long MerPagedScreen::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray.size()); }

// Used for the first page, both pulls and a tab change; the caller sets pageIndex beforehand.
void MerPagedScreen::load()
{
    auto parameters = nw::seller::backOfficeParameters(pageParameters());
    // Without back-office parameters no request goes out, so the pull indicators have to be
    // stopped here, as no reply will do it.
    if (!parameters) return stopRefreshing();
    (*parameters)["Method"] = callName();
    // Copied because pageIndex may move on while the call runs; the reply is then still handled as
    // the page it was asked for.
    const long page = pageIndex;
    std::weak_ptr<MerPagedScreen> weak = self<MerPagedScreen>();
    nw::seller::callInBackground(
        [parameters] { return TQHTTPRequset::requestForPostWithbodyDictionary(*parameters, true, true); },
        [weak, page](const Json& reply) {
            auto me = weak.lock();
            if (!me) return;
            // Comes before the check of the reply, so the indicators stop after a failure too.
            me->stopRefreshing();
            if (!TQTool::checkData(reply)) {
                TQTool::showMessage(me->view());
                return;
            }
            const Json& records = reply["data"];
            // Page 1 replaces the rows even when it is empty, which leaves a blank list without a
            // notice. A later page is appended, and only an empty later page brings up the notice.
            if (page == 1)
                me->dataArray.assign(records.begin(), records.end());
            else if (!records.empty())
                me->dataArray.insert(me->dataArray.end(), records.begin(), records.end());
            else
                GoldViewAlert::showInfo(kNoMore, UIColor::blackColor(), me->view(), 0.7);
            me->myTableView->reloadData();
        });
}

void MerPagedScreen::stopRefreshing()
{
    // load can get here through its early return, which does not depend on the table having been
    // made.
    if (!myTableView) return;
    // Both flags are cleared because load isn't told which of the two pulls started it.
    myTableView->setPullTableIsRefreshing(false);
    myTableView->setPullTableIsLoadingMore(false);
}

// ---- MerOrderListViewController

void MerOrderListViewController::initViews()
{
    labelTitle->setText("订单管理");
    makeTable(69);
    // Shows the list as refreshing before the first request; stopRefreshing, called from load,
    // ends it.
    myTableView->setPullTableIsRefreshing(true);
}

Json MerOrderListViewController::pageParameters() const
{
    return {{"pageIndex", pageIndex}, {"pageSize", kOrderPageSize}};
}

void MerOrderListViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    auto orders = UIViewController::make<MerOrderTableViewController>();
    // The id has to be set before the push, since the new screen sends it as "goodsid" with its
    // first request.
    orders->strGoodsID = nw::seller::fieldText(dataArray.at(static_cast<std::size_t>(indexPath.row)), "id");
    if (auto navigation = navigationController()) navigation->pushViewController(orders, true);
}

// ---- MerOrderTableViewController

void MerOrderTableViewController::initViews()
{
    labelTitle->setText("商家订单");
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    btnView = UIView::make<UIView>(CGRectMake(0, 64, W, kTabHeight));
    btnView->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(btnView);
    // The buttons belong to this screen through btnView and keep their handlers, so a strong
    // pointer in the handler would form a cycle and the screen would never be freed.
    std::weak_ptr<MerOrderTableViewController> weak = self<MerOrderTableViewController>();
    static const char* const kTitles[] = {"全部", "待消费", "已完成"};
    for (long i = 0; i < 3; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // Three equal columns: on a width of 360 the buttons start at 0, 120 and 240.
        button->setFrame(CGRectMake(i * W / 3, 0, W / 3, kTabHeight));
        button->setTitle(kTitles[i], UIControlStateNormal);
        button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        const UIColor red = UIColor::colorWithRed(182 / 255.0, 41 / 255.0, 47 / 255.0, 1);
        button->setTitleColor(red, UIControlStateHighlighted);
        button->setTitleColor(red, UIControlStateSelected);
        button->titleLabel()->font = UIFont::systemFontOfSize(15);
        button->tag = kFirstTab + i;
        button->setSelected(i == 0);
        button->addTarget(
            nullptr, "btnOrderClicked:",
            [weak](const std::shared_ptr<UIControl>& sender) {
                if (auto me = weak.lock()) me->btnOrderClicked(std::dynamic_pointer_cast<UIButton>(sender));
            },
            UIControlEventTouchUpInside);
        btnView->addSubview(button);
    }
    makeTable(64 + kTabHeight);
    // Matches the button selected above: 100 is also what orderStateOfTab returns for the first
    // tab, so the first request asks for all orders.
    OrderState = kFirstTab;
}

void MerOrderTableViewController::btnOrderClicked(const std::shared_ptr<UIButton>& sender)
{
    if (!sender) return;
    // Clears every tab first, so that just the tapped one is selected whichever was before.
    for (const auto& sub : btnView->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(sub)) button->setSelected(false);
    sender->setSelected(true);
    OrderState = nw::seller::orderStateOfTab(sender->tag);
    // The new tab starts from its first page. The old rows are cleared and the table reloaded
    // before the call, so orders of the previous tab don't stand under the new one while it runs
    // or if it fails.
    pageIndex = 1;
    dataArray.clear();
    myTableView->reloadData();
    load();
}

Json MerOrderTableViewController::pageParameters() const
{
    return {
        {"goodsid", strGoodsID}, {"orderstate", OrderState}, {"pageIndex", pageIndex}, {"pageSize", kOrderPageSize}};
}

void MerOrderTableViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // Order rows lead nowhere; the tap only has its highlight removed.
    tableView.deselectRowAtIndexPath(indexPath, false);
}

// ---- SellerOrderListController

namespace {

constexpr long kOlderOrderPage = 20;
constexpr CGFloat kOlderOrderRow = 110;
constexpr long kPayButtonTag = 100;

}  // namespace

void SellerOrderListController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHexString(nw::seller::kSellerGround));
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    std::weak_ptr<SellerOrderListController> weak = self<SellerOrderListController>();
    // The bar must exist before the seller check is started, because creatMainUI reads its frame
    // to place the table.
    bar = TQBarView::make(CGRectMake(0, 0, W, 64), "订单管理");
    // Held weakly because the screen owns the bar and the bar owns this block.
    bar->myblock = nw::weakCall(weak, &SellerOrderListController::back);
    view()->addSubview(bar);
    withSeller(nw::weakCall(weak, &SellerOrderListController::creatMainUI));
}

// Runs only through withSeller, so neither the table nor the first request exists before the check
// has called it.
void SellerOrderListController::creatMainUI()
{
    makeTable(CGRectGetMaxY(bar->frame()));
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    refershData();
}

std::shared_ptr<UITableViewCell> SellerOrderListController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<MyOrderCell>("Cell2");
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    const Json& order = dataArray.at(static_cast<std::size_t>(indexPath.row));
    const Json* items = nw::objectForKey(order, "OrderItem");
    // Only the first item of an order is shown. An order without items passes an empty object
    // instead, so the row is still built from the order itself.
    const Json* line = items ? nw::objectAtIndex(*items, 0) : nullptr;
    cell->refershUI1(line ? *line : Json::object(), order);
    // The tag carries the row: row 3 gives 103, and subtracting kPayButtonTag leads back to the
    // index in dataArray.
    cell->payButton->tag = kPayButtonTag + indexPath.row;
    // Set after refershUI1 so that this title has the last word for orders whose state isn't 0.
    if (nw::integerValue(nw::objectForKey(order, "orderstate")) != 0)
        cell->payButton->setTitle("完成", UIControlStateNormal);
    return cell;
}

std::optional<CGFloat> SellerOrderListController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return kOlderOrderRow;
}

Json SellerOrderListController::pageParameters() const
{
    return {{"articletype", "0"},
            {"picheight", "160"},
            {"picwidth", "120"},
            {"pageSize", kOlderOrderPage},
            {"pageIndex", pageIndex}};
}

// Hands back the call instead of making it, so the paging code decides when it runs and with which
// parameters. The lambda captures nothing and therefore doesn't depend on the screen's lifetime.
std::function<Json(const Json& parameters)> SellerOrderListController::pageCall() const
{
    return [](const Json& parameters) { return TQHTTPRequset::getOrderList(parameters); };
}
