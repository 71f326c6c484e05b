/*
 * Runs the category page, from building its views to loading its classes and answering taps.
 * viewDidLoad builds the views before it starts the requests, because the reply handlers use the
 * table, the grid and the ad picture without checking them. The first-level reply fills arrData,
 * selects row 0 and asks for that class's second level, which lands in arrGoods. isAd, the
 * selected row, decides both whether a tap sends a request and whether the ad header shows. The
 * reply handlers hold the page weakly, so a reply that outlives it is dropped.
 */
#include "mall/catalogue/search/rq_mall_classify_vc.hpp"

#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/catalogue/search/mall_search_box.hpp"
#include "mall/catalogue/search/rq_mall_classify_cells.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "ui-kit/lists/image_views.hpp"

using namespace nw::mall;

namespace {

constexpr CGFloat kClassifyTabBar = 49, kClassifyGridGap = 10, kItemInset = 5, kClassifyBox = 32, kItemLabel = 35;
constexpr CGSize kAdHeader{320, 100}, kNoHeader{10, 10};
constexpr const char* kSearchHint = "搜索你想查找的商品";

// at() throws when "data" is missing and the conversion throws when it is not an array, so callers
// pass the reply through checkData first.
std::vector<Json> classRowsOf(const Json& reply) { return reply.at("data").get<std::vector<Json>>(); }

std::int64_t classIdOf(const Json& row)
{
    // A row that is not an object is swapped for an empty one, so the conversion is handed a
    // dictionary in either case.
    return nw::modelOfDictionary<RQMallClassifyModel>(row.is_object() ? row : Json::object())->classid;
}

// The search box's frame-free contents: the glass and the hint, both letting the tap through.
void fillSearchBox(UIView& box)
{
    const CGFloat side = addSearchGlass(box), height = box.bounds().size.height;
    // The hint starts 10 points after the glass and stops 10 short of the box's right edge: in a
    // box 345 wide with a glass of 17 it runs from 37 to 335.
    auto hint = UIView::make<UILabel>(CGRectMake(10 + side + 10, 0, box.bounds().size.width - side - 30, height));
    hint->setText(kSearchHint);
    hint->font = plusFont(14, 12);
    hint->textColor = hex("#b3b3b3");
    hint->userInteractionEnabled = false;
    box.addSubview(hint);
}

}  // namespace

CGFloat RQMallClassifyVC::tableWidth() { return W(90); }

// The height exceeds the width by 35 because RQClassifyCollectionCell draws a square picture as
// wide as the item and needs the rest for a 5-point gap and the 30-point name.
CGSize RQMallClassifyVC::itemSize() { return CGSizeMake(H(60), H(60) + kItemLabel); }

// ---- UIViewController

void RQMallClassifyVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    initViews();
    initData();
    loadAnimotion = UIView::make<RQLoadingView>(CGRectMake(0, kBar, screenW(), screenH() - kBar));
    // Inside a tab bar controller the loading view goes on that controller's view, since a subview
    // of the page could not cover the tab bar. It begins below the top bar, so the search box
    // stays visible.
    auto root = tabBarController();
    (root ? root->view() : view())->addSubview(loadAnimotion);
}

void RQMallClassifyVC::makeTopBar()
{
    // The page's top 64 points: a white bar with the search box and a line under it.
    auto bar = UIView::make(CGRectMake(0, 0, screenW(), kBar));
    bar->setBackgroundColor(UIColor::whiteColor());
    // The box is centred in the 44 points under the 20-point status bar: (44 - 32) / 2 is 6, so it
    // spans y 26 to 58.
    searchView = UIView::make<UIControl>(CGRectMake(15, 20 + (44 - kClassifyBox) / 2, screenW() - 30, kClassifyBox));
    searchView->layer()->borderWidth = 1;
    searchView->layer()->borderColor = hex(kLine);
    searchView->layer()->cornerRadius = kClassifyBox / 2;
    fillSearchBox(*searchView);
    onTouchUp(searchView, sharedAs<RQMallClassifyVC>(),
              "btnClickedForSearchVc:", [](RQMallClassifyVC& self, const auto&) { self.btnClickedForSearchVc(); });
    bar->addSubview(searchView);
    auto line = UIView::make(CGRectMake(0, kBar - 1, screenW(), 1));
    line->setBackgroundColor(hex(kLine));
    bar->addSubview(line);
    view()->addSubview(bar);
}

