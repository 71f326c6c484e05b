/*
 * Turns a table's scroll events into loads, with `refreshing` and `lastPage` as the shared state.
 * While nothing runs, scrolling rewrites the head and foot lines; a drag that ends far enough out
 * opens an inset, sets `refreshing` and asks the delegate for data. Scroll events are then ignored
 * until the screen reports the end, which clears the flag, reloads the rows and closes the inset.
 * The end method has to fit the load: reLoadDataSuccse sets the top inset to 0, while
 * continueLoadDataSuccse takes 40 points off the bottom one.
 */
#include "ui-kit/lists/table_refresher.hpp"

#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/screen.hpp"

namespace {

const char* const kPullToReload = "下拉可以刷新";
const char* const kReleaseToReload = "松开即将刷新";
const char* const kReloading = "正在刷新中……";
const char* const kPullToLoadMore = "上拉可以加载";
const char* const kReleaseToLoadMore = "松开即将加载";
const char* const kLoadingMore = "正在加载中……";
const char* const kLastPage = "已经是最后一条了";
const char* const kPullDownForMore = "下拉加载更多";

// An inset opens quickly, in 0.2 s, and closes more slowly, in 0.5 s.
constexpr double kInsetDuration = 0.2;
constexpr double kInsetBackDuration = 0.5;
// The table lays out its new rows by then.
constexpr double kFootLabelDelay = 0.05;

std::shared_ptr<UILabel> makeLine(CGRect frame, const std::string& text)
{
    auto label = UIView::make<UILabel>(frame);
    label->font = UIFont::systemFontOfSize(13);
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(text);
    return label;
}

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

// The head lines cover -40 to -25 and -20 to -5, so both fit into the strip that a top inset of 40
// uncovers. The table gets the labels but not the refresher, so the caller has to keep the
// returned object. Without a table the labels are made but hang nowhere.
std::shared_ptr<TQTableViewReFresh> TQTableViewReFresh::initWith(const std::shared_ptr<UITableView>& tableView)
{
    auto refresher = UIView::make<TQTableViewReFresh>();
    refresher->tableView = tableView;
    const CGFloat width = screenWidth();
    refresher->tableViewHeadTitleLabel = makeLine(CGRectMake(0, -40, width, 15), kPullToReload);
    refresher->tableViewHeadTimeLabel = makeLine(CGRectMake(0, -20, width, 15), "");
    // The foot line has no size and no text yet; setFootLabelFrame gives it its place once there
    // is a content height to go by.
    refresher->tableViewFootLabel = makeLine(CGRectZero, "");
    if (tableView) {
        tableView->addSubview(refresher->tableViewHeadTitleLabel);
        tableView->addSubview(refresher->tableViewHeadTimeLabel);
        tableView->addSubview(refresher->tableViewFootLabel);
    }
    return refresher;
}

std::shared_ptr<TQTableViewReFresh> TQTableViewReFresh::initWith(const std::shared_ptr<UITableView>& tableView,
                                                                 long showType)
{
    auto refresher = initWith(tableView);
    refresher->showType = showType;
    return refresher;
}

void TQTableViewReFresh::setFootLabelFrame()
{
    if (!tableView) return;
    // With a content height of 1000 the line covers 1010 to 1025, inside the 40 points that the
    // bottom inset opens during a load-more.
    tableViewFootLabel->setFrame(CGRectMake(0, tableView->contentSize().height + 10, screenWidth(), 15));
}

void TQTableViewReFresh::setTopInset(CGFloat top, double duration)
{
    // The animation block holds its own reference to the table, so it does not depend on the
    // refresher still being there.
    auto table = tableView;
    if (!table) return;
    UIView::animateWithDuration(duration, [table, top] {
        UIEdgeInsets inset = table->contentInset();
        // The top is set outright, 40 during a reload and 0 after it; the other sides keep their
        // values because the current inset is read first.
        inset.top = top;
        table->setContentInset(inset);
    });
}

// Unlike the top, the bottom inset moves by an amount, so a table's own bottom inset survives: 10
// becomes 50 during the load and 10 again after it. This holds as long as each +40 is matched by
// one -40.
void TQTableViewReFresh::moveBottomInset(CGFloat by, double duration)
{
    auto table = tableView;
    if (!table) return;
    UIView::animateWithDuration(duration, [table, by] {
        UIEdgeInsets inset = table->contentInset();
        inset.bottom += by;
        table->setContentInset(inset);
    });
}

bool TQTableViewReFresh::pastTheEnd(CGFloat offsetY) const
{
    if (!tableView) return false;
    // With 1000 points of content in a view 600 high the end rests at offset 400, so the offset
    // has to exceed 440. Content shorter than the view makes the limit negative: 100 points in the
    // same view give -460, which an untouched table at 0 already passes.
    return offsetY > tableView->contentSize().height - tableView->bounds().size.height + kThreshold;
}

// Shared by the pull and by beginReLoadData. The delegate is called last, so that a screen which
// reports the end from within that call finds the flag and texts set and its own changes are not
// overwritten.
void TQTableViewReFresh::startReload()
{
    setTopInset(kThreshold, kInsetDuration);
    refreshing = true;
    tableViewHeadTitleLabel->setText(kReloading);
    tableViewFootLabel->setText(kReloading);
    if (showType == 1) tableViewHeadTitleLabel->setText(kLoadingMore);
    auto self = std::static_pointer_cast<TQTableViewReFresh>(shared_from_this());
    if (auto target = delegate.lock()) target->mustReLaodData(self);
}

void TQTableViewReFresh::beginReLoadData() { startReload(); }

void TQTableViewReFresh::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView)
{
    // During a load the loading texts must stay, so scrolling changes nothing.
    if (refreshing || !scrollView) return;
    const CGFloat y = scrollView->contentOffset().y;
    // The offset is negative above the content: -41 counts as pulled, -40 does not yet.
    const bool pulledDown = y < -kThreshold;
    const bool pulledUp = pastTheEnd(y);
    if (showType == 1) {
        if (pulledDown) tableViewHeadTitleLabel->setText(lastPage ? kLastPage : pulledUp ? kReleaseToLoadMore : kPullDownForMore);
        else tableViewHeadTitleLabel->setText(kPullDownForMore);
    } else {
        tableViewHeadTitleLabel->setText(pulledDown ? kReleaseToReload : kPullToReload);
    }
    tableViewFootLabel->setText(lastPage ? kLastPage : pulledUp ? kReleaseToLoadMore : kPullToLoadMore);
}

