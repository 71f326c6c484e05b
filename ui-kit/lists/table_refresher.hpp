#pragma once
// TQTableViewReFresh: a pull-to-refresh with texts for a table, driven by its screen.
//
// Three labels go into the table: the head line and the time of the last reload above the
// content, uncovered by a top inset of 40, and the foot line just below the content. The screen
// forwards its table's scroll events; pulling down past 40 points and letting go reloads (the
// delegate's mustReLaodData), pulling up past the end by more than 40 points loads the next page
// (mustContinueLoadData), unless the last page is in. The screen reports the end of each load; a
// failed load clears the running state so the member can pull again. The end-of-list text shows
// only once the screen has reported the last page with a successful load.
//
// Mode 1 (no screen uses it) loads more by pulling down.
#include <memory>

#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"

class TQTableViewReFresh;

// Both methods are optional.
class TQTableViewReFreshDelegate {
public:
    virtual ~TQTableViewReFreshDelegate() = default;
    // Reload from the first page.
    virtual void mustReLaodData(const std::shared_ptr<TQTableViewReFresh>& /*refresher*/) {}
    // Load the next page.
    virtual void mustContinueLoadData(const std::shared_ptr<TQTableViewReFresh>& /*refresher*/) {}
};

class TQTableViewReFresh : public UIView {
public:
    static constexpr CGFloat kThreshold = 40;

    // `initWith:` and `initWith:withShowType:`.
    static std::shared_ptr<TQTableViewReFresh> initWith(const std::shared_ptr<UITableView>& tableView);
    static std::shared_ptr<TQTableViewReFresh> initWith(const std::shared_ptr<UITableView>& tableView, long showType);

    std::weak_ptr<TQTableViewReFreshDelegate> delegate;
    // 0: pull down reloads, pull up loads more. 1: pull down loads more.
    long showType = 0;
    std::shared_ptr<UITableView> tableView;
    bool refreshing = false;
    bool lastPage = false;
    std::shared_ptr<UILabel> tableViewHeadTitleLabel;
    std::shared_ptr<UILabel> tableViewHeadTimeLabel;
    std::shared_ptr<UILabel> tableViewFootLabel;

    // Puts the foot line just below the content.
    void setFootLabelFrame();
    // Starts a reload from code.
    void beginReLoadData();

    // The screen's table scroll events.
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView);
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool willDecelerate);

    // The end of a reload: the table reloads its rows; a success shows the time of this reload.
    void reLoadDataSuccse(bool success, bool isLastPage);
    // The end of a load-more. A failure returns the foot line to its pull text, whatever the last
    // page flag says, so the member can pull up again.
    void continueLoadDataSuccse(bool success, bool isLastPage);

private:
    void startReload();
    void setTopInset(CGFloat top, double duration);
    void moveBottomInset(CGFloat by, double duration);
    void placeFootLabelNowAndAfterRows();
    bool pastTheEnd(CGFloat offsetY) const;
};
