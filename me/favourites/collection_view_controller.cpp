/*
 * Runs three favourites lists from one screen, told apart by tag: a table's tag minus
 * `kFirstTableTag` gives the tab, and the tab picks the records, cell, request and reply handler.
 * News and group-buy lists are replaced whole by each accepted reply, while mall goods go through
 * `arrMall`, whose ask travels with the request and returns with the reply. Tab taps and finished
 * swipes meet in `selectTab`, which starts a tab's first load; pulls and the removal notification
 * enter at `refershData` or `loadMoreData`. `creatTableViews` has to run first, because tab
 * changes and replies look their table up in `bgScrollerView`.
 */
#include "me/favourites/collection_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/w_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/screens/wm_my_order_cell.hpp"
#include "foundation/tools/unit.hpp"
#include "mall/catalogue/cart/rq_mall_collection_model.hpp"
#include "me/centre/centre_parts.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

// Bar and tab strip are stacked, so the lists begin at 64 + 40 = 104 points.
constexpr CGFloat kCollBar = 64, kCollStrip = 40;
constexpr const char* kCollRed = "#E60006";
constexpr const char* kCollHud = "正在加载数据";
constexpr const char* kCollEmpty = "此地搜藏空空，快去搜藏吧！";
constexpr double kCollToastSeconds = 1.0;

// Returns the stored id with whatever Json type it has, and an empty string in place of null, so
// the requests built here do not send a null "userid".
Json collMemberId()
{
    Json id = NSUserDefaults::standardUserDefaults().objectForKey("userid");
    return id.is_null() ? Json("") : id;
}

// A "get.member.collection" reply that is taken: an array "data" and "verification" 1.
std::optional<Json> takenCollection(const Json& reply, bool failed)
{
    // The tests run in this order so that "data" is read only after both have passed. No value
    // means the reply was refused; an empty array is an accepted reply, and `collectionReplied`
    // treats the two differently.
    if (failed || !TQTool::checkData(reply)) return std::nullopt;
    if (nw::integerValue(nw::objectForKey(reply, "verification")) != 1) return std::nullopt;
    return reply["data"];
}

}  // namespace

// ---- CollectionCell

void CollectionCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    imageView_TQ = UIView::make<UIImageView>(CGRectMake(10, 10, 80, 60));
    imageView_TQ->setImage(UIImage::imageNamed("list_default"));
    imageView_TQ->setClipsToBounds(true);
    contentView()->addSubview(imageView_TQ);
    // On screens taller than 480 points the title widens in proportion to a 320-point layout: at
    // 375 wide it gets 215 * 375 / 320, about 252 points. Otherwise it stays at 215.
    titleLabel = UIView::make<UILabel>(CGRectMake(96, 10, screen.height > 480 ? 215 * screen.width / 320 : 215, 50));
    titleLabel->numberOfLines = 0;
    titleLabel->font = UIFont::boldSystemFontOfSize(16);
    titleLabel->textColor = UIColor::colorWithHexString("#231815");
    titleLabel->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(titleLabel);
    // The right-aligned text ends 20 points short of the screen edge: at 320 wide the label runs
    // from x 90 to 300.
    dateLable = UIView::make<UILabel>(CGRectMake(screen.width - 230, 60, 210, 19));
    dateLable->font = UIFont::systemFontOfSize(14);
    dateLable->textColor = UIColor::colorWithHexString("#8C8C8C");
    dateLable->textAlignment = NSTextAlignmentRight;
    dateLable->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(dateLable);
    // Takes the last point of an 80-point row, the height `heightForRowAtIndexPath` gives these
    // cells; change the two together.
    lineImageView = UIView::make<UIImageView>(CGRectMake(0, 79, screen.width, 1));
    lineImageView->setImage(UIImage::imageNamed("line_cell"));
    contentView()->addSubview(lineImageView);
}

// ---- CollectionViewController

CollectionViewController::~CollectionViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void CollectionViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // The callback holds a plain `this`, so the destructor's `removeObserver` is what keeps it
    // from running on a destroyed screen.
    NSNotificationCenter::defaultCenter().addObserver(
        this, [this](const NSNotification&) { refershData(); }, kRemovedNotification);
    view()->setBackgroundColor(UIColor::whiteColor());
    navBar = TQBarView::make(CGRectMake(0, 0, nw::screenWidth(), kCollBar), "我的收藏");
    // The screen owns the bar and the bar keeps the callback. A strong pointer here would close a
    // cycle, and the destructor, with its observer removal, would not run.
    std::weak_ptr<CollectionViewController> weak = sharedAs<CollectionViewController>();
    navBar->myblock = nw::weakCall(weak, &CollectionViewController::back);
    view()->addSubview(navBar);
    creatTableViews();
}

void CollectionViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Repeated at each appearance, since a screen pushed from here may have shown the system bar
    // again, which would cover or shift the screen's own `navBar`.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void CollectionViewController::creatTopMainUI()
{
    // The three buttons share the strip picture, which is inset by 10 points on both sides: at 320
    // wide each button is 100 wide, at x 0, 100 and 200.
    const CGFloat W = nw::screenWidth(), width = (W - 20) / 3;
    topImgView = UIView::make<UIView>(CGRectMake(0, kCollBar, W, kCollStrip));
    topImgView->setBackgroundColor(UIColor::whiteColor());
    btnview = UIView::make<UIImageView>(CGRectMake(10, 3, W - 20, 34));
    btnview->setImage(UIImage::imageNamed("fenlei_bg"));
    btnview->userInteractionEnabled = true;
    topImgView->addSubview(btnview);
    const char* selectedPictures[3] = {"fenlei_left", "fenlei_mid", "fenlei_right"};
    std::weak_ptr<CollectionViewController> weak = sharedAs<CollectionViewController>();
    for (long i = 0; i < 3; ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(i * width, 1, width, 32));
        button->setTitle(titleArray[static_cast<std::size_t>(i)], UIControlStateNormal);
        button->titleLabel()->font = UIFont::systemFontOfSize(14);
        button->setTitleColor(UIColor::colorWithHexString(kCollRed), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
        button->setBackgroundImage(UIImage::imageNamed(selectedPictures[i]), UIControlStateSelected);
        // Set before `addTarget`, because the tag's value is bound into the callback there and is
        // what `channelDetail` later receives.
        button->tag = kFirstTabButtonTag + i;
        button->addTarget(nullptr,
                          "channelDetail:", nw::weakCall(weak, &CollectionViewController::channelDetail, button->tag),
                          UIControlEventTouchUpInside);
        // The first button starts selected to match `currentTab`, which starts as the news tab.
        if (i == 0) {
            button->setSelected(true);
            midBtn = button;
        }
        btnview->addSubview(button);
    }
    view()->addSubview(topImgView);
}

void CollectionViewController::creatTableViews()
{
    creatTopMainUI();
    const CGFloat W = nw::screenWidth(), top = kCollBar + kCollStrip;
    const CGFloat height = view()->bounds().size.height - top;
    bgScrollerView = UIView::make<UIScrollView>(CGRectMake(0, top, W, height));
    bgScrollerView->pagingEnabled = true;
    bgScrollerView->showsHorizontalScrollIndicator = false;
    bgScrollerView->bounces = false;
    // Page i starts at i * W. The table frames below, `channelDetail` and
    // `scrollViewDidEndDecelerating` all rely on that same step.
    bgScrollerView->setContentSize(CGSizeMake(3 * W, height));
    bgScrollerView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    view()->addSubview(bgScrollerView);
    for (long i = 0; i < 3; ++i) {
        auto list = UITableView::withStyle<PullTableView>(CGRectMake(i * W, 0, W, height), UITableViewStylePlain);
        list->separatorStyle = UITableViewCellSeparatorStyleNone;
        list->setPullLastRefreshDate(NSDate::date());
        list->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
        list->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(shared_from_this()));
        list->setPullDelegate(std::dynamic_pointer_cast<PullTableViewDelegate>(shared_from_this()));
        list->tag = kFirstTableTag + i;
        // Picture and label are children of the list, so they move with it and `setMarkShown` can
        // find them by tag inside it. They start visible and stay so until a reply with records
        // hides them.
        auto picture = UIView::make<UIImageView>(CGRectMake((W - 136) / 2, 100, 136, 112));
        picture->setImage(UIImage::imageNamed("my-order_pic"));
        picture->tag = kFirstMarkPictureTag + i;
        list->addSubview(picture);
        auto label = Unit::createLable(CGRectMake(0, CGRectGetMaxY(picture->frame()) + 20, W, 40), kCollEmpty, 16);
        label->textColor = UIColor::colorWithHexString("#8C8C8C");
        label->textAlignment = NSTextAlignmentCenter;
        label->tag = kFirstMarkLabelTag + i;
        list->addSubview(label);
        bgScrollerView->addSubview(list);
    }
    // The news tab is loaded directly here, not through `selectTab`; its `isLoad` entry is false
    // from the start, so returning to the tab does not load it a second time.
    table(kNewsTab)->setPullTableIsRefreshing(true);
    currentTab = kNewsTab;
    refershData(kNewsTab);
}

