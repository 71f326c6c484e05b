/*
 * Runs the older comment page: a table with hot and latest comments under an article header, a
 * pop-up of actions beside a tapped comment, and a reply bar that grows into an input sheet. Rows
 * stay raw JSON. A reload sends the hot and latest requests side by side, and further pages go
 * through takePage like the first one. The tapped comment is kept in currentDictionary, and
 * together with ISREPLY_ it decides whether sent text becomes an answer or a new comment. An
 * accepted text reloads the lists and raises a count that is handed to the block on leaving.
 */
#include "comments/screens/tq_comment_view_controller.hpp"

#include <algorithm>
#include <cstdio>

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/background_call.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace {

constexpr const char* kOlderListBackground = "#F4F4F4";
constexpr const char* kOlderListEmptyText = "请输入评论内容";
constexpr const char* kOlderListNoAnswer = "服务器无响应，请稍后重试";
constexpr const char* kOlderListLiked = "点赞成功";
constexpr const char* kOlderListLikeFailed = "点赞失败";
constexpr const char* kOlderListLoading = "正在加载数据";
constexpr const char* kOlderListGuest = "游客";
constexpr double kOlderListShortToast = 0.6, kOlderListToast = 1.0;
constexpr CGFloat kOlderListBar = 49, kOlderListHeader = 90;
// These tags are looked up inside the pop-up to show or hide the caption that goes with a button,
// so they must match the tags of the pop-up's labels.
constexpr long kOlderCaptionReply = 666, kOlderCaptionLike = 667, kOlderCaptionCopy = 668, kOlderCaptionCopy2 = 669,
               kOlderCaptionLike2 = 670;

void olderListToast(const std::shared_ptr<UIView>& view, const std::string& text, double duration)
{
    nw::makeToast(view, text, duration, nw::ToastPosition::center());
}

// The member as the older list sends him: "Nolvet" and "userid" of the stored record, or a guest.
struct OlderListMember {
    // The defaults describe a guest, so returning early from olderListMember needs no further
    // work.
    bool member = false;
    std::string name = kOlderListGuest;
    std::string userid = "-1";
};

// Reads the stored login at the time of the call, so each send uses the member of that moment.
// Both the login flag and a stored record that is an object are needed; otherwise the sender is a
// guest with userid -1.
OlderListMember olderListMember()
{
    OlderListMember who;
    auto& defaults = NSUserDefaults::standardUserDefaults();
    const Json info = defaults.objectForKey("infoDic");
    if (!defaults.boolForKey("isLogin") || !info.is_object()) return who;
    who.member = true;
    who.name = nw::comments::textOfValue(info, "Nolvet");
    who.userid = nw::comments::textOfValue(info, "userid");
    return who;
}

Json olderListData(const Json& reply)
{
    // Gives null when the reply isn't an object or has no data, so callers need to test just the
    // kind of the result.
    return reply.is_object() ? reply.value("data", Json()) : Json();
}

}  // namespace

std::shared_ptr<TQCommentViewController> TQCommentViewController::initWithCommentDictionary(const Json& dictionary,
                                                                                           bool showNavigationBar)
{
    auto screen = UIViewController::make<TQCommentViewController>();
    screen->dataDictionary = dictionary;
    screen->hidesBottomBarWhenPushed = true;
    screen->isShowNavigationBar = showNavigationBar;
    // Made here and not in viewDidLoad, which relies on it: makeBars attaches the button actions
    // and the root view takes it in. It starts hidden, matching the state in which the table has
    // no tap recognizer.
    screen->commentPopView = UIView::make<TQCommentPopView>(CGRectMake(70, 0, 20, 200));
    screen->commentPopView->setHidden(true);
    // The screen is its own listener until someone sets another. This has to come after make,
    // since a shared pointer to the screen must exist first.
    screen->delegate = screen->sharedAs<TQCommentViewControllerDelegate>();
    return screen;
}

// The order of the keys is their priority, and the first key present wins even if its value is
// empty. {"id": 7, "connectid": 12} gives the text of connectid, 12. Without a match, or without
// an object, the result is an empty string.
std::string TQCommentViewController::fetchNewsDetialId(const Json& dictionary)
{
    for (const char* key : {"newsid", "connectid", "newsId", "timenewsid", "id"})
        if (dictionary.is_object() && dictionary.contains(key)) return nw::comments::textOfValue(dictionary, key);
    return "";
}

