/*
 * Runs the mall home page: eight calls fetch ads and goods into lists of their own, and a table of
 * fixed sections draws what has arrived. Most replies replace their list and reload the table, so
 * the sections can fill in any order; the carousel's ads go straight to the carousel. Recommended
 * goods come in pages that are appended, and their reply also ends the refresh and removes the
 * loading view. Taps come back as a row or a tag, and tags are turned into list positions by the
 * same arithmetic that filled the cells.
 */
#include "mall/catalogue/home/rq_mall_home_vc.hpp"

#include "api/requests/w_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using namespace nw::mall;

namespace {

constexpr CGFloat kMallTabBar = 49, kHeaderGap = 6, kHotFooter = 6;
constexpr const char* kPageTitle = "Trovia";
constexpr const char* kRecommendPageSize = "10";
// These follow the order of the pictures given to RQWButton::make, counted from kTagBase.
// Reordering the shortcuts means changing these too.
constexpr long kRedPacketTag = 10, kCouponTag = 11, kDiscountTag = 12, kGroupTag = 13;

// For replies that TQTool::checkData has accepted; both callers test that first.
std::vector<Json> rowsOf(const Json& reply) { return reply.at("data").get<std::vector<Json>>(); }

// Gives null past the end, so callers can test and use the row in one step. The pointer leads into
// the list itself and must not be kept once the list is replaced.
const Json* rowAt(const std::vector<Json>& list, std::size_t index)
{
    return index < list.size() ? &list[index] : nullptr;
}

}  // namespace

// ---- UIViewController

void RQMallHomeVC::viewDidLoad()
{
    BaseGroupedTableVc::viewDidLoad();
    labelTitle->setText(kPageTitle);
    btnRight->setImage(UIImage::imageNamed("icon_home_search"), UIControlStateNormal);
    btnRight->setFrame(CGRectMake(screenW() - 54, 20, 44, 44));
    btnRight->setHidden(false);

    loadAnimotion = UIView::make<RQLoadingView>(CGRectMake(0, kBar, screenW(), screenH() - kBar));
    // Placed on the tab bar controller's view when there is one, so that the loading view covers
    // the tab bar as well. It stays until the first reply for recommended goods.
    auto root = tabBarController();
    (root ? root->view() : view())->addSubview(loadAnimotion);
}

void RQMallHomeVC::initViews()
{
    BaseGroupedTableVc::initViews();
    const CGFloat w = screenW();
    // The base class ran the table down to the screen's bottom; this leaves room for the tab bar.
    // At a height of 568 the table becomes 455 high.
    tableViewDefault->setFrame(CGRectMake(0, kBar, w, screenH() - kBar - kMallTabBar));

    // At a height of 568 the header is 226: 150 for the carousel, 70 for the shortcuts and 6 where
    // its grey shows through as a gap.
    auto header = UIView::make(CGRectMake(0, 0, w, H(150) + H(70) + kHeaderGap));
    header->setBackgroundColor(hex("#f4f4f4"));
    cyclicImg = nw::PictureCarousel::make(CGRectMake(0, 0, w, H(150)), "banner_moren", "point_yes", "point_no");
    // The page owns the carousel and the table, so their callbacks are given a weak pointer; a
    // strong one would keep the page alive through its own views.
    std::weak_ptr<RQMallHomeVC> weak = sharedAs<RQMallHomeVC>();
    cyclicImg->onTap = nw::weakForward(weak, &RQMallHomeVC::cyclicImageTapped);
    header->addSubview(cyclicImg);
    shortcuts = RQWButton::make(CGRectMake(0, H(150), w, H(70)),
                                {"icon_hongbao", "icon_youhuiquan", "icon_xianshigou", "icon_baochengtuan"},
                                {"抢红包", "优惠券", "限时购", "抱成团"});
    shortcuts->delegate = sharedAs<WButtonDelegate>();
    header->addSubview(shortcuts);
    tableViewDefault->setTableHeaderView(header);

    nw::addGifRefreshers(*tableViewDefault, shared_from_this(), "loadNewData",
                         nw::weakCall(weak, &RQMallHomeVC::loadNewData), "loadMoreData",
                         nw::weakCall(weak, &RQMallHomeVC::loadMoreData));
    arrHeadTitle = {"热卖单品", "全球好货", "地方特产", "特色推荐"};
    arrFocusAd.clear();
    page = 1;
}

