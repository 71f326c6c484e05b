#include "community/posts/topics/qj_showme_topic_view_controller.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/feed/post_owner.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "community/posts/topics/qj_shm_hottopic_list_cell.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

std::shared_ptr<QJShowmeTopicViewController> QJShowmeTopicViewController::initWithFlag(bool flag)
{
    auto screen = UIViewController::make<QJShowmeTopicViewController>();
    screen->flag = flag;
    return screen;
}

void QJShowmeTopicViewController::viewDidLoad()
{
    QJShowmeDetailBaseViewController::viewDidLoad();
    setCenterTitle("热门话题");
    setCenterTitleColor(UIColor::colorWithHexString("#909090"));
    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    auto table = nw::posts::addShowTable(sharedAs<QJShowmeTopicViewController>(), CGRectMake(0, 64, W, H - 64));
    tableView_ = table;
    if (auto header = table->refreshHeader()) header->beginRefreshing();
}

void QJShowmeTopicViewController::viewDidAppear(bool animated)
{
    QJShowmeDetailBaseViewController::viewDidAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void QJShowmeTopicViewController::initData()
{
    pageIndex = 1;
    std::weak_ptr<QJShowmeTopicViewController> weak = sharedAs<QJShowmeTopicViewController>();
    QJShmData::shmHottopicWithPageIndex(1, kPageSize, [weak](auto topics) {
        auto self = weak.lock();
        if (!self) return;
        auto table = self->tableView();
        if (table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
        if (!topics || topics->empty()) return;
        self->hotTopic = *topics;
        if (table) table->reloadData();
    });
}

void QJShowmeTopicViewController::loadData()
{
    pageIndex += 1;
    std::weak_ptr<QJShowmeTopicViewController> weak = sharedAs<QJShowmeTopicViewController>();
    QJShmData::shmHottopicWithPageIndex(pageIndex, kPageSize, [weak](auto topics) {
        auto self = weak.lock();
        if (!self) return;
        nw::posts::appendTopicPage(self->hotTopic, self->pageIndex, topics, self->tableView());
    });
}

long QJShowmeTopicViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(hotTopic.size());
}

std::shared_ptr<UITableViewCell> QJShowmeTopicViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath)
{
    return QJShmHottopicListCell::rowOf(tableView, hotTopic, indexPath);
}

std::optional<CGFloat> QJShowmeTopicViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return hotTopic.empty() ? 0 : QJShmHottopicListCell::rowHeight();
}

void QJShowmeTopicViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= hotTopic.size()) return;
    auto topic = hotTopic[row];
    if (!flag) return QJShmJumpManager::jumpWithVc(navigationController(), topic, 0);
    // The very record of the row goes to the publishing page.
    NSNotificationCenter::defaultCenter().postNotificationName("kShowmeHottopicDidSeledtedNotification", nullptr,
                                                               {{"kHottopic", nw::posts::recordArgument(topic)}});
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

namespace nw::posts {

void registerTopicScreens()
{
    ScreenRegistry::registerScreen(QJShowmeTopicViewController::kClassName, [](const Json& arguments) {
        const bool picker = arguments.is_object() && arguments.value("flag", false);
        return std::static_pointer_cast<UIViewController>(QJShowmeTopicViewController::initWithFlag(picker));
    });
}

}  // namespace nw::posts
