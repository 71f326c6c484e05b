/*
 * Shows a paged list of goods as picture rows and opens the goods page of a tapped row. The first
 * load is started by the table's refresh header rather than directly: it calls back into the page,
 * loadGoodsListPage sends the request, and its reply fills dataArray and reloads the table, whose
 * data source methods read that array. pageIndex is the state shared between the two pulls and the
 * replies. Row pictures pass through a crop and load step that tolerates reused cells, and
 * goodsListId and recomment have to be set before the view loads.
 */
#include "mall/catalogue/web/rq_new_goods_list_vc.hpp"

#include <cmath>

#include "foundation/categories/layout_categories.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/home/mall_look.hpp"
#include "mall/catalogue/home/mall_tables.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using namespace nw::mall;

namespace {

// About 2.143, the same 600 x 280 that loadGoodsListPage asks the server for, so the two belong
// together. A 320 point wide row shows its picture at 320 x 148, a ratio of 2.16, so aspect fill
// trims only about a point more.
constexpr double kGoodsRatio = 600.0 / 280.0;
constexpr CGFloat kGoodsListInset = 10;

// The largest centred part of the picture at the ratio, in whole pixels (1200 x 400 at 600 : 280
// keeps 857 x 400).
std::shared_ptr<UIImage> pictureCut(const std::shared_ptr<UIImage>& picture, double ratio)
{
    // A null result means "no cut possible"; showPictureCut then shows the picture uncut.
    if (!picture || !picture->CGImage()) return nullptr;
    const double w = picture->CGImage()->width(), h = picture->CGImage()->height();
    // Keeps the divisions by h and the crop below away from an empty picture.
    if (w <= 0 || h <= 0) return nullptr;
    // Just the side that is too long is shortened. A 600 x 600 picture at 600 : 280 is narrower
    // than the ratio, so it keeps its width of 600 and its height becomes 280.
    const double cutWidth = w / h <= ratio ? w : std::round(h * ratio);
    const double cutHeight = w / h <= ratio ? std::round(w / ratio) : h;
    // The offsets are rounded down to stay on whole pixels: for 857 out of 1200 the left edge is
    // 171.5, taken as 171.
    return nw::imageCroppedToRect(
        picture, CGRectMake(std::floor((w - cutWidth) / 2), std::floor((h - cutHeight) / 2), cutWidth, cutHeight));
}

// The ratio is captured by value because the cut runs when the picture arrives, after this call
// has returned.
void showCutPicture(const std::shared_ptr<UIImageView>& view, const std::string& url, const char* placeholder,
                    double ratio)
{
    showPictureCut(view, url, placeholder, [ratio](const auto& picture) { return pictureCut(picture, ratio); });
}

// The large phone test comes first; after it, a 750 x 1334 screen takes the middle size and every
// other screen the small one.
CGFloat classSize(CGFloat large, CGFloat middle, CGFloat small)
{
    if (nw::isLargePhoneScreen()) return large;
    return nw::isScreenMode(750, 1334) ? middle : small;
}

}  // namespace

// ---- RQGoodsListCell

CGFloat RQGoodsListCell::marketFontSize() { return classSize(14, 13, 12); }