void RQMallHomeVC::initData()
{
    BaseGroupedTableVc::initData();
    // The calls do not wait for one another, and each fills a different list, so neither their
    // order nor a single failure affects the others.
    initDataForFocusAd();
    initDataForCenterAd();
    initDataForHotGoods();
    initDataForGlobalAd();
    initDataForGlobalGoods();
    initDataForLocalAd();
    initDataForLocalGoods();
    initDataForSpecialRecommend();
}

void RQMallHomeVC::leftBarClicked()
{
    auto root = navigationRoot();
    if (root) root->dismissViewControllerAnimated(true, [] {});
}

void RQMallHomeVC::btnRightClicked() { pushScreen(*this, registeredScreen("RQMallSearchVC")); }

// Starts from the tab bar controller, or the navigation controller when there is none, and then
// steps out once more if that one sits in a navigation controller. Null when the page is in
// neither, which leftBarClicked checks before dismissing.
std::shared_ptr<UIViewController> RQMallHomeVC::navigationRoot()
{
    // The presented controller: the navigation controller around the mall's tab bar controller.
    std::shared_ptr<UIViewController> top = tabBarController();
    if (!top) top = navigationController();
    if (top && top->navigationController()) top = top->navigationController();
    return top;
}

// ---- the calls

void RQMallHomeVC::loadList(const std::string& method, const Json& parameters, ListSetter list, bool reload)
{
    // The reply can arrive after the page is gone; the weak pointer then fails to lock and the
    // reply is dropped.
    std::weak_ptr<RQMallHomeVC> weak = sharedAs<RQMallHomeVC>();
    WHTTPRequest::getParameters(parameters, method, [weak, list, reload](const Json& reply, const auto& error) {
        auto self = weak.lock();
        // A failed or refused call returns before the assignment, so the list already on show
        // stays.
        if (!self || error || !TQTool::checkData(reply)) return;
        (*self).*list = rowsOf(reply);
        // The member pointer tells which list this call was for. The carousel sits in the table's
        // header, not in its rows, so it is handed its pictures here and needs no reload.
        if (list == &RQMallHomeVC::arrFocusAd) {
            // One address is added for each ad, even for a row that is not an object, so that a
            // tapped picture's index is also the ad's index in arrFocusAd.
            std::vector<std::string> urls;
            for (const auto& ad : self->arrFocusAd)
                urls.push_back(nw::modelOfDictionary<RQMallAdModel>(ad.is_object() ? ad : Json::object())->imgurl);
            self->cyclicImg->setImageURLs(std::move(urls));
        }
        if (reload) self->tableViewDefault->reloadData();
    });
}

void RQMallHomeVC::initDataForFocusAd()
{
    loadList("get.ad.list", {{"adtype", "AppMallIndexFocusAd"}}, &RQMallHomeVC::arrFocusAd, false);
}
void RQMallHomeVC::initDataForCenterAd()
{
    loadList("get.ad.list", {{"adtype", "AppMallIndexCenterAd"}}, &RQMallHomeVC::arrCenterAd, true);
}
void RQMallHomeVC::initDataForHotGoods()
{
    // The place number selects the goods: 1 for this section, 2 for global, 3 for local, and 4 for
    // the recommended goods in loadRecommendPage.
    loadList("get.goods.list", {{"place", 1}}, &RQMallHomeVC::arrHotGoods, true);
}
void RQMallHomeVC::initDataForGlobalAd()
{
    loadList("get.ad.list", {{"adtype", "AppMallIndexGlobalAd"}}, &RQMallHomeVC::arrGlobalAd, true);
}
void RQMallHomeVC::initDataForGlobalGoods()
{
    loadList("get.goods.list", {{"place", 2}}, &RQMallHomeVC::arrGlobalGoods, true);
}
void RQMallHomeVC::initDataForLocalAd()
{
    loadList("get.ad.list", {{"adtype", "AppMallIndexLocalAd"}}, &RQMallHomeVC::arrLocalAd, true);
}
void RQMallHomeVC::initDataForLocalGoods()
{
    loadList("get.goods.list", {{"place", 3}}, &RQMallHomeVC::arrLocalGoods, true);
}

