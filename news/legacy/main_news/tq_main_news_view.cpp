/*
 * Shows the main news as a table of three sections: a picture carousel, a short top list and the
 * paged news list. requestPage fills them from separate replies, each replacing its own list and
 * reloading the table, so they may arrive in any order. News rows get a read mark from the local
 * database as they arrive, and a tap stores a new one. Taps leave through the delegate as a kind
 * from 1 to 4 with the record, and MainNewsHost turns that kind into a page. Reply handlers hold
 * the view weakly, so a reply that outlives it is dropped.
 */
#include "news/legacy/main_news/tq_main_news_view.hpp"

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/stores/tq_library_sqlite.hpp"
#include "foundation/tools/unit.hpp"
#include "news/home/cells/row_look.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "news/legacy/legacy_lists.hpp"
#include "platform/core/date.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {

using nw::description;
using nw::integerValue;
using nw::objectAtIndex;
using nw::objectForKey;

// Added by this view to its copy of each news row, not sent by the server; the record given to the
// delegate carries it too.
constexpr const char* kMainNewsReadKey = "isReaded_tq_tq_tq";
constexpr const char* kMainNewsPlaceholder = "list_default@2x.png";
constexpr std::size_t kMainNewsSummary = 28;

// Points into reply, so it is valid only as long as the reply is. Null means no usable list, which
// requestPage treats differently from an empty array.
const Json* mainNewsData(const Json& reply)
{
    const Json* data = objectForKey(reply, "data");
    return data && data->is_array() ? data : nullptr;
}

using nw::news::recordText;

bool mainNewsRead(const Json& row)
{
    const Json* read = objectForKey(row, kMainNewsReadKey);
    // Only a boolean true counts as read; a missing key or a value of another type means unread.
    return read && read->is_boolean() && read->get<bool>();
}

// The top list and the news list share this call and differ in place, size and page.
Json mainNewsListParameters(const char* place, std::int64_t size, std::int64_t page)
{
    return {{"gallery", "2"}, {"articletype", "0"}, {"istop", "0"}, {"iscommend", "0"},
            {"place", place},  {"pageSize", size},   {"pageIndex", page}};
}

}  // namespace

void TQMainNewsView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    tableView = UITableView::withStyle<PullTableView>(bounds(), UITableViewStylePlain);
    tableView->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    // These three take the view from shared_from_this, so a shared pointer must own it before this
    // runs.
    tableView->setDataSource(std::dynamic_pointer_cast<UITableViewDataSource>(shared_from_this()));
    tableView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    tableView->setPullDelegate(std::dynamic_pointer_cast<PullTableViewDelegate>(shared_from_this()));
    addSubview(tableView);
    // Sends the first requests before the creator can set delegate; that works because delegate is
    // looked up only when something is tapped.
    refreshTable();
}

// The result is also a position: MainNewsHost opens pages[kind - 1]. Type 11 gives kind 3 and so
// the third page, and an unknown type gives 1, the news detail page.
long TQMainNewsView::tapKind(std::int64_t articleType)
{
    switch (articleType) {
    case 5:
        return 2;
    case 3:
    case 11:
        return 3;
    case 10:
        return 4;
    default:
        return 1;
    }
}

// Keeps the 320 by 160 shape on tall screens: a width of 375 gives 187.5. The row height and the
// carousel's frame both come from here, so they agree.
CGFloat TQMainNewsView::carouselHeight() { return nw::news::isTallScreen() ? nw::news::screenWidth() / 320 * 160 : 160; }

// ---- loading

void TQMainNewsView::refreshTable() { requestPage(pageIndex); }

// pageIndex moves on only when a page brings rows, so after a failed load the next pull asks for
// the same page again.
void TQMainNewsView::loadMoreDataToTable() { requestPage(pageIndex + 1); }

