#pragma once
// A show screen under the show bar whose list is post rows kept by a PostOwner (the feed, a
// topic's page): the owner serves the table and follows the post detail while the screen lives,
// a new post pulls the list back to page 1, and topic links react while the screen is shown.
#include <memory>

#include "community/posts/feed/post_owner.hpp"
#include "community/posts/feed/qj_showme_base_view_controller.hpp"
#include "platform/ui/table_view.hpp"

namespace nw::posts {

class PostFeedScreen : public QJShowmeBaseViewController {
public:
    std::shared_ptr<PostOwner> owner = std::make_shared<PostOwner>();
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }

    // ---- UIViewController
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    // The screen's table, its posts in section `section`.
    void listPostsIn(const std::shared_ptr<UITableView>& table, long section);

private:
    std::weak_ptr<UITableView> tableView_;
};

}  // namespace nw::posts