// Shortens a full timestamp to month, day, hour and minute: "2016-03-05 14:07:30" becomes "3-5
// 14:07". Text that doesn't fit comes back unchanged, so other forms of time still show.
std::string TQCommentViewController::headerTime(const std::string& time)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // Exactly six conversions must succeed. The seventh, a single character, catches trailing
    // text: "14:07:30.0" at the end gives 7 and the string is kept as it was. The day is checked
    // against 31 whatever the month.
    if (std::sscanf(time.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6 ||
        month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return time;
    char text[32];
    // Minutes up to 9 get a zero written in front, so 7 shows as 07; month, day and hour stay
    // without padding.
    std::snprintf(text, sizeof text, minute <= 9 ? "%d-%d %d:0%d" : "%d-%d %d:%d", month, day, hour, minute);
    return text;
}

// ---- UIViewController

void TQCommentViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGFloat W = nw::comments::mainWidth();
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithHexString(kOlderListBackground));
    const CGFloat V = root->bounds().size.height;

    commentTableView_ = UITableView::withStyle(CGRectMake(0, 0, W, V - kOlderListBar), UITableViewStylePlain);
    commentTableView_->setBackgroundColor(UIColor::whiteColor());
    commentTableView_->separatorColor = UIColor::colorWithHexString(kOlderListBackground);
    // An empty footer view keeps a plain table from drawing separator lines below the last row.
    commentTableView_->setTableFooterView(UIView::make<UIView>());
    // Builds headView_, so it must run before the next line hands that view to the table.
    initHeadView();
    commentTableView_->setTableHeaderView(headView_);
    commentTableView_->setDataSource(sharedAs<UITableViewDataSource>());
    commentTableView_->setDelegate(sharedAs<UITableViewDelegate>());
    root->addSubview(commentTableView_);

    // Creates the sheet and both section header views. The pop-up is added afterwards, so it lies
    // above the bar and the table.
    makeBars();
    root->addSubview(commentPopView);

    std::weak_ptr<TQCommentViewController> weak = sharedAs<TQCommentViewController>();
    // The recognizer is made but not attached; setCommentPopViewHidden adds it to the table while
    // the pop-up is open, so that a tap elsewhere closes it.
    tableViewTap_ = UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &TQCommentViewController::setCommentPopViewHidden, true));
    // A white strip of 20 points at the very top, above everything added before, so rows don't
    // scroll visibly under the status bar.
    root->addSubview(UIView::make<UIView>(CGRectMake(0, 0, W, 20)));
    // back() is the strip just added; a view added between these two lines would get the colour
    // instead.
    root->subviews().back()->setBackgroundColor(UIColor::whiteColor());

    tableViewRefresh = TQTableViewReFresh::initWith(commentTableView_);
    // The delegate is set before the first reload begins, because the loading itself is done in
    // the delegate methods of this screen.
    tableViewRefresh->delegate = sharedAs<TQTableViewReFreshDelegate>();
    tableViewRefresh->beginReLoadData();
}

void TQCommentViewController::makeBars()
{
    std::weak_ptr<TQCommentViewController> weak = sharedAs<TQCommentViewController>();
    // The sheet calls back for leaving, cancelling and sending. The callbacks are weak because the
    // screen owns the sheet.
    sheet_ = nw::comments::OlderCommentSheet::inPage(
        view(), {UIColor::colorWithWhite(0, 0.2), nullptr},
        nw::weakCall(weak, &TQCommentViewController::backLastViewController),
        nw::weakCall(weak, &TQCommentViewController::endEdit), nw::weakCall(weak, &TQCommentViewController::sendReply));
    // Makes the reply field report to this screen, which is how textFieldShouldBeginEditing learns
    // that writing starts and the return key comes to send.
    sheet_->replyBar()->replyTextField->setDelegate(sharedAs<UITextFieldDelegate>());

    // Both section headers differ only in their picture. They are built once and returned again by
    // viewForHeaderInSection.
    auto header = [](const char* picture) {
        auto view = UIView::make<UIView>(CGRectMake(0, 0, nw::comments::mainWidth(), 23));
        view->setBackgroundColor(UIColor::clearColor());
        auto image = UIView::make<UIImageView>(CGRectMake(0, 0, 77, 23));
        image->setImage(UIImage::imageNamed(picture));
        view->addSubview(image);
        return view;
    };
    hotCommentHeaderView_ = header("hot-comment");
    allCommentHeaderView_ = header("new_comment");

    commentPopView->replayButton->addTarget(nullptr, "replayComment",
                                            nw::weakCall(weak, &TQCommentViewController::replayComment),
                                            UIControlEventTouchUpInside);
    for (const auto& button : {commentPopView->likeButton, commentPopView->nastyButton})
        button->addTarget(nullptr, "likePress", nw::weakCall(weak, &TQCommentViewController::likePress),
                          UIControlEventTouchUpInside);
    for (const auto& button : {commentPopView->copysButton, commentPopView->showUserInfoButton})
        button->addTarget(nullptr, "copyWord", nw::weakCall(weak, &TQCommentViewController::copyWord),
                          UIControlEventTouchUpInside);
}

