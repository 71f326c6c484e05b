/*
 * Shows one article's comments in a two-section table, hot ones above the latest, with a bar and
 * an input sheet for writing. A refresh asks for the hot comments first and, once they have
 * answered, for page 1 of the latest; the footer then adds further pages. The refresh counter ties
 * an answer to the refresh that asked for it. Taps, sheet choices and sent text go to the shared
 * comment actions, which reach this screen's lists, likes and viewer through the host interface
 * and call back to have the table redrawn. The news id must be set before the view loads, because
 * loading starts there.
 */
#include "comments/screens/dovuza_comment_view_controller.hpp"

#include "comments/screens/comment_actions.hpp"

#include "api/news/dovuza_data.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/load_state_views.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

using Records = std::vector<std::shared_ptr<QJModel>>;
using nw::comments::CommentList;

constexpr const char* kListTitle = "评论";
constexpr const char* kListTitleColor = "#909090";
constexpr const char* kListHotTitle = "热门评论";
constexpr const char* kListLatestTitle = "最新评论";
constexpr const char* kListEnd = "已经是最后一条";
constexpr const char* kListEndColor = "#EEEEEE";
constexpr const char* kListHeaderLine = "#EEEEEE";
// The top offset and the bar height are also what the table loses: with a main height of 667 it
// gets 667 - 64 - 49 = 554 points and ends at 618.
constexpr CGFloat kListBarHeight = 49, kListTop = 64, kListCoverAlpha = 0.3;
constexpr CGFloat kListHeaderSlot = 50, kListHotClosing = 25, kListLatestClosing = 40;
// The values are the table's own section indexes, so their order is the order on screen.
enum CommentSection : long { kSectionHot = 0, kSectionLatest = 1 };

UIColor listClosingBlue() { return UIColor::colorWithRed(64 / 255.0, 135 / 255.0, 191 / 255.0, 1); }

// Turns a loosely typed JSON value into an id. Integers are tested before other numbers because a
// detour through double would lose digits in very large ids; a fraction is cut, so 12.9 gives 12.
// Null, arrays and objects give 0.
std::int64_t listIntOf(const Json& value)
{
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number()) return static_cast<std::int64_t>(value.get<double>());
    if (value.is_string()) return nw::comments::userIdValue(value.get<std::string>());
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    return 0;
}

}  // namespace

std::shared_ptr<DOVuzaCommentViewController> DOVuzaCommentViewController::initWithNewsId(std::int64_t newsId)
{
    // The id is stored before the caller gets the screen, so it is in place when viewDidLoad
    // starts the first refresh.
    auto screen = UIViewController::make<DOVuzaCommentViewController>();
    screen->newsId = newsId;
    // The list brings its own comment bar in place of the tab bar.
    screen->hidesBottomBarWhenPushed = true;
    return screen;
}

// ---- UIViewController

