#pragma once
// A show screen whose list is post rows kept by a PostOwner (the feed, a topic's page, the
// square's discover page): the owner serves the table and follows the post detail while the screen
// lives, and topic links react (under the dark status bar text) while the screen is shown.
#include <memory>

#include "community/posts/feed/post_owner.hpp"
#include "community/posts/feed/qj_showme_base_view_controller.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

namespace nw::posts {

template <class Base> class PostListScreen : public Base {
public:
    std::shared_ptr<PostOwner> owner = std::make_shared<PostOwner>();
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }

    // ---- UIViewController
    void viewWillAppear(bool animated) override
    {
        Base::viewWillAppear(animated);
        Unit::statusWithStyle(UIStatusBarStyleDefault);
        owner->observeLinks(true);
    }
    void viewWillDisappear(bool animated) override
    {
        Base::viewWillDisappear(animated);
        owner->observeLinks(false);
    }

protected:
    // The screen's table, its posts in section `section`.
    void listPostsIn(const std::shared_ptr<UITableView>& table, long section)
    {
        tableView_ = table;
        owner->attach(this->template sharedAs<UIViewController>(), table, section);
    }

private:
    std::weak_ptr<UITableView> tableView_;
};

// The show screens under the show bar.
using PostFeedScreen = PostListScreen<QJShowmeBaseViewController>;

}  // namespace nw::posts