void RQMallClassifyVC::initViews()
{
    // The height leaves out the top bar and the tab bar, so the last rows of both lists can scroll
    // fully into view.
    const CGFloat w = screenW(), h = screenH() - kBar - kClassifyTabBar;
    view()->setBackgroundColor(UIColor::whiteColor());
    makeTopBar();

    tableViewDefault = UIView::make<UITableView>(CGRectMake(0, kBar, tableWidth(), h));
    tableViewDefault->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableViewDefault->showsVerticalScrollIndicator = false;
    tableViewDefault->separatorColor = UIColor::whiteColor();
    tableViewDefault->setBackgroundColor(UIColor::clearColor());
    tableViewDefault->setBackgroundView(nullptr);
    tableViewDefault->setDataSource(sharedAs<UITableViewDataSource>());
    tableViewDefault->setDelegate(sharedAs<UITableViewDelegate>());
    view()->addSubview(tableViewDefault);

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    // The 20 taken off is the 10-point gap beside the table plus 10 at the right edge. With a
    // screen 375 wide and a table of 90, the grid runs from x 100 to 365.
    collect = UICollectionView::withLayout(CGRectMake(tableWidth() + kClassifyGridGap, kBar, w - tableWidth() - 20, h),
                                           layout);
    collect->showsVerticalScrollIndicator = false;
    collect->showsHorizontalScrollIndicator = false;
    collect->setBackgroundColor(UIColor::whiteColor());
    // The dequeue calls further down use these same identifiers, so a renamed one must change in
    // both places.
    collect->registerClassForCellWithReuseIdentifier<RQClassifyCollectionCell>(RQClassifyCollectionCell::kIdentifier);
    collect->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(UICollectionElementKindSectionHeader,
                                                                               kHeaderIdentifier);
    collect->setDataSource(sharedAs<UICollectionViewDataSource>());
    collect->setDelegate(sharedAs<UICollectionViewDelegateFlowLayout>());
    view()->addSubview(collect);

    // The ad picture is made once and belongs to no view yet; the header method adds it to the
    // header it dequeues. Only the size of this frame lasts, because that method sets the centre
    // anew.
    imgAd = UIView::make<UIImageView>(CGRectMake(2, 10, W(206), H(70)));
    // Image views ignore touches by default, so the tap recognizer added below would never fire
    // without this.
    imgAd->userInteractionEnabled = true;
    imgAd->contentMode = UIViewContentModeScaleAspectFill;
    imgAd->setClipsToBounds(true);
    std::weak_ptr<RQMallClassifyVC> weak = sharedAs<RQMallClassifyVC>();
    imgAd->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        shared_from_this(), "imgClickedForAd", nw::weakCall(weak, &RQMallClassifyVC::imgClickedForAd)));
    arrData.clear();
    arrGoods.clear();
}

void RQMallClassifyVC::initData()
{
    std::weak_ptr<RQMallClassifyVC> weak = sharedAs<RQMallClassifyVC>();
    WHTTPRequest::getParameters(Json::object(), "get.goods.class", [weak](const Json& reply, const auto& error) {
        auto self = weak.lock();
        if (!self || error || !TQTool::checkData(reply)) return;
        self->arrData = classRowsOf(reply);
        self->tableViewDefault->reloadData();
        // Set together with the selection of row 0 below, so that the flag and the highlighted row
        // agree after each load of the classes.
        self->isAd = 0;
        // front() is undefined on an empty vector, and there would be no row to select.
        if (self->arrData.empty()) return;
        // Selecting a row from code does not call didSelectRowAtIndexPath, so the second level of
        // row 0 has to be requested explicitly afterwards.
        self->tableViewDefault->selectRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), false,
                                                     UITableViewScrollPositionNone);
        self->initDataForGoodsCollection(classIdOf(self->arrData.front()));
    });
    // Sent without waiting for the classes, so the two replies may arrive in either order; neither
    // handler relies on the other.
    initDataForAd();
}

void RQMallClassifyVC::initDataForAd()
{
    std::weak_ptr<RQMallClassifyVC> weak = sharedAs<RQMallClassifyVC>();
    WHTTPRequest::getParameters(
        {{"adtype", "AppgoodsclassAD"}}, "get.ad.list", [weak](const Json& reply, const auto& error) {
            auto self = weak.lock();
            if (!self) return;
            // The order of the tests matters: "data" is read only after the reply has been
            // accepted, and front() only when the list has a row.
            if (!error && TQTool::checkData(reply) && !reply.at("data").empty()) {
                self->modelAd = reply.at("data").front();
                const Json url = fieldOf(*self->modelAd, "imgurl");
                nw::showWebPicture(self->imgAd, url.is_string() ? url.get<std::string>() : "", "fenleiguanggao_moren");
            }
            // This stands outside the success branch because a failed call or an empty ad list
            // must end the loading picture too. Clearing the pointer keeps a later ad reply from
            // closing it again.
            if (self->loadAnimotion) {
                self->loadAnimotion->closeImgViewAnimotion();
                self->loadAnimotion.reset();
            }
        });
}

void RQMallClassifyVC::initDataForGoodsCollection(std::int64_t classId)
{
    std::weak_ptr<RQMallClassifyVC> weak = sharedAs<RQMallClassifyVC>();
    WHTTPRequest::getParameters({{"headid", classId}}, "get.goods.class", [weak](const Json& reply, const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!error && TQTool::checkData(reply)) {
            self->arrGoods = classRowsOf(reply);
            self->collect->reloadData();
        }
        // Done after failure as well as success; otherwise the progress display that a row tap
        // puts up would stay over the page when the request fails.
        TQTool::hideHud(self->view(), true);
    });
}

