/*
 * Runs the group-buy goods page: loads one goods record, lays it out as a six-section table with a
 * buy bar, and handles favourite, buy and share. The detail reply fills detailArray, whose first
 * record, read through goods(), feeds the table, the bar and the actions. Reviews and the shop's
 * other group buys are requested only after that record has arrived. Server replies hold the page
 * weakly, so one that comes after the page is gone changes nothing on it. The share panel lives on
 * a reusable cover, and sharePop_ being set means that it is open.
 */
#include "mall/merchants/groupbuy/rq_goods_detail_vc.hpp"

#include "api/session/member_session.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/rq_mall_records.hpp"
#include "mall/orders/groupbuy/group_order_records.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "mall/merchants/groupbuy/rq_detail_cells.hpp"
#include "mall/merchants/groupbuy/rq_store_cells.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/alerts/rq_alert_view.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

using namespace nw::groupbuy;

namespace {

// The values are the table's section indexes, so their order is the order on screen. A new section
// also needs the count of 6 in numberOfSectionsInTableView raised, and a case in the row, cell,
// height and footer switches.
enum Section : long { kGoodsPictures, kGoodsShop, kGoodsPackage, kGoodsNotes, kGoodsReviews, kGoodsOthers };

// Height of the section marks and also of the branch link under the shop.
constexpr CGFloat kGoodsMarkRow = 45;
constexpr CGFloat kGoodsFooter = 10;
constexpr double kFavouriteToast = 0.8;
constexpr CGFloat kPopStartScale = 1.2;
constexpr CGFloat kCoverDimming = 0.25;
constexpr const char* kSoldOut = "此商品已经售完";

// Gives an empty text when there is no member, so a guest's detail request still carries a
// "userid" field.
std::string signedInMemberId()
{
    auto member = RQUser::share();
    return member ? member->userid : "";
}

}  // namespace

// ---- views

std::shared_ptr<RQBottomBuyView> RQGoodsDetailVC::bottomView()
{
    // Built on first use and kept, so the touch handler is attached once and later refreshes
    // update the same bar.
    if (!bottomView_) {
        bottomView_ = RQBottomBuyView::atScreenBottom(1);
        nw::mall::onTouchUp(bottomView_->clickButton(), sharedAs<RQGoodsDetailVC>(), "goBuy",
                            [](RQGoodsDetailVC& self, auto) { self.goBuy(); });
    }
    return bottomView_;
}

std::shared_ptr<UIView> RQGoodsDetailVC::commentCover()
{
    // Starts hidden and clear; openSharePanel shows and dims it. A tap on it closes the panel
    // through commentCoverTap.
    if (!commentCover_) {
        auto cover = UIView::make<UIControl>(UIScreen::mainScreen()->bounds());
        cover->setHidden(true);
        cover->setBackgroundColor(UIColor::clearColor());
        nw::mall::onTouchUp(cover, sharedAs<RQGoodsDetailVC>(), "commentCoverTap",
                            [](RQGoodsDetailVC& self, auto) { self.commentCoverTap(); });
        commentCover_ = cover;
    }
    return commentCover_;
}

// ---- UIViewController

void RQGoodsDetailVC::viewDidLoad()
{
    RQBaseVC::viewDidLoad();
    // The bar is white: the dark share and star icons.
    rightBtnNormal("fenxiang_new", "fenxiang_new");
    nw::mall::onTouchUp(rightBtn(), sharedAs<RQGoodsDetailVC>(), "shareGoods",
                        [](RQGoodsDetailVC& self, auto) { self.shareGoods(); });
    otherBtnNormal("shoucang_new", "shoucanganxia_new");
    nw::mall::onTouchUp(otherBtn(), sharedAs<RQGoodsDetailVC>(), "collectGoods",
                        [](RQGoodsDetailVC& self, auto) { self.collectGoods(); });
    auto table = myTableView();
    // Starting the header's refresh also starts the first load, so opening the page and pulling
    // down share one path.
    table->refreshHeader()->beginRefreshing();
    view()->insertSubview(table, 0);
}

// ---- loading

