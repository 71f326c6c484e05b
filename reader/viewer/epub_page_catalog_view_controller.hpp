#pragma once
// EPUBPageCatalogViewController: the reader's "目录", opened by the foot bar's button. Under the
// book's title (empty without metadata) the top-level entries of its navigation file, one row
// each; half a second after opening, the entry of the chapter being read is selected and scrolled
// to the middle (none for a chapter the catalogue does not list). A chosen entry closes the screen
// with {"pageRefIndex"} (its chapter by id, else by file, else chapter 0) and the reader opens that
// chapter's first page; "返回" in the foot bar closes it with nothing. A book without catalogue
// shows an empty list.
#include <functional>
#include <memory>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

class EPUBReadMainViewController;

class EPUBPageCatalogViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kSelectAfter = 0.5;

    std::weak_ptr<EPUBReadMainViewController> epubVC;
    std::function<void(const Json& answer)> backBlock;
    std::shared_ptr<UIView> headView, contentView, footView;
    std::shared_ptr<UILabel> lbTitle;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIButton> btnBack;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // ---- UITableViewDataSource, UITableViewDelegate
    long numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override;

    void refresh() {}
    void refreshSelectRow();
    void btnClick(long tag);
};