// Chooses title, source and time from whichever dictionaries the opener filled, then lays them out
// in one header view. It runs once while the view loads, so the dictionaries and str must be set
// before that; later changes don't reach the header.
void TQCommentViewController::initHeadView()
{
    const CGFloat W = nw::comments::mainWidth();
    std::string title = nw::comments::textOfValue(newsDictionary, "cellphonetlilte");
    std::string source = nw::comments::textOfValue(newsDictionary, "newsorigin");
    std::string time = nw::comments::textOfValue(newsDictionary, "updatetime");
    // When dataDictionary is an object, even an empty one, its title and begintime replace the
    // values read above, and the source stays the one from newsDictionary. The fallbacks in the
    // other branch aren't tried then.
    if (dataDictionary.is_object()) {
        title = nw::comments::textOfValue(dataDictionary, "title");
        time = nw::comments::textOfValue(dataDictionary, "begintime");
    } else {
        if (title.empty() && !nw::comments::textOfValue(pictureDic, "title").empty()) {
            title = nw::comments::textOfValue(newsDictionary, "tlilte");
            source = nw::comments::textOfValue(pictureDic, "explain");
        }
        // A non-empty str puts gcToupiaoTitle in place of any title found so far.
        if (!str.empty()) title = gcToupiaoTitle;
        // Each step runs only while the source is still empty, so the order is the priority:
        // newsorigin, tlilte, explain, then title of pictureDic.
        if (source.empty()) source = nw::comments::textOfValue(newsDictionary, "tlilte");
        if (source.empty()) source = nw::comments::textOfValue(pictureDic, "explain");
        if (source.empty()) source = nw::comments::textOfValue(pictureDic, "title");
        if (time.empty()) time = nw::comments::textOfValue(pictureDic, "UpdateTime");
    }
    // Formatted after the choice is made, so the time is shortened in the same way whichever
    // dictionary it came from.
    time = headerTime(time);

    headView_ = UIView::make<UIView>(CGRectMake(0, 0, W, kOlderListHeader));
    headView_->setBackgroundColor(UIColor::whiteColor());
    auto mark = UIView::make<UIImageView>(CGRectMake(0, 30, 6, 48));
    mark->setImage(UIImage::imageNamed("top_biaoqian"));
    headView_->addSubview(mark);
    auto titleLabel = nw::comments::commentLabel(UIFont::boldSystemFontOfSize(20), UIColor::blackColor());
    titleLabel->numberOfLines = 0;
    titleLabel->setText(title);
    // Keeps the title between 48 and 52 points high: a measured 24 becomes 48 and a measured 96
    // becomes 52. The lower limit matches the 48 point picture at its left.
    const CGFloat titleHeight = std::clamp<CGFloat>(Unit::heightWithString(title, titleLabel->font, W - 20), 48, 52);
    titleLabel->setFrame(CGRectMake(10, 30, W - 20, titleHeight));
    headView_->addSubview(titleLabel);
    auto sourceLabel = nw::comments::commentLabel(UIFont::systemFontOfSize(14), UIColor::grayColor());
    sourceLabel->setFrame(CGRectMake(10, CGRectGetMaxY(titleLabel->frame()) + 3, W - 170, 15));
    if (!source.empty()) sourceLabel->setText("来源：" + source);
    headView_->addSubview(sourceLabel);
    auto timeLabel = nw::comments::commentLabel(UIFont::systemFontOfSize(14), UIColor::grayColor());
    timeLabel->setFrame(CGRectMake(W - 150, sourceLabel->frame().origin.y, 140, 15));
    timeLabel->textAlignment = NSTextAlignmentRight;
    timeLabel->setText(time);
    // Without a source the left place is free, so the time moves there and is aligned left.
    if (source.empty()) {
        timeLabel->setFrame(CGRectMake(10, sourceLabel->frame().origin.y, 140, 15));
        timeLabel->textAlignment = NSTextAlignmentLeft;
    }
    headView_->addSubview(timeLabel);
    // The row under the title starts 3 points below it and is 15 high. With a title of 48 to 52
    // points it ends at 96 to 100, which is past 90, so the header grows to 110.
    if (CGRectGetMaxY(timeLabel->frame()) > kOlderListHeader) headView_->setFrame(CGRectMake(0, 0, W, 110));
    // With a filled pictureDic the left label shows the time instead of the source, and the
    // separate time label is hidden so the time doesn't appear twice.
    if (pictureDic.is_object() && !pictureDic.empty()) {
        sourceLabel->setText("时间：" + time);
        timeLabel->setHidden(true);
    }
    if (!str.empty()) timeLabel->setHidden(true);
}

void TQCommentViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    auto& center = NSNotificationCenter::defaultCenter();
    // The screen can appear more than once. Dropping its earlier registrations first keeps a
    // notification from being handled twice.
    center.removeObserver(this);
    std::weak_ptr<TQCommentViewController> weak = sharedAs<TQCommentViewController>();
    center.addObserver(this, nw::weakForward(weak, &TQCommentViewController::keyboardShow),
                       UIKeyboardWillShowNotification);
    center.addObserver(this, nw::weakCall(weak, &TQCommentViewController::keyboardHide),
                       UIKeyboardWillHideNotification);
    // keyboardChange also needs a duration, which the notification forwarder can't supply, so a
    // lambda adds the 0.2.
    center.addObserver(this, [weak](const NSNotification& note) {
        if (auto self = weak.lock()) self->keyboardChange(note, 0.2);
    }, UIKeyboardWillChangeFrameNotification);
}

// ---- loading

void TQCommentViewController::mustReLaodData(const std::shared_ptr<TQTableViewReFresh>&)
{
    pageIndex_ = 1;
    const std::string id = fetchNewsDetialId(dataDictionary);
    std::weak_ptr<TQCommentViewController> weak = sharedAs<TQCommentViewController>();
    TQHTTPRequest::post({{"newsid", id}, {"ishot", "1"}, {"pageIndex", 1}, {"pageSize", kPageSize}}, "get.discuss.list",
                        "Method", [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (self && !error && TQTool::checkData(reply)) self->setHotArrayData(reply);
                        });
    TQHTTPRequest::post({{"newsid", id}, {"ishot", "0"}, {"pageIndex", 1}, {"pageSize", kPageSize}}, "get.discuss.list",
                        "Method", [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (!error && TQTool::checkData(reply)) {
                                self->tableViewReloadData(reply);
                            } else {
                                TQTool::showMessage(self->view());
                                // The refresh must be ended on failure too. The second flag is
                                // false because a failed request says nothing about the last page.
                                self->tableViewRefresh->reLoadDataSuccse(false, false);
                            }
                        });
}

void TQCommentViewController::setHotArrayData(const Json& reply)
{
    const Json data = olderListData(reply);
    // Data of another kind leaves the old hot rows; an empty array clears them and with them the
    // section's header.
    if (!data.is_array()) return;
    hotCommentMutableArray_.assign(data.begin(), data.end());
    // The two first-page replies come in either order: hot rows that arrive last show too.
    commentTableView_->reloadData();
}

// Common path for a first and a further page: check the reply, let the caller store the rows, then
// tell the refresh helper through the given member function. Its two flags are success and whether
// this was the last page. failedIsLast is the second flag for a reply without an array, since the
// two callers differ there.
void TQCommentViewController::takePage(const Json& reply, void (TQTableViewReFresh::*end)(bool, bool),
                                       bool failedIsLast, const std::function<void(const Json&)>& take)
{
    const Json data = olderListData(reply);
    if (!data.is_array()) {
        (tableViewRefresh.get()->*end)(false, failedIsLast);
        return;
    }
    pageIndex_ += 1;
    // The rows are stored before the helper hears of success, so the list is up to date when it
    // acts.
    take(data);
    (tableViewRefresh.get()->*end)(true, static_cast<std::int64_t>(data.size()) < kPageSize);
}

void TQCommentViewController::tableViewReloadData(const Json& reply)
{
    // The lambda may hold a bare this, since takePage calls it before returning and doesn't keep
    // it.
    takePage(reply, &TQTableViewReFresh::reLoadDataSuccse, false,
             [this](const Json& data) { listMutableArray_.assign(data.begin(), data.end()); });
}

