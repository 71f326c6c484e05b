/*
 * Shows one merchant in four sections, driven by the record in detailArray and by the review and
 * group-buy lists the base page loads. The pull-down header starts getShopDetail; only when that
 * succeeds are the reviews and group buys requested, so they always follow a good shop reply. The
 * table callbacks must agree with each other on what each row index means, with row 0 of the later
 * three sections being a heading. The hotline is separate from this loading and works through a
 * dial sheet.
 */
#include "mall/merchants/groupbuy/rq_shop_detail_vc.hpp"

#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "mall/catalogue/groupbuy/goods_detail_view_controller.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "mall/merchants/groupbuy/rq_detail_cells.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/application.hpp"
#include "ui-kit/lists/list_load_state.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using namespace nw::groupbuy;

namespace {

// The values are the table's section indices, starting at 0. A new entry also needs the section
// count in the header raised from 4 and a case in each switch below.
enum ShopSection : long { kShopRows, kIntroduction, kGroupBuys, kShopReviews };

constexpr CGFloat kShopLinkRow = 45;
constexpr CGFloat kShopSectionGap = 10;

}  // namespace

// ---- UIViewController

void RQShopDetailVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    setTitleString("店铺");
    auto hotline = rightBtn();
    hotline->setImage(UIImage::imageNamed("icon_phone"), UIControlStateNormal);
    hotline->setHidden(false);
    nw::mall::onTouchUp(hotline, sharedAs<RQShopDetailVC>(), "telePhont",
                        [](RQShopDetailVC& self, auto) { self.telePhont(); });
    auto table = myTableView();
    view()->insertSubview(table, 0);
    // Returning here skips beginRefreshing, so no request starts. The hotline button is already
    // set up above and stays usable without a merchant.
    if (goodsId.empty()) {
        // No merchant to ask for.
        std::shared_ptr<RQNoDataView> empty;
        nw::showListEmptyView(empty, view(), table->frame(), {60, "暂无数据", nullptr});
        emptyView_ = empty;
        return;
    }
    table->refreshHeader()->beginRefreshing();
}

// ---- loading

void RQShopDetailVC::getShopDetail()
{
    auto member = RQUser::share();
    // The member may be absent when nobody is signed in; the user id is then sent as an empty
    // string and the shop can still be requested.
    const Json parameters = {
        {"merchantid", goodsId}, {"userid", member ? member->userid : ""}, {"pageindex", ""}, {"pagesize", ""}};
    std::weak_ptr<RQShopDetailVC> weak = sharedAs<RQShopDetailVC>();
    RQModel::postCacheParames<RQShopDetailModel>(
        parameters, "get.merchant.detial",
        [weak](std::vector<std::shared_ptr<RQShopDetailModel>> records, std::optional<nw::HttpError> error) {
            auto self = weak.lock();
            if (!self) return;
            // The pull is ended before the error is looked at, otherwise a failed call would leave
            // the header spinning.
            if (auto header = self->myTableView()->refreshHeader()) header->endRefreshing();
            if (error) return;
            // The new record goes in before the two follow-up calls, so a redraw they cause
            // already finds this shop. An empty reply makes shop() null and the section count 0.
            self->detailArray = std::move(records);
            self->recomendList();
            self->groupBuyGoodsList();
        });
}

void RQShopDetailVC::recomendList()
{
    loadReviews({{"merchantid", goodsId}, {"goodid", ""}, {"pageindex", ""}, {"pagesize", ""}});
}

void RQShopDetailVC::groupBuyGoodsList() { loadOtherGroupBuys("", goodsId); }

// ---- UITableViewDataSource

long RQShopDetailVC::numberOfRowsInSection(UITableView&, long section)
{
    auto record = shop();
    if (!record) return 0;
    switch (section) {
    // The third row is the link to the branch list. A count of 5 gives three rows, a count of 0
    // only the picture and the shop row.
    case kShopRows: return nw::integerValue(record->shopcount) > 0 ? 3 : 2;
    // Without an introduction the heading goes too, so no title stands over an empty space.
    case kIntroduction: return record->shop("bewrite").empty() ? 0 : 2;
    case kGroupBuys: return groupBuyRowCount();
    case kShopReviews: return reviewRowCount();
    default: return 0;
    }
}

