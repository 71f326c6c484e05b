/*
 * Searches one key for topics and posts and shows both in one table, topics in section 0 and posts
 * in section 1. initData asks for the topics first and for the posts from within that reply, then
 * reloads the table once for both. Topics live in hotTopic; post rows live in owner, which also
 * supplies their cells, heights and taps. loadData adds further posts and leaves the topics alone.
 */
#include "community/posts/search/qj_shm_search_view_controller.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "community/posts/topics/qj_shm_hottopic_list_cell.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {
// Must stay equal to the 40 points that searchSectionHeader uses for its frame.
constexpr CGFloat kSearchSectionHeader = 40;
// These are table section indexes, so they have to fit the count of 2 from
// numberOfSectionsInTableView. kSearchPosts is also handed to the owner, which has to work on the
// same section.
constexpr long kSearchTopics = 0, kSearchPosts = 1;
}  // namespace

std::shared_ptr<QJShmSearchViewController> QJShmSearchViewController::initWithValue(const std::string& value)
{
    auto screen = UIViewController::make<QJShmSearchViewController>();
    screen->searchValue = value;
    return screen;
}

// Takes the screen off the notification center, so that no notification is sent to a destroyed
// object.
QJShmSearchViewController::~QJShmSearchViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void QJShmSearchViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    currentIndex = 1;
    buildKeywordSearch(nw::posts::kShowSearchWords);
    // Comes after the page is built, because the owner is given the table and the section its
    // posts appear in.
    owner->attach(sharedAs<UIViewController>(), tableView(), kSearchPosts);
}

void QJShmSearchViewController::viewWillAppear(bool animated)
{
    KeywordSearchScreen::viewWillAppear(animated);
    // Switched on here and off in viewWillDisappear, so the owner observes links while this screen
    // is showing and not while another one covers it.
    owner->observeLinks(true);
}

void QJShmSearchViewController::viewWillDisappear(bool animated)
{
    KeywordSearchScreen::viewWillDisappear(animated);
    owner->observeLinks(false);
}

void QJShmSearchViewController::initData()
{
    currentIndex = 1;
    std::weak_ptr<QJShmSearchViewController> weak = sharedAs<QJShmSearchViewController>();
    // The key is copied so that the posts are searched with the same word as the topics, even if
    // searchKey changes before the first reply arrives.
    const std::string key = searchKey;
    QJShmData::shmHottopicWithPageIndex(1, kPageSize, key, [weak, key](auto topics) {
        auto self = weak.lock();
        if (!self) return;
        self->hotTopic = topics.value_or(QJShmData::List<QJShmHottopic>());
        QJShmData::shmShowmeWithPageIndex(self->currentIndex, kPageSize, key, [weak](auto posts) {
            auto self = weak.lock();
            if (!self) return;
            // Cleared before the reply is looked at, so a failed post search leaves an empty
            // section rather than the posts of the previous word.
            self->owner->rows.clear();
            if (posts) self->owner->appendPosts(*posts);
            auto table = self->tableView();
            if (!table) return;
            table->reloadData();
            if (table->refreshHeader()) table->refreshHeader()->endRefreshing();
        });
    });
}

void QJShmSearchViewController::loadData()
{
    // Paging concerns the posts alone. The topics stay at their first page of 10, and "查看更多" leads
    // to the rest.
    currentIndex += 1;
    std::weak_ptr<QJShmSearchViewController> weak = sharedAs<QJShmSearchViewController>();
    QJShmData::shmShowmeWithPageIndex(currentIndex, kPageSize, searchKey, [weak](auto posts) {
        auto self = weak.lock();
        if (!self) return;
        self->owner->takeNextPage(self->currentIndex, posts);
    });
}

// ---- table

long QJShmSearchViewController::numberOfSectionsInTableView(UITableView&) { return 2; }

long QJShmSearchViewController::numberOfRowsInSection(UITableView&, long section)
{
    return static_cast<long>(section == kSearchTopics ? hotTopic.size() : owner->rows.size());
}

