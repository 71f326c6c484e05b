/*
 * Runs two favourites lists, news as tab 0 and goods as tab 1, through one shared path. Each load
 * takes an Ask from the tab's PagedList and goes through request(), and the reply returns to
 * listReplied() with that same Ask, so that a stale one can be recognised. The tables draw
 * straight from the PagedList rows, and a row's number reaches the removal handler inside its
 * button's tag. currentPage tells the pulls and the edit button which list they act on, so both
 * tab handlers set it. The tables must exist before a reply is handled, because listReplied()
 * looks them up in scrView.
 */
#include "me/favourites/rq_collection_vc.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/screens/wm_my_order_cell.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "mall/catalogue/cart/rq_mall_collection_model.hpp"
#include "me/centre/centre_parts.hpp"
#include "me/centre/me_look.hpp"
#include "me/favourites/rq_news_collection_cell.hpp"
#include "me/favourites/two_list_area.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/refresh_control.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/load_state_views.hpp"

using nw::me::PagedList;

namespace {

constexpr const char* kFavRed = "#ee0c00";
constexpr const char* kFavGrey = "#999999";
constexpr const char* kFavLoading = "加载中";
constexpr double kFavToastSeconds = 1.0;

CGFloat favFont(CGFloat size) { return nw::isLargePhoneScreen() ? size + 2 : size; }

// The stored member id as it was stored (a number or a text).
Json favMemberId()
{
    Json id = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    // A missing id goes out as an empty text, so the request parameter is not a JSON null.
    return id.is_null() ? Json("") : id;
}

void favTitle(const std::shared_ptr<UIButton>& button, const char* colour)
{
    button->setTitleColor(UIColor::colorWithHexString(colour), UIControlStateNormal);
}

}  // namespace

void RQCollectionVC::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    labelTitle->setHidden(true);
    btnRight->setHidden(false);
    btnRight->setImage(nullptr, UIControlStateNormal);
    btnRight->setTitle("编辑", UIControlStateNormal);
    favTitle(btnRight, kFavGrey);
    btnRight->titleLabel()->font = UIFont::systemFontOfSize(favFont(16));
    CGRect frame = btnRight->frame();
    frame.origin.x -= 10;
    btnRight->setFrame(frame);
}

// ---- BaseMallViewController

void RQCollectionVC::initViews()
{
    BaseMallViewController::initViews();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat W = screen.width;
    // The buttons and refresh controls live in views that this screen owns. Handlers that owned
    // the screen in turn would form a cycle and keep it alive, so they get a weak pointer.
    std::weak_ptr<RQCollectionVC> weak = self<RQCollectionVC>();
    btnNews = nw::me::makeListTitle(*view(), "新闻", W / 2 - 80, 50, kFavRed, 18,
                                    nw::weakCall(weak, &RQCollectionVC::btnClickedForNews), imgNews, true);
    btnGoods = nw::me::makeListTitle(*view(), "商品", W / 2 + 30, 50, kFavGrey, 18,
                                     nw::weakCall(weak, &RQCollectionVC::btnClickedForGoods), imgGoods, false);

    const CGFloat height = screen.height - 64;
    // The second table begins at x = W, one whole page to the right. On a screen 568 points high,
    // height is 504 and each table is 499 tall.
    scrView = nw::me::makeTwoListArea(
        self<UIViewController>(),
        {{CGRectMake(0, 5, W, height - 5), CGRectMake(W, 5, W, height - 5)}, UIColor::whiteColor(), kNewsTable},
        nw::weakCall(weak, &RQCollectionVC::loadNewData), nw::weakCall(weak, &RQCollectionVC::loadMoreData));
    view()->addSubview(scrView);
    // Each notice is built hidden and without a parent; listReplied() puts it into its table when
    // that list turns out empty.
    const auto emptyView = [&](const char* picture, const char* text) {
        auto empty = RQNoDataView::make(CGRectMake(0, 0, W, screen.height - 64), nw::me::scaledW(130),
                                        nw::me::scaledH(105), nw::me::scaledW(125));
        empty->imgView->setImage(nw::namedImage(picture));
        empty->labTitle->setText(text);
        empty->setHidden(true);
        return empty;
    };
    NoNewsView = emptyView("xinwenshoucang_wu", "您还没有收藏任何新闻~");
    NoGoodsView = emptyView("shangpinshoucang_wu", "您还没有收藏任何商品~");
}