void RQGoodsDetailVC::refershData()
{
    QJNetworkHUD::showHudTitle("加载中");
    const std::string width = nw::format("%0.0f", screenW());
    // Rounded to whole points and sent as both height and width, so the request names a square: a
    // 375-point screen gives "375" twice.
    const Json parameters = {
        {"userid", signedInMemberId()}, {"picheight", width}, {"picwidth", width}, {"goodid", goodsId}};
    std::weak_ptr<RQGoodsDetailVC> weak = sharedAs<RQGoodsDetailVC>();
    RQModel::postCacheParames<RQGoodsDetailModel>(
        parameters, "get.goods.detial",
        [weak](std::vector<std::shared_ptr<RQGoodsDetailModel>> records, std::optional<nw::HttpError> error) {
            auto self = weak.lock();
            if (!self) return;
            auto table = self->myTableView();
            if (auto header = table->refreshHeader()) header->endRefreshing();
            QJNetworkHUD::hideHud();
            // On an error detailArray is left alone, so goods already loaded stay on screen.
            if (error) return;
            self->detailArray = std::move(records);
            // The reload comes before the empty check because an empty reply has replaced the old
            // records too: the table must drop to zero sections.
            table->reloadData();
            if (self->detailArray.empty()) return;
            self->refershBottom();
            // bottomView() returns the same view each time, so a repeated refresh adds no second
            // bar.
            self->view()->addSubview(self->bottomView());
            self->recomendList();
            self->groupBuyGoodsList();
        });
}

void RQGoodsDetailVC::recomendList()
{
    loadReviews({{"goodsid", goodsId}, {"merchantid", ""}, {"pageindex", ""}, {"pagesize", ""}});
}

void RQGoodsDetailVC::groupBuyGoodsList() { loadOtherGroupBuys(goodsId, shopId); }

void RQGoodsDetailVC::refershBottom()
{
    auto record = goods();
    if (!record) return;
    bottomView()->refeshData(record->dictionary(), 1);
    // The flag arrives as text; a number other than 0 shows the star as selected. This overrides
    // whatever collectGoods last set on the button.
    otherBtn()->setSelected(nw::integerValue(record->iscollection) != 0);
}

// ---- UITableViewDataSource

long RQGoodsDetailVC::numberOfRowsInSection(UITableView&, long section)
{
    // These counts must match the rows that cellForRowAtIndexPath builds. Three branches still
    // give the shop section 2 rows, the shop and one link, and an empty description gives 0, which
    // drops the mark along with the text.
    auto record = goods();
    if (!record) return 0;
    switch (section) {
    case kGoodsPictures: return 1;
    case kGoodsShop: return record->othershop.is_array() && !record->othershop.empty() ? 2 : 1;
    case kGoodsPackage: return record->goodsdescription.empty() ? 0 : 2;
    case kGoodsNotes: return record->intro.empty() ? 0 : 2;
    case kGoodsReviews: return reviewRowCount();
    case kGoodsOthers: return groupBuyRowCount();
    default: return 0;
    }
}

std::shared_ptr<UITableViewCell> RQGoodsDetailVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath)
{
    auto record = goods();
    const long row = indexPath.row;
    if (!record) return RQMoreCell::cellWithTableView(tableView);
    // Both helpers fetch a cell and set its text on each call, so a reused cell does not keep the
    // text of an earlier row.
    auto mark = [&](long type) {
        auto cell = RQMarkCell::cellWithTableView(tableView);
        cell->markType(type);
        return cell;
    };
    auto more = [&](const std::string& text) {
        auto cell = RQMoreCell::cellWithTableView(tableView);
        cell->titleLab->setText(text);
        return cell;
    };
    switch (indexPath.section) {
    case kGoodsPictures: {
        auto cell = RQTopImgCell::cellWithTableView(tableView);
        cell->refershCellWithData(*record);
        return cell;
    }
    case kGoodsShop: {
        if (row == 1) return more("查看可用分店 >>");
        auto cell = RQAddressCell::cellWithTableView(tableView);
        cell->refershCellWithData(*record, 0);
        return cell;
    }
    case kGoodsPackage: {
        if (row == 0) return mark(0);
        return descriptionCell(tableView, record->goodsdescription, false);
    }
    case kGoodsNotes: {
        if (row == 0) return mark(1);
        auto cell = RQIntroducCell::cellWithTableView(tableView);
        cell->refershCell(record->purchaseinfo);
        cell->cellHeigh();
        return cell;
    }
    case kGoodsReviews:
        if (row == 0) return mark(2);
        return reviewCell(tableView, row);
    case kGoodsOthers:
        if (row == 0) return mark(3);
        return groupBuyCell(tableView, row);
    default: return more("");
    }
}