std::shared_ptr<RQGoodsListCell> RQGoodsListCell::cellWithTableView(UITableView& tableView)
{
    tableView.separatorStyle = UITableViewCellSeparatorStyleNone;
    // The cast gives null both for an empty reuse queue and for a cell of another class, and
    // either way a new cell is built below.
    if (auto reused =
            std::dynamic_pointer_cast<RQGoodsListCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    auto cell = UITableViewCell::withStyle<RQGoodsListCell>(UITableViewCellStyleDefault, kIdentifier);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // Only new cells are built. A second build on a reused cell would stack another set of views
    // and another shade on the first.
    cell->build(RQNewGoodsListVC::rowHeight());
    return cell;
}

// Frames are worked out once from the screen width and the given height and are not laid out again
// later. The order of adding matters: the picture goes in first so that the logo and labels lie
// over it.
void RQGoodsListCell::build(CGFloat rowHeight)
{
    // The row as its interface file lays it out: the picture fills the row; the shop's logo, name
    // and class at the top left; the goods name and prices over the shade at the bottom.
    const CGFloat w = screenW();
    // Two points shorter than the row, which leaves a gap between rows now that the separators are
    // off.
    goodsView = UIView::make<UIImageView>(CGRectMake(0, 0, w, rowHeight - 2));
    goodsView->contentMode = UIViewContentModeScaleAspectFill;
    goodsView->setClipsToBounds(true);
    contentView()->addSubview(goodsView);
    backGroudView = UIView::make(goodsView->bounds());
    auto shade = CAGradientLayer::layer();
    shade->setFrame(backGroudView->bounds());
    shade->colors = {UIColor::clearColor(), UIColor::colorWithWhite(0, 0.8)};
    shade->startPoint = CGPointMake(0, 0.2);
    shade->endPoint = CGPointMake(0, 1);
    // The locations run along the line from 0.2 to 1 of the height, so the shade starts at 0.2 +
    // 0.2 x 0.8 = 0.36. On a 148 point picture the top 53 points stay clear, and the black then
    // grows to 80% at the bottom edge.
    shade->locations = {0.2, 1.0};
    goodsView->layer()->addSublayer(shade);

    markView = UIView::make<UIImageView>(CGRectMake(kGoodsListInset, kGoodsListInset, 30, 30));
    // Half of the 30 point side, which makes the logo a circle once it is clipped.
    markView->layer()->cornerRadius = 15;
    markView->setClipsToBounds(true);
    contentView()->addSubview(markView);
    // The width is only a starting value; refershCellWithData resizes the label for each shop
    // name.
    sellNameLab = UIView::make<UILabel>(CGRectMake(kGoodsListInset + 36, kGoodsListInset + 4, w / 2, 22));
    sellNameLab->textColor = UIColor::whiteColor();
    sellNameLab->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    sellNameLab->layer()->cornerRadius = 4;
    sellNameLab->setClipsToBounds(true);
    contentView()->addSubview(sellNameLab);
    markLab = UIView::make<UILabel>(CGRectMake(w - 90, kGoodsListInset + 5, 80, 20));
    markLab->textAlignment = NSTextAlignmentCenter;
    markLab->font = UIFont::systemFontOfSize(12);
    markLab->textColor = UIColor::whiteColor();
    markLab->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    contentView()->addSubview(markLab);
    // The lower labels are placed from the bottom of the row. In a 150 point row the goods name
    // spans 86 to 110 and the sale price 114 to 140.
    titleLab = UIView::make<UILabel>(CGRectMake(kGoodsListInset, rowHeight - 64, w - 2 * kGoodsListInset, 24));
    titleLab->textColor = UIColor::whiteColor();
    contentView()->addSubview(titleLab);
    sellLab = UIView::make<UILabel>(CGRectMake(kGoodsListInset, rowHeight - 36, 110, 26));
    contentView()->addSubview(sellLab);
    marketLab = UIView::make<UILabel>(CGRectMake(kGoodsListInset + 115, rowHeight - 32, 100, 20));
    contentView()->addSubview(marketLab);

    marketLab->font = UIFont::systemFontOfSize(marketFontSize());
    sellLab->font = UIFont::systemFontOfSize(classSize(20, 19, 18));
    sellNameLab->font = UIFont::systemFontOfSize(classSize(16, 15, 14));
    titleLab->font = UIFont::systemFontOfSize(classSize(18, 17, 16));
    sellLab->textColor = UIColor::whiteColor();
    marketLab->textColor = UIColor::whiteColor();
}

// Sets every text and picture again, since a reused cell still carries those of the row it showed
// before.
void RQGoodsListCell::refershCellWithData(const RQGoodsListModel& goods)
{
    sellNameLab->setText(goods.mshopname);
    // Has to follow setText, because the width depends on the new text.
    UILabel_AutoSize::resizeLabelHorizontal(*sellNameLab);
    sellLab->setText("￥" + goods.salePirce);
    marketLab->setAttributedText(Unit::string("￥" + goods.marketPrice));
    // "shopClass" is looked up as an object from category id to class name. It may be missing or
    // of another type, so its type is tested before the lookup and the name's type after it;
    // otherwise the text is empty.
    const Json classes = NSUserDefaults::standardUserDefaults().objectForKey("shopClass");
    const Json name = classes.is_object() ? classes.value(goods.goodscateid, Json()) : Json();
    markLab->setText(name.is_string() ? name.get<std::string>() : "");
    // The label has a dark background that would show as an empty box without a name. Setting the
    // flag both ways also brings it back on a reused cell.
    markLab->setHidden(markLab->text().empty());
    titleLab->setText(goods.goodsname);
    showCutPicture(goodsView, goods.pics, "list_moren", kGoodsRatio);
    // Ratio 1 gives the round logo a centred square: 300 x 200 becomes 200 x 200 taken from x =
    // 50.
    showCutPicture(markView, goods.shopimg, "bg_user icon", 1.0);
}

// ---- RQNewGoodsListVC

CGFloat RQNewGoodsListVC::rowHeight() { return screenH() <= 480 ? 150 : screenW() / 320 * 150; }

// Builds the table on first use and hands out the same one afterwards; the replies in
// loadGoodsListPage fetch it here too. It needs a page already owned by a shared pointer, so it
// can't be called from a constructor.
std::shared_ptr<UITableView> RQNewGoodsListVC::myTableView()
{
    if (!myTableView_) {
        myTableView_ = nw::mall::tableBelowBar(*this);
        myTableView_->separatorStyle = UITableViewCellSeparatorStyleNone;
        // The page owns the table and the table its refreshers, so callbacks holding the page
        // strongly would keep all of them alive in a circle.
        std::weak_ptr<RQNewGoodsListVC> weak = sharedAs<RQNewGoodsListVC>();
        nw::addGifRefreshers(*myTableView_, shared_from_this(),
                             "refershData:", nw::weakCall(weak, &RQNewGoodsListVC::refershData),
                             "loadMoreData:", nw::weakCall(weak, &RQNewGoodsListVC::loadMoreData));
    }
    return myTableView_;
}

void RQNewGoodsListVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    dataArray.clear();
    auto table = myTableView();
    // Index 0 puts the table beneath whatever the base class has already added.
    view()->insertSubview(table, 0);
    setTitleString(titleName);
    // This starts the first load, through the header's refershData callback. It relies on
    // myTableView() having attached the header.
    table->refreshHeader()->beginRefreshing();
}

