/*
 * Lists the topics that match a text, a page at a time. initWithValue stores the text before the
 * view loads, and viewDidLoad hands it to dataWithKey once the page is built. initData replaces
 * hotTopic with page 1 and loadData appends the following page; both read searchKey and share
 * currentIndex. The table methods draw from hotTopic.
 */
#include "community/posts/search/qj_shm_search_topic_view_controller.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "community/posts/search/qj_shm_search_view_controller.hpp"
#include "community/posts/topics/qj_shm_hottopic_list_cell.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

std::shared_ptr<QJShmSearchTopicViewController> QJShmSearchTopicViewController::initWithValue(const std::string& value)
{
    auto screen = UIViewController::make<QJShmSearchTopicViewController>();
    screen->searchValue = value;
    return screen;
}

void QJShmSearchTopicViewController::viewDidLoad()
{
    // The call names QJViewControllerPlus, so a viewDidLoad of KeywordSearchScreen itself would be
    // passed over; buildKeywordSearch sets the page up instead.
    QJViewControllerPlus::viewDidLoad();
    currentIndex = 1;
    buildKeywordSearch(nw::posts::kShowSearchWords);
    // The text to search is already known, so the panel is put out of the way before the search
    // starts.
    if (auto panel = scrollView()) {
        panel->setHidden(true);
        panel->setAlpha(0);
    }
    dataWithKey(searchValue);
}

void QJShmSearchTopicViewController::searchBoxCancel()
{
    view()->endEditing(true);
    // The show search is the root of its own navigation controller, so popping to the root reaches
    // it from any depth.
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void QJShmSearchTopicViewController::initData()
{
    currentIndex = 1;
    std::weak_ptr<QJShmSearchTopicViewController> weak = sharedAs<QJShmSearchTopicViewController>();
    QJShmData::shmHottopicWithPageIndex(1, kPageSize, searchKey, [weak](auto topics) {
        auto self = weak.lock();
        if (!self) return;
        // A failed request counts as an empty result, so topics of an earlier word don't stay
        // under the new one.
        self->hotTopic = topics.value_or(QJShmData::List<QJShmHottopic>());
        auto table = self->tableView();
        if (!table) return;
        table->reloadData();
        if (table->refreshHeader()) table->refreshHeader()->endRefreshing();
    });
}

void QJShmSearchTopicViewController::loadData()
{
    currentIndex += 1;
    std::weak_ptr<QJShmSearchTopicViewController> weak = sharedAs<QJShmSearchTopicViewController>();
    QJShmData::shmHottopicWithPageIndex(currentIndex, kPageSize, searchKey, [weak](auto topics) {
        auto self = weak.lock();
        if (!self) return;
        // currentIndex was raised before the request, so it goes in by reference: if page 2 brings
        // nothing, it returns to 1 and the next try asks for page 2 again.
        nw::posts::appendTopicPage(self->hotTopic, self->currentIndex, topics, self->tableView());
    });
}

long QJShmSearchTopicViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(hotTopic.size());
}

std::shared_ptr<UITableViewCell> QJShmSearchTopicViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                       const NSIndexPath& indexPath)
{
    return QJShmHottopicListCell::rowOf(tableView, hotTopic, indexPath);
}

std::optional<CGFloat> QJShmSearchTopicViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return QJShmHottopicListCell::rowHeight();
}

std::optional<CGFloat> QJShmSearchTopicViewController::heightForHeaderInSection(UITableView&, long)
{
    // 40 is the height searchSectionHeader gives its view.
    return hotTopic.empty() ? 0 : 40;
}

std::shared_ptr<UIView> QJShmSearchTopicViewController::viewForHeaderInSection(UITableView&, long)
{
    return nw::posts::searchSectionHeader("相关话题");
}

void QJShmSearchTopicViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < hotTopic.size()) QJShmJumpManager::jumpWithVc(navigationController(), hotTopic[row], 0);
}

namespace nw::posts {

void registerSearchTopicScreen() { nw::search::registerKeywordSearch<QJShmSearchTopicViewController>(); }

}  // namespace nw::posts
