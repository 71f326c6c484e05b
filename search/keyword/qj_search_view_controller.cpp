/*
 * Fills the news list of the keyword search. initData asks for page 1 and replaces the rows,
 * loadData asks for the following page and appends. Both draw a number from requestSerial_ before
 * asking, and the reply compares it with the latest before it may touch dataArray. The replies
 * hold the screen weakly and do nothing once it is gone. The table methods read dataArray by row,
 * and a tapped row goes to open, which picks the next screen by articletype.
 */
#include "search/keyword/qj_search_view_controller.hpp"

#include "api/news/dovuza_data.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/home/cells/dovuza_cell.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
// Keeps the order of the records and drops those that are not DOVuza, null ones included, since
// the cast gives null for both. A page can therefore add fewer rows than it had records.
std::vector<std::shared_ptr<DOVuza>> newsItems(const DOVuzaData::Records& records)
{
    std::vector<std::shared_ptr<DOVuza>> items;
    for (const auto& record : records)
        if (auto item = std::dynamic_pointer_cast<DOVuza>(record)) items.push_back(item);
    return items;
}
}  // namespace

std::shared_ptr<QJSearchViewController> QJSearchViewController::initWithValue(const std::string& value)
{
    auto screen = UIViewController::make<QJSearchViewController>();
    // Stored after make returns, so code that runs inside make still sees the former searchValue.
    screen->searchValue = value;
    return screen;
}

void QJSearchViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    currentIndex = 1;
    buildKeywordSearch("QJSearchKey");
    std::weak_ptr<QJSearchViewController> weak = sharedAs<QJSearchViewController>();
    // A drag on the view puts the keyboard away. The handler holds the screen weakly because the
    // view keeps the recognizer and the screen keeps the view; a strong capture would close that
    // ring and neither would be freed.
    view()->addGestureRecognizer(
        UIGestureRecognizer::make<UIPanGestureRecognizer>(shared_from_this(), "pan:", [weak](const auto&) {
            if (auto self = weak.lock()) self->view()->endEditing(true);
        }));
}

void QJSearchViewController::initData()
{
    currentIndex = 1;
    // Raising the number here also outdates a loadData request still under way, so its late rows
    // cannot be appended to the new page 1.
    const std::uint64_t serial = ++requestSerial_;
    std::weak_ptr<QJSearchViewController> weak = sharedAs<QJSearchViewController>();
    DOVuzaData::searchNewsWithKey(searchKey, 1, [weak, serial](std::optional<DOVuzaData::Records> records) {
        auto self = weak.lock();
        if (!self) return;
        auto table = self->tableView();
        if (records && serial == self->requestSerial_) {
            self->dataArray = newsItems(*records);
            if (table) table->reloadData();
        }
        if (table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
    });
}

void QJSearchViewController::loadData()
{
    currentIndex += 1;
    const std::uint64_t serial = ++requestSerial_;
    // Copied because currentIndex may have moved on by the time the reply arrives.
    const std::int64_t page = currentIndex;
    std::weak_ptr<QJSearchViewController> weak = sharedAs<QJSearchViewController>();
    DOVuzaData::searchNewsWithKey(searchKey, page, [weak, serial, page](std::optional<DOVuzaData::Records> records) {
        auto self = weak.lock();
        if (!self) return;
        auto table = self->tableView();
        if (serial == self->requestSerial_) {
            if (records) {
                for (auto& item : newsItems(*records)) self->dataArray.push_back(std::move(item));
                if (table) table->reloadData();
            } else if (self->currentIndex == page) {
                // Gives the page back: with currentIndex 3 the request was for page 4, a failure
                // returns it to 3, and the next loadData asks for 4 again.
                self->currentIndex = page - 1;
            }
        }
        if (table && table->refreshFooter()) table->refreshFooter()->endRefreshing();
    });
}

// ---- table

long QJSearchViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<UITableViewCell> QJSearchViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath)
{
    auto cell = DOVuzaCell::cellWithTableView(tableView);
    // A negative row becomes a huge unsigned number, so the one comparison below rejects both ends
    // of the range.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataArray.size()) cell->setModel(dataArray[row]);
    return cell;
}

std::optional<CGFloat> QJSearchViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < dataArray.size() ? DOVuzaCell::heightFor(*dataArray[row]) : 0;
}

void QJSearchViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataArray.size()) open(*dataArray[row]);
}

// Both topics and albums are addressed by connectid, the album taking it as newsId and albumId
// alike; every other articletype opens by newsid.
void QJSearchViewController::open(const DOVuza& item)
{
    std::shared_ptr<UIViewController> page;
    if (item.articletype == 11)
        page = nw::ScreenRegistry::make("DOVuzaSpecialTopicViewController", {{"connectId", item.connectid}});
    else if (item.articletype == 10)
        page = nw::ScreenRegistry::make("DOVuzaAlbumViewController", {{"newsId", item.connectid},
                                                                     {"albumId", item.connectid},
                                                                     {"title", item.tlilte},
                                                                     {"image", item.breviaryimges}});
    else
        page = nw::ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", item.newsid}});
    auto nav = navigationController();
    // Nothing is pushed when the registry gives no screen or this one is not inside a navigation
    // controller.
    if (!page || !nav) return;
    // Has to be set before the push, which is when the navigation controller reads it.
    page->hidesBottomBarWhenPushed = true;
    nav->pushViewController(page, true);
}

namespace nw::search {

void registerKeywordSearchScreen() { registerKeywordSearch<QJSearchViewController>(); }

}  // namespace nw::search
