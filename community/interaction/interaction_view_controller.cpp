/*
 * Shows activity, live and report lists side by side in a paged scroll view under a column strip.
 * Loading the view builds the bar and the tables and requests the activity and live lists at once;
 * the report list waits until its tab is first shown. Strip taps and swipes both end in showTab,
 * while pulls find their tab from the table's tag and go to that tab's loader. Replies replace or
 * extend the JSON rows kept by the screen, reload the table and end its pull indicator. The reply
 * callbacks hold the screen weakly, so a late reply to a closed screen is dropped.
 */
#include "community/interaction/interaction_view_controller.hpp"

#include <algorithm>

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "community/interaction/interaction_look.hpp"
#include "community/interaction/wx_cell.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/bars/back_controls.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/image_views.hpp"

using nw::interaction::screenW;
using nw::interaction::textIn;

namespace {

constexpr const char* kOlderBarTitle = "互动";
constexpr const char* kOlderLoading = "正在请求数据";
constexpr const char* kOlderPlaceholder = "list_default@2x.png";
constexpr const char* kOlderBackground = "#F4F4F4";
constexpr const char* kOlderSectionColour = "#B6292F";
constexpr const char* kOlderSectionLine = "#EEEEEE";
// The order must match liveSection: 0 now, 1 upcoming, 2 past. The array's size is also the live
// table's section count.
constexpr std::array<const char*, 3> kOlderLiveSections{"今日直播", "预告", "往期"};
constexpr CGFloat kOlderTitleBesideBack = 50;
constexpr CGFloat kOlderBarHeight = 64, kOlderStripHeight = 35, kOlderTabBarRoom = 49;
constexpr CGFloat kOlderSectionHeader = 30, kOlderGalleryRow = 115, kOlderNewsRow = 80, kOlderLiveRow = 80;
constexpr std::size_t kOlderSummaryLength = 28;
// Values of a record's "articletype". They choose the row's cell, its height and the screen a tap
// opens, so those three places have to agree on them.
constexpr std::int64_t kOlderGallery = 10, kOlderSpecialTopic = 11;
// Values of a record's "LiveState" as sortLives reads them. cellForRowAtIndexPath passes the same
// three numbers, written out as literals, to setMarkImg.
constexpr long kOlderLiveNow = 2, kOlderLiveUpcoming = 0, kOlderLivePast = 4;

// The first page's call of a tab and its next page's parameters (numbers for the page fields).
Json olderFirstPageParameters(long tab)
{
    // The filters go out as strings, the page fields as numbers. loadNextPage starts from the same
    // object and overwrites "pageIndex", so a filter changed here changes both calls.
    if (tab == InteractionViewController::kActivityTab)
        return {{"coulmntype", "34"}, {"gallery", "2"},   {"articletype", "0"},
                {"istop", "0"},       {"iscommend", "0"}, {"pageSize", InteractionViewController::kPageSize},
                {"pageIndex", 1}};
    // Serves the report tab: both callers return early for the live tab, which builds its own
    // parameters in loadLiveData.
    return {{"sourcetype", "3"}, {"pageSize", InteractionViewController::kPageSize}, {"pageIndex", 1}};
}

// The read mark is stored inside the row's own record, so replacing the rows with a fresh page
// also replaces their marks.
bool olderReadMark(const Json& row) { return nw::boolValue(nw::objectForKey(row, "isReaded_tq_tq_tq")); }

}  // namespace

namespace nw::interaction::older {

// Appends to the three lists without clearing them, so a caller that wants a fresh first page must
// empty them beforehand. Server order is kept within each list, and a record with another state is
// dropped: states 4, 2, 1, 0 give one past, one now and one upcoming live.
void sortLives(const Json& records, Json& now, Json& upcoming, Json& past)
{
    if (!records.is_array()) return;
    for (const auto& record : records) {
        switch (nw::integerValue(nw::objectForKey(record, "LiveState"))) {
        case kOlderLiveNow: now.push_back(record); break;
        case kOlderLiveUpcoming: upcoming.push_back(record); break;
        case kOlderLivePast: past.push_back(record); break;
        default: break;
        }
    }
}

// Adds the records whose "newsid" is not yet among the rows and returns how many were added. Rows
// added in this call count too, so a repeat within one page is also skipped. A record without an
// id can't be compared and is always added: rows 5, 6 with records 6, 7, 7 and one without an id
// become 5, 6, 7 and the one without an id, returning 2.
std::size_t appendNewRows(Json& rows, const Json& records)
{
    if (!records.is_array()) return 0;
    std::size_t added = 0;
    for (const auto& record : records) {
        const std::string id = textIn(record, "newsid");
        bool shown = false;
        for (const auto& row : rows) shown = shown || (!id.empty() && textIn(row, "newsid") == id);
        if (shown) continue;
        rows.push_back(record);
        ++added;
    }
    return added;
}

// Keeps at most 28 characters as nw::length counts them and adds the dots in every case: 30
// characters become 28 plus "...", 10 become 10 plus "...", and empty notes give just "...".
std::string summaryOf(const std::string& notes)
{
    const std::string cut =
        nw::length(notes) <= kOlderSummaryLength ? notes : nw::substringToIndex(notes, kOlderSummaryLength);
    return cut + "...";
}

}  // namespace nw::interaction::older