void DOVuzaCommentViewController::viewDidLoad()
{
    QJBackViewController::viewDidLoad();
    // initVar
    commentHotNewsArray.clear();
    commentNewsArray.clear();
    supportDict.clear();
    pageIndexs = 1;
    // The viewer is read when the view loads, and commentViewer() hands this value to the shared
    // actions.
    user = nw::comments::CommentViewer::current();
    // barConfig
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    // initConfig
    setCenterTitle(kListTitle);
    setCenterTitleColor(UIColor::colorWithHexString(kListTitleColor));
    const CGFloat W = nw::comments::mainWidth(), H = nw::comments::mainHeight();
    const CGFloat V = root->bounds().size.height;

    auto bar = QJBackBar::make(CGRectMake(0, V - kListBarHeight, W, kListBarHeight), 1);
    bar->delegate = sharedAs<QJBackBarDelegate>();
    root->addSubview(bar);
    // The screen keeps weak references to its subviews; the root view owns them. That is why the
    // accessors lock, and why their users test for null.
    backBar_ = bar;

    auto table = UITableView::withStyle(CGRectMake(0, kListTop, W, H - kListTop - kListBarHeight), UITableViewStylePlain);
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    table->separatorInset = UIEdgeInsetsZero;
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    // The table keeps these callbacks and the screen's view keeps the table, so a strong reference
    // here would form a cycle and keep the screen alive.
    std::weak_ptr<DOVuzaCommentViewController> weak = sharedAs<DOVuzaCommentViewController>();
    nw::addGifRefreshers(*table, shared_from_this(), "initNews",
                         nw::weakCall(weak, &DOVuzaCommentViewController::initNews), "loadNews",
                         nw::weakCall(weak, &DOVuzaCommentViewController::loadNews));
    root->addSubview(table);
    commentNewsTable_ = table;

    // Added after the bar and the table but before the sheet, so that the dimming lies over the
    // list and leaves the input sheet in front.
    auto cover = nw::comments::makeDimmingCover(CGRectMake(0, 0, W, H));
    root->addSubview(cover);
    commentCover_ = cover;

    // Starts at y = H, just below the visible area, until a keyboard notification brings it up.
    auto sheet = UIView::make<QJCommentView>(CGRectMake(0, H, W, QJCommentView::kHeight));
    sheet->delegate = sharedAs<QJCommentViewDelegate>();
    root->addSubview(sheet);
    commentView_ = sheet;

    // initData
    if (auto header = table->refreshHeader()) header->beginRefreshing();
}

