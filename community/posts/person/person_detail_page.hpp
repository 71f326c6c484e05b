#pragma once
// What the person pages' two "详情" screens share: a grouped table under the 64-point bar with the
// item's row in section 0, a strip of up to six likers as that section's footer and the item's
// comments or replies in section 1, ten to a page; the bottom bar that opens the input sheet over a
// dimming cover; the HUD "加载中" until the first page has answered.
//
// Paging: a pull-down asks page 1 and empties the rows when it is sent; a pull-up asks the next
// number; a failed or refused page steps the number back, so that the next pull asks it again.
// An accepted change reloads the rows from page 1, with the likers first when the change touches
// them. A guest's writing opens the login screen and sends nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comments/views/qj_back_bar.hpp"
#include "comments/views/qj_comment_view.hpp"
#include "community/posts/person/person_rows.hpp"
#include "foundation/screens/base_cells.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "mall/catalogue/home/base_grouped_table_vc.hpp"
#include "platform/core/json.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

class NSNotificationCenter;

// The likers strip under the header: a grey panel with a heart, up to six avatars and an arrow.
class RQZanStrip : public UIView {
public:
    static constexpr std::size_t kShown = 6;
    static constexpr long kFirstTag = 60;
    // 70 below 736 pt, else H / 667 × 50 + 20.
    static CGFloat height();
    std::vector<std::shared_ptr<UIButton>> avatars;
    std::shared_ptr<UIButton> btnNext;
    void fill(const Json& members, const std::function<void(long)>& onAvatar, const std::function<void()>& onNext);
};

namespace nw::posts {

class PersonDetailPage : public BaseGroupedTableVc,
                         public QJBackBarDelegate,
                         public QJCommentViewDelegate,
                         public QJActionSheetDelegate,
                         public CellDelegate {
public:
    static constexpr long kPageSize = 10;

    // The person page's row the page shows; set before the view loads.
    Json conDic = Json::object();
    // The first record of the likers reply ("commentcount", "support", "selfpraise",
    // "supportlist"); empty until it answers.
    Json zanDic = Json::object();
    Json arrMember = Json::array();
    std::int64_t page = 1;
    std::shared_ptr<QJCommentView> commentView;
    std::shared_ptr<UIView> commentCover;
    std::shared_ptr<QJBackBar> backBar;

    Json rowAt(std::size_t index) const;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ~PersonDetailPage() override;
    // ---- BaseMallViewController
    void initViews() override;
    void initData() override;
    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView&, long) override { return 1e-8; }
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    // ---- QJBackBarDelegate
    void backBarDidClicked(QJBackBar& bar, long index) override;
    // ---- QJCommentViewDelegate
    void commentViewButtonDidClicked(long index, const std::string& content,
                                     const std::shared_ptr<void>& object) override;
    // ---- CellDelegate
    void btnClicked(const std::shared_ptr<UIButton>&, const std::shared_ptr<BaseCell>&) override {}
    void controlClicked(const std::shared_ptr<UIControl>&, const std::shared_ptr<BaseCell>&) override {}

    void loadNewData();
    void loadMoreData();
    void loadLikers();
    // The likers again, the strip emptied until they answer.
    void reloadLikers();
    // The rows from page 1, with the likers first when asked.
    void reload(bool likers);
    void openLiker(long index);
    void openLikers();

protected:
    struct Call {
        std::string method;
        Json parameters;
        bool post = false;
    };
    virtual Call likersCall() const = 0;
    virtual Call pageCall(std::int64_t number) const = 0;
    // What sends `text` as a comment on the item (no target) or a reply to the row `target`.
    virtual Call writeCall(const Json* target, const std::string& text) const = 0;
    // Further notifications the page follows while it is visible.
    virtual void observe(NSNotificationCenter&) {}
    // The item's row, filled with `conDic` and the likers summary.
    virtual std::shared_ptr<PersonRow> headCell(UITableView& tableView) = 0;
    // Row `row` of section 1 with its height.
    struct RowCell {
        std::shared_ptr<UITableViewCell> cell;
        CGFloat height = 0;
    };
    virtual RowCell rowCell(UITableView& tableView, const Json& row) = 0;
    template <typename Cell> std::shared_ptr<Cell> dequeueHead(UITableView& tableView, const char* identifier)
    {
        auto cell = tableView.dequeueOrMakeCell<Cell>(identifier);
        cell->delegate = sharedAs<CellDelegate>();
        cell->refershCell(std::any(conDic));
        cell->refreshZanNum(zanDic);
        return cell;
    }

    static void send(const Call& call, std::function<void(std::optional<Json>)> done);
    // An answered change: hides the HUD, reloads on "state" 1 (with `anyPositive`, any state above
    // 0) and ends editing when asked, and shows the answer's "msg".
    void answerChange(const std::optional<Json>& rows, bool likers, bool anyPositive = false, bool endEditing = false);
    // A sheet in the page's look (items 60 pt, font `font` pt, black destructive item, 10-pt gap).
    std::shared_ptr<QJActionSheet> makeSheet(const std::string& destructive, const std::vector<std::string>& others,
                                             long tag, CGFloat font = 18, std::shared_ptr<void> object = nullptr);
    void pushScreen(const std::string& className, const Json& arguments);
    // A member's person page, or the guest toast for id 0.
    void openPerson(std::int64_t memberId);
    // The report form for `target` with the report type.
    void openReport(std::int64_t target, std::int64_t reportType);

private:
    void loadPage();
    void endLoading();
};

// Registers a detail page under its class name, made from {"conDic": the person page's row}.
template <typename Page> void registerPersonDetailPage()
{
    ScreenRegistry::registerScreen(Page::kClassName, [](const Json& arguments) {
        auto page = UIViewController::make<Page>();
        if (arguments.is_object() && arguments.value("conDic", Json()).is_object()) page->conDic = arguments["conDic"];
        page->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::posts