// Static, so all instances share one value; setUp sets it back to the activity tab whenever a new
// screen loads its view.
long InteractionViewController::currentIndex = 0;

InteractionViewController::~InteractionViewController()
{
    // Something else may still hold a table or the pager after the screen is gone, so they are
    // detached from it here. The entries are null if the view was never loaded.
    for (const auto& table : tables) {
        if (!table) continue;
        table->setDelegate(nullptr);
        table->setDataSource(nullptr);
    }
    if (pager) pager->setDelegate(nullptr);
}

// ---- UIViewController

void InteractionViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // Has to run before creatTableViews, which loads the tab in currentIndex and relies on the
    // load marks set there.
    setUp();
    creatTableViews();
}

void InteractionViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

void InteractionViewController::setUp()
{
    livePageIndex = 1;
    currentIndex = kActivityTab;
    // A true mark means the tab still needs its first load. The activity tab starts false because
    // creatTableViews loads it without waiting for a switch.
    for (long tab = 0; tab < kTabCount; ++tab) loadMarks[tab].isLoad = tab != kActivityTab;
    view()->addSubview(makeBar());
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(UIColor::colorWithHexString(kOlderBackground));
}

std::shared_ptr<UIView> InteractionViewController::makeBar()
{
    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, screenW(), kOlderBarHeight));
    navBar->setBackgroundColor(UIColor::grayColor());
    navBar->mainLable->setText(kOlderBarTitle);
    navBar->mainLable->setHidden(false);
    navBar->rightBtn->setHidden(false);
    navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("user_default_btn"), UIControlStateNormal);
    navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("user_default_btn_after"), UIControlStateHighlighted);
    // Pushed over another screen (not the root of its stack, as a tab hosts it), it goes back.
    auto navigation = navigationController();
    // The first controller of the stack is compared with this one, so the back button appears only
    // when there is a screen below to return to.
    if (navigation && navigation->viewControllers().size() > 1 && navigation->viewControllers().front().get() != this) {
        navBar->leftBtn->setHidden(false);
        navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_white"), UIControlStateNormal);
        navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_white_h"), UIControlStateHighlighted);
        nw::popOnTap(navBar->leftBtn, sharedAs<UIViewController>());
        CGRect title = navBar->mainLable->frame();
        // Moves the title right to x = 50 to clear the back button; its width and height stay as
        // they were.
        title.origin.x = kOlderTitleBesideBack;
        navBar->mainLable->setFrame(title);
    }
    // The screen owns the bar and the bar's button owns this action, so a strong pointer here
    // would form a cycle and the screen would never be destroyed.
    std::weak_ptr<InteractionViewController> weak = sharedAs<InteractionViewController>();
    navBar->rightBtn->addTarget(nullptr, "openMemberCentre",
                                nw::weakCall(weak, &InteractionViewController::openMemberCentre),
                                UIControlEventTouchUpInside);
    return navBar;
}

