/*
 * Shows one topic's page: a header for the topic and its posts below, a page at a time. The screen
 * starts from either an id or a record; initTopic settles which and installs the header, after
 * fetching the topic if there is an id. initData replaces the posts and loadData adds the next
 * ones, both for topicId(). The posts live in owner, which also supplies their cells, heights and
 * taps.
 */
#include "community/posts/topics/qj_showme_topic_detail_view_controller.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "community/posts/feed/record_screen.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

std::shared_ptr<QJShowmeTopicDetailViewController> QJShowmeTopicDetailViewController::initWithId(std::int64_t topicId)
{
    auto screen = UIViewController::make<QJShowmeTopicDetailViewController>();
    // With an id of 1 or more initTopic fetches the topic; model stays unset until the reply.
    screen->Id = topicId;
    return screen;
}

std::shared_ptr<QJShowmeTopicDetailViewController>
QJShowmeTopicDetailViewController::initWithModel(const std::shared_ptr<QJShmHottopic>& model)
{
    auto screen = UIViewController::make<QJShowmeTopicDetailViewController>();
    // Id isn't set here. As long as it is below 1, initTopic uses this record and sends no request
    // for the topic.
    screen->model = model;
    return screen;
}

QJShowmeTopicDetailViewController::~QJShowmeTopicDetailViewController()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void QJShowmeTopicDetailViewController::viewDidLoad()
{
    QJShowmeBaseViewController::viewDidLoad();
    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    // The table starts 64 points down and is shorter by the same amount, so it ends at the bottom
    // edge: with H 568 it is 504 high.
    auto table = nw::posts::addShowTable(sharedAs<QJShowmeTopicDetailViewController>(), CGRectMake(0, 64, W, H - 64));
    listPostsIn(table, 0);
    owner->refreshOnAdd();

    initTopic();
    // Started after initTopic, which empties the rows and resets the page index, so the refresh
    // begins from a clean state.
    if (auto header = table->refreshHeader()) header->beginRefreshing();
}

bool QJShowmeTopicDetailViewController::navgationBarPlusDidClicked(long side, long index)
{
    // The base class gets the click first, and true means it has dealt with it.
    if (QJShowmeBaseViewController::navgationBarPlusDidClicked(side, index)) return true;
    // The model is null until a topic fetched by id arrives, or if that fetch fails; the jump then
    // gets an empty std::any instead of one that holds a null pointer.
    if (side == 2) QJShmJumpManager::jumpWithVc(navigationController(), model ? std::any(model) : std::any(), 5);
    return true;
}

bool QJShowmeTopicDetailViewController::navgationBarPlusStatusBarDidClick()
{
    if (auto table = tableView()) table->setContentOffset(CGPointMake(0, 40), true);
    return true;
}

void QJShowmeTopicDetailViewController::installHeader()
{
    auto table = tableView();
    if (!table) return;
    auto header = UIView::make<QJShmTopicHeader>();
    // Filled before it goes into the table, because setModel gives the header its height and a
    // table view goes by the height the header has when it is set.
    header->setModel(model);
    table->setTableHeaderView(header);
}

void QJShowmeTopicDetailViewController::initTopic()
{
    pageIndex = 1;
    owner->rows.clear();
    if (Id < 1) {
        if (model) installHeader();
        return;
    }
    QJNetworkHUD::showHud();
    // Limits the wait to 3 seconds if the reply is slow. The block captures nothing, so it doesn't
    // keep the screen alive.
    dispatch_after(3.0, dispatch_get_main_queue(), [] { QJNetworkHUD::hideHud(); });
    std::weak_ptr<QJShowmeTopicDetailViewController> weak = sharedAs<QJShowmeTopicDetailViewController>();
    QJShmData::shmHottopicWithId(Id, [weak](auto topics) {
        // Hidden before the screen is checked, so the indicator also goes away when the member has
        // already left the page.
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        if (!self) return;
        // A failed request and an unknown id both give a null model. The header is installed all
        // the same and shows its placeholder and empty texts.
        self->model = topics && !topics->empty() ? topics->front() : nullptr;
        self->installHeader();
    });
}

void QJShowmeTopicDetailViewController::initData()
{
    pageIndex = 1;
    std::weak_ptr<QJShowmeTopicDetailViewController> weak = sharedAs<QJShowmeTopicDetailViewController>();
    QJShmData::shmShowmeWithPageIndexTopic(1, kPageSize, topicId(), [weak](auto posts) {
        auto self = weak.lock();
        if (!self) return;
        auto table = self->tableView();
        if (table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
        // Emptied whether or not posts came, so a failed refresh leaves no rows instead of the old
        // ones.
        self->owner->rows.clear();
        if (posts) self->owner->appendPosts(*posts);
        if (table) table->reloadData();
    });
}

void QJShowmeTopicDetailViewController::loadData()
{
    // Raised before the request, so the reply is passed on together with the page number asked
    // for.
    pageIndex += 1;
    std::weak_ptr<QJShowmeTopicDetailViewController> weak = sharedAs<QJShowmeTopicDetailViewController>();
    QJShmData::shmShowmeWithPageIndexTopic(pageIndex, kPageSize, topicId(), [weak](auto posts) {
        auto self = weak.lock();
        if (!self) return;
        self->owner->takeNextPage(self->pageIndex, posts);
    });
}

long QJShowmeTopicDetailViewController::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(owner->rows.size());
}

std::shared_ptr<UITableViewCell> QJShowmeTopicDetailViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                          const NSIndexPath& indexPath)
{
    auto cell = owner->postCell(tableView, static_cast<std::size_t>(indexPath.row), 10);
    // Zero inset and margins let the line between two posts run edge to edge.
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
    return cell;
}

std::optional<CGFloat> QJShowmeTopicDetailViewController::heightForRowAtIndexPath(UITableView&,
                                                                                  const NSIndexPath& indexPath)
{
    return owner->rowHeight(static_cast<std::size_t>(indexPath.row));
}

void QJShowmeTopicDetailViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    owner->openRow(static_cast<std::size_t>(indexPath.row));
}

namespace nw::posts {

void registerTopicDetailScreen()
{
    // The second type is the record that initWithModel accepts, so the two have to change
    // together.
    registerRecordScreen<QJShowmeTopicDetailViewController, QJShmHottopic>();
}

}  // namespace nw::posts