void RQCollectionVC::initData()
{
    BaseMallViewController::initData();
    currentPage = 0;
    TQTool::showHud(view(), kFavLoading, true);
    request(0, news.refresh());
}

std::shared_ptr<UITableView> RQCollectionVC::table(long index) const
{
    return nw::me::listTable(*scrView, kNewsTable, index);
}

// again() keeps the load number, so a reply still under way for the same load counts too. For page
// 1 that is harmless to the rows, since each accepted reply replaces them.
void RQCollectionVC::initDataForNewsCollection() { request(0, news.again()); }
void RQCollectionVC::initDataForMallCollection() { request(1, goods.again()); }

void RQCollectionVC::request(long tab, const PagedList::Ask& ask)
{
    std::weak_ptr<RQCollectionVC> weak = self<RQCollectionVC>();
    // The Ask is copied into the handler because the list may have moved to another page or load
    // by the time the reply comes. The screen may be gone by then as well, hence the lock.
    auto done = [weak, tab, ask](const Json& reply, const std::optional<nw::HttpError>& error) {
        if (auto me = weak.lock()) me->listReplied(tab, ask, nw::me::acceptedRecords(reply, error.has_value()));
    };
    if (tab == 0)
        TQHTTPRequest::post({{"userid", favMemberId()}, {"collectiontype", "1"}, {"pageindex", ask.page}},
                            "get.member.collection", "Method", done);
    else
        WHTTPRequest::getParameters(
            {{"userid", favMemberId()}, {"pageindex", ask.page}, {"pagesize", "10"}, {"siteid", "10000"}},
            "get.onlineshop.mycollection", done);
}

void RQCollectionVC::listReplied(long tab, const PagedList::Ask& ask, const std::optional<Json>& records)
{
    // Comes before the stale check, so the HUD is taken down even by a reply that is then dropped.
    TQTool::hideHud(view(), true);
    auto& list = tab == 0 ? news : goods;
    // A stale reply leaves the pull indicators running, because they now belong to the newer load,
    // whose own reply ends them.
    if (!list.take(ask, records)) return;
    auto shown = table(tab);
    nw::me::endPulls(*shown);
    if (!records) {
        // The rows stay as they were; the pull can be made again.
        TQTool::showMessage(view());
        return;
    }
    shown->reloadData();
    auto empty = tab == 0 ? NoNewsView : NoGoodsView;
    // Tests the whole list and not the page just received: an empty page 2 after 10 rows keeps
    // those rows and shows no notice.
    if (!list.empty()) {
        empty->setHidden(true);
        empty->removeFromSuperview();
        return;
    }
    shown->addSubview(empty);
    empty->setHidden(false);
    btnRight->setTitle("编辑", UIControlStateNormal);
    favTitle(btnRight, kFavGrey);
}

// ---- paging and tabs

void RQCollectionVC::loadNewData() { request(currentPage, (currentPage == 0 ? news : goods).refresh()); }

// more() raises the page before the request leaves, so a list on page 1 asks for page 2; take()
// lowers it again if that page fails.
void RQCollectionVC::loadMoreData() { request(currentPage, (currentPage == 0 ? news : goods).more()); }

void RQCollectionVC::resetEditButton()
{
    // btnRightClicked() reads the selected flag as its edit state, so the flag has to change
    // together with the title.
    btnRight->setSelected(false);
    btnRight->setTitle("编辑", UIControlStateNormal);
    favTitle(btnRight, kFavGrey);
}

// Starts no request, since initData() has already asked for the news. After a swipe the offset is
// already at this page; after a tap this call moves it.
void RQCollectionVC::btnClickedForNews()
{
    favTitle(btnNews, kFavRed);
    imgNews->setHidden(false);
    favTitle(btnGoods, kFavGrey);
    imgGoods->setHidden(true);
    scrView->setContentOffset(CGPointMake(0, 0));
    resetEditButton();
    currentPage = 0;
}

void RQCollectionVC::btnClickedForGoods()
{
    resetEditButton();
    favTitle(btnNews, kFavGrey);
    imgNews->setHidden(true);
    favTitle(btnGoods, kFavRed);
    imgGoods->setHidden(false);
    scrView->setContentOffset(CGPointMake(nw::screenWidth(), 0));
    currentPage = 1;
    // The goods list is loaded on its first showing. As the test is for emptiness, a list that
    // failed or has no favourites is asked for again each time its tab is chosen.
    if (goods.empty()) {
        TQTool::showHud(view(), kFavLoading, true);
        initDataForMallCollection();
    }
}