void InteractionViewController::creatTableViews()
{
    const CGFloat W = screenW();
    auto root = view();
    columnView = UIView::make<TQColumnView>(CGRectMake(0, kOlderBarHeight, W, kOlderStripHeight));
    // A title's position is its tab index, the same index used for tables, loadMarks and the
    // pager's pages.
    columnView->setColumnArray({titleArray.begin(), titleArray.end()});
    columnView->delegate = sharedAs<TQColumnViewDelegate>();
    columnView->addButton->setFrame(CGRectMake(W - 40, 3, 30, 30));
    for (auto state : {UIControlStateNormal, UIControlStateHighlighted})
        columnView->addButton->setBackgroundImage(UIImage::imageNamed("write_btn@2x"), state);
    // Stays hidden until showTab reaches the report tab, the one tab that offers writing.
    columnView->addButton->setHidden(true);
    root->addSubview(columnView);

    // What remains between the strip and the tab bar: a root view 667 high gives 667 - 64 - 49 -
    // 35 = 519.
    const CGFloat height = root->bounds().size.height - kOlderBarHeight - kOlderTabBarRoom - kOlderStripHeight;
    pager = UIView::make<UIScrollView>(CGRectMake(0, kOlderBarHeight + kOlderStripHeight, W, height));
    pager->pagingEnabled = true;
    pager->showsHorizontalScrollIndicator = false;
    pager->bounces = false;
    pager->setDelegate(sharedAs<UIScrollViewDelegate>());
    // The width gives one page per tab; a content height of 0 leaves the pager nothing to scroll
    // vertically, so vertical drags belong to the tables.
    pager->setContentSize(CGSizeMake(W * kTabCount, 0));
    root->addSubview(pager);

    for (long tab = 0; tab < kTabCount; ++tab) {
        auto table = UITableView::withStyle<PullTableView>(CGRectMake(W * tab, 0, W, height), UITableViewStylePlain);
        table->setDelegate(sharedAs<UITableViewDelegate>());
        table->setDataSource(sharedAs<UITableViewDataSource>());
        table->setPullDelegate(sharedAs<PullTableViewDelegate>());
        // tabOf turns this tag back into the tab index, and the table callbacks depend on it to
        // know which list they serve.
        table->tag = kFirstTableTag + tab;
        table->separatorStyle = UITableViewCellSeparatorStyleNone;
        table->setPullLastRefreshDate(NSDate::date());
        pager->addSubview(table);
        tables[tab] = table;
        if (tab == kActivityTab) {
            table->setPullTableIsRefreshing(false);
            // loadLiveData reads this flag, so it must be false before the call for page 1 to be
            // requested.
            zhiboMoreFlag = false;
            loadLiveData();
            loadFirstPage(currentIndex);
        }
    }
}

// ---- switching tabs

void InteractionViewController::currentSelcect(long index, const std::string&)
{
    // The index is used below to address tables and loadMarks, so one outside the tabs is refused
    // before anything moves.
    if (index < 0 || index >= kTabCount) return;
    pager->setContentOffset(CGPointMake(index * screenW(), 0), false);
    showTab(index, false);
}

void InteractionViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // The tables report their scrolling to the same delegate. Without this check, the end of a
    // vertical scroll in a list would be read as a page change, with its x offset of 0 meaning the
    // first tab.
    if (&scrollView != pager.get()) return;
    // Offset divided by page width: at 375 wide, an offset of 750 is tab 2. The cast truncates,
    // which fits because paging stops the pager on page borders.
    const long index = static_cast<long>(scrollView.contentOffset().x / screenW());
    if (index < 0 || index >= kTabCount) return;
    columnView->setCurrentPage(index, true);
    showTab(index, true);
}

// Common end of a strip tap and a swipe: records the tab, starts its first load if that is still
// due and updates the write button. The caller has already checked the range and moved the pager
// or the strip.
void InteractionViewController::showTab(long tab, bool refreshing)
{
    currentIndex = tab;
    if (loadMarks[tab].isLoad) {
        // Cleared when the load starts, not when it answers, so returning to the tab while the
        // call is running doesn't send it again. Later loads come from pulls.
        loadMarks[tab].isLoad = false;
        // The live list was already requested by creatTableViews, so its mark is only cleared.
        if (tab != kLiveTab) {
            // Only a swipe shows the pull indicator; the reply handler in loadFirstPage ends it.
            if (refreshing) tables[tab]->setPullTableIsRefreshing(true);
            loadFirstPage(tab);
        }
    }
    columnView->addButton->setHidden(tab != kReportTab);
}

// Opens the report composer; showTab keeps the strip's add button hidden outside the report tab.
void InteractionViewController::mustShowAddColumnView(const std::shared_ptr<UIButton>&)
{
    push(nw::ScreenRegistry::make("ReportNewsViewController"));
}

void InteractionViewController::openMemberCentre() { push(nw::ScreenRegistry::make("AdminViewController")); }

// ---- loading

