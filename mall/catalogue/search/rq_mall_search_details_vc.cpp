/*
 * Drives the goods result screen from two pieces of shared state: goods, the rows received so far,
 * and query, which supplies the request parameters, the page number and the tickets. initViews has
 * to run before initData, since it creates the query and the views that a reply touches. Set-up,
 * pulls and sort taps all end in load, whose reply handler is the one place that appends rows.
 * isCollect decides how the table callbacks map rows to goods, and taps from both layouts meet in
 * btnClickedForGoodsDetails.
 */
#include "mall/catalogue/search/rq_mall_search_details_vc.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/catalogue/search/mall_search_box.hpp"
#include "mall/catalogue/search/rq_mall_search_cell.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/text_field.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using namespace nw::mall;
using Query = nw::mall::GoodsResultQuery;

namespace {

// The order is tied to the button tags, which count up from Query::kOverallTag, and the price
// title must stay last because the code reaches its button through sortButtons.back().
constexpr const char* kSortTitles[] = {"综合", "最新", "销量", "价格"};
constexpr const char* kSortLine = "#f4f4f4";
constexpr const char* kLoadingText = "加载中";
constexpr const char* kEmptyTitle = "暂无符合您要求的商品";
constexpr const char* kEmptyHint = "快去搜索其他商品吧";
constexpr CGFloat kResultGridGap = 10, kResultBox = 32, kPriceImageGap = 5;

CGFloat sortBarHeight() { return H(40); }

}  // namespace

// ---- UIViewController

void RQMallSearchDetailsVC::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    makeSearchBox();
}

void RQMallSearchDetailsVC::initViews()
{
    BaseTableViewController::initViews();
    // Replaces the whole query, so the class, the word and the ad flag must be set on the page
    // before this runs; later changes to those fields do not reach the requests.
    query = Query::opened(classId, searchKey, isAdPush == 1);
    makeSortBar();
    // The extra 10 points are the grid's gap under the sort bar; btnClickedForTable takes them
    // away for the list and puts them back for the grid.
    const CGFloat top = kBar + sortBarHeight() + kResultGridGap;
    tableViewDefault->setFrame(CGRectMake(0, top, screenW(), screenH() - top));
    std::weak_ptr<RQMallSearchDetailsVC> weak = sharedAs<RQMallSearchDetailsVC>();
    nw::addGifRefreshers(*tableViewDefault, shared_from_this(), "loadNewData",
                         nw::weakCall(weak, &RQMallSearchDetailsVC::loadNewData), "loadMoreData",
                         nw::weakCall(weak, &RQMallSearchDetailsVC::loadMoreData));
    // Needs the table's final frame, because the empty view copies it.
    makeEmptyView();
    isCollect = 1;
    TQTool::showHud(view(), kLoadingText, true);
}

void RQMallSearchDetailsVC::initData()
{
    BaseTableViewController::initData();
    // restart supplies the ticket that the reply must still match when it arrives.
    load(1, query.restart());
}