void DOVuzaCommentViewController::viewWillAppear(bool animated)
{
    QJBackViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void DOVuzaCommentViewController::viewDidAppear(bool animated)
{
    QJBackViewController::viewDidAppear(animated);
    std::weak_ptr<DOVuzaCommentViewController> weak = sharedAs<DOVuzaCommentViewController>();
    // Observing starts when the screen has appeared and ends in viewWillDisappear, so keyboards
    // raised on other screens don't move this sheet.
    NSNotificationCenter::defaultCenter().addObserver(
        this, nw::weakForward(weak, &DOVuzaCommentViewController::keyboardWillChange),
        UIKeyboardWillChangeFrameNotification);
}

void DOVuzaCommentViewController::viewWillDisappear(bool animated)
{
    QJBackViewController::viewWillDisappear(animated);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void DOVuzaCommentViewController::keyboardWillChange(const NSNotification& notification)
{
    // The sheet places itself from the keyboard's frame and takes the cover along, with 0.3 as the
    // cover's strength.
    if (auto sheet = commentView()) sheet->beginShowWith(notification, commentCover(), kListCoverAlpha);
}

// ---- loading

void DOVuzaCommentViewController::initNews()
{
    // Starts a fresh round: the end mark is cleared and the counter raised, which makes answers of
    // earlier rounds stale. The rows shown stay until new ones arrive, so the table doesn't go
    // blank meanwhile.
    isLoadFullHotCommentNews = false;
    isLoadFullCommentNews = false;
    pageIndexs = 1;
    const std::uint64_t refresh = ++refreshes_;
    std::weak_ptr<DOVuzaCommentViewController> weak = sharedAs<DOVuzaCommentViewController>();
    DOVuzaData::newsCommentWithNewsId(newsId, true, kPageSize, 1, [weak, refresh](std::optional<Records> records) {
        auto self = weak.lock();
        // An answer from an older round stops here and asks for no latest page; the newer round
        // asks for its own.
        if (!self || refresh != self->refreshes_) return;
        if (records) {
            // Replaces the hot rows even when the answer is empty, which then takes the hot
            // section off the screen.
            self->commentHotNewsArray = nw::comments::commentsOf(*records);
            if (auto table = self->commentNewsTable()) table->reloadData();
        } else {
            // No answer: the rows shown stay and the kit says the network failed.
            TQTool::showMessage(self->view());
        }
        // loadNews counts up before it asks, so 0 here makes it ask for page 1. This also runs
        // after a failed hot request, so the latest comments don't depend on the hot ones.
        self->pageIndexs = 0;
        self->loadNews();
    });
}

void DOVuzaCommentViewController::loadNews()
{
    // The index names the page last asked for: after page 1 it is 1, and a footer pull makes it 2
    // and asks for page 2.
    pageIndexs += 1;
    loadCommentNewsWithNumber(kPageSize, pageIndexs);
}

void DOVuzaCommentViewController::loadCommentNewsWithNumber(std::int64_t number, std::int64_t pageIndex)
{
    // The round is remembered now and compared when the answer comes, since a refresh may start in
    // between.
    const std::uint64_t refresh = refreshes_;
    std::weak_ptr<DOVuzaCommentViewController> weak = sharedAs<DOVuzaCommentViewController>();
    DOVuzaData::newsCommentWithNewsId(
        newsId, false, number, pageIndex, [weak, refresh, pageIndex](std::optional<Records> records) {
            auto self = weak.lock();
            if (!self) return;
            QJNetworkHUD::hideHud();
            auto table = self->commentNewsTable();
            // A stale page changes neither rows, end flag nor page index, but it still passes
            // through the code at the bottom that ends the refresh control.
            const bool current = refresh == self->refreshes_;
            if (current && records && !records->empty()) {
                // Whether a page is empty was judged on the raw records, before other record types
                // are dropped here. A page without any comment records therefore adds no rows but
                // doesn't count as the end.
                auto comments = nw::comments::commentsOf(*records);
                // Page 1 replaces the list, which is how a refresh discards old rows; later pages
                // are put behind what is there.
                if (pageIndex == 1) self->commentNewsArray = std::move(comments);
                else self->commentNewsArray.insert(self->commentNewsArray.end(), comments.begin(), comments.end());
            } else if (current && records) {
                // A short page doesn't set the end mark. With 13 comments, pages 1 and 2 bring 10
                // and 3, and the empty page 3 sets it.
                self->isLoadFullCommentNews = true;
            } else if (current) {
                // A failed page is asked again by the next pull.
                self->pageIndexs = pageIndex - 1;
                if (pageIndex == 1) TQTool::showMessage(self->view());
            }
            if (table) {
                // The reload also covers a change of the end flag alone, which alters the closing
                // row's text.
                table->reloadData();
                // Page 1 belongs to the header and any other page to the footer. The control is
                // ended on failed and stale answers too, or it would go on spinning.
                auto control = pageIndex == 1 ? table->refreshHeader() : table->refreshFooter();
                if (control) control->endRefreshing();
            }
        });
}

// ---- UITableViewDataSource

const CommentList& DOVuzaCommentViewController::listOf(long section) const
{
    // Any section other than the hot one reads the latest list.
    return section == kSectionHot ? commentHotNewsArray : commentNewsArray;
}

std::shared_ptr<DOVuzaComment> DOVuzaCommentViewController::commentAt(const NSIndexPath& indexPath) const
{
    const auto& list = listOf(indexPath.section);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The row just past the last comment is the closing row and gives null; callers use this to
    // tell the two kinds of row apart.
    return row < list.size() ? list[row] : nullptr;
}

long DOVuzaCommentViewController::numberOfSectionsInTableView(UITableView&) { return 2; }

long DOVuzaCommentViewController::numberOfRowsInSection(UITableView&, long section)
{
    const auto& list = listOf(section);
    // One extra row closes a section: 10 comments make 11 rows, with row 10 as the closing one. An
    // empty list gets no rows, so it has no closing row either.
    return list.empty() ? 0 : static_cast<long>(list.size()) + 1;
}

// Sets up a comment row for both drawing and measuring. Anything that changes a cell's height
// belongs here, or the measured height would no longer match the drawn row.
std::shared_ptr<DOVuzaDetailCommentCell> DOVuzaCommentViewController::commentCell(
    UITableView& tableView, const std::shared_ptr<DOVuzaComment>& comment)
{
    auto cell = DOVuzaDetailCommentCell::cellWithTableView(tableView, 1);
    cell->delegate = sharedAs<DOVuzaDetailCommentCellDelegate>();
    cell->cellStyle = 1;
    cell->setModel(comment);
    // Cells are reused, and willDisplayCell may have hidden this one's line while it stood above a
    // closing row, so the line is switched on again.
    cell->setHideLine(false);
    cell->setHasSupport(true);
    return cell;
}

std::shared_ptr<UITableViewCell> DOVuzaCommentViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   const NSIndexPath& indexPath)
{
    if (auto comment = commentAt(indexPath)) return commentCell(tableView, comment);
    auto closing = DOVuzaDetailCommentMoreCell::cellWithTableView(tableView, "", listClosingBlue(), true);
    // Text and line are reset first, since a reused closing cell may still carry the end mark.
    closing->textLabel()->setText("");
    closing->setShowLine(false);
    // The flag belongs to the latest list, so the hot section's closing row stays blank.
    if (indexPath.section == kSectionLatest && isLoadFullCommentNews) {
        closing->textLabel()->setText(kListEnd);
        closing->textLabel()->textColor = UIColor::colorWithHexString(kListEndColor);
        closing->setShowLine(true);
    }
    return closing;
}

// ---- UITableViewDelegate

std::optional<CGFloat> DOVuzaCommentViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath)
{
    // Fills a cell to learn its height, because that depends on the comment and its answers.
    if (auto comment = commentAt(indexPath)) return commentCell(tableView, comment)->cellHeight();
    return indexPath.section == kSectionHot ? kListHotClosing : kListLatestClosing;
}