void InteractionViewController::loadFirstPage(long tab)
{
    if (tab == kLiveTab) return;
    TQTool::showHud(view(), kOlderLoading, true);
    std::weak_ptr<InteractionViewController> weak = sharedAs<InteractionViewController>();
    const char* call = tab == kActivityTab ? "get.news.list" : "get.source.list";
    TQHTTPRequest::post(olderFirstPageParameters(tab), call, "Method",
                        [weak, tab](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // Shows the message but doesn't return, because the reply is still
                            // examined for rows below.
                            if (error) TQTool::showMessage(self->view());
                            // A failed call may still bring the stored copy of the same page.
                            const Json* data = nw::objectForKey(reply, "data");
                            // Without a data array, the rows on screen and the stored next page
                            // both stay as they were.
                            if (data && data->is_array()) {
                                (tab == kActivityTab ? self->dataListArray1 : self->dataListArray2) = *data;
                                // Page 1 is now shown, so the next load-more asks for page 2, even
                                // if the list had been paged further before the refresh. The tab's
                                // title is the key, so titles must differ.
                                self->nextPages[self->titleArray[tab]] = 2;
                                self->tables[tab]->reloadData();
                            }
                            // Outside the data check, so the indicator also ends when the call
                            // failed or brought no rows.
                            self->tables[tab]->setPullTableIsRefreshing(false);
                        });
    TQTool::hideHud(view(), true);
}

// Requests the following page and appends its unseen rows. The request calls return their reply
// directly, so they run on a background queue to keep the main thread free, and the result is
// handed back to the main queue before rows or views are touched.
void InteractionViewController::loadNextPage(long tab)
{
    if (tab == kLiveTab) return;
    TQTool::showHud(view(), kOlderLoading, true);
    Json parameters = olderFirstPageParameters(tab);
    if (tab == kActivityTab) parameters["place"] = "103";
    const auto stored = nextPages.find(titleArray[tab]);
    // With no first page taken yet there is no entry, and page 1 is asked for.
    parameters["pageIndex"] = stored == nextPages.end() ? 1 : stored->second;
    std::weak_ptr<InteractionViewController> weak = sharedAs<InteractionViewController>();
    // The parameters are captured by value because the block runs after this method has returned.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, tab, parameters] {
        const Json reply =
            tab == kActivityTab ? TQHTTPRequset::getNewsList(parameters) : TQHTTPRequset::getSourceList(parameters);
        dispatch_async(dispatch_get_main_queue(), [weak, tab, reply] {
            auto self = weak.lock();
            if (!self) return;
            TQTool::hideHud(self->view(), true);
            const Json* data = nw::objectForKey(reply, "data");
            if (data && data->is_array()) {
                // Pages can overlap when new items arrive on the server between two calls, so rows
                // already shown are skipped.
                nw::interaction::older::appendNewRows(tab == kActivityTab ? self->dataListArray1 : self->dataListArray2,
                                                      *data);
                // Advances only once a page was taken: after page 2 the entry becomes 3, while a
                // reply without a data array leaves it at 2 and the next pull asks for page 2
                // again.
                ++self->nextPages[self->titleArray[tab]];
                self->tables[tab]->reloadData();
            }
            self->tables[tab]->setPullTableIsLoadingMore(false);
        });
    });
}

// Loads the first or the next page of lives, as zhiboMoreFlag says; callers set that flag first.
// One page can feed all three sections.
void InteractionViewController::loadLiveData()
{
    livePageIndex = zhiboMoreFlag ? livePageIndex + 1 : 1;
    // Copied for the callback, since another pull may change the member before the reply arrives,
    // and the reply must be handled as the kind of load it was asked for.
    const bool more = zhiboMoreFlag;
    const Json parameters = {{"livetype", "-1"}, {"pageSize", kPageSize}, {"pageIndex", livePageIndex}};
    std::weak_ptr<InteractionViewController> weak = sharedAs<InteractionViewController>();
    TQHTTPRequest::post(parameters, "get.live.online", "Method",
                        [weak, more](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (!error && TQTool::checkData(reply)) {
                                // The old lives are dropped only when a good first page is in
                                // hand, so a failed refresh leaves the sections filled.
                                if (!more) self->liveNow = self->liveWill = self->liveOld = Json::array();
                                nw::interaction::older::sortLives(reply["data"], self->liveNow, self->liveWill,
                                                                  self->liveOld);
                                self->tables[kLiveTab]->reloadData();
                            }
                            // Refresh and load-more share this handler, so both indicators are
                            // ended whatever the outcome.
                            self->tables[kLiveTab]->setPullTableIsRefreshing(false);
                            self->tables[kLiveTab]->setPullTableIsLoadingMore(false);
                        });
}

// ---- PullTableViewDelegate