std::optional<CGFloat> RQGoodsDetailVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    auto record = goods();
    if (!record) return 0;
    const long row = indexPath.row;
    switch (indexPath.section) {
    case kGoodsPictures:
        // Measured on a cell kept outside the table. Only the name is set, so the carousel is not
        // filled just to get a height, and the result follows the length of the name.
        if (!measureTop_)
            measureTop_ =
                UITableViewCell::withStyle<RQTopImgCell>(UITableViewCellStyleDefault, RQTopImgCell::kIdentifier);
        measureTop_->titleLab->setText(record->goodsname);
        return measureTop_->cellHeight();
    case kGoodsShop: return row == 0 ? S(60) : kGoodsMarkRow;
    // The HTML row is not measured here: it takes the current cellWebHeight, so the table has to
    // ask again once that value changes.
    case kGoodsPackage: return row == 0 ? kGoodsMarkRow : cellWebHeight;
    case kGoodsNotes:
        if (row == 0) return kGoodsMarkRow;
        if (!measureNotes_)
            measureNotes_ =
                UITableViewCell::withStyle<RQIntroducCell>(UITableViewCellStyleDefault, RQIntroducCell::kIdentifier);
        // The measuring cell gets the same text as the visible one, so that the row height fits
        // what is drawn.
        measureNotes_->refershCell(record->purchaseinfo);
        return measureNotes_->cellHeigh();
    case kGoodsReviews: return row == 0 ? kGoodsMarkRow : reviewHeight(row);
    case kGoodsOthers: return row == 0 ? kGoodsMarkRow : groupBuyHeight(row);
    default: return 0;
    }
}

std::optional<CGFloat> RQGoodsDetailVC::heightForFooterInSection(UITableView&, long section)
{
    // A section without rows gives up its gap as well. With no description, section 2 takes no
    // height at all and the notes follow the shop after a single 10-point gap. The last section
    // has no gap below it.
    auto record = goods();
    if (!record) return 0;
    switch (section) {
    case kGoodsPackage: return record->goodsdescription.empty() ? 0 : kGoodsFooter;
    case kGoodsNotes: return record->intro.empty() ? 0 : kGoodsFooter;
    case kGoodsOthers: return 0;
    default: return kGoodsFooter;
    }
}

void RQGoodsDetailVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.section) {
    case kGoodsShop:
        if (indexPath.row == 0) {
            didAddressAtIndex(indexPath);
        } else if (auto record = goods()) {
            push("RQShopAddressVC", {{"dataArray", record->othershop}, {"isAllShop", false}});
        }
        break;
    // The row goes on unchanged, mark row 0 included; openAllReviews and openGroupBuy decide what
    // each row means.
    case kGoodsReviews: didCommentAtIndex(indexPath); break;
    case kGoodsOthers: didGoodsAtIndex(indexPath); break;
    default: break;
    }
}

// ---- actions

void RQGoodsDetailVC::btnClickedForLogin() { nw::mall::pushScreen(*this, nw::mall::loginScreen()); }

void RQGoodsDetailVC::didAddressAtIndex(const NSIndexPath&)
{
    auto record = goods();
    // The shop page takes the shop's id under the key "goodsId", so the value here is shopId and
    // not this page's own goodsId.
    push("RQShopDetailVC", {{"goodsId", shopId}, {"shopLogo", record ? record->simg : ""}});
}

void RQGoodsDetailVC::didCommentAtIndex(const NSIndexPath& indexPath) { openAllReviews(indexPath.row, false, goodsId); }

void RQGoodsDetailVC::didGoodsAtIndex(const NSIndexPath& indexPath) { openGroupBuy(indexPath.row, shopId); }

void RQGoodsDetailVC::collectGoods()
{
    // The same request adds and removes a favourite: nothing in it says which. The button's own
    // state tells the two apart when the reply comes.
    if (!RQUser::isLogin()) return btnClickedForLogin();
    auto record = goods();
    if (!record) return;
    QJNetworkHUD::showHudTitle("加载中");
    const Json parameters = {{"userid", signedInMemberId()},     {"ShareCollectType", "1"},
                             {"connectid", record->goodsid},     {"connecttype", "2"},
                             {"connectname", record->goodsname}, {"breviaryimges", record->indexpic}};
    std::weak_ptr<RQGoodsDetailVC> weak = sharedAs<RQGoodsDetailVC>();
    RQModel::postParames<RQPayStateModel>(
        parameters, "set.member.collection",
        [weak](std::vector<std::shared_ptr<RQPayStateModel>> records, std::optional<nw::HttpError> error) {
            auto self = weak.lock();
            // Hidden before the page is checked, so the loading sign goes away even if the page
            // was closed meanwhile.
            QJNetworkHUD::hideHud();
            if (!self || error) return;
            std::string message = "失败";
            // State 1 flips the star: unselected becomes selected with "收藏成功", selected becomes
            // unselected with "取消收藏". Any other reply leaves the star as it is, and a failed
            // request shows no toast.
            if (!records.empty() && records[0] && records[0]->state == 1) {
                auto button = self->otherBtn();
                button->setSelected(!button->selected());
                message = button->selected() ? "收藏成功" : "取消收藏";
            } else if (!records.empty() && records[0] && !records[0]->msg.empty()) {
                message = records[0]->msg;
            }
            nw::makeToast(self->view(), message, kFavouriteToast, nw::ToastPosition::center());
        });
}