void TQCommentViewController::mustContinueLoadData(const std::shared_ptr<TQTableViewReFresh>&)
{
    // The page and the parameters are taken here; the request alone leaves the main thread.
    const Json parameters = {{"newsid", fetchNewsDetialId(dataDictionary)},
                             {"ishot", "0"},
                             {"pageSize", kPageSize},
                             {"pageIndex", static_cast<std::int64_t>(listMutableArray_.size()) / kPageSize + 1}};
    std::weak_ptr<TQCommentViewController> weak = sharedAs<TQCommentViewController>();
    // The background function gets its own copy of the parameters and doesn't touch the screen.
    // The screen is reached through a weak reference, so a page that arrives after it is gone is
    // dropped.
    nw::callInBackground([parameters] { return TQHTTPRequset::getDiscussList(parameters); },
                    nw::weakForward(weak, &TQCommentViewController::tableViewContinueReloadData));
}

// Adds a page while skipping comments already held. The page number is computed from the row count
// and rounds down: with one and a half pages held, it asks for page 2 again, and the half already
// present must not show twice. Rows added earlier in the same page are compared too. Ids are
// compared as text, so a number and a string with the same digits match.
void TQCommentViewController::tableViewContinueReloadData(const Json& reply)
{
    takePage(reply, &TQTableViewReFresh::continueLoadDataSuccse, true, [this](const Json& data) {
        for (const auto& record : data) {
            const std::string id = nw::comments::textOfValue(record, "commentid");
            const bool held = std::any_of(listMutableArray_.begin(), listMutableArray_.end(), [&](const Json& row) {
                return nw::comments::textOfValue(row, "commentid") == id;
            });
            if (!held) listMutableArray_.push_back(record);
        }
    });
}

// ---- table

long TQCommentViewController::numberOfRowsInSection(UITableView&, long section)
{
    // Section 0 is the hot list and any other section the latest. The cell and height methods
    // choose by the same test and must stay in step with it.
    return static_cast<long>(section == 0 ? hotCommentMutableArray_.size() : listMutableArray_.size());
}

std::shared_ptr<UITableViewCell> TQCommentViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueOrMakeCell<TQCommentCell>("commentCell");
    cell->delegate = sharedAs<TQCommentCellDelegate>();
    const auto& rows = indexPath.section == 0 ? hotCommentMutableArray_ : listMutableArray_;
    // at() throws on a row outside the list instead of reading past its end, so the table has to
    // be reloaded whenever a list shrinks.
    cell->cellFrame(rows.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<CGFloat> TQCommentViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto& rows = indexPath.section == 0 ? hotCommentMutableArray_ : listMutableArray_;
    // The extra is added here, on top of the height computed from the comment, so the row is
    // taller than the cell's own figure.
    return TQCommentCell::commentCellHeightAtIndexPath(rows.at(static_cast<std::size_t>(indexPath.row))) +
           TQCommentCell::kRowExtra;
}

std::optional<CGFloat> TQCommentViewController::heightForHeaderInSection(UITableView&, long section)
{
    // Without hot comments the header shrinks to a height too small to see, and
    // viewForHeaderInSection gives no view for it; both test the same list.
    if (section == 0) return hotCommentMutableArray_.empty() ? 0.00001 : 28;
    return 21;
}

std::shared_ptr<UIView> TQCommentViewController::viewForHeaderInSection(UITableView&, long section)
{
    if (section == 0) return hotCommentMutableArray_.empty() ? nullptr : hotCommentHeaderView_;
    return allCommentHeaderView_;
}

void TQCommentViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // The pop-up is placed in the page and not in the table, so it would stay behind while its
    // comment scrolls away. The call returns at once when the pop-up is hidden already, which
    // keeps it cheap during scrolling.
    setCommentPopViewHidden(true);
    tableViewRefresh->scrollViewDidScroll(std::static_pointer_cast<UIScrollView>(scrollView.shared_from_this()));
}

void TQCommentViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate)
{
    // The refresh helper isn't the table's delegate, so this screen has to pass scrolling and the
    // end of a drag on to it.
    tableViewRefresh->scrollViewDidEndDragging(std::static_pointer_cast<UIScrollView>(scrollView.shared_from_this()),
                                               willDecelerate);
}

// ---- the pop-up