void InteractionViewController::pullTableViewDidTriggerRefresh(PullTableView& table)
{
    const long tab = tabOf(table);
    if (tab == kLiveTab) {
        zhiboMoreFlag = false;
        return loadLiveData();
    }
    // tabOf gives -1 for a table that isn't one of the tabs, and such a pull is ignored.
    if (tab >= 0) loadFirstPage(tab);
}

void InteractionViewController::pullTableViewDidTriggerLoadMore(PullTableView& table)
{
    const long tab = tabOf(table);
    if (tab == kLiveTab) {
        zhiboMoreFlag = true;
        return loadLiveData();
    }
    if (tab >= 0) loadNextPage(tab);
}

// ---- UITableViewDataSource

long InteractionViewController::tabOf(const UITableView& tableView) const
{
    const long tab = tableView.tag - kFirstTableTag;
    return tab >= 0 && tab < kTabCount ? tab : -1;
}

// A section other than 0 or 1 falls to the past lives, so callers should pass only the table's own
// section numbers. The reference points into the screen's list and is valid until that list
// changes.
const Json& InteractionViewController::liveSection(long section) const
{
    return section == 0 ? liveNow : section == 1 ? liveWill : liveOld;
}

long InteractionViewController::numberOfSectionsInTableView(UITableView& tableView)
{
    return tabOf(tableView) == kLiveTab ? static_cast<long>(kOlderLiveSections.size()) : 1;
}

long InteractionViewController::numberOfRowsInSection(UITableView& tableView, long section)
{
    switch (tabOf(tableView)) {
    case kActivityTab: return static_cast<long>(dataListArray1.size());
    case kLiveTab: return static_cast<long>(liveSection(section).size());
    case kReportTab: return static_cast<long>(dataListArray2.size());
    default: return 0;
    }
}

// Picks the cell by tab and, for activities, by article type. Rows are indexed directly, so the
// table must be reloaded whenever a list changes; otherwise it could ask for a row that no longer
// exists.
std::shared_ptr<UITableViewCell> InteractionViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    const long tab = tabOf(tableView);
    if (tab == kLiveTab) {
        auto cell = tableView.dequeueOrMakeCell<LiveCell>("LiveCell");
        // The marks of the now, upcoming and past sections.
        cell->setMarkImg(indexPath.section == 0 ? 2 : indexPath.section == 1 ? 0 : 4);
        cell->setCellUI(liveSection(indexPath.section)[row]);
        return cell;
    }
    const Json& record = tab == kActivityTab ? dataListArray1[row] : dataListArray2[row];
    // The same test decides the taller row in heightForRowAtIndexPath; if one changes alone, the
    // picture cell gets the wrong height.
    if (tab == kActivityTab && nw::integerValue(nw::objectForKey(record, "articletype")) == kOlderGallery) {
        auto cell = tableView.dequeueOrMakeCell<TQAtlasForThreePictureCell>("atlasCell");
        cell->fillPictures(textIn(record, "breviaryimges"), kOlderPlaceholder);
        cell->titleLabel->setText(textIn(record, "tlilte"));
        cell->setIsReaded(olderReadMark(record));
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        return cell;
    }
    // Separate reuse names keep the two kinds of row apart: an activity row has its time blanked
    // and its readImg hidden, and nothing here shows them again for a report row.
    const char* identifier = tab == kActivityTab ? "newsCell" : "newsCell2";
    auto cell = tableView.dequeueOrMakeCell<TQNewsCell>(identifier);
    // A report row is refilled from the record's news keys (it has none) before its own keys, so
    // it keeps its title and picture; an activity row shows no time or count (not the row's
    // placeholders).
    if (tab == kReportTab)
        cell->refersh(record);
    else {
        cell->timeLabe->setText("");
        cell->readImg()->setHidden(true);
    }
    // The text must be set before the measuring below, which reads it back from the label. The two
    // record kinds name their title field differently.
    cell->titleLabel->setText(textIn(record, tab == kActivityTab ? "tlilte" : "title"));
    CGRect title = cell->titleLabel->frame();
    // The label is as tall as its text needs at its present width, but no taller than kTitleCap.
    title.size.height =
        std::min(nw::measureText(cell->titleLabel->text(), cell->titleLabel->font, title.size.width).height,
                 TQNewsCell::kTitleCap);
    cell->titleLabel->setFrame(title);
    // Places the summary under the title as it now stands.
    cell->setMarkInteger(nw::integerValue(nw::objectForKey(record, "articletype")));
    cell->contentLabel->setText(nw::interaction::older::summaryOf(textIn(record, "notes")));
    const std::string picture = textIn(record, tab == kActivityTab ? "breviaryimges" : "image");
    if (!picture.empty()) nw::showWebPicture(cell->imageView_TQ, picture, kOlderPlaceholder);
    cell->setIsReaded(olderReadMark(record));
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> InteractionViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath)
{
    const long tab = tabOf(tableView);
    if (tab == kLiveTab) return kOlderLiveRow;
    if (tab == kActivityTab) {
        // If no record is found for the row, it falls through to the ordinary news height.
        const Json* record = nw::objectAtIndex(dataListArray1, static_cast<std::size_t>(indexPath.row));
        if (record && nw::integerValue(nw::objectForKey(*record, "articletype")) == kOlderGallery)
            return kOlderGalleryRow;
    }
    return kOlderNewsRow;
}