std::shared_ptr<UITableViewCell> QJShmSearchViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == kSearchTopics) {
        auto cell = QJShmHottopicListCell::cellWithTableView(tableView);
        // hotTopic is replaced before the table reloads, so a row asked for in between may lie
        // past the new end; the check keeps the access in range.
        if (row < hotTopic.size()) cell->setModel(hotTopic[row]);
        return cell;
    }
    return owner->postCell(tableView, row, 10);
}

std::optional<CGFloat> QJShmSearchViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section == kSearchTopics) return QJShmHottopicListCell::rowHeight();
    return owner->rowHeight(static_cast<std::size_t>(indexPath.row));
}

std::optional<CGFloat> QJShmSearchViewController::heightForHeaderInSection(UITableView& tableView, long section)
{
    // The sections are judged separately: with 3 topics and no posts the heights are 40 and 0, so
    // an empty section shows no title.
    return numberOfRowsInSection(tableView, section) > 0 ? kSearchSectionHeader : 0;
}

std::shared_ptr<UIView> QJShmSearchViewController::viewForHeaderInSection(UITableView&, long section)
{
    const CGFloat W = nw::posts::screenW(), s = nw::posts::scaledW(1);
    auto header = nw::posts::searchSectionHeader(section == kSearchTopics ? "相关话题" : "相关内容");
    if (section != kSearchTopics) return header;
    // Keeps the label 10 points from the right edge. With W 320 and s 1 it starts at 320 - 65 - 10
    // = 245 and ends at 310.
    auto more = UIView::make<UILabel>(CGRectMake(W - 65 * s - 10, 10, 65 * s, 20));
    more->textColor = UIColor::colorWithHexString("#2595e3");
    more->textAlignment = NSTextAlignmentRight;
    more->font = nw::posts::showFont(15, 13);
    more->setText("查看更多");
    // A UILabel ignores touches by default, so the tap recognizer would not fire without this.
    more->userInteractionEnabled = true;
    // The recognizer belongs to a view inside this screen's table; a strong capture would make the
    // screen keep itself alive.
    std::weak_ptr<QJShmSearchViewController> weak = sharedAs<QJShmSearchViewController>();
    more->addGestureRecognizer(UIGestureRecognizer::make<
                               UITapGestureRecognizer>(shared_from_this(), "more:", [weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        auto nav = self->navigationController();
        // Takes what the box holds at the moment of the tap, which may differ from the searchKey
        // behind the rows on show. Without a box the topic search gets an empty text.
        const std::string text = self->searchBox() ? self->searchBox()->text() : std::string();
        // The topic search is made by its registered name, so this code doesn't depend on its
        // class. Nothing is pushed if no screen comes back or there is no navigation controller.
        if (auto topics = nw::ScreenRegistry::make("QJShmSearchTopicViewController", {{"value", text}}); topics && nav)
            nav->pushViewController(topics, true);
    }));
    header->addSubview(more);
    return header;
}

void QJShmSearchViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == kSearchPosts) return owner->openRow(row);
    if (row < hotTopic.size()) QJShmJumpManager::jumpWithVc(navigationController(), hotTopic[row], 0);
}

namespace nw::posts {

// Shared with the topic search. The label is 20 high and starts 10 down, which leaves 10 below it
// in the 40-point strip.
std::shared_ptr<UIView> searchSectionHeader(const std::string& title)
{
    const CGFloat W = nw::posts::screenW(), s = nw::posts::scaledW(1);
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, 40));
    header->setBackgroundColor(UIColor::colorWithHexString("#f4f4f4"));
    auto label = UIView::make<UILabel>(CGRectMake(10, 10, 65 * s, 20));
    label->textColor = UIColor::colorWithHexString("#848484");
    label->font = nw::posts::showFont(17, 15);
    label->setText(title);
    header->addSubview(label);
    return header;
}

void registerSearchScreens() { nw::search::registerKeywordSearch<QJShmSearchViewController>(); }

}  // namespace nw::posts