void TQCommentViewController::commentCellTapPoint(TQCommentCell& cell, CGPoint tapPoint, const Json& dictionary,
                                                  bool isFirst)
{
    // Later actions such as liking and replying read the comment from here, so it must be set
    // before the pop-up can be used.
    currentDictionary = dictionary;
    setCommentPopViewHidden(!commentPopView->hidden());
    const bool first = isFirst;
    // A button and its caption are separate views and must change together; a caption that isn't
    // found is passed over.
    auto show = [this](long captionTag, const std::shared_ptr<UIButton>& button, bool visible) {
        button->setHidden(!visible);
        if (auto caption = commentPopView->viewWithTag(captionTag)) caption->setHidden(!visible);
    };
    // The two sets exclude each other: three buttons show for isFirst and the other two otherwise.
    show(kOlderCaptionReply, commentPopView->replayButton, first);
    show(kOlderCaptionCopy, commentPopView->copysButton, first);
    show(kOlderCaptionLike2, commentPopView->nastyButton, first);
    show(kOlderCaptionLike, commentPopView->likeButton, !first);
    show(kOlderCaptionCopy2, commentPopView->showUserInfoButton, !first);
    const std::string id = nw::comments::textOfValue(dictionary, "commentid");
    const Json support = dictionary.is_object() ? dictionary.value("support", Json()) : Json();
    // A comment liked on this screen shows the done mark instead of a count. Otherwise a numeric
    // support value is written out, so 12 gives " 12顶".
    if (flagDictionary.count(id) && flagDictionary[id] == "1") commentPopView->likeButton->titleLabel()->setText("已顶");
    else if (support.is_number()) commentPopView->likeButton->titleLabel()->setText(" " + support.dump() + "顶");
    commentPopView->nastyButton->titleLabel()->setText(" " + nw::comments::textOfValue(dictionary, "tramplenum") + "踩");
    // The tap is given in the cell's coordinates, while the pop-up lies in the screen's view, so
    // the point is converted first.
    const CGPoint point = cell.convertPointToView(tapPoint, view());
    CGRect frame = commentPopView->frame();
    // Centres the pop-up on the height of the tap and keeps its x: a tap at y 300 with a height of
    // 200 puts the top at 200.
    commentPopView->setFrame(CGRectMake(frame.origin.x, point.y - frame.size.height / 2, frame.size.width, frame.size.height));
    if (auto listener = delegate.lock()) listener->commentViewControllerSelectDataDictionary(*this, currentDictionary);
}

void TQCommentViewController::setCommentPopViewHidden(bool hidden)
{
    // Does nothing when the state is already right. This keeps the recognizer in step with the
    // pop-up: added once on opening, removed once on closing.
    if (commentPopView->hidden() == hidden) return;
    commentPopView->setHidden(hidden);
    if (hidden) commentTableView_->removeGestureRecognizer(tableViewTap_);
    else commentTableView_->addGestureRecognizer(tableViewTap_);
}

// Sends a like for the remembered comment unless flagDictionary already marks it. The mark is set
// after the server has confirmed, so a failed like can be tried again.
void TQCommentViewController::likePress()
{
    const std::string id = nw::comments::textOfValue(currentDictionary, "commentid");
    setCommentPopViewHidden(true);
    if (flagDictionary.count(id) && flagDictionary[id] == "1") return;
    std::weak_ptr<TQCommentViewController> weak = sharedAs<TQCommentViewController>();
    // The request carries the id as the JSON value it came as, while the text form above serves as
    // the key in flagDictionary.
    const Json commentId = currentDictionary.is_object() ? currentDictionary.value("commentid", Json()) : Json();
    TQHTTPRequest::post({{"commendid", commentId}, {"flag", "1"}}, "set.discuss.top",
                        "Method", [weak, id](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            const Json data = olderListData(reply);
                            // The order matters: emptiness is tested before data[0] is read, and
                            // null counts as empty. Success needs a state of 1 in the first
                            // record.
                            const bool liked = !error && TQTool::checkData(reply) && !data.empty() &&
                                               data[0].is_object() &&
                                               nw::comments::textOfValue(data[0], "state") == "1";
                            if (!liked) {
                                olderListToast(self->view(), kOlderListLikeFailed, kOlderListShortToast);
                                return;
                            }
                            olderListToast(self->view(), kOlderListLiked, kOlderListShortToast);
                            // Uses the id captured at the press, since another comment may have
                            // been tapped before the reply came.
                            self->flagDictionary[id] = "1";
                            self->commentPopView->likeButton->setEnabled(false);
                            self->commentPopView->nastyButton->setEnabled(false);
                            // Reloads so that the rows show the server's new counts.
                            self->tableViewRefresh->beginReLoadData();
                        });
}