void RQMallSearchDetailsVC::makeSortBar()
{
    const CGFloat w = screenW(), h = sortBarHeight();
    sortBar = UIView::make(CGRectMake(0, kBar, w, h));
    sortBar->setBackgroundColor(UIColor::whiteColor());
    // The four sort buttons share what the layout toggle leaves: on a 370 point bar with W(50) at
    // 50, each is 80 wide.
    const CGFloat buttonWidth = (w - W(50)) / 4;
    for (long i = 0; i < 4; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(static_cast<CGFloat>(i) * buttonWidth, 0, buttonWidth, h));
        button->setTitle(kSortTitles[i], UIControlStateNormal);
        button->titleLabel()->font = plusFont(16, 14);
        button->setTitleColor(hex(kBodyText), UIControlStateNormal);
        button->setTitleColor(hex(kTabRed), UIControlStateSelected);
        // btnClickedForSortTable passes this tag to the query, so it is the tag, not the title,
        // that selects the sort.
        button->tag = Query::kOverallTag + i;
        onTouchUp(button, sharedAs<RQMallSearchDetailsVC>(), "btnClickedForSortTable:",
                  [](RQMallSearchDetailsVC& self, const auto& sender) { self.btnClickedForSortTable(sender); });
        sortBar->addSubview(button);
        sortButtons.push_back(button);
    }
    // The price button's arrow sits 5 points right of its title.
    auto price = sortButtons.back();
    const CGFloat titleWidth = Unit::widthWithString(kSortTitles[3], plusFont(16, 14));
    auto arrow = UIImage::imageNamed("icon_jiage");
    const CGFloat arrowWidth = arrow ? arrow->size().width : 0;
    // A UIButton puts its image left of its title, so opposite insets swap them without changing
    // their sizes. With a 32 point title and a 10 point arrow, the title moves 10 left and the
    // arrow 37 right: the title then covers 0 to 32 and the arrow 37 to 47, counted from where the
    // arrow began.
    price->imageEdgeInsets = UIEdgeInsetsMake(0, titleWidth + kPriceImageGap, 0, -(titleWidth + kPriceImageGap));
    price->titleEdgeInsets = UIEdgeInsetsMake(0, -arrowWidth, 0, arrowWidth);
    setPriceImage("icon_jiage");
    // Only the look of the first sort is set here; no tap is simulated, and the first request
    // comes from initData.
    sortButtons.front()->setSelected(true);

    auto divider = UIView::make(CGRectMake(w - W(50), 0, 1, h));
    divider->setBackgroundColor(hex(kSortLine));
    sortBar->addSubview(divider);
    layoutButton = UIButton::buttonWithType(UIButtonTypeCustom);
    layoutButton->setFrame(CGRectMake(w - W(50), 0, W(50), h));
    layoutButton->setImage(UIImage::imageNamed("liebiao_one"), UIControlStateNormal);
    // The selected state stands for the list, so the unselected button matches the grid that
    // initViews starts with.
    layoutButton->setImage(UIImage::imageNamed("liebiao_two"), UIControlStateSelected);
    onTouchUp(layoutButton, sharedAs<RQMallSearchDetailsVC>(),
              "btnClickedForTable:", [](RQMallSearchDetailsVC& self, const auto&) { self.btnClickedForTable(); });
    sortBar->addSubview(layoutButton);
    auto bottomLine = UIView::make(CGRectMake(0, h - 1, w, 1));
    bottomLine->setBackgroundColor(hex(kSortLine));
    sortBar->addSubview(bottomLine);
    view()->addSubview(sortBar);
}

void RQMallSearchDetailsVC::makeSearchBox()
{
    const CGFloat left = CGRectGetMaxX(btnLeft->frame()) + 10;
    const CGFloat width = screenW() - left - 25;
    // Subtracting half the box height from the back button's middle centres the box on it: a
    // middle of 42 gives a top of 42 - 16 = 26.
    searchBox =
        UIView::make<UIControl>(CGRectMake(left, CGRectGetMidY(btnLeft->frame()) - kResultBox / 2, width, kResultBox));
    auto field = addSearchField(*searchBox);
    field->font = plusFont(16, 14);
    field->setPlaceholder(searchKey.value_or(""));
    // The field only displays the word. With its interaction off, touches go to the surrounding
    // control, which leads back to the search page.
    field->userInteractionEnabled = false;
    onTouchUp(searchBox, sharedAs<RQMallSearchDetailsVC>(), "ControlClickedForBack",
              [](RQMallSearchDetailsVC& self, const auto&) { self.ControlClickedForBack(); });
    // The box is built even when it is hidden, so searchBox is set in both cases.
    searchBox->setHidden(isHiddenSearch == 1);
    imgViewBg->addSubview(searchBox);
}

void RQMallSearchDetailsVC::makeEmptyView()
{
    // Takes the place of the table and is added after it, so it lies on top whenever load unhides
    // it.
    NoView = RQNoDataView::make(tableViewDefault->frame(), W(92), W(102), H(80));
    NoView->setHidden(true);
    NoView->imgView->setImage(UIImage::imageNamed("sousuo_none"));
    NoView->labTitle->setText(kEmptyTitle);
    NoView->labTitle->font = plusFont(16, 14);
    NoView->labTitle->textColor = hex(kBodyText);
    auto hint = UIView::make<UILabel>(CGRectMake(0, CGRectGetMaxY(NoView->labTitle->frame()) + 10, screenW(), 20));
    hint->setText(kEmptyHint);
    hint->textAlignment = NSTextAlignmentCenter;
    hint->textColor = hex(kGreyText);
    hint->font = plusFont(14, 12);
    NoView->addSubview(hint);
    view()->addSubview(NoView);
}