std::shared_ptr<UITableViewCell> RQShopDetailVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath)
{
    auto record = shop();
    const long row = indexPath.row;
    auto mark = [&](const char* title) {
        auto cell = RQMarkCell::cellWithTableView(tableView);
        cell->markLab->setText(title);
        return cell;
    };
    // The table must get a cell for any row it asks for, so a missing record yields a blank
    // heading cell rather than null.
    if (!record) return mark("");
    switch (indexPath.section) {
    case kShopRows:
        if (row == 0) {
            auto cell = RQTopImgCell::cellWithTableView(tableView);
            cell->titleLab->setHidden(true);
            showCroppedPicture(cell->imgView, record->shop("pics"), "list_moren", 0);
            return cell;
        }
        if (row == 1) {
            auto cell = RQAddressCell::cellWithTableView(tableView);
            cell->refershCellWithData(*record);
            cell->accessoryType = UITableViewCellAccessoryNone;
            showCroppedPicture(cell->photoView, shopLogo, "pingjia_moren", 1.0);
            return cell;
        }
        {
            // Rows 0 and 1 have returned above, so only the branch link is left here.
            auto cell = RQMoreCell::cellWithTableView(tableView);
            cell->titleLab->setText("查看全部分店 >>");
            return cell;
        }
    case kIntroduction: {
        if (row == 0) return mark("商家简介");
        return descriptionCell(tableView, record->shop("bewrite"), true);
    }
    case kGroupBuys:
        if (row == 0) return mark("团购信息");
        return groupBuyCell(tableView, row);
    case kShopReviews:
        if (row == 0) return mark("评价");
        return reviewCell(tableView, row);
    default: return mark("");
    }
}

std::optional<CGFloat> RQShopDetailVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const long row = indexPath.row;
    switch (indexPath.section) {
    case kShopRows: return row == 0 ? S(150) : row == 1 ? S(60) : row == 2 ? kShopLinkRow : 100;
    // The introduction is web content, so its height comes from cellWebHeight, held by the page,
    // and not from a constant.
    case kIntroduction: return row == 0 ? kShopLinkRow : cellWebHeight;
    case kGroupBuys: return row == 0 ? kShopLinkRow : groupBuyHeight(row);
    case kShopReviews: return row == 0 ? kShopLinkRow : reviewHeight(row);
    default: return 0;
    }
}

std::optional<CGFloat> RQShopDetailVC::heightForFooterInSection(UITableView&, long section)
{
    return section == kShopRows || section == kIntroduction ? kShopSectionGap : 0;
}

void RQShopDetailVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const long row = indexPath.row;
    switch (indexPath.section) {
    case kShopRows:
        // Row 2 exists only when the shop has branches, so its index alone is enough of a check
        // here. isAllShop makes the opened screen request the list by shopId.
        if (row == 2) push("RQShopAddressVC", {{"isAllShop", true}, {"shopId", goodsId}});
        break;
    // The goods page of one of this shop's group buys knows its shop.
    case kGroupBuys: openGroupBuy(row, goodsId); break;
    case kShopReviews: openAllReviews(row, true, goodsId); break;
    default: break;
    }
}

// ---- the hotline

void RQShopDetailVC::telePhont() { showDialSheet(nw::api::merchantHotline(), sharedAs<QJActionSheetDelegate>()); }

void RQShopDetailVC::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>&)
{
    const std::string number = nw::api::merchantHotline();
    // Only entry 1 of the sheet places the call; any other index closes the matter. The hotline is
    // read again here rather than remembered, so it is also checked again before dialling.
    if (index != 1 || !nw::mall::isDiallable(number)) return;
    const std::string dialled = dialNumber(number);
    UIApplication::sharedApplication()->openURL("tel://" + dialled);
}