void RQMallHomeVC::initDataForSpecialRecommend() { loadRecommendPage(page); }

void RQMallHomeVC::loadRecommendPage(long pageIndex)
{
    std::weak_ptr<RQMallHomeVC> weak = sharedAs<RQMallHomeVC>();
    const Json parameters = {{"place", 4}, {"pageindex", pageIndex}, {"pagesize", kRecommendPageSize}};
    WHTTPRequest::getParameters(parameters, "get.goods.list", [weak, pageIndex](const Json& reply, const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!error && TQTool::checkData(reply)) {
            // Only an accepted page moves the page number on, so a failed one is asked for again.
            self->page = pageIndex;
            // rowsOf returns a fresh vector that lives as long as the loop, so its rows can be
            // moved out without touching the reply.
            for (auto& row : rowsOf(reply)) self->recommended.push_back(std::move(row));
            self->tableViewDefault->reloadData();
        }
        // Reached after a failure too; otherwise the refresh indicator would go on running.
        nw::endRefreshers(*self->tableViewDefault);
        // Set only until the first reply, successful or not; the reset makes later pages skip this
        // step.
        if (self->loadAnimotion) {
            self->loadAnimotion->closeImgViewAnimotion();
            self->loadAnimotion.reset();
        }
    });
}

void RQMallHomeVC::loadNewData()
{
    // Reset before initData, because initDataForSpecialRecommend asks for the page number held
    // here. Left at 3, the refreshed list would begin with the third page.
    page = 1;
    // Pages are appended, so without this the first page would be added again behind the old rows.
    recommended.clear();
    initData();
}

void RQMallHomeVC::loadMoreData() { loadRecommendPage(page + 1); }

// ---- UITableViewDataSource

long RQMallHomeVC::numberOfSectionsInTableView(UITableView&) { return kSections; }

long RQMallHomeVC::numberOfRowsInSection(UITableView&, long section)
{
    switch (section) {
    case kCenterAd:
    case kHotGoods: return 1;
    // The ads decide how many rows there are, and the goods follow in threes: two ads show goods 0
    // to 5.
    case kGlobal: return static_cast<long>(arrGlobalAd.size());
    case kLocal: return static_cast<long>(arrLocalAd.size());
    // Two goods to a row, rounded up: five goods need three rows, the last with one tile.
    case kRecommend: return static_cast<long>((recommended.size() + 1) / 2);
    default: return 0;
    }
}