void TQMainNewsView::requestPage(std::int64_t page)
{
    tableView->setPullLastRefreshDate(NSDate::date());
    auto self = sharedAs<UIView>();
    TQTool::showHud(self, "正在加载数据", true);
    std::weak_ptr<TQMainNewsView> weak = sharedAs<TQMainNewsView>();
    // The carousel and the top list belong to the first page; loading further pages leaves them
    // alone.
    if (page == 1) {
        // When this is false no carousel request goes out, and while focusPictures is empty its
        // row has height 0.
        if (Unit::checkIOSSettingReview()) {
            TQHTTPRequest::post({{"coulmntype", 0}, {"gallery", 2}, {"place", 102}}, "get.news.picture", "Method",
                                [weak](const Json& reply, const std::optional<nw::HttpError>&) {
                auto view = weak.lock();
                if (!view) return;
                // A reply without a list keeps the pictures already shown. The top list below does
                // the same.
                if (const Json* data = mainNewsData(reply)) view->focusPictures = *data;
                view->tableView->reloadData();
            });
        }
        TQHTTPRequest::post(mainNewsListParameters("101", 3, 1), "get.news.list", "Method",
                            [weak](const Json& reply, const std::optional<nw::HttpError>&) {
            auto view = weak.lock();
            if (!view) return;
            if (const Json* data = mainNewsData(reply)) view->topList = *data;
            view->tableView->reloadData();
        });
    }
    TQHTTPRequest::post(mainNewsListParameters("", pageSize, page), "get.news.list", "Method",
                        [weak, page](const Json& reply, const std::optional<nw::HttpError>& error) {
        auto view = weak.lock();
        if (!view) return;
        // Only the news list reports a failure to the user; the other two requests fail quietly.
        if (error) TQTool::showMessage(view);
        const Json* data = mainNewsData(reply);
        Json marked = Json::array();
        for (const auto& row : data ? *data : Json::array()) {
            // A row that is no object becomes an empty one, because the key lookups and the added
            // mark below need an object.
            Json copy = row.is_object() ? row : Json::object();
            auto session = TQLibrarySqlite::sharedLibrarySqlite().openDataBase();
            // Asks with the same id, type and 0 that didSelectRowAtIndexPath stores, so the two
            // must change together. Without an open database the row counts as unread.
            copy[kMainNewsReadKey] = session && session.queryExistID(copy.value("newsid", Json()), copy.value("articletype", Json()), 0);
            marked.push_back(std::move(copy));
        }
        if (page == 1) {
            // A failed reply without data leaves the old list in place; a successful one without
            // data empties it.
            if (!error || data) {
                view->newsList = marked;
                view->pageIndex = 1;
            }
        } else if (!marked.empty()) {
            // Pages can overlap when news is added between two loads; appendUnseen leaves out the
            // rows already held. The page number advances even if nothing new was in it, so the
            // next pull goes further.
            view->newsList = nw::news::legacy::appendUnseen(view->newsList, marked);
            view->pageIndex = page;
        }
        view->tableView->reloadData();
    });
    TQTool::hideHud(self, true);
}

// ---- PullTableViewDelegate

void TQMainNewsView::pullTableViewDidTriggerRefresh(PullTableView& table)
{
    // refreshTable asks for whatever pageIndex says, so it is set back first. If the refresh
    // fails, the old rows stay and the next load asks for page 2, whose known rows are skipped.
    pageIndex = 1;
    refreshTable();
    if (!table.pullTableIsRefreshing()) return;
    std::weak_ptr<TQMainNewsView> weak = sharedAs<TQMainNewsView>();
    // The pull state is cleared on a later turn of the main queue, once this callback has
    // returned, and does not wait for the replies.
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto view = weak.lock()) view->tableView->setPullTableIsRefreshing(false);
    });
}

void TQMainNewsView::pullTableViewDidTriggerLoadMore(PullTableView& table)
{
    loadMoreDataToTable();
    if (!table.pullTableIsLoadingMore()) return;
    std::weak_ptr<TQMainNewsView> weak = sharedAs<TQMainNewsView>();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto view = weak.lock()) view->tableView->setPullTableIsLoadingMore(false);
    });
}

// ---- TQShowNewsImageViewDelegate

void TQMainNewsView::tapDictionary(UIView&, const Json& item)
{
    // Carousel items go through the same mapping as the rows, so a picture and a row of one type
    // open the same page.
    if (auto listener = delegate.lock()) listener->TQNewsSelect(tapKind(integerValue(objectForKey(item, "articletype"))), item);
}