void TQCommentViewController::copyWord()
{
    UIPasteboard::generalPasteboard()->setString(copysString);
    setCommentPopViewHidden(true);
}

void TQCommentViewController::actionSheetClickedButtonAtIndex(long index)
{
    // Index 4 ends without a report. The other indexes send the same text, which carries the
    // article's id and not the index chosen.
    if (index == 4) return;
    TQHTTPRequest::post({{"userfeedback", "来自新闻id = " + fetchNewsDetialId(dataDictionary) + " 的新闻举报"}},
                        "set.mnew.feedback", "Method", nullptr);
    TQTool::showAlert("感谢您的举报");
}

// ---- composing

void TQCommentViewController::replayComment()
{
    // The order matters. Becoming first responder runs textFieldShouldBeginEditing, which takes a
    // visible pop-up as the sign of a reply and keeps currentDictionary. ISREPLY_ is set after
    // that, and the pop-up must not be hidden before it.
    sheet_->replyBar()->replyTextField->becomeFirstResponder();
    ISREPLY_ = true;
}

bool TQCommentViewController::textFieldShouldBeginEditing(UITextField&)
{
    sheet_->dimmer()->setHidden(false);
    sheet_->sheet()->textView()->setText("");
    // With no pop-up open the member tapped the field itself, so this is a new comment: the
    // remembered comment and the reply mark left from earlier are dropped. Otherwise the pop-up is
    // closed and its comment stays as the target.
    if (commentPopView->hidden()) {
        currentDictionary = Json();
        ISREPLY_ = false;
    } else {
        setCommentPopViewHidden(true);
    }
    return true;
}

bool TQCommentViewController::textFieldShouldReturn(UITextField&)
{
    sendReply();
    return true;
}

bool TQCommentViewController::canPerformAction(const std::string& action, const std::shared_ptr<void>& sender) const
{
    // Takes these four out of the edit menu and keeps copy; actions not named here are left to the
    // base class.
    if (action == "cut:" || action == "paste:" || action == "select:" || action == "selectAll:") return false;
    if (action == "copy:") return true;
    return UIViewController::canPerformAction(action, sender);
}

bool TQCommentViewController::performAction(const std::string& action, const std::shared_ptr<void>& sender)
{
    if (action != "copy:") return UIViewController::performAction(action, sender);
    const auto bar = replyView();
    // An empty field leaves the pasteboard as it was, but the action still counts as handled.
    if (bar && bar->replyTextField && !bar->replyTextField->text().empty())
        UIPasteboard::generalPasteboard()->setString(bar->replyTextField->text());
    return true;
}

bool TQCommentViewController::shouldChangeCharactersInRange(UITextField& textField, NSRange, const std::string& string)
{
    // An empty replacement is a deletion and passes, so a full field can still be shortened. For
    // other input the length is that of the text before the change.
    return string.empty() || nw::length(textField.text()) <= kMaxFieldLength;
}

void TQCommentViewController::endEdit() { sheet_->endEditInPage(); }

// Sends the typed text either as an answer to the remembered comment or as a new comment on the
// article. Text that is empty or refused by the input check gives a toast and returns before
// endEdit, so the sheet stays open for correction.
void TQCommentViewController::sendReply()
{
    const std::string text = sheet_->typedText();
    if (text.empty() || !Unit::isInputCorrect(text)) {
        olderListToast(view(), kOlderListEmptyText, kOlderListShortToast);
        return;
    }
    endEdit();
    const OlderListMember who = olderListMember();
    Json parameters;
    // Kept in a local because ISREPLY_ is reset below, while replyDone needs to know the kind when
    // the answer comes.
    const bool isNewComment = !ISREPLY_;
    if (ISREPLY_) {
        // value() needs an object, so a missing target becomes an empty one and its ids become
        // empty strings.
        const Json target = currentDictionary.is_object() ? currentDictionary : Json::object();
        // An answer takes the article id from the comment itself and names that comment in headid.
        // A guest's userid is sent as -1 here.
        parameters = {{"newsid", target.value("newsid", Json(""))},
                      {"headid", target.value("commentid", Json(""))},
                      {"username", who.name},
                      {"userid", who.userid},
                      {"comment", text}};
        ISREPLY_ = false;
    } else {
        // A new comment has headid 0 and takes the article id from the opener's dictionary. The
        // userid is added for members and left out for guests.
        parameters = {{"newsid", fetchNewsDetialId(dataDictionary)}, {"username", who.name}, {"headid", "0"}, {"comment", text}};
        if (who.member) parameters["userid"] = who.userid;
    }
    TQTool::showHud(view(), kOlderListLoading, true);
    std::weak_ptr<TQCommentViewController> weak = sharedAs<TQCommentViewController>();
    // isNewComment is bound here, ahead of the reply that the background call delivers.
    nw::callInBackground([parameters] { return TQHTTPRequset::setDiscussList(parameters); },
                    nw::weakForward(weak, &TQCommentViewController::replyDone, isNewComment));
}