// ---- the calls

void RQMallSearchDetailsVC::load(std::int64_t pageIndex, long ticket)
{
    // The request holds the page weakly: a reply that arrives after the page has gone finds
    // nothing to lock and ends there.
    std::weak_ptr<RQMallSearchDetailsVC> weak = sharedAs<RQMallSearchDetailsVC>();
    WHTTPRequest::getParameters(query.parameters(pageIndex), "get.goods.list",
                                [weak, pageIndex, ticket](const Json& reply, const auto& error) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    // The ticket is tested before anything is changed. If a sort
                                    // tap restarts the query while an older page is on its way,
                                    // the older reply must not mix its rows into the new list.
                                    if (self->query.current(ticket) && !error && TQTool::checkData(reply)) {
                                        // Only here does the page number advance, so a failed page
                                        // 3 leaves page() at 2 and the next pull-up asks for 3
                                        // again.
                                        self->query.accepted(pageIndex);
                                        for (const auto& row : reply.at("data")) self->goods.push_back(row);
                                        // Judged on the whole list and not on this reply, so an
                                        // empty later page does not cover the rows already shown.
                                        self->NoView->setHidden(!self->goods.empty());
                                        self->tableViewDefault->reloadData();
                                    }
                                    // Outside the check on purpose: a failed reply also has to end
                                    // the loading sign and the refreshers, or they would keep
                                    // running.
                                    TQTool::hideHud(self->view(), true);
                                    nw::endRefreshers(*self->tableViewDefault);
                                });
}

void RQMallSearchDetailsVC::loadNewData()
{
    // The rows go before the reply comes, so page 1 is appended to an empty list and no goods are
    // doubled. The table is not reloaded here, which is why the row callbacks check their index
    // against goods.
    goods.clear();
    load(1, query.restart());
}

void RQMallSearchDetailsVC::loadMoreData() { load(query.page() + 1, query.nextTicket()); }

// ---- sorting and layout

void RQMallSearchDetailsVC::setPriceImage(const std::string& name)
{
    // Both button states get the same picture, because the price button's selected flag carries
    // the sort direction and must not change the arrow by itself.
    priceImage_ = name;
    sortButtons.back()->setImage(UIImage::imageNamed(name), UIControlStateNormal);
    sortButtons.back()->setImage(UIImage::imageNamed(name), UIControlStateSelected);
}

void RQMallSearchDetailsVC::btnClickedForSortTable(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    // Stops short of the price button, whose selected flag is still needed as input for sortTapped
    // below.
    for (long i = 0; i < 3; ++i) sortButtons[static_cast<std::size_t>(i)]->setSelected(false);
    auto price = sortButtons.back();
    // Reads the old price state before either branch overwrites it; the answer gives the new state
    // and whether a request is needed.
    const auto tap = query.sortTapped(button->tag, price->selected());
    if (button->tag == Query::kPriceTag) {
        price->setSelected(tap.priceSelected);
        setPriceImage(tap.priceSelected ? "icon_jiage_down" : "icon_jiage_top");
        // One of the two price directions leaves the button unselected, and it would then show the
        // normal colour. Making that colour red keeps the title marked as the active sort both
        // ways; the other branch restores it.
        price->setTitleColor(hex(kTabRed), UIControlStateNormal);
    } else {
        price->setSelected(false);
        setPriceImage("icon_jiage");
        price->setTitleColor(hex(kBodyText), UIControlStateNormal);
        button->setSelected(true);
    }
    // The buttons are already updated at this point, so a tap that needs no new goods still leaves
    // them right.
    if (!tap.reload) return;
    TQTool::showHud(view(), "", true);
    goods.clear();
    load(1, query.restart());
}

