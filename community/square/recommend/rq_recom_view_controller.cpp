/*
 * Fills a four-section table from three lists of records and turns taps into pushed screens.
 * `loadData` sends two independent calls, for the categories and for the featured blocks; the
 * blocks' reply then starts `loadGoods` for the two goods lists, whose place is a block's ID. Each
 * accepted reply replaces its array and reloads the whole table, so the row counts, heights,
 * footers and cells are worked out afresh from the arrays. These methods must agree on the row
 * layout: in the two goods sections row 0 is the title. Taps look their record up again by index
 * and go through `push`.
 */
#include "community/square/recommend/rq_recom_view_controller.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/square/recommend/rq_title_cell.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/merchants/rq_shop_class_model.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr CGFloat kRecomBar = 64, kRecomTabBar = 49, kRecomFooter = 10;
constexpr CGFloat kRecomCategoryRow = 85, kRecomStripSmall = 154;
// The first is a count, the other two are zero-based places in `supportArray`: blocks 0 to 2 are
// the stores, 3 the hot goods, 4 the goods list.
constexpr std::size_t kRecomStoreBlocks = 3, kRecomHotBlock = 3, kRecomListBlock = 4;

using Error = std::optional<nw::HttpError>;

// A reply that came but failed the envelope check (its list is emptied), as opposed to a failed
// call (which changes nothing).
bool recomMalformed(const Error& error)
{
    // The error is recognised by comparing code and description with a reference error. A reply
    // without an error gives false.
    const auto malformed = RQModel::malformedReplyError();
    return error && error->code == malformed.code && error->description == malformed.description;
}

// Null stands for a missing record, so callers can look up a block or goods the server did not
// send without checking the size first.
template <class T> std::shared_ptr<T> recomAt(const std::vector<std::shared_ptr<T>>& list, std::size_t index)
{
    return index < list.size() ? list[index] : nullptr;
}

}  // namespace

void RQRecomViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (NSUserDefaults::standardUserDefaults().objectForKey(RQShopClassModel::kDefaultsKey).is_null())
        RQShopClassModel::getShopClass();
    // The calls go out before the table exists. `reload` does nothing without a table, and a list
    // filled that early is still shown, since the table reads the arrays when it first lays out.
    loadData();

    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    auto table = UITableView::withStyle(CGRectMake(0, kRecomBar, W, H - kRecomBar - kRecomTabBar), UITableViewStylePlain);
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    std::weak_ptr<RQRecomViewController> weak = sharedAs<RQRecomViewController>();
    table->setRefreshHeader(QJRefreshProvider::sharedInstance().headerGifWithTarget(
        shared_from_this(), "loadData", nw::weakCall(weak, &RQRecomViewController::loadData)));
    view()->addSubview(table);
    myTableView_ = table;
}

// ---- loading

void RQRecomViewController::loadData()
{
    // The callbacks hold the page weakly: a pending call does not keep it alive, and a reply that
    // comes after it has gone is dropped.
    std::weak_ptr<RQRecomViewController> weak = sharedAs<RQRecomViewController>();
    RQModel::postCacheParames<RQCategoryModel>({{"", ""}}, "get.square.support", [weak](auto blocks, Error error) {
        auto self = weak.lock();
        if (!self) return;
        if (error && !recomMalformed(error)) {
            // The reload view goes up only when neither blocks nor categories are there to be
            // hidden. The `reloader()` test keeps repeated failures from stacking a second one.
            if (self->supportArray.empty() && self->caterotyArray.empty() && !self->reloader())
                if (auto table = self->myTableView()) {
                    auto reloader = XTNetReloader::make(table->frame(), [weak] {
                        if (auto page = weak.lock()) page->loadData();
                    });
                    reloader->showInView(self->view());
                    self->reloader_ = reloader;
                }
            return;
        }
        if (auto reloader = self->reloader()) reloader->dismiss();
        self->supportArray = blocks;
        self->reload();
        // The goods calls need the IDs of the blocks just stored, so they start here. Four blocks
        // ask for the hot goods only, five ask for both lists.
        if (self->supportArray.size() > kRecomHotBlock) self->loadGoods(kRecomHotBlock, true);
        if (self->supportArray.size() > kRecomListBlock) self->loadGoods(kRecomListBlock, false);
    });
    RQModel::postCacheParames<RQCategoryModel>({{"mobilecoulmntype", ""}}, "get.square.category",
                                               [weak](auto categories, Error error) {
                                                   auto self = weak.lock();
                                                   if (!self) return;
                                                   // Ends the pull before the error is looked at, so a
                                                   // failed call stops the spinner too.
                                                   if (auto table = self->myTableView(); table && table->refreshHeader())
                                                       table->refreshHeader()->endRefreshing();
                                                   if (error && !recomMalformed(error)) return;
                                                   self->caterotyArray = categories;
                                                   self->reload();
                                               });
}