std::shared_ptr<PullTableView> CollectionViewController::table(long tab) const
{
    // Gives null before the scroll area exists or when no table carries the tag, as for a tab
    // outside 0 to 2.
    return bgScrollerView ? std::dynamic_pointer_cast<PullTableView>(bgScrollerView->viewWithTag(kFirstTableTag + tab))
                          : nullptr;
}

const std::vector<Json>& CollectionViewController::rows(long tab) const
{
    // The method returns a reference, so the empty list for an unknown tab must outlive the call.
    // A table asked for rows before its tag is set would land here too: 0 - 1000 is no tab.
    static const std::vector<Json> none;
    switch (tab) {
    case kNewsTab: return dataListArray1;
    case kMallTab: return arrMall.rows();
    case kGroupTab: return dataListArray3;
    default: return none;
    }
}

// ---- tabs

void CollectionViewController::channelDetail(long tag)
{
    const long tab = tag - kFirstTabButtonTag;
    if (tab < 0 || tab > 2) return;
    // In UIKit an animated offset set from code does not end in `scrollViewDidEndDecelerating`, so
    // the tab is selected explicitly on the next line.
    bgScrollerView->setContentOffset(CGPointMake(tab * nw::screenWidth(), 0), true);
    selectTab(tab);
}

void CollectionViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // The three tables are scroll views with this same delegate, so their vertical scrolling
    // arrives here as well and must not change the tab.
    if (&scrollView != bgScrollerView.get()) return;
    // Paging stops on whole pages, so the division gives the tab: offset 640 at width 320 is tab
    // 2. The clamp keeps the result a valid index for `isLoad`.
    const long tab = static_cast<long>(scrollView.contentOffset().x / nw::screenWidth());
    selectTab(std::clamp(tab, 0L, 2L));
}

void CollectionViewController::selectTab(long tab)
{
    currentTab = tab;
    for (long i = 0; i < 3; ++i)
        if (auto button = std::dynamic_pointer_cast<UIButton>(btnview->viewWithTag(kFirstTabButtonTag + i))) {
            button->setSelected(i == tab);
            if (i == tab) midBtn = button;
        }
    if (!isLoad[static_cast<std::size_t>(tab)]) return;
    // Cleared before the request goes out, so switching away and back while the reply is pending
    // does not ask twice. Later loads come from pulls, the notification or, for mall goods, a
    // removal.
    isLoad[static_cast<std::size_t>(tab)] = false;
    table(tab)->setPullTableIsRefreshing(true);
    refershData(tab);
}

// ---- loading

void CollectionViewController::refershData() { refershData(currentTab); }

void CollectionViewController::refershData(long tab)
{
    // Mall goods have to branch off here: `requestCollection` and `collectionReplied` treat every
    // tab other than news as group-buy.
    if (tab == kMallTab) return initDataForMallCollection(arrMall.refresh());
    requestCollection(tab, false);
}

void CollectionViewController::loadMoreData(long tab)
{
    if (tab == kMallTab) return initDataForMallCollection(arrMall.more());
    // The server sends the whole list: a pull-up asks for it again.
    requestCollection(tab, true);
}

void CollectionViewController::requestCollection(long tab, bool more)
{
    TQTool::showHud(view(), kCollHud, true);
    std::weak_ptr<CollectionViewController> weak = sharedAs<CollectionViewController>();
    TQHTTPRequest::post({{"userid", collMemberId()}, {"collectiontype", tab == kNewsTab ? 1 : 2}},
                        "get.member.collection", "Method",
                        [weak, tab, more](const Json& reply, const std::optional<nw::HttpError>& error) {
                            // The tab and the kind of pull travel with the request, so a reply
                            // reaches its own list even if another tab is on display by then. If
                            // the screen is gone, the reply is dropped.
                            if (auto me = weak.lock()) me->collectionReplied(tab, reply, error.has_value(), more);
                        });
}