std::optional<CGFloat> InteractionViewController::heightForHeaderInSection(UITableView& tableView, long section)
{
    if (tabOf(tableView) != kLiveTab) return 0;
    // An empty section gets no header height, so its title doesn't stand over nothing; with at
    // least one live it is 30.
    return liveSection(section).empty() ? 0 : kOlderSectionHeader;
}

std::shared_ptr<UIView> InteractionViewController::viewForHeaderInSection(UITableView& tableView, long section)
{
    if (tabOf(tableView) != kLiveTab || section < 0 || section >= static_cast<long>(kOlderLiveSections.size()))
        return nullptr;
    const CGFloat W = screenW();
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, kOlderSectionHeader));
    header->setBackgroundColor(UIColor::colorWithHexString(kOlderBackground));
    auto title = UIView::make<UILabel>(CGRectMake(20, 5, 200, 20));
    title->setText(kOlderLiveSections[static_cast<std::size_t>(section)]);
    title->font = UIFont::systemFontOfSize(14);
    title->textColor = UIColor::colorWithHexString(kOlderSectionColour);
    header->addSubview(title);
    // One point high at y = 29, so it lies along the bottom edge of the 30-point header.
    auto line = UIView::make<UIView>(CGRectMake(0, 29, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kOlderSectionLine));
    header->addSubview(line);
    return header;
}

// Opens the detail screen that fits the tab and hands it the whole record. The parameter names
// differ from screen to screen and must match what each one is registered to read. A row without a
// record does nothing.
void InteractionViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (tabOf(tableView)) {
    case kActivityTab: {
        const Json* record = nw::objectAtIndex(dataListArray1, row);
        if (!record) return;
        const std::int64_t type = nw::integerValue(nw::objectForKey(*record, "articletype"));
        // Special topics (11) and galleries (10) have their own screens; other types open the news
        // detail, marked with isHUODONG.
        if (type == kOlderSpecialTopic)
            return push(nw::ScreenRegistry::make("TQNewsSpecialTopicViewController1", {{"dataDictionary", *record}}));
        if (type == kOlderGallery)
            return push(nw::ScreenRegistry::make("TQAtlasDetailViewController", {{"dataDictionary", *record}}));
        return push(nw::ScreenRegistry::make("NVRNewsDetailViewController",
                                             {{"newsDictionary", *record}, {"isHUODONG", true}}));
    }
    case kLiveTab: {
        const Json* record = nw::objectAtIndex(liveSection(indexPath.section), row);
        if (record) push(nw::ScreenRegistry::make("LivingViewController", {{"dataDic", *record}}));
        return;
    }
    case kReportTab: {
        const Json* record = nw::objectAtIndex(dataListArray2, row);
        if (record) push(nw::ScreenRegistry::make("ReportDetailController", {{"newsDictionary", *record}}));
        return;
    }
    default: return;
    }
}

void InteractionViewController::push(const std::shared_ptr<UIViewController>& screen)
{
    // Callers pass the registry's result straight in, so a null screen is ignored here instead of
    // at each call.
    if (!screen) return;
    // Must be set before the push, because the navigation controller reads it while pushing.
    screen->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

namespace nw::interaction {

// Makes the screen available by its class name; it has to run before anyone asks the registry for
// that name. The screen takes no parameters, so the JSON argument is ignored.
void registerOlderChannelScreen()
{
    ScreenRegistry::registerScreen(InteractionViewController::kClassName, [](const Json&) {
        return std::static_pointer_cast<UIViewController>(UIViewController::make<InteractionViewController>());
    });
}

}  // namespace nw::interaction