// `hot` chooses the array the reply goes to: `hotArray` for the strip, `otherArray` for the list.
// A missing block sends no call.
void RQRecomViewController::loadGoods(std::size_t block, bool hot)
{
    auto record = recomAt(supportArray, block);
    if (!record) return;
    std::weak_ptr<RQRecomViewController> weak = sharedAs<RQRecomViewController>();
    RQModel::postCacheParames<RQGoodsListModel>({{"place", record->ID}}, "get.goods.list", [weak, hot](auto goods, Error error) {
        auto self = weak.lock();
        if (!self || (error && !recomMalformed(error))) return;
        (hot ? self->hotArray : self->otherArray) = goods;
        self->reload();
    });
}

void RQRecomViewController::reload()
{
    if (auto table = myTableView()) table->reloadData();
}

// ---- UITableViewDataSource

long RQRecomViewController::numberOfSectionsInTableView(UITableView&) { return supportArray.empty() ? 1 : 4; }

// The goods list counts its title as a row: 5 goods make 6 rows, while an empty list makes none,
// so its title goes as well. `cellForRowAtIndexPath`, `heightForRowAtIndexPath` and
// `didSelectRowAtIndexPath` rely on this extra row.
long RQRecomViewController::numberOfRowsInSection(UITableView&, long section)
{
    switch (section) {
    case kCategories: return caterotyArray.empty() ? 0 : 1;
    case kStores: return 1;
    case kHotGoods: return supportArray.size() == kRecomStoreBlocks ? 0 : 2;
    case kGoodsList: return otherArray.empty() ? 0 : static_cast<long>(otherArray.size()) + 1;
    default: return 0;
    }
}

std::shared_ptr<UITableViewCell> RQRecomViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    switch (indexPath.section) {
    case kCategories: {
        auto cell = RQTopCell::cellWithTableView(tableView);
        cell->delegate = sharedAs<RQTopCellDelegate>();
        cell->refershCellWithData(caterotyArray);
        return cell;
    }
    case kStores: {
        auto cell = RQStoreCell::cellWithTableView(tableView);
        cell->delegate = sharedAs<RQStoreCellDelegate>();
        cell->refershCellWithData(supportArray);
        return cell;
    }
    case kHotGoods: {
        if (indexPath.row == 0) {
            auto cell = RQTitleCell::cellWithTableView(tableView);
            cell->refershCellWithData(recomAt(supportArray, kRecomHotBlock));
            return cell;
        }
        auto cell = RQStoreOtherCell::cellWithTableView(tableView);
        cell->delegate = sharedAs<RQStoreOhterCellDelegate>();
        cell->refershCellWithData(hotArray);
        return cell;
    }
    default: break;
    }
    // Only the goods list gets here. Row 0 is its title, so row 1 shows `otherArray[0]` and goods
    // are found at row - 1.
    if (indexPath.row == 0) {
        auto cell = RQTitleCell::cellWithTableView(tableView);
        cell->refershCellWithData(recomAt(supportArray, kRecomListBlock));
        return cell;
    }
    auto cell = RQRecommendCell::cellWithTableView(tableView);
    cell->refershCellWithData(recomAt(otherArray, static_cast<std::size_t>(indexPath.row - 1)), 0);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQRecomViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                      const NSIndexPath& indexPath)
{
    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    switch (indexPath.section) {
    case kCategories: return nw::posts::scaledW(kRecomCategoryRow);
    // A third of the width in the proportion 212 to 200: 320 points wide gives about 100.6.
    case kStores: return W / 3 * 200 / 212;
    case kHotGoods:
        if (indexPath.row == 0) return RQTitleCell::kRowHeight;
        // The strip grows with the width over a fixed 60 points: 320 wide gives 94 + 60 = 154, the
        // same as the small-screen constant, and 375 wide gives about 170.2.
        return H > 480 ? W / 320 * 94 + 60 : kRecomStripSmall;
    default: break;
    }
    if (indexPath.row == 0) return RQTitleCell::kRowHeight;
    // The height depends on the goods, so a cell is filled just to be measured. Fill it with the
    // same arguments as in `cellForRowAtIndexPath`, or the row will not fit what it shows.
    auto cell = RQRecommendCell::cellWithTableView(tableView);
    cell->refershCellWithData(recomAt(otherArray, static_cast<std::size_t>(indexPath.row - 1)), 0);
    return cell->cellHeight;
}