void RQCollectionVC::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // The two tables also have this screen as their delegate, so their vertical scrolling ends
    // here too and must not switch tabs.
    if (&scrollView != scrView.get()) return;
    // A swipe runs the same handler as a tap on the title, which keeps the colours, currentPage
    // and the first goods load in step.
    if (nw::me::settledList(scrollView) == 1)
        btnClickedForGoods();
    else
        btnClickedForNews();
}

void RQCollectionVC::btnRightClicked()
{
    auto shown = table(currentPage);
    if (btnRight->selected()) {
        resetEditButton();
        shown->setEditing(false, true);
        return;
    }
    btnRight->setTitle("完成", UIControlStateNormal);
    favTitle(btnRight, kFavRed);
    btnRight->setSelected(true);
    shown->setEditing(true, true);
    // Cells get their button tags only while the table is editing, so the visible rows must be
    // built again after the mode is switched on.
    shown->reloadData();
}

// ---- UITableViewDataSource

long RQCollectionVC::numberOfRowsInSection(UITableView& tableView, long)
{
    // Chosen by the asking table's tag and not by currentPage, because the table that is off
    // screen can ask for its rows too.
    return static_cast<long>((tableView.tag == kNewsTable ? news : goods).rows().size());
}

std::shared_ptr<UITableViewCell> RQCollectionVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath)
{
    auto self = std::dynamic_pointer_cast<CellDelegate>(shared_from_this());
    if (tableView.tag == kNewsTable) {
        auto cell = RQNewsCollectionCell::cellWithTableView(tableView);
        // row() is dereferenced without a null check, so the index must lie within the count given
        // for the same list. Any change to the rows therefore needs a reloadData(), as
        // listReplied() does after take().
        auto record = nw::modelOfDictionary<RQNewsCollectionModel>(*news.row(indexPath.row));
        if (auto picture = cell->imgView.lock()) nw::showWebPicture(picture, record->breviaryimges, "list_default");
        if (auto title = cell->labTitle.lock()) title->setText(record->connectname);
        if (auto time = cell->labTime.lock()) time->setText(QJTool::timeAgoWith(record->addtime));
        cell->delegate = self;
        // The tag carries both the list and the row: news row 3 becomes 20003 and goods row 3
        // becomes 10003. btnClicked() takes it apart again.
        if (tableView.editing()) cell->btnEdit->tag = kNewsEditTag + indexPath.row;
        return cell;
    }
    auto cell = WMMyOrderCell::cellWithTableView(tableView);
    cell->btnDelete->setHidden(true);
    auto record = nw::modelOfDictionary<RQMallCollectionModel>(*goods.row(indexPath.row));
    nw::showWebPicture(cell->imgView, record->imgurl, "img_moren_dingdan");
    cell->labMark->setText(record->freedelivery);
    cell->labTitle->setText(record->goodsname);
    // Two decimals always show, so 12.5 reads ￥12.50.
    cell->labDiscout->setText(nw::format("￥%.2f", static_cast<double>(record->groupPrice)));
    cell->labPrice->setText(nw::format("￥%.2f", static_cast<double>(record->marketPrice)));
    cell->priceView->setHidden(false);
    cell->labNum->setHidden(true);
    const std::string mark = nw::mall::statusMark(*record);
    // An empty mark hides the badge, and a later record with a mark shows it again in a reused
    // cell.
    cell->StateView->setHidden(mark.empty());
    cell->labState->setText(mark);
    cell->delegate = self;
    if (tableView.editing()) cell->btnEdit->tag = kGoodsEditTag + indexPath.row;
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> RQCollectionVC::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath&)
{
    if (tableView.tag == kNewsTable) return nw::me::scaledH(100);
    const CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    // The row height is laid out for a 568-point screen and grows in proportion: at 667 points it
    // is about 1.17 times kHeight. Screens of 480 points or less keep kHeight unscaled.
    return height > 480 ? WMMyOrderCell::kHeight * height / 568 : WMMyOrderCell::kHeight;
}

void RQCollectionVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const bool newsTable = tableView.tag == kNewsTable;
    const Json* record = (newsTable ? news : goods).row(indexPath.row);
    // A row the list no longer holds opens nothing, but the selection is still cleared below.
    if (record) {
        if (!newsTable) {
            open("RQWMallDetailsVC", {{"goodId", nw::integerValue(nw::objectForKey(*record, "goodsid"))}});
        } else {
            const auto integer = [&](const char* key) { return nw::integerValue(nw::objectForKey(*record, key)); };
            // The meaning of connectid depends on the type: for type 1 it is the news id, while
            // for type 2 it is the album id and the news id comes from aboutnewsid. A live gets
            // the whole record, and an unknown type opens nothing.
            switch (integer("othertype")) {
            case 3: open("LivingViewController", {{"dataDic", *record}}); break;
            case 2:
                open("DOVuzaAlbumViewController",
                     {{"newsId", integer("aboutnewsid")},
                      {"albumId", integer("connectid")},
                      {"title", nw::description(nw::objectForKey(*record, "connectname"))},
                      {"image", nw::description(nw::objectForKey(*record, "breviaryimges"))}});
                break;
            case 1: open("DOVuzaDetailViewController", {{"newsId", integer("connectid")}}); break;
            default: break;
            }
        }
    }
    tableView.deselectRowAtIndexPath(indexPath, false);
}

// ---- CellDelegate

void RQCollectionVC::btnClicked(const std::shared_ptr<UIButton>& button, const std::shared_ptr<BaseCell>&)
{
    if (!button) return;
    const long tag = button->tag;
    // Tags from 20000 up are news and lower ones goods, so 20003 gives news row 3. This holds
    // while the goods list has at most 10000 rows. A tag of 0 gives goods row -10000, for which
    // row() returns null, and the tap is ignored.
    const long tab = tag < kNewsEditTag ? 1 : 0;
    const Json* record = tab == 1 ? goods.row(tag - kGoodsEditTag) : news.row(tag - kNewsEditTag);
    if (!record) return;
    std::weak_ptr<RQCollectionVC> weak = self<RQCollectionVC>();
    // Only the tab is kept, not the record: the pointer leads into the list's rows, which a reply
    // arriving meanwhile may replace.
    auto done = [weak, tab](const Json& reply, const std::optional<nw::HttpError>& error) {
        if (auto me = weak.lock()) me->removalReplied(tab, reply, error.has_value());
    };
    if (tab == 1)
        WHTTPRequest::postParameters({{"userid", favMemberId()},
                                      {"collectid", nw::integerValue(nw::objectForKey(*record, "goodsid"))},
                                      {"siteid", "10000"}},
                                     "set.onlineshop.mycollection", done);
    else
        HHTTPRequest::getParameters({{"userid", favMemberId()},
                                     {"connectid", nw::integerValue(nw::objectForKey(*record, "connectid"))},
                                     {"connecttype", "1"}},
                                    "set.delete.collection", done);
}

void RQCollectionVC::removalReplied(long tab, const Json& reply, bool failed)
{
    const auto records = nw::me::acceptedRecords(reply, failed);
    // The outcome is read from the first record, so a failed call, an empty list or a first
    // element that is no object ends here without a message.
    if (!records || records->empty() || !(*records)[0].is_object()) return;
    const Json& first = (*records)[0];
    if (nw::integerValue(nw::objectForKey(first, "state")) == 1) {
        toast("取消收藏成功");
        // The row is not erased locally; it goes when page 1 of the new load is accepted. Page
        // replies asked for before the removal become stale and are dropped.
        request(tab, (tab == 0 ? news : goods).refresh());
        table(tab)->reloadData();
        return;
    }
    toast(nw::description(nw::objectForKey(first, "msg")));
}

// ---- private

void RQCollectionVC::open(const std::string& className, const Json& arguments)
{
    nw::me::pushHidingTabBar(*this, nw::ScreenRegistry::make(className, arguments));
}

void RQCollectionVC::toast(const std::string& text)
{
    auto window = UIWindow::keyWindow();
    // Without a key window the toast falls back to this screen's own view.
    std::shared_ptr<UIView> host = window ? std::static_pointer_cast<UIView>(window) : view();
    nw::makeToast(host, text, kFavToastSeconds, nw::ToastPosition::center());
}