std::optional<CGFloat> DOVuzaCommentViewController::heightForHeaderInSection(UITableView&, long section)
{
    // An empty section takes no header space, so its title doesn't show above nothing.
    return listOf(section).empty() ? 0 : kListHeaderSlot;
}

std::shared_ptr<UIView> DOVuzaCommentViewController::viewForHeaderInSection(UITableView&, long section)
{
    const CGFloat W = nw::comments::mainWidth();
    const CGFloat S = nw::comments::widthScaled(55);
    const bool hot = section == kSectionHot;
    // The parts are placed from the bottom edge up. For h = 50 the label starts at 23, the grey
    // line at 49 and the red mark at 48; for h = 40 they start at 13, 39 and 38.
    const CGFloat h = hot ? 50 : 40;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, h));
    header->setBackgroundColor(UIColor::whiteColor());
    auto label = nw::comments::commentLabel(nw::comments::fontByPhone(15, 13), UIColor::blackColor());
    label->setFrame(CGRectMake(10, h - 27, S, 21));
    label->setText(hot ? kListHotTitle : kListLatestTitle);
    header->addSubview(label);
    auto line = UIView::make<UIView>(CGRectMake(0, h - 1, W, 1));
    line->setBackgroundColor(UIColor::colorWithHexString(kListHeaderLine));
    header->addSubview(line);
    // Added last, so the red mark covers the left end of the grey line.
    auto mark = UIView::make<UIView>(CGRectMake(10, h - 2, S, 2));
    mark->setBackgroundColor(UIColor::redColor());
    header->addSubview(mark);
    return header;
}

void DOVuzaCommentViewController::willDisplayCell(UITableView&, const std::shared_ptr<UITableViewCell>& cell,
                                                  const NSIndexPath&)
{
    cell->separatorInset = UIEdgeInsetsZero;
    cell->layoutMargins = UIEdgeInsetsZero;
    if (auto comment = std::dynamic_pointer_cast<DOVuzaDetailCommentCell>(cell)) {
        // Remembers the latest comment row to come up, so that a closing row displayed after it
        // can take its line away. The reference is weak because the table owns the cells.
        lastCommentCell_ = comment;
    } else if (auto last = lastCommentCell_.lock()) {
        last->setHideLine(true);
    }
}

// ---- QJBackBarDelegate

void DOVuzaCommentViewController::backBarDidClicked(QJBackBar&, long index)
{
    if (index != 0) return;
    auto sheet = commentView();
    if (!sheet) return;
    // Clears the placeholder and passes no target, so the sheet opens for a new comment even if it
    // last served a reply.
    sheet->setPlaceHolder(std::nullopt);
    sheet->becomeFirstResponder(nullptr);
}