std::optional<CGFloat> RQRecomViewController::heightForFooterInSection(UITableView&, long section)
{
    switch (section) {
    case kCategories: return caterotyArray.empty() ? 0 : kRecomFooter;
    case kStores: return kRecomFooter;
    // With exactly four blocks there is no block for a goods list below, so the gap is left out.
    case kHotGoods: return supportArray.size() == kRecomHotBlock + 1 ? 0 : kRecomFooter;
    default: return 0;
    }
}

std::shared_ptr<UIView> RQRecomViewController::viewForFooterInSection(UITableView&, long)
{
    auto footer = UIView::make<UIView>();
    footer->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    return footer;
}

void RQRecomViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Title rows and the other sections open nothing here; the category, store and strip cells
    // report their taps through their delegates.
    if (indexPath.section != kGoodsList || indexPath.row < 1) return;
    auto goods = recomAt(otherArray, static_cast<std::size_t>(indexPath.row - 1));
    if (!goods) return;
    push(nw::ScreenRegistry::make("RQGoodsDetailVC", {{"goodsId", goods->goodsid}, {"shopId", goods->msid}}));
}

// ---- the shop cells

void RQRecomViewController::topCellClickItemIndex(long index)
{
    // An index below zero or past the end finds no category, so the tap is ignored.
    auto category = index < 0 ? nullptr : recomAt(caterotyArray, static_cast<std::size_t>(index));
    if (!category) return;
    push(nw::ScreenRegistry::make("RQRecomentListVC", {{"goodsListId", category->categoryid},
                                                        {"titleName", category->name},
                                                        {"recomment", false}}));
}

void RQRecomViewController::storeCellClickItmeIndex(long index)
{
    auto block = index < 0 ? nullptr : recomAt(supportArray, static_cast<std::size_t>(index));
    if (!block) return;
    push(nw::ScreenRegistry::make("RQNewGoodsListVC",
                                  {{"recomment", true}, {"titleName", block->Title}, {"goodsListId", block->ID}}));
}

void RQRecomViewController::storeOtherCellClickIndex(long index)
{
    // The more item is told apart first, before the index is used as a place in `hotArray`.
    if (index == RQStoreOtherCell::kMoreIndex) {
        auto block = recomAt(supportArray, kRecomHotBlock);
        if (!block) return;
        loadGoods(kRecomHotBlock, true);
        push(nw::ScreenRegistry::make("RQNewGoodsListVC",
                                      {{"goodsListId", block->ID}, {"titleName", ""}, {"recomment", false}}));
        return;
    }
    auto goods = index < 0 ? nullptr : recomAt(hotArray, static_cast<std::size_t>(index));
    if (!goods) return;
    push(nw::ScreenRegistry::make("RQGoodsDetailVC", {{"goodsId", goods->goodsid}, {"shopId", goods->msid}}));
}

void RQRecomViewController::push(const std::shared_ptr<UIViewController>& screen)
{
    // As a child of the square, the page gets the navigation controller of its parent. UIKit reads
    // `hidesBottomBarWhenPushed` during the push, so it has to be set before it.
    auto navigation = navigationController();
    if (!screen || !navigation) return;
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}