// ---- the table

long TQMainNewsView::numberOfRowsInSection(UITableView&, long section)
{
    // The carousel row exists even without pictures; its height of 0 hides it.
    if (section == 0) return 1;
    return static_cast<long>((section == 1 ? topList : newsList).size());
}

std::shared_ptr<UITableViewCell> TQMainNewsView::cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    const std::size_t row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("cell");
        // The carousel is built once per cell and found again by its tag, so a reused cell does
        // not collect a second one.
        if (!cell) {
            cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, "cell");
            auto carousel = TQShowNewsImageView::make(CGRect{0, 0, nw::news::screenWidth(), carouselHeight()}, Json::array());
            carousel->tag = kCarouselTag;
            carousel->delegate = std::dynamic_pointer_cast<TQShowNewsImageViewDelegate>(shared_from_this());
            cell->contentView()->addSubview(carousel);
        }
        if (auto carousel = std::dynamic_pointer_cast<TQShowNewsImageView>(cell->contentView()->viewWithTag(kCarouselTag))) {
            carousel->setNewsArray(focusPictures);
            // Content, visibility and frame are set on each fill, because the cell may have been
            // made before the pictures arrived.
            carousel->setHidden(focusPictures.empty());
            carousel->setFrame(CGRect{0, 0, nw::news::screenWidth(), focusPictures.empty() ? 0 : carouselHeight()});
        }
        return cell;
    }
    if (indexPath.section == 1) {
        auto cell = table.dequeueOrMakeCell<TQSortCell>("sortCell");
        const Json* record = objectAtIndex(topList, row);
        if (record) {
            // Kept in the cell for the tap: didSelectRowAtIndexPath reads markInteger back to
            // choose the kind.
            cell->setMarkInteger(integerValue(objectForKey(*record, "articletype")));
            cell->titleLabel->setText(recordText(*record, "tlilte"));
        }
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        return cell;
    }
    const Json* record = objectAtIndex(newsList, row);
    const Json empty = Json::object();
    const Json& news = record ? *record : empty;
    // heightForRowAtIndexPath makes the same test, and the two must stay alike, or a three-picture
    // cell would get the 80 points of a plain row.
    if (integerValue(objectForKey(news, "articletype")) == 10) {
        auto cell = table.dequeueOrMakeCell<TQAtlasForThreePictureCell>("atlasCell");
        cell->fillPictures(recordText(news, "breviaryimges"), kMainNewsPlaceholder);
        cell->titleLabel->setText(recordText(news, "tlilte"));
        cell->setIsReaded(mainNewsRead(news));
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        return cell;
    }
    auto cell = table.dequeueOrMakeCell<TQNewsCell>("newsCell");
    cell->titleLabel->setText(recordText(news, "tlilte"));
    const std::string notes = recordText(news, "notes");
    // Cut without an ellipsis: a text of 28 is shown whole, one of 30 loses its last 2.
    cell->contentLabel->setText(nw::length(notes) > kMainNewsSummary ? nw::substringToIndex(notes, kMainNewsSummary) : notes);
    cell->setMarkInteger(integerValue(objectForKey(news, "articletype")));
    if (const Json* picture = objectForKey(news, "breviaryimges"); picture && picture->is_string() && !picture->get<std::string>().empty())
        nw::news::showPicture(cell->imageView_TQ, picture->get<std::string>(), kMainNewsPlaceholder);
    cell->refersh(news);
    cell->setIsReaded(mainNewsRead(news));
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

std::optional<CGFloat> TQMainNewsView::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return focusPictures.empty() ? 0 : carouselHeight();
    if (indexPath.section == 1) return 35;
    const Json* record = objectAtIndex(newsList, static_cast<std::size_t>(indexPath.row));
    return record && integerValue(objectForKey(*record, "articletype")) == 10 ? 115 : 80;
}