std::shared_ptr<UITableViewCell> RQMallHomeVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                     const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (indexPath.section) {
    case kCenterAd: {
        auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
        if (!cell) {
            cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "Cell");
            auto picture = UIView::make<UIImageView>(CGRectMake(0, 0, screenW(), H(80)));
            // The tag is how the picture is found again when the cell comes back for reuse, since
            // only a new cell gets one added.
            picture->tag = 1;
            picture->contentMode = UIViewContentModeScaleAspectFill;
            picture->setClipsToBounds(true);
            cell->contentView()->addSubview(picture);
        }
        // With no ad the row is 0 points high, and clipping keeps the 80-point picture from
        // showing outside it.
        cell->setClipsToBounds(true);
        auto picture = std::dynamic_pointer_cast<UIImageView>(cell->contentView()->viewWithTag(1));
        if (!arrCenterAd.empty())
            nw::showWebPicture(picture,
                               fieldOf(arrCenterAd[0], "imgurl").is_string()
                                   ? fieldOf(arrCenterAd[0], "imgurl").get<std::string>()
                                   : "",
                               "guanggao_moren");
        return cell;
    }
    case kHotGoods: {
        auto cell = tableView.dequeueOrMakeCell<RQHotCell>(RQHotCell::kIdentifier);
        cell->delegate = sharedAs<CellDelegate>();
        cell->refershCellArr(arrHotGoods);
        return cell;
    }
    case kGlobal:
    case kLocal: {
        const auto& ads = indexPath.section == kGlobal ? arrGlobalAd : arrLocalAd;
        const auto& goods = indexPath.section == kGlobal ? arrGlobalGoods : arrLocalGoods;
        // Section and row are part of the identifier, so a cell is reused only for its own place.
        // refershCellArr is skipped for an incomplete group, and a shared identifier could then
        // leave another row's goods on show.
        const std::string identifier =
            "RQGoodsCell" + std::to_string(indexPath.section) + std::to_string(indexPath.row);
        auto cell = tableView.dequeueOrMakeCell<RQGoodsCell>(identifier);
        cell->delegate = sharedAs<CellDelegate>();
        if (const Json* ad = rowAt(ads, row)) cell->refershCell(std::any(*ad));
        // Row 1 takes goods 3, 4 and 5 and so needs at least six in the list. Until then a new
        // cell keeps its placeholders.
        if (goods.size() >= 3 * row + 3) cell->refershCellArr({goods[3 * row], goods[3 * row + 1], goods[3 * row + 2]});
        return cell;
    }
    default: break;
    }
    auto cell = std::dynamic_pointer_cast<RQGCollectionCell>(
        tableView.dequeueReusableCellWithIdentifier(RQGCollectionCell::kIdentifier));
    if (!cell)
        cell =
            UITableViewCell::withStyle<RQGCollectionCell>(UITableViewCellStyleDefault, RQGCollectionCell::kIdentifier);
    // The delegate is set on the two tiles and not on the cell, because each tile reports its own
    // row.
    cell->leftView->delegate = sharedAs<WMallDetailsDelegate>();
    cell->rightView->delegate = sharedAs<WMallDetailsDelegate>();
    cell->dataArray(recommended, indexPath.row);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQMallHomeVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    switch (indexPath.section) {
    case kCenterAd: return arrCenterAd.empty() ? 0 : H(80);
    case kHotGoods: return H(110) + 6;
    case kGlobal:
    case kLocal: return RQGoodsCell::rowHeight();
    // The 6 points beyond the tile show the cell's grey background, a gap between rows equal to
    // the one between tiles.
    default: return RQGCollectionView::tileHeight() + 6;
    }
}

std::optional<CGFloat> RQMallHomeVC::heightForHeaderInSection(UITableView&, long section)
{
    // A grouped table takes a height of zero as a wish for its default, so a section without a
    // title gets a minimal height instead. H(35) must match the view built in
    // viewForHeaderInSection.
    return section == kCenterAd ? kMinimalHeight : H(35);
}

std::shared_ptr<UIView> RQMallHomeVC::viewForHeaderInSection(UITableView&, long section)
{
    if (section == kCenterAd || section >= kSections) return nullptr;
    const CGFloat w = screenW(), h = H(35);
    auto header = UIView::make(CGRectMake(0, 0, w, h));
    header->setBackgroundColor(section == kRecommend ? hex("#f4f4f4") : UIColor::whiteColor());
    auto title = UIView::make<UILabel>(CGRectMake((w - 70) / 2, (h - 20) / 2, 70, 20));
    // The centre ad has no title, so the titles are shifted by one: section 1 reads the first
    // entry and section 4 the last.
    title->setText(arrHeadTitle[static_cast<std::size_t>(section - 1)]);
    title->textAlignment = NSTextAlignmentCenter;
    title->textColor = hex(kBodyText);
    title->font = plusFont(14, 12);
    header->addSubview(title);
    // A short line on either side of the title: at 320 points the title spans 125 to 195, and the
    // lines run from 95 to 125 and from 195 to 225.
    for (CGFloat x : {(w - 70) / 2 - W(30), (w + 70) / 2}) {
        auto line = UIView::make(CGRectMake(x, h / 2, W(30), 1));
        line->setBackgroundColor(hex(kGreyText));
        header->addSubview(line);
    }
    return header;
}

