/*
 * Shows a list of goods whose remote call, paging and bar depend on which identifier the opener
 * set. The mode is worked out afresh on each use, so the opener's fields must be in place before
 * the view loads. A load takes a turn number and copies the paging state, posts the call, and
 * hands the answer to the reply step, which drops it if a newer load has started. Pulls and the
 * first location fix go through that same load, and the cells read straight from the row array it
 * fills.
 */
#include "mall/merchants/legacy/goods_list_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/legacy_support.hpp"
#include "mall/merchants/legacy/cells/merchant_rows.hpp"
#include "platform/core/values.hpp"
#include "platform/core/date.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using namespace nw::merchants;
using nw::description;
using nw::doubleValue;
using nw::integerValue;

namespace {

constexpr const char* kGoodsListRow = "cell3";

}  // namespace

// The merchant id wins over the group id, so a screen given both runs as a merchant list; with
// neither set it falls back to placement.
GoodsListViewController::Mode GoodsListViewController::mode() const
{
    if (!stringID.empty()) return Mode::merchant;
    if (!msId.empty()) return Mode::group;
    return Mode::placement;
}

// Reads the fields at the moment of the call, so pageIndex, latitude and longitude must be set
// before getGoodsGroupList runs. Just the placement call sends the first two as they stand; the
// other modes page by constants or not at all.
std::pair<std::string, Json> GoodsListViewController::call() const
{
    switch (mode()) {
    case Mode::merchant: {
        Json parameters = {{"merchantid", stringID}};
        // An empty place is left out of the request, not sent as an empty text.
        if (!place.empty()) parameters["place"] = place;
        parameters["picwidth"] = "160";
        parameters["picheight"] = "120";
        parameters["pageSize"] = 20;
        return {"get.merchanttuan.list", parameters};
    }
    case Mode::group:
        // The call names "pageSize" twice (10, then 20); the later value is the one that goes.
        return {"get.goodsgroup.more",
                {{"merchantid", msId}, {"pageIndex", 1}, {"picwidth", "160"}, {"picheight", "120"}, {"pageSize", 20}}};
    case Mode::placement: break;
    }
    Json parameters = Json::object();
    if (!place.empty()) parameters["place"] = place;
    // The column id comes from "mobilecolumnid" and falls back to "id"; when both are missing the
    // parameter is omitted. With {"id": 7} alone, "coulmntype" goes out as 7.
    Json column = valueOf(dataDic, "mobilecolumnid");
    if (column.is_null()) column = valueOf(dataDic, "id");
    if (!column.is_null()) parameters["coulmntype"] = column;
    // The position travels as text with six decimals, so before any fix both values read
    // "0.000000".
    parameters["lng"] = coordinateText(longitude);
    parameters["lat"] = coordinateText(latitude);
    parameters["pageIndex"] = pageIndex;
    return {"get.goods.list", parameters};
}

// ---- UIViewController

void GoodsListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(UIColor::colorWithHexString(kMerchantPageGrey));
    pageIndex = 1;
    // Taken once here, because the bar's colour and its search button both follow from it: white
    // without search for a merchant, search on the right otherwise.
    const bool merchantMode = mode() == Mode::merchant;
    navBar = makeMerchantBar(sharedAs<UIViewController>(), merchantMode);
    // The button, the pulls and the location handler get a weak reference; the screen owns the
    // views that hold those callbacks, so a strong one would keep it alive for good.
    std::weak_ptr<GoodsListViewController> weak = sharedAs<GoodsListViewController>();
    if (!merchantMode) {
        navBar->rightBtn->setHidden(false);
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("search_btn"), UIControlStateNormal);
        navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("search_btn_h"), UIControlStateHighlighted);
        navBar->rightBtn->addTarget(nullptr, "searchGoods", nw::weakCall(weak, &GoodsListViewController::searchGoods),
                                    UIControlEventTouchUpInside);
    } else {
        navBar->rightBtn->setHidden(true);
    }
    view()->addSubview(navBar);

    tableView = makeMerchantTable(
        *this, CGRectMake(0, kMerchantBar, merchantScreenWidth(), view()->frame().size.height - kMerchantBar),
        UITableViewStylePlain, nw::weakCall(weak, &GoodsListViewController::pullDown),
        nw::weakCall(weak, &GoodsListViewController::pullUp));
    tableView->setTableFooterView(UIView::make(CGRectZero));

    // A child of the table, so its y counts from the table's top and it scrolls with the rows.
    noDataLab = UIView::make<UILabel>(CGRectMake(0, tableView->frame().size.height / 2, merchantScreenWidth(), 20));
    noDataLab->setText("暂无数据");
    noDataLab->font = UIFont::systemFontOfSize(16);
    noDataLab->textColor = UIColor::colorWithHexString(kMerchantRed);
    noDataLab->textAlignment = NSTextAlignmentCenter;
    tableView->addSubview(noDataLab);

    // Loading does not wait for a position, so the list still arrives if location is off or
    // refused; a fix then loads again with real coordinates, and the later turn wins.
    getGoodsGroupList();
    // Keeping the returned object in a member keeps its location manager alive after this method
    // ends.
    location_ = fixThenReload(weak, &GoodsListViewController::getGoodsGroupList);
}