void TQMainNewsView::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    const std::size_t row = static_cast<std::size_t>(indexPath.row);
    auto listener = delegate.lock();
    auto cell = table.cellForRowAtIndexPath(indexPath);
    // The class of the cell decides the path. The carousel's row is a plain cell outside section
    // 2, so it ends at the record test below; its pictures report through tapDictionary.
    if (auto sort = std::dynamic_pointer_cast<TQSortCell>(cell)) {
        const Json* record = objectAtIndex(topList, row);
        if (listener && record) listener->TQNewsSelect(tapKind(sort->markInteger()), *record);
        return;
    }
    const Json* record = indexPath.section == 2 ? objectAtIndex(newsList, row) : nullptr;
    if (!record) return;
    if (std::dynamic_pointer_cast<TQAtlasForThreePictureCell>(cell)) {
        // The same kind that tapKind gives for type 10, the type that produced this cell.
        if (listener) listener->TQNewsSelect(4, *record);
        return;
    }
    if (!std::dynamic_pointer_cast<TQNewsCell>(cell)) return;
    {
        auto session = TQLibrarySqlite::sharedLibrarySqlite().openDataBase();
        // The row is marked only once the database has taken the entry, so the list does not show
        // a mark that a reload would lose.
        if (session && session.insertID(record->value("newsid", Json()), record->value("articletype", Json()), 0))
            newsList[row][kMainNewsReadKey] = true;
    }
    table.reloadData();
    // Reads the row again from newsList, so the listener gets it with the fresh mark.
    if (listener) listener->TQNewsSelect(tapKind(integerValue(objectForKey(newsList[row], "articletype"))), newsList[row]);
}

// ---- a screen for it

namespace {

// Holds the list under a white bar and opens the pages its taps name.
class MainNewsHost : public UIViewController, public TQMainNewsDelegate {
public:
    void viewDidLoad() override
    {
        UIViewController::viewDidLoad();
        view()->setBackgroundColor(UIColor::colorWithHexString("#F4F4F4"));
        const CGFloat W = nw::news::screenWidth(), top = 64;
        auto bar = TQBarView::make(CGRect{0, 0, W, top}, "要闻");
        // The controller's view holds the bar and the bar holds this block, so a strong pointer
        // here would keep the controller alive.
        std::weak_ptr<MainNewsHost> weak = sharedAs<MainNewsHost>();
        bar->myblock = [weak](const std::shared_ptr<UIButton>&) {
            auto self = weak.lock();
            if (auto navigation = self ? self->navigationController() : nullptr) navigation->popViewControllerAnimated(true);
        };
        view()->addSubview(bar);
        // Takes the height left under the bar: a view 667 high gives a list of 603.
        list = UIView::make<TQMainNewsView>(CGRect{0, top, W, view()->frame().size.height - top});
        list->delegate = std::dynamic_pointer_cast<TQMainNewsDelegate>(shared_from_this());
        view()->addSubview(list);
    }
    void TQNewsSelect(long kind, const Json& record) override
    {
        // Ordered by the kinds of TQMainNewsView::tapKind, so a new kind needs its entry at the
        // matching place. Each page expects the record under its own argument name.
        static const std::pair<const char*, const char*> pages[] = {{"NVRNewsDetailViewController", "newsDictionary"},
                                                                   {"LivingViewController", "dataDic"},
                                                                   {"TQNewsSpecialTopicViewController1", "dataDictionary"},
                                                                   {"TQAtlasDetailViewController", "dataDictionary"}};
        // Guards the array access below, since the kind arrives as a plain number.
        if (kind < 1 || kind > 4) return;
        const auto& [name, key] = pages[kind - 1];
        auto screen = nw::ScreenRegistry::make(name, {{key, record}});
        auto navigation = navigationController();
        // Nothing opens when the registry gives no screen for the name or the host is not inside a
        // navigation controller.
        if (!screen || !navigation) return;
        screen->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(screen, true);
    }
    std::shared_ptr<TQMainNewsView> list;
};

}  // namespace

namespace nw::news::legacy {

void registerMainNewsScreen()
{
    // The registered name is that of the view, but what gets made is the controller around it,
    // since a view cannot be pushed by itself.
    ScreenRegistry::registerScreen("TQMainNewsView", [](const Json&) {
        auto screen = UIViewController::make<MainNewsHost>();
        screen->hidesBottomBarWhenPushed = true;
        return screen;
    });
}

}  // namespace nw::news::legacy