// ---- the left table

long RQMallClassifyVC::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(arrData.size()); }

std::shared_ptr<UITableViewCell> RQMallClassifyVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath)
{
    // The cast gives null both when the table has no cell to reuse and when the cell is of another
    // type; either way a new one is built.
    auto cell = std::dynamic_pointer_cast<RQClassifyCell>(
        tableView.dequeueReusableCellWithIdentifier(RQClassifyCell::kIdentifier));
    // H(60) must match heightForRowAtIndexPath, because fromNib places the row's bottom line from
    // this height.
    if (!cell) cell = RQClassifyCell::fromNib(CGSizeMake(tableWidth(), H(60)));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < arrData.size())
        cell->labTitle->setText(
            nw::modelOfDictionary<RQMallClassifyModel>(arrData[row].is_object() ? arrData[row] : Json::object())->name);
    return cell;
}

std::optional<CGFloat> RQMallClassifyVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) { return H(60); }

void RQMallClassifyVC::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    // isAd still holds the previous row here, so it must be compared before it is overwritten.
    // With row 0 selected, a tap on row 2 sends a request and sets isAd to 2; a second tap on row
    // 2 sends nothing.
    if (indexPath.row != isAd && row < arrData.size()) {
        TQTool::showHud(view(), "", true);
        initDataForGoodsCollection(classIdOf(arrData[row]));
    }
    isAd = indexPath.row;
}

// ---- the right grid

long RQMallClassifyVC::numberOfItemsInSection(UICollectionView&, long) { return static_cast<long>(arrGoods.size()); }

std::shared_ptr<UICollectionViewCell> RQMallClassifyVC::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                               const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RQClassifyCollectionCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(RQClassifyCollectionCell::kIdentifier, indexPath));
    if (!cell) return nullptr;
    cell->setBackgroundColor(UIColor::whiteColor());
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item < arrGoods.size()) {
        const auto model =
            nw::modelOfDictionary<RQMallClassifyModel>(arrGoods[item].is_object() ? arrGoods[item] : Json::object());
        nw::showWebPicture(cell->imgView, model->icon, "shangpin");
        cell->labTitle->setText(model->name);
    }
    return cell;
}

std::shared_ptr<UICollectionReusableView>
RQMallClassifyVC::viewForSupplementaryElementOfKind(UICollectionView& collectionView, const std::string& kind,
                                                    const NSIndexPath& indexPath)
{
    headView = collectionView.dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, indexPath);
    if (!headView) return nullptr;
    // The header spans the grid's width and the ad header's height.
    imgAd->setCenter(CGPointMake(collectionView.bounds().size.width / 2, kAdHeader.height / 2));
    // One picture serves whichever header is dequeued. A view has a single parent, so adding it
    // here takes it out of an earlier header.
    if (imgAd->superview() != headView) headView->addSubview(imgAd);
    // The picture is placed for a 100-point header and would stick out of the 10-point one used
    // for other rows, so the whole header is hidden there.
    headView->setHidden(isAd != 0);
    return headView;
}

std::optional<CGSize> RQMallClassifyVC::referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                                        long)
{
    // A vertically scrolling flow layout uses only the height of this size, so rows other than the
    // first get a 10-point gap above the grid. Both this and the hiding of the header depend on
    // isAd and must change together.
    return isAd == 0 ? kAdHeader : kNoHeader;
}

std::optional<CGSize> RQMallClassifyVC::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                               const NSIndexPath&)
{
    return itemSize();
}

std::optional<UIEdgeInsets> RQMallClassifyVC::insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long)
{
    return UIEdgeInsetsMake(0, kItemInset, 0, kItemInset);
}

void RQMallClassifyVC::didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item >= arrGoods.size()) return;
    pushScreen(*this, registeredScreen("RQMallSearchDetailsVC",
                                       {{"classId", classIdOf(arrGoods[item])}, {"isHiddenSearch", 1}}));
}

// ---- the ad and the search box

void RQMallClassifyVC::imgClickedForAd()
{
    // modelAd stays empty until an ad reply with at least one row arrives; before that a tap on
    // the placeholder does nothing.
    if (modelAd) pushAdDetails(*this, *modelAd);
}

void RQMallClassifyVC::btnClickedForSearchVc() { pushScreen(*this, registeredScreen("RQMallSearchVC")); }

namespace nw::mall {

// Registers the page under its class name, the same kind of key this page passes to
// registeredScreen to open others.
void registerClassifyPage() { registerPlainScreen<RQMallClassifyVC>(RQMallClassifyVC::kClassName); }

}  // namespace nw::mall