void CollectionViewController::collectionReplied(long tab, const Json& reply, bool failed, bool more)
{
    // Comes before the early return so that a failed or refused reply also takes the HUD down.
    TQTool::hideHud(view(), true);
    auto list = table(tab);
    // Stopping the pull-down depends on `checkData` alone, whereas taking the records also needs
    // "verification" 1. A reply that passes only the first test ends the spinner and leaves the
    // rows as they were.
    const bool checked = !failed && TQTool::checkData(reply);
    if (checked && !more) list->setPullTableIsRefreshing(false);
    const auto records = takenCollection(reply, failed);
    if (!records) return;
    auto& target = tab == kNewsTab ? dataListArray1 : dataListArray3;
    // Replaces instead of appending: a pull-up brings the whole list again, and appending would
    // show each favourite twice.
    target.assign(records->begin(), records->end());
    if (more)
        list->setPullTableIsLoadingMore(false);
    else
        setMarkShown(tab, records->empty());
    list->reloadData();
}

void CollectionViewController::initDataForMallCollection(const nw::me::PagedList::Ask& ask)
{
    std::weak_ptr<CollectionViewController> weak = sharedAs<CollectionViewController>();
    WHTTPRequest::getParameters(
        {{"userid", collMemberId()}, {"pageindex", ask.page}, {"pagesize", "10"}, {"siteid", "10000"}},
        "get.onlineshop.mycollection", [weak, ask](const Json& reply, const std::optional<nw::HttpError>& error) {
            // `ask` is captured by value so `arrMall` can match the reply with the request it
            // answers. No HUD is shown on this path.
            if (auto me = weak.lock()) me->mallReplied(ask, nw::me::acceptedRecords(reply, error.has_value()));
        });
}

void CollectionViewController::mallReplied(const nw::me::PagedList::Ask& ask, const std::optional<Json>& records)
{
    // `take` stands first so the paged list is told about a failed reply as well; the table is
    // touched only if the reply was taken and has records.
    if (!arrMall.take(ask, records) || !records) return;
    if (!arrMall.empty()) setMarkShown(kMallTab, false);
    auto list = table(kMallTab);
    list->reloadData();
    list->setPullTableIsRefreshing(false);
    list->setPullTableIsLoadingMore(false);
}

void CollectionViewController::setMarkShown(long tab, bool shown)
{
    auto list = table(tab);
    // Nothing to mark while the tables are not built.
    if (!list) return;
    if (auto picture = list->viewWithTag(kFirstMarkPictureTag + tab)) picture->setHidden(!shown);
    if (auto label = list->viewWithTag(kFirstMarkLabelTag + tab)) label->setHidden(!shown);
}

void CollectionViewController::pullTableViewDidTriggerRefresh(PullTableView& tableView)
{
    // Turns the tag back into a tab, 1002 giving 2, and ignores tables outside the three.
    const long tab = tableView.tag - kFirstTableTag;
    if (tab >= 0 && tab <= 2) refershData(tab);
}

void CollectionViewController::pullTableViewDidTriggerLoadMore(PullTableView& tableView)
{
    const long tab = tableView.tag - kFirstTableTag;
    if (tab >= 0 && tab <= 2) loadMoreData(tab);
}

// ---- UITableViewDataSource

long CollectionViewController::numberOfRowsInSection(UITableView& tableView, long)
{
    // Counts the same `rows` that `cellForRowAtIndexPath` indexes, so a change to a tab's records
    // must be followed by `reloadData` on its table.
    return static_cast<long>(rows(tableView.tag - kFirstTableTag).size());
}

std::shared_ptr<UITableViewCell> CollectionViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath)
{
    const long tab = tableView.tag - kFirstTableTag;
    const Json& record = rows(tab)[static_cast<std::size_t>(indexPath.row)];
    if (tab == kMallTab) {
        auto cell = WMMyOrderCell::cellWithTableView(tableView);
        cell->delegate = sharedAs<CellDelegate>();
        cell->btnDelete->setHidden(false);
        // Cells may be reused for other rows, so the tag is written each time. It is the only link
        // from the button back to the record: row 3 gives 10003, and `btnClicked` subtracts the
        // base again.
        cell->btnDelete->tag = kDeleteTag + indexPath.row;
        auto goods = nw::modelOfDictionary<RQMallCollectionModel>(record);
        nw::showWebPicture(cell->imgView, goods->imgurl, "img_moren_dingdan");
        cell->labMark->setText(goods->freedelivery);
        cell->labTitle->setText(goods->goodsname);
        // Prices are shown with two decimals: 12.5 becomes "￥12.50".
        cell->labDiscout->setText(nw::format("￥%.2f", static_cast<double>(goods->groupPrice)));
        cell->labPrice->setText(nw::format("￥%.2f", static_cast<double>(goods->marketPrice)));
        cell->labNum->setHidden(true);
        const std::string mark = nw::mall::statusMark(*goods);
        // Set on every pass, both ways, so a reused cell does not keep the badge of an earlier
        // row.
        cell->StateView->setHidden(mark.empty());
        cell->labState->setText(mark);
        return cell;
    }
    auto cell = tableView.dequeueOrMakeCell<CollectionCell>(CollectionCell::kReuseIdentifier);
    cell->titleLabel->setText(nw::me::recordText(record, "connectname"));
    cell->dateLable->setText(nw::me::recordText(record, "addtime"));
    const std::string picture = nw::me::recordText(record, "breviaryimges");
    if (!picture.empty()) nw::showWebPicture(cell->imageView_TQ, picture, "list_default");
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> CollectionViewController::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath&)
{
    return tableView.tag == kFirstTableTag + kMallTab ? 120 : 80;
}

void CollectionViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const long tab = tableView.tag - kFirstTableTag;
    const auto& list = rows(tab);
    // A tap may refer to a row that the records no longer have, so the index is checked before
    // use.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(list.size())) return;
    const Json record = list[static_cast<std::size_t>(indexPath.row)];
    if (tab == kMallTab) {
        auto goods = nw::modelOfDictionary<RQMallCollectionModel>(record);
        return open("RQGoodsDetailsVC", {{"goodsUrl", nw::mall::goodsPageAddress(*goods)}});
    }
    if (tab == kGroupTab) return open("GoodsDetailViewController", {{"dataDic", record}});
    // News favourites of different kinds share one list. Each target screen expects the record
    // under its own argument name, and any other "othertype" leaves the tap without effect.
    switch (nw::integerValue(nw::objectForKey(record, "othertype"))) {
    case 3: return open("LivingViewController", {{"dataDic", record}});
    case 2: return open("TQAtlasDetailViewController", {{"dataDictionary", record}});
    case 1: return open("NVRNewsDetailViewController", {{"newsDictionary", record}});
    default: return;
    }
}

// ---- CellDelegate

void CollectionViewController::btnClicked(const std::shared_ptr<UIButton>& button, const std::shared_ptr<BaseCell>&)
{
    if (!button) return;
    // The row is looked up at the moment of the tap; `row` gives null when there is no such
    // record, and no request is sent.
    const Json* record = arrMall.row(button->tag - kDeleteTag);
    if (!record) return;
    std::weak_ptr<CollectionViewController> weak = sharedAs<CollectionViewController>();
    WHTTPRequest::postParameters(
        {{"userid", collMemberId()},
         {"collectid", nw::integerValue(nw::objectForKey(*record, "goodsid"))},
         {"siteid", "10000"}},
        "set.onlineshop.mycollection", [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
            if (auto me = weak.lock()) me->removalReplied(reply, error.has_value());
        });
}

void CollectionViewController::removalReplied(const Json& reply, bool failed)
{
    const auto records = nw::me::acceptedRecords(reply, failed);
    // The outcome is read from the first record, so a reply that was refused, is empty or does not
    // start with an object ends here without a toast.
    if (!records || records->empty() || !(*records)[0].is_object()) return;
    const Json& first = (*records)[0];
    // Being accepted is not enough: the removal counts as done only with "state" 1. Otherwise the
    // server's own text is shown and the list stays untouched.
    if (nw::integerValue(nw::objectForKey(first, "state")) != 1) return toast(nw::me::recordText(first, "msg"));
    toast("取消收藏成功");
    // The row is not cut out locally; the list is asked for again, which also gives the remaining
    // rows fresh delete tags.
    initDataForMallCollection(arrMall.refresh());
}

// ---- private

void CollectionViewController::back()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void CollectionViewController::open(const std::string& className, const Json& arguments)
{
    // Screens are made from their class name, so the names and argument keys passed in must match
    // what the registry and the target screen expect; the compiler does not check them.
    nw::me::pushHidingTabBar(*this, nw::ScreenRegistry::make(className, arguments));
}

void CollectionViewController::toast(const std::string& text)
{
    auto window = UIWindow::keyWindow();
    // On the key window the toast does not depend on this screen's view staying up; that view
    // serves only when there is no key window.
    std::shared_ptr<UIView> host = window ? std::static_pointer_cast<UIView>(window) : view();
    nw::makeToast(host, text, kCollToastSeconds, nw::ToastPosition::center());
}