void RQMallSearchDetailsVC::btnClickedForTable()
{
    // Top and height change by opposite amounts, so the bottom edge stays put: a table at 114 with
    // height 454 becomes one at 104 with height 464, and both end at 568.
    CGRect frame = tableViewDefault->frame();
    if (layoutButton->selected()) {
        isCollect = 1;
        frame.origin.y += kResultGridGap;
        frame.size.height -= kResultGridGap;
        layoutButton->setSelected(false);
    } else {
        isCollect = 0;
        frame.origin.y -= kResultGridGap;
        frame.size.height += kResultGridGap;
        layoutButton->setSelected(true);
    }
    tableViewDefault->setFrame(frame);
    // The number, type and height of the rows all depend on isCollect, so the table has to ask for
    // them again.
    tableViewDefault->reloadData();
}

void RQMallSearchDetailsVC::ControlClickedForBack()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- UITableViewDataSource

long RQMallSearchDetailsVC::numberOfRowsInSection(UITableView&, long)
{
    const auto count = static_cast<long>(goods.size());
    // Rounds up so that an odd last item gets its own row: 5 goods make 3 grid rows, 6 also make
    // 3, and none make 0.
    return isCollect == 1 ? (count + 1) / 2 : count;
}

std::shared_ptr<UITableViewCell> RQMallSearchDetailsVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    if (isCollect == 1) {
        auto cell = std::dynamic_pointer_cast<RQGCollectionCell>(
            tableView.dequeueReusableCellWithIdentifier(RQGCollectionCell::kIdentifier));
        if (!cell)
            cell = UITableViewCell::withStyle<RQGCollectionCell>(UITableViewCellStyleDefault,
                                                                 RQGCollectionCell::kIdentifier);
        // Both halves of a grid row report their taps to this page through the delegate, since a
        // row selection could not tell left from right. It is set on reused cells as well as new
        // ones.
        cell->leftView->delegate = sharedAs<WMallDetailsDelegate>();
        cell->rightView->delegate = sharedAs<WMallDetailsDelegate>();
        // The cell gets the whole list and the row number, as one grid row stands for two goods.
        cell->dataArray(goods, indexPath.row);
        return cell;
    }
    auto cell = tableView.dequeueOrMakeCell<RQMallSearchCell>(RQMallSearchCell::kIdentifier);
    // goods may have been cleared since the last reload; a row past its end then gets a cell that
    // is not refilled.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < goods.size())
        cell->refershCell(goods[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQMallSearchDetailsVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    if (isCollect == 0) return RQMallSearchCell::rowHeight();
    // Screens up to 480 points high use a fixed 226 instead of the scaled height.
    return screenH() <= 480 ? 226 : H(220) + 6;
}

void RQMallSearchDetailsVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    // In the grid, taps arrive through the delegate, so row selection is ignored there; its row
    // number would not be an index into goods either. The range check covers rows left on screen
    // after goods was cleared.
    if (isCollect == 1 || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= goods.size()) return;
    btnClickedForGoodsDetails(goods[static_cast<std::size_t>(indexPath.row)]);
}

void RQMallSearchDetailsVC::btnClickedForGoodsDetails(const Json& row)
{
    // A row that is not an object is read as an empty one, so the model is still built and its
    // goodsid is whatever the model starts with.
    pushScreen(*this, goodsDetailScreen(
                          nw::modelOfDictionary<RQMallGoodsModel>(row.is_object() ? row : Json::object())->goodsid));
}

namespace nw::mall {

void registerSearchScreens()
{
    ScreenRegistry::registerScreen(RQMallSearchDetailsVC::kClassName,
                                   [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                       auto page = UIViewController::make<RQMallSearchDetailsVC>();
                                       // Without an argument object the page keeps its field
                                       // defaults: class 0, no word, no ad and a visible search
                                       // box.
                                       if (!arguments.is_object()) return page;
                                       page->classId = integerOf(arguments.value("classId", Json()));
                                       page->isAdPush = integerOf(arguments.value("isAdPush", Json()));
                                       page->isHiddenSearch = integerOf(arguments.value("isHiddenSearch", Json()));
                                       // A missing or non-string word leaves searchKey unset,
                                       // which the search box shows as an empty placeholder.
                                       if (auto word = arguments.value("searchKey", Json()); word.is_string())
                                           page->setSearchKey(word);
                                       return page;
                                   });
}

}  // namespace nw::mall