void RQNewGoodsListVC::refershData()
{
    // Set before loadData, which reads pageIndex while building the request. A successful reply
    // then moves it to 2.
    pageIndex = 1;
    loadData(false);
}

// Leaves pageIndex alone: the reply advances it, so a page that failed is asked for again on the
// next pull.
void RQNewGoodsListVC::loadMoreData() { loadData(true); }

void RQNewGoodsListVC::loadData(bool more) { loadGoodsListPage(sharedAs<RQNewGoodsListVC>(), more); }

long RQNewGoodsListVC::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<UITableViewCell> RQNewGoodsListVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath)
{
    auto cell = RQGoodsListCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end or a null entry is not dereferenced; the table still gets a cell.
    if (row < dataArray.size() && dataArray[row]) cell->refershCellWithData(*dataArray[row]);
    return cell;
}

// The same rowHeight() sizes the views in build(), so both must change together. It is 150 on a
// 320 point wide screen and about 176 at 375, while screens up to 480 points high stay at 150.
std::optional<CGFloat> RQNewGoodsListVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return rowHeight();
}

void RQNewGoodsListVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataArray.size() || !dataArray[row]) return;
    // The goods page is made by name, so this file needs no header of it; a null result simply
    // leaves the list in place.
    auto detail = nw::ScreenRegistry::make("RQGoodsDetailVC",
                                           {{"goodsId", dataArray[row]->goodsid}, {"shopId", dataArray[row]->msid}});
    if (!detail) return;
    // UIKit reads this while pushing, so it has to be set first.
    detail->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

namespace nw::mall {

void showPictureCut(const std::shared_ptr<UIImageView>& view, const std::string& url, const char* placeholder,
                    std::function<std::shared_ptr<UIImage>(const std::shared_ptr<UIImage>&)> cut)
{
    // Set at once so that a reused view doesn't keep the previous row's picture while the new one
    // loads.
    view->setImage(UIImage::imageNamed(placeholder));
    auto& loader = nw::WebImageManager::shared();
    // The view's address is the key of its load, which is how a later call for the same view finds
    // the earlier one.
    const nw::WebImageOwner owner{view.get(), 0};
    // Without the cancel, a load started for the view's previous row could still arrive and
    // replace the placeholder.
    if (url.empty()) {
        loader.cancelLoad(owner);
        return;
    }
    // A load in flight doesn't keep the view alive; if the view is gone, the picture is dropped.
    std::weak_ptr<UIImageView> weak = view;
    loader.loadImage(owner, url,
                     [weak, cut = std::move(cut)](const nw::WebImageRef& image, const auto&, nw::ImageCacheType,
                                                  const std::string&) {
                         auto shown = weak.lock();
                         if (!shown || !image) return;
                         auto picture = UIImage::imageWithData(image->data);
                         if (!picture) return;
                         // Calling an empty std::function throws, so a missing cut is treated like
                         // one that gave nothing.
                         auto cutPicture = cut ? cut(picture) : nullptr;
                         shown->setImage(cutPicture ? cutPicture : picture);
                     });
}

std::shared_ptr<UIImage> goodsListPicture(const std::shared_ptr<UIImage>& picture)
{
    return pictureCut(picture, kGoodsRatio);
}

void registerGoodsListScreen()
{
    ScreenRegistry::registerScreen(
        RQNewGoodsListVC::kClassName, [](const Json& arguments) -> std::shared_ptr<UIViewController> {
            auto page = UIViewController::make<RQNewGoodsListVC>();
            page->hidesBottomBarWhenPushed = true;
            // Without an object of arguments the page opens with its default values.
            if (!arguments.is_object()) return page;
            const Json id = arguments.value("goodsListId", Json());
            // The id may come as text or number: "12" and 12 both give 12 as text. Text isn't
            // dumped, since that would add quotes; other types give an empty id.
            page->goodsListId = id.is_string() ? id.get<std::string>() : id.is_number() ? id.dump() : "";
            const Json title = arguments.value("titleName", Json());
            page->titleName = title.is_string() ? title.get<std::string>() : "";
            const Json recomment = arguments.value("recomment", Json());
            // Takes a real boolean as it is and otherwise counts any integer but 0 as true.
            page->recomment = recomment.is_boolean() ? recomment.get<bool>() : integerOf(recomment) != 0;
            return page;
        });
}

}  // namespace nw::mall