std::optional<CGFloat> RQMallHomeVC::heightForFooterInSection(UITableView&, long section)
{
    return section == kHotGoods ? kHotFooter : kMinimalHeight;
}

void RQMallHomeVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (!arrCenterAd.empty()) pushAdDetails(arrCenterAd.front());
}

// ---- the views' reports

void RQMallHomeVC::btnClicked(const std::shared_ptr<UIButton>& button, const std::shared_ptr<BaseCell>& cell)
{
    if (!button || !cell) return;
    const long tag = button->tag;
    // The hot cell is told apart by its type and needs no index path, since its tags 15 to 17 lead
    // directly to goods 0 to 2.
    if (std::dynamic_pointer_cast<RQHotCell>(cell)) {
        if (tag >= RQHotCell::kBigTag && tag <= RQHotCell::kBottomTag)
            if (const Json* goods = rowAt(arrHotGoods, static_cast<std::size_t>(tag - RQHotCell::kBigTag)))
                openGoods(*goods);
        return;
    }
    // Tags repeat from row to row, so the cell's place in the table gives the row. A cell the
    // table no longer shows has no path, and its tap is dropped.
    auto path = tableViewDefault->indexPathForCell(cell);
    if (!path || (path->section != kGlobal && path->section != kLocal)) return;
    const auto row = static_cast<std::size_t>(path->row);
    const auto& ads = path->section == kGlobal ? arrGlobalAd : arrLocalAd;
    const auto& goods = path->section == kGlobal ? arrGlobalGoods : arrLocalGoods;
    if (tag == RQGoodsCell::kAdTag) {
        if (const Json* ad = rowAt(ads, row)) pushAdDetails(*ad);
        return;
    }
    // The same size test as when the cell is filled, so a place whose group of three is incomplete
    // opens nothing.
    if (tag < RQGoodsCell::kFirstGoodsTag || tag > RQGoodsCell::kFirstGoodsTag + 2 || goods.size() < 3 * row + 3)
        return;
    // Tag 23 in row 1 gives 3 * 1 + 2, the goods at index 5.
    openGoods(goods[3 * row + static_cast<std::size_t>(tag - RQGoodsCell::kFirstGoodsTag)]);
}

void RQMallHomeVC::btnClickedForGoodsDetails(const Json& row) { openGoods(row); }

void RQMallHomeVC::btnClickedWButton(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    switch (button->tag) {
    case kRedPacketTag:
    case kCouponTag: {
        // Only the red packets and coupons ask for a member; the two goods lists below open for
        // guests as well.
        if (!TQUser::isLogin()) {
            pushScreen(*this, loginScreen());
            return;
        }
        pushScreen(*this,
                   registeredScreen(button->tag == kRedPacketTag ? "RobRedViewController" : "GetCouponViewController"));
        return;
    }
    case kDiscountTag:
    case kGroupTag:
        pushScreen(*this,
                   registeredScreen("RQMallDetailsVC",
                                    {{"goodsListType", button->tag == kDiscountTag ? "discountlist" : "grouplist"}}));
        return;
    default: return;
    }
}

void RQMallHomeVC::cyclicImageTapped(long index)
{
    // An index beyond the ads opens nothing, and neither does a negative one, which the cast turns
    // into a huge number.
    if (const Json* ad = rowAt(arrFocusAd, static_cast<std::size_t>(index))) pushAdDetails(*ad);
}

// The qualified name is needed: inside the class the plain one would find this method and not the
// function that takes the page.
void RQMallHomeVC::pushAdDetails(const Json& adRow) { nw::mall::pushAdDetails(*this, adRow); }

void RQMallHomeVC::openGoods(const Json& row)
{
    // Only the goods id goes on to the detail screen. A row that is not an object is replaced by
    // an empty one before the model is built.
    pushScreen(*this, goodsDetailScreen(
                          nw::modelOfDictionary<RQMallGoodsModel>(row.is_object() ? row : Json::object())->goodsid));
}
