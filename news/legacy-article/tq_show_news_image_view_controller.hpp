#pragma once
// The full-screen image list: pictures on black, one per screen width, in a pager (a table turned
// a quarter left whose cells turn back upright), the counter "3/8" at the bottom and a white back
// button over a clear bar. Callers pass the addresses and the index to start at, and push it.
// Reached through the screen registry too: "TQShowNewsImageViewController" with "listArray" (the
// addresses) and "currentIndex".
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"

class TQShowNewsImageViewController : public UIViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate {
public:
    static constexpr long kPictureTag = 1213;

    // `initWithListArray:currentIndex:`.
    void initWithListArray(std::vector<std::string> list, long index);

    std::vector<std::string> listArray;
    long currentIndex = 0;

    std::shared_ptr<KWWhiteNavigationBar> whiteNavigationBar;
    std::shared_ptr<UITableView> imageTableView;
    std::shared_ptr<UILabel> titleLabel;

    // ---- UIViewController
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(listArray.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
};

namespace nw::news {
// TQShowNewsImageViewController.
void registerImageListScreen();
}  // namespace nw::news