void TQTableViewReFresh::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool)
{
    if (refreshing || !scrollView) return;
    const CGFloat y = scrollView->contentOffset().y;
    if (y < -kThreshold) {
        if (showType == 1 && lastPage) {
            tableViewHeadTitleLabel->setText(kLastPage);
            return;
        }
        // In mode 1 this pull also ends in mustReLaodData, so the screen answers it with
        // reLoadDataSuccse.
        startReload();
        return;
    }
    // The test for y above 0 keeps a short list, whose end limit is negative, from loading the
    // next page without an upward pull.
    if (showType == 0 && pastTheEnd(y) && y > 0) {
        if (lastPage) {
            tableViewFootLabel->setText(kLastPage);
            return;
        }
        moveBottomInset(kThreshold, kInsetDuration);
        refreshing = true;
        tableViewHeadTitleLabel->setText(kLoadingMore);
        tableViewFootLabel->setText(kLoadingMore);
        auto self = std::static_pointer_cast<TQTableViewReFresh>(shared_from_this());
        if (auto target = delegate.lock()) target->mustContinueLoadData(self);
    }
}

// The content height may still be the old one right after reloadData, hence the second placing
// 0.05 s later. The weak reference keeps the waiting call from prolonging the refresher's life.
void TQTableViewReFresh::placeFootLabelNowAndAfterRows()
{
    setFootLabelFrame();
    std::weak_ptr<TQTableViewReFresh> weak = std::static_pointer_cast<TQTableViewReFresh>(shared_from_this());
    nw::RunLoop::main().schedule(kFootLabelDelay, nw::weakCall(weak, &TQTableViewReFresh::setFootLabelFrame));
}

void TQTableViewReFresh::reLoadDataSuccse(bool success, bool isLastPage)
{
    refreshing = false;
    lastPage = isLastPage;
    if (tableView) tableView->reloadData();
    setTopInset(0, kInsetBackDuration);
    // A failed reload leaves the time of the last successful one in place; the next scroll event
    // rewrites the other texts.
    if (!success) return;
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd HH:mm:ss";
    tableViewHeadTimeLabel->setText("上次刷新：" + formatter.stringFromDate(NSDate::date()));
    tableViewHeadTitleLabel->setText(kPullToReload);
    if (showType == 0) {
        tableViewFootLabel->setText(lastPage ? kLastPage : kPullToLoadMore);
    } else {
        // Mode 1 shows no time, so the line filled above is emptied again.
        tableViewHeadTimeLabel->setText("");
        tableViewHeadTitleLabel->setText(lastPage ? kLastPage : kPullDownForMore);
    }
    placeFootLabelNowAndAfterRows();
}

void TQTableViewReFresh::continueLoadDataSuccse(bool success, bool isLastPage)
{
    refreshing = false;
    // Only a successful load can tell that the last page is in.
    if (showType == 0 && success) lastPage = isLastPage;
    if (tableView) tableView->reloadData();
    // Takes back the 40 points added when the drag ended, after a failure as well.
    moveBottomInset(-kThreshold, kInsetBackDuration);
    if (!success) {
        if (showType == 0) tableViewFootLabel->setText(lastPage ? kLastPage : kPullToLoadMore);
        return;
    }
    placeFootLabelNowAndAfterRows();
    if (showType == 0) tableViewFootLabel->setText(lastPage ? kLastPage : kPullToLoadMore);
}