// ---- UITableViewDataSource / UITableViewDelegate

long GoodsListViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray1.size()); }

// The row indexes dataArray1 without a check, so a change to the array must be followed by
// reloadData, as reply does, to keep the row count and the cells in step.
std::shared_ptr<UITableViewCell> GoodsListViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                const NSIndexPath& indexPath)
{
    auto cell = table.dequeueOrMakeCell<GoodsCell>(kGoodsListRow);
    const Json& record = dataArray1[indexPath.row];
    if (strType == "1") cell->refershCell1(record);
    if (textOf(dataDic, "type") == "goodslist" || !textOf(record, "salePirce").empty())
        cell->refershCell1(record);
    else
        cell->refershCell(record);
    return cell;
}

std::optional<CGFloat> GoodsListViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return GoodsCell::rowHeight();
}

// The whole record travels as "dataDic", so the detail screen starts from what the list already
// received.
void GoodsListViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    pushScreen(*this, "GoodsDetailViewController", {{"dataDic", dataArray1[indexPath.row]}});
}

// ---- the screen's own steps

void GoodsListViewController::getGoodsGroupList()
{
    TQTool::showHud(view(), kMerchantRequesting, true);
    const auto [name, parameters] = call();
    std::weak_ptr<GoodsListViewController> weak = sharedAs<GoodsListViewController>();
    // The turn is taken just before sending. If the first load holds turn 1 and the location fix
    // starts turn 2, the answer to turn 1 is ignored even when it arrives last.
    const auto turn = turns_.next();
    TQHTTPRequest::post(parameters, name, "Method",
                        [weak, turn, page = pageIndex, more = moreDataFlag](const Json& answer,
                                                                            const std::optional<nw::HttpError>& error) {
                            if (auto self = weak.lock()) self->reply(turn, page, more, answer, error.has_value());
                        });
    TQTool::hideHud(view(), true);
}

void GoodsListViewController::reply(std::uint64_t turn, long page, bool more, const Json& answer, bool failed)
{
    // This must come first: an overtaken answer may touch neither the rows nor the page index, nor
    // show a message.
    if (!turns_.isCurrent(turn)) return;
    if (failed || !TQTool::checkData(answer)) {
        TQTool::showMessage(view());
        // A failed page is given back so the next pull-up asks for it again: page 3 fails, the
        // index returns to 2, and the next pull raises it to 3. If another pull-up has already
        // moved the index on, it no longer equals this page and stays as it is.
        if (more && mode() == Mode::placement && pageIndex == page && page > 1) pageIndex = page - 1;
        tableView->reloadData();
        return;
    }
    auto rows = answer["data"].get<std::vector<Json>>();
    // Rows are appended just for a placement pull-up. In the other modes a pull-up fetches the
    // same list again, and appending would show every row twice.
    if (mode() == Mode::placement && more) {
        for (auto& row : rows) dataArray1.push_back(std::move(row));
    } else {
        dataArray1 = std::move(rows);
        // The empty-list label is settled only on replacement, because appending cannot empty the
        // list.
        noDataLab->setHidden(!dataArray1.empty());
    }
    tableView->reloadData();
}

void GoodsListViewController::pullDown()
{
    // Both paging members are reset before the load, which reads them when it builds and sends the
    // call.
    pageIndex = 1;
    moreDataFlag = false;
    getGoodsGroupList();
    std::weak_ptr<GoodsListViewController> weak = sharedAs<GoodsListViewController>();
    // The header is closed on a later pass of the main queue, not by the reply, so its spinner
    // says nothing about whether the answer has arrived.
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto self = weak.lock(); self && self->tableView->refreshHeader())
            self->tableView->refreshHeader()->endRefreshing();
    });
}

void GoodsListViewController::pullUp()
{
    std::weak_ptr<GoodsListViewController> weak = sharedAs<GoodsListViewController>();
    // The delayed block runs after this method has returned, so it sees the raised index set
    // below: from page 1, the request sent half a second later asks for page 2.
    dispatch_after(kLoadMoreDelay, dispatch_get_main_queue(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->getGoodsGroupList();
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto page = weak.lock(); page && page->tableView->refreshFooter())
                page->tableView->refreshFooter()->endRefreshing();
        });
    });
    ++pageIndex;
    moreDataFlag = true;
}

void GoodsListViewController::searchGoods() { pushScreen(*this, "SearchViewController1", {{"mytype", 0}}); }
