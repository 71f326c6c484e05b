/*
 * Ties the owner's link observation to the time the screen is shown. listPostsIn first attaches
 * the owner to the screen's table, then has it refresh that table whenever a new post is
 * announced.
 */
#include "community/posts/feed/post_feed_screen.hpp"

#include "foundation/tools/unit.hpp"

namespace nw::posts {

void PostFeedScreen::viewWillAppear(bool animated)
{
    QJShowmeBaseViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    owner->observeLinks(true);
}

void PostFeedScreen::viewWillDisappear(bool animated)
{
    QJShowmeBaseViewController::viewWillDisappear(animated);
    owner->observeLinks(false);
}

void PostFeedScreen::listPostsIn(const std::shared_ptr<UITableView>& table, long section)
{
    tableView_ = table;
    owner->attach(sharedAs<UIViewController>(), table, section);
    owner->refreshOnAdd();
}

}  // namespace nw::posts