// ---- DOVuzaDetailCommentCellDelegate

void DOVuzaCommentViewController::newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr,
                                                                  std::int64_t userId,
                                                                  const std::shared_ptr<UIView>& view,
                                                                  std::int64_t cellStyle)
{
    nw::comments::commentCellTapped(actionsHost(), commentId, nameStr, userId, view, cellStyle);
}

void DOVuzaCommentViewController::commentSignWith(std::int64_t commentId, const std::string& nameStr,
                                                  std::int64_t userId, std::int64_t cellStyle)
{
    // The tap comes without a view, and the style is narrowed to two values: 1 stays 1, anything
    // else, such as 2, becomes 0.
    nw::comments::commentCellTapped(actionsHost(), commentId, nameStr, userId, nullptr, cellStyle == 1 ? 1 : 0);
}

// ---- QJActionSheetDelegate

void DOVuzaCommentViewController::didClickedItem(QJActionSheet&, long index, const std::shared_ptr<void>& object)
{
    nw::comments::commentSheetItemChosen(actionsHost(), index, object);
}

// ---- QJCommentViewDelegate

void DOVuzaCommentViewController::commentViewButtonDidClicked(long index, const std::string& content,
                                                              const std::shared_ptr<void>& object)
{
    // Index 0 closes the keyboard without sending; any other index sends the text.
    if (index == 0) {
        view()->endEditing(true);
        return;
    }
    // The cast isn't checked at run time, so the object given to the sheet must be a QJReplyModel
    // or null.
    nw::comments::commentSent(actionsHost(), content, std::static_pointer_cast<QJReplyModel>(object));
}

// ---- nw::comments::CommentActionsHost

std::shared_ptr<UIViewController> DOVuzaCommentViewController::commentScreen()
{
    return sharedAs<UIViewController>();
}

void DOVuzaCommentViewController::commentsChanged()
{
    // The shared actions edit the lists in place, and a reload makes the table ask again for
    // counts, heights and cells. It must follow such an edit, or the table's row count and the
    // list would disagree.
    if (auto table = commentNewsTable()) table->reloadData();
}

void DOVuzaCommentViewController::commentPosted()
{
    // A posted comment leads to a redraw of the lists as they stand, not to a new request.
    commentsChanged();
}

// ---- actions

std::shared_ptr<nw::comments::CommentActionsHost> DOVuzaCommentViewController::actionsHost()
{
    // Gives the shared actions this screen as their host. Through it they get references to both
    // lists and the like map, not copies, so what they change is what the table shows.
    return sharedAs<nw::comments::CommentActionsHost>();
}

void DOVuzaCommentViewController::userCommentDelete(std::int64_t commentId)
{
    nw::comments::deleteComment(actionsHost(), commentId);
}

void DOVuzaCommentViewController::userComment(const std::shared_ptr<QJReplyModel>& target, const std::string& content)
{
    nw::comments::postComment(actionsHost(), target, content);
}

void DOVuzaCommentViewController::userCommentReply(const std::shared_ptr<QJReplyModel>& target,
                                                   const std::string& content)
{
    nw::comments::postReply(actionsHost(), target, content);
}

void DOVuzaCommentViewController::showGlod(const std::string& gift)
{
    nw::comments::showGoldToast(gift);
}

namespace nw::comments {

void registerCommentScreens()
{
    ScreenRegistry::registerScreen(DOVuzaCommentViewController::kClassName, [](const Json& arguments) {
        // value() may only be called on an object, hence the test. Missing arguments or a missing
        // newsId become null, which listIntOf turns into 0.
        const Json id = arguments.is_object() ? arguments.value("newsId", Json()) : Json();
        return std::static_pointer_cast<UIViewController>(DOVuzaCommentViewController::initWithNewsId(listIntOf(id)));
    });
}

}  // namespace nw::comments