void TQCommentViewController::replyDone(bool isNewComment, const Json& reply)
{
    // Comes first, so the loading sign shown by sendReply goes away whatever the reply holds.
    TQTool::hideHud(view(), true);
    const Json data = olderListData(reply);
    std::string message;
    // Cleared for each reply, so a gift from an earlier comment isn't shown again.
    strGold_.clear();
    bool success = false;
    if (data.is_array() && !data.empty() && data[0].is_object()) {
        const Json& first = data[0];
        std::int64_t state = 0;
        const Json value = first.value("state", Json());
        // The state may come as a number or as text. atoll turns "1" into 1 and text without
        // leading digits into 0, which counts as not accepted.
        if (value.is_number()) state = value.get<std::int64_t>();
        else if (value.is_string()) state = std::atoll(value.get<std::string>().c_str());
        message = nw::comments::textOfValue(first, "msg");
        if (state > 0) {
            success = true;
            endEdit();
            tableViewRefresh->beginReLoadData();
            sheet_->sheet()->textView()->setText("");
            // Counts accepted comments and answers alike; backLastViewController hands the sum to
            // the block.
            ++sumPlum_;
            // Only a new comment takes over the gift, so an accepted answer ends in the plain
            // toast below.
            if (isNewComment) strGold_ = nw::comments::textOfValue(first, "gift");
        }
    }
    // The gold display takes the place of the toast, so the two don't appear together.
    if (success && isNewComment && !strGold_.empty()) {
        GoldViewAlert::showInfo(strGold_, UIColor::blackColor(), view(), 0.5);
        return;
    }
    // Reached by failures and by successes without gold. If the reply brought no message, or had
    // no usable record, the text for a missing answer is shown.
    olderListToast(view(), message.empty() ? std::string(kOlderListNoAnswer) : message, kOlderListToast);
}

// ---- keyboard

void TQCommentViewController::keyboardShow(const NSNotification& notification)
{
    // The sheet is made visible before it is moved up to the keyboard.
    sheet_->reveal();
    keyboardChange(notification, 2.0);
}

void TQCommentViewController::keyboardChange(const NSNotification& notification, double duration)
{
    const CGRect keyboard = nw::keyboardRectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey);
    // A keyboard whose top is at or below the screen's bottom is leaving, and keyboardHide handles
    // that. On a height of 667, a top of 409 with a 258 point keyboard lifts the sheet by 258,
    // while a top of 667 returns here.
    if (keyboard.origin.y >= nw::comments::mainHeight()) return;
    sheet_->slide(keyboard.size.height, duration);
}

void TQCommentViewController::keyboardHide()
{
    // Brings the sheet back to the foot of the page; the last argument has it hidden and typing
    // ended there.
    sheet_->slide(0, 0.2, nw::comments::OlderCommentSheet::AtFoot::hideAndEndTyping);
}

// ---- leaving

void TQCommentViewController::backLastViewController()
{
    // The block is optional and gets the count before the screen is popped.
    if (block) block(sumPlum_);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

namespace nw::comments {

void registerOlderCommentScreens()
{
    ScreenRegistry::registerScreen(TQCommentViewController::kClassName, [](const Json& arguments) {
        const Json given = arguments.is_object() ? arguments : Json::object();
        // Without a commentDictionary an empty object is passed, so the article id comes out empty
        // and the header takes its title and time from that object.
        auto screen = TQCommentViewController::initWithCommentDictionary(given.value("commentDictionary", Json::object()),
                                                                         given.value("isShowNavigationBar", true));
        // These are set after creation but before the screen is handed out, in time for
        // initHeadView, which reads them when the view loads.
        screen->newsDictionary = given.value("newsDictionary", Json());
        screen->pictureDic = given.value("pictureDic", Json());
        // If given, str and gcToupiaoTitle must be JSON strings, because value() converts them to
        // the type of the default.
        screen->str = given.value("str", std::string());
        screen->gcToupiaoTitle = given.value("gcToupiaoTitle", std::string());
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::comments