void RQGoodsDetailVC::goBuy()
{
    if (!RQUser::isLogin()) return btnClickedForLogin();
    auto record = goods();
    if (!record) return;
    // The limit is a text and is compared as a number: "0" stops with the alert, "5" goes on to
    // the order.
    if (nw::integerValue(record->maxibuynum) <= 0) {
        RQAlertView::shareView()->showTitle("温馨提示", kSoldOut);
        return;
    }
    // The order screen expects a list, so the single goods is wrapped in an array.
    push("RQOrderInfoVC", {{"infoArray", Json::array({record->dictionary()})}});
}

std::string RQGoodsDetailVC::shareLink(const std::string& url, long long userId)
{
    // "page" with 12 becomes "page?userid=12", and "page?id=5" becomes "page?id=5&userid=12".
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "userid=" + std::to_string(userId);
}

void RQGoodsDetailVC::shareGoods()
{
    auto record = goods();
    if (!record || sharePop_) return;
    const auto pictures = splitPictures(record->indexpic);
    // Without a picture the panel opens at once; a picture that fails to load also leads to a
    // panel, with a null image.
    if (pictures.empty()) return openSharePanel(nullptr);
    std::weak_ptr<RQGoodsDetailVC> weak = sharedAs<RQGoodsDetailVC>();
    nw::WebImageManager::shared().loadImage(
        nw::WebImageOwner{this, 1}, pictures.front(),
        [weak](const nw::WebImageRef& image, const auto&, nw::ImageCacheType, const std::string&) {
            if (auto self = weak.lock()) self->openSharePanel(image ? UIImage::imageWithData(image->data) : nullptr);
        });
}

void RQGoodsDetailVC::openSharePanel(const std::shared_ptr<UIImage>& image)
{
    auto record = goods();
    // Checked again because sharePop_ is still empty while the picture loads: two quick taps can
    // both get here, and the second must not open another panel.
    if (!record || sharePop_) return;
    sharePop_ = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    sharePop_->mediaType = 2;
    sharePop_->shareTitle = record->goodsname;
    sharePop_->shareString = record->goodsname + "【来自Tarnwick的分享】";
    // A guest's link carries "userid=0".
    sharePop_->url = shareLink(record->url, RQUser::isLogin() ? nw::integerValue(signedInMemberId()) : 0);
    sharePop_->image = image;
    sharePop_->delegate = sharedAs<XXSharePopDelagate>();
    auto cover = commentCover();
    view()->addSubview(cover);
    // The panel sits inside the cover, so taking the cover off the page removes both.
    cover->addSubview(sharePop_);
    cover->setHidden(false);
    // The animation captures its own references, so closing the panel midway, which resets
    // sharePop_, leaves it with valid views. The panel grows clear from 1.2 times its size to
    // normal while the cover darkens to a quarter black.
    auto pop = sharePop_;
    pop->setAlpha(0);
    pop->setTransform(CGAffineTransformMakeScale(kPopStartScale, kPopStartScale));
    UIView::animateWithDuration(XXSharePop::kFade, [pop, cover] {
        pop->setAlpha(1);
        pop->setTransform(CGAffineTransformMakeScale(1, 1));
        cover->setBackgroundColor(UIColor::colorWithWhite(0, kCoverDimming));
    });
}

bool RQGoodsDetailVC::shareOver()
{
    RQAlertView::shareView()->showTitle("温馨提示", "分享成功");
    commentCoverTap();
    return true;
}

bool RQGoodsDetailVC::shareClose()
{
    commentCoverTap();
    return true;
}

void RQGoodsDetailVC::commentCoverTap()
{
    if (sharePop_) sharePop_->removeFromSuperview();
    // Clearing this lets the share button work again, since shareGoods and openSharePanel return
    // early while it is set. Tapping the cover, a finished share and a closed panel all end here.
    sharePop_.reset();
    if (commentCover_) {
        // The cover object is kept with its tap handler; hiding it and clearing its colour gives
        // the next panel the same starting point.
        commentCover_->removeFromSuperview();
        commentCover_->setHidden(true);
        commentCover_->setAlpha(1);
        commentCover_->setBackgroundColor(UIColor::clearColor());
    }
}
