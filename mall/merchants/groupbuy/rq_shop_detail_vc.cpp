#include "mall/merchants/groupbuy/rq_shop_detail_vc.hpp"

#include "api/config/api_config.hpp"
#include "api/session/member_session.hpp"
#include "mall/catalogue/groupbuy/goods_detail_view_controller.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "mall/merchants/groupbuy/rq_detail_cells.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/application.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using namespace nw::groupbuy;

namespace {

enum ShopSection : long { kShopRows, kIntroduction, kGroupBuys, kShopReviews };

constexpr CGFloat kShopLinkRow = 45;
constexpr CGFloat kShopSectionGap = 10;

}  // namespace

std::shared_ptr<UITableView> RQShopDetailVC::myTableView()
{
    if (!myTableView_) {
        myTableView_ = UITableView::withStyle(CGRectMake(0, nw::mall::kBar, screenW(), screenH() - nw::mall::kBar),
                                              UITableViewStylePlain);
        myTableView_->separatorStyle = UITableViewCellSeparatorStyleNone;
        myTableView_->setDelegate(sharedAs<UITableViewDelegate>());
        myTableView_->setDataSource(sharedAs<UITableViewDataSource>());
        std::weak_ptr<RQShopDetailVC> weak = sharedAs<RQShopDetailVC>();
        myTableView_->setRefreshHeader(QJRefreshProvider::sharedInstance().headerGifWithTarget(
            shared_from_this(), "getShopDetail", nw::weakCall(weak, &RQShopDetailVC::getShopDetail)));
    }
    return myTableView_;
}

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
    if (goodsId.empty()) {
        // No merchant to ask for.
        auto empty = RQNoDataView::make(table->frame(), 100, 100, 60);
        empty->imgView->setImage(UIImage::imageNamed("list_default"));
        empty->labTitle->setText("暂无数据");
        emptyView_ = empty;
        view()->addSubview(empty);
        return;
    }
    table->refreshHeader()->beginRefreshing();
}

// ---- loading

void RQShopDetailVC::getShopDetail()
{
    auto member = RQUser::share();
    const Json parameters = {
        {"merchantid", goodsId}, {"userid", member ? member->userid : ""}, {"pageindex", ""}, {"pagesize", ""}};
    std::weak_ptr<RQShopDetailVC> weak = sharedAs<RQShopDetailVC>();
    RQModel::postCacheParames<RQShopDetailModel>(
        parameters, "get.merchant.detial",
        [weak](std::vector<std::shared_ptr<RQShopDetailModel>> records, std::optional<nw::HttpError> error) {
            auto self = weak.lock();
            if (!self) return;
            if (auto header = self->myTableView()->refreshHeader()) header->endRefreshing();
            if (error) return;
            self->detailArray = std::move(records);
            self->recomendList();
            self->groupBuyGoodsList();
        });
}

void RQShopDetailVC::recomendList()
{
    loadReviewsInto(sharedAs<RQShopDetailVC>(),
                    {{"merchantid", goodsId}, {"goodid", ""}, {"pageindex", ""}, {"pagesize", ""}});
}

void RQShopDetailVC::groupBuyGoodsList() { loadGroupBuysInto(sharedAs<RQShopDetailVC>(), "", goodsId); }

// ---- UITableViewDataSource

long RQShopDetailVC::numberOfRowsInSection(UITableView&, long section)
{
    auto record = shop();
    if (!record) return 0;
    switch (section) {
    case kShopRows: return nw::integerValue(record->shopcount) > 0 ? 3 : 2;
    case kIntroduction: return record->shop("bewrite").empty() ? 0 : 2;
    case kGroupBuys: return groupBuyRows(recomendArray.size());
    case kShopReviews: return reviewRows(commentArray.size(), kShown);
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
            auto cell = RQMoreCell::cellWithTableView(tableView);
            cell->titleLab->setText("查看全部分店 >>");
            return cell;
        }
    case kIntroduction: {
        if (row == 0) return mark("商家简介");
        auto cell = RQGoodsWebCell::cellWithTableView(tableView);
        if (cellWebHeight <= 0) {
            cell->webView->setDelegate(sharedAs<UIWebViewDelegate>());
            const std::string html = descriptionHTML(record->shop("bewrite"), true);
            if (cell->loaded != html) {
                cell->loaded = html;
                cell->webView->loadHTMLString(html, std::nullopt);
            }
        }
        return cell;
    }
    case kGroupBuys:
        if (row == 0) return mark("团购信息");
        return others_.cell(tableView, row, recomendArray);
    case kShopReviews:
        if (row == 0) return mark("评价");
        return reviews_.cell(tableView, row, avgModel, commentArray, kShown);
    default: return mark("");
    }
}

std::optional<CGFloat> RQShopDetailVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const long row = indexPath.row;
    switch (indexPath.section) {
    case kShopRows: return row == 0 ? S(150) : row == 1 ? S(60) : row == 2 ? kShopLinkRow : 100;
    case kIntroduction: return row == 0 ? kShopLinkRow : cellWebHeight;
    case kGroupBuys: return row == 0 ? kShopLinkRow : others_.height(row, recomendArray);
    case kShopReviews: return row == 0 ? kShopLinkRow : reviews_.height(row, commentArray, kShown);
    default: return 0;
    }
}

std::optional<CGFloat> RQShopDetailVC::heightForFooterInSection(UITableView&, long section)
{
    return section == kShopRows || section == kIntroduction ? kShopSectionGap : 0;
}

std::shared_ptr<UIView> RQShopDetailVC::viewForFooterInSection(UITableView&, long) { return greyFooter(); }

void RQShopDetailVC::push(const char* className, const Json& arguments)
{
    nw::mall::pushScreen(*this, nw::mall::registeredScreen(className, arguments));
}

void RQShopDetailVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const long row = indexPath.row;
    switch (indexPath.section) {
    case kShopRows:
        if (row == 2) push("RQShopAddressVC", {{"isAllShop", true}, {"shopId", goodsId}});
        break;
    case kGroupBuys: {
        const auto at = static_cast<std::size_t>(row - 1);
        // The goods page of one of this shop's group buys knows its shop.
        if (row >= 1 && at < recomendArray.size() && recomendArray[at])
            push("RQGoodsDetailVC", {{"goodsId", recomendArray[at]->goodsid}, {"shopId", goodsId}});
        break;
    }
    case kShopReviews:
        if (ReviewSection::isAllReviews(row, commentArray.size(), kShown))
            push("RQcommetListVC", reviewArguments(commentArray, true, goodsId, avgModel.totalfen));
        break;
    default: break;
    }
}

// ---- UIWebViewDelegate

bool RQShopDetailVC::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&, UIWebViewNavigationType)
{
    return nw::groupbuy::allowsDescriptionLoad(webView);
}

void RQShopDetailVC::webViewDidFinishLoad(UIWebView& webView)
{
    cellWebHeight = measureDescription(webView);
    myTableView()->reloadData();
}

// ---- the hotline

void RQShopDetailVC::telePhont() { showDialSheet(nw::api::merchantHotline(), sharedAs<QJActionSheetDelegate>()); }

void RQShopDetailVC::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>&)
{
    const std::string number = nw::api::merchantHotline();
    if (index != 1 || !nw::mall::isDiallable(number)) return;
    const std::string dialled = dialNumber(number);
    UIApplication::sharedApplication()->openURL("tel://" + dialled);
}
