/*
 * Shows a live as two lists side by side under a white bar that carries the comment count. It lets
 * LiveSpeakPage build the lists and bars, then swaps the rising comment sheet for a plain input
 * bar that follows the keyboard. A tap on the comment button shows the dimmer and the bar and
 * calls up the keyboard, whose notifications move the bar up and later down and out of sight. An
 * accepted comment raises the count in the white bar and reloads the discussion. That count lives
 * in the button's title, which is read back as a number.
 */
#include "live/event/live_view_controller.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "live/views/older_speak_rows.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {

constexpr CGFloat kOlderBar = 64, kOlderBottom = 49;
constexpr double kOlderSlide = 0.2;
constexpr const char* kOlderBackground = "#F4F4F4";
constexpr const char* kOlderNoAnswer = "服务器无响应，请稍后重试";

}  // namespace

// The settings the shared page works by. tableTag matters in this class too: the row methods below
// use it to tell the timeline from the audience list.
LiveViewController::LiveViewController()
    : LiveSpeakPage({.timelineOrder = "0",
                     .timelinePictureSize = false,
                     .detailAfterTimeline = false,
                     .tableTag = 1000,
                     .tabTag = 980,
                     .returnSends = false,
                     .refreshOnlyWhileLive = false,
                     .refreshAfterWriting = false,
                     .favouriteKind = 2,
                     .favouriteOtherType = false,
                     .removeByConnectId = false,
                     .shareLinkAndPicture = false,
                     .darkStatusBar = false})
{}

// ---- UIViewController

void LiveViewController::viewDidLoad()
{
    LiveSpeakPage::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    takeRecord();
    // With this false, addEditButton makes no button and editButtonClick returns at once.
    isMastersGuest = false;
    const CGRect bounds = view()->bounds();
    const CGFloat W = bounds.size.width;
    navBar = UIView::make<KWWhiteNavigationBar>(CGRectMake(0, 0, W, kOlderBar));
    navBar->commentButton->setHidden(false);
    // A starting value until a count arrives; sendReply adds one to whatever number stands here.
    navBar->commentButton->setTitle("0", UIControlStateNormal);
    navBar->commentButton->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    std::weak_ptr<LiveViewController> weak = sharedAs<LiveViewController>();
    navBar->backButton->addTarget(
        nullptr, "back",
        [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
        },
        UIControlEventTouchUpInside);
    navBar->commentButton->addTarget(
        nullptr, "comment",
        [weak](const auto&) {
            auto self = weak.lock();
            if (!self) return;
            // Only scrolls: this page has no tabs to select, and its first bar stays in place on
            // both lists.
            self->bgScrollerView->setContentOffset(CGPointMake(self->bgScrollerView->frame().size.width, 0), true);
        },
        UIControlEventTouchUpInside);
    view()->addSubview(navBar);
    // The lists fill the space between the two bars: with a view height of 667 they get 667 - 64 -
    // 49 = 554.
    buildLists(CGRectMake(0, kOlderBar, W, bounds.size.height - kOlderBar - kOlderBottom));
    for (auto& table : {myTableView0, myTableView1})
        table->setBackgroundColor(UIColor::colorWithHexString(kOlderBackground));
    myTableView1->separatorStyle = UITableViewCellSeparatorStyleSingleLine;

    // Has to come before the changes below, which all work on the bars and the sheet it creates.
    addReplyView();
    // The first bar's comment button opens the input bar, a type-2 bar with its own "发送".
    replyView->commentButton->removeTarget(nullptr, "showComment", UIControlEventTouchUpInside);
    // The base action is removed first because a control runs all the actions added to it; one tap
    // would otherwise also scroll to the discussion.
    replyView->commentButton->addTarget(nullptr, "openInputBar", nw::weakCall(weak, &LiveViewController::openInputBar),
                                        UIControlEventTouchUpInside);
    // Leaving the page is the job of the white bar's back button here, so this button loses its
    // action.
    replyView->faceButton->removeTarget(nullptr, "backLastViewController", UIControlEventTouchUpInside);
    // The new bar takes over the place of the sheet's own bar. sheet_ still refers to the old one,
    // which is why endEdit and the keyboard methods are overridden here instead of going through
    // sheet_.
    const CGRect bar = trueReplyView->frame();
    trueReplyView->removeFromSuperview();
    trueReplyView = TQReplyView::make(bar, 2);
    trueReplyView->setHidden(true);
    // The delegate set by addReplyView belongs to the old field, so the new one needs it again;
    // through it the dimmer appears when typing begins.
    trueReplyView->replyTextField->setDelegate(sharedAs<UITextFieldDelegate>());
    trueReplyView->sendButton->addTarget(nullptr, "sendReply", nw::weakCall(weak, &LiveViewController::sendReply),
                                         UIControlEventTouchUpInside);
    view()->addSubview(trueReplyView);
    commentView->removeFromSuperview();
    // The loads start last, since showDiscussionCount writes into navBar.
    refersfData();
    yonghu();
}

// ---- rows

std::shared_ptr<UITableViewCell> LiveViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (tableView.tag == style_.tableTag) {
        auto cell = LiveSpeakPage::cellForRowAtIndexPath(tableView, indexPath);
        // Rows here answer no picture or clip tap.
        if (auto speak = std::dynamic_pointer_cast<TestLiveCell>(cell)) {
            // Cleared after the base has prepared the cell, and on every call, because a cell may
            // be reused.
            speak->TestLiveImgdelegete.reset();
            speak->playRecordDelegete.reset();
        }
        return cell;
    }
    auto cell = tableView.dequeueOrMakeCell<LiveSpeakCell>(LiveSpeakCell::kIdentifier);
    // A row past the end of yonghuArray is not looked up; heightForRowAtIndexPath gives such a row
    // a height of 0.
    if (row < yonghuArray.size()) cell->cellFrame(yonghuArray[row]);
    return cell;
}

std::optional<CGFloat> LiveViewController::heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    if (tableView.tag == style_.tableTag) return LiveSpeakPage::heightForRowAtIndexPath(tableView, indexPath);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= yonghuArray.size()) return 0;
    // The height comes from filling a spare cell with the same record, so it follows the cell's
    // own layout. cellFrame must run before cellHeight is read.
    auto measure = UITableViewCell::withStyle<LiveSpeakCell>(UITableViewCellStyleDefault, LiveSpeakCell::kIdentifier);
    measure->cellFrame(yonghuArray[row]);
    return measure->cellHeight();
}

void LiveViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != bgScrollerView.get()) return;
    const CGFloat width = scrollView.frame().size.width;
    // Records the page and no more, as there are no tabs or bars to switch: at a width of 375,
    // offset 375 gives 1, and a width of zero gives 0.
    indexSelect = width > 0 ? static_cast<long>(scrollView.contentOffset().x / width) : 0;
}

void LiveViewController::showDiscussionCount()
{
    // A reply without "total" keeps the count shown.
    if (!commentNumberMutableString.empty())
        navBar->commentButton->setTitle(commentNumberMutableString, UIControlStateNormal);
}

// ---- the input bar

void LiveViewController::openInputBar()
{
    clearColorView->setHidden(false);
    // The bar has to be visible before its field takes the focus; the keyboard that follows then
    // carries it up through keyboardShow.
    trueReplyView->setHidden(false);
    trueReplyView->replyTextField->becomeFirstResponder();
}

// Leaves the bar itself showing: giving up the focus sends the keyboard away, and keyboardHide
// then slides the bar down and hides it.
void LiveViewController::endEdit()
{
    clearColorView->setHidden(true);
    trueReplyView->replyTextField->resignFirstResponder();
}

// Slides the input bar to sit on top of `covered` points of keyboard. In a view 667 high, 253
// covered points put it at 667 - 253 - 49 = 365, and 0 puts it back at 618. With hideAtEnd it is
// hidden only after the slide, so the member sees it go down.
void LiveViewController::moveInputBar(CGFloat covered, bool hideAtEnd)
{
    const CGFloat height = view()->bounds().size.height;
    std::weak_ptr<LiveViewController> weak = sharedAs<LiveViewController>();
    UIView::animateWithDuration(
        kOlderSlide,
        [weak, covered, height] {
            // The animation can outlast the page, so both blocks check that it still exists.
            auto self = weak.lock();
            if (!self) return;
            CGRect frame = self->trueReplyView->frame();
            frame.origin.y = height - covered - kOlderBottom;
            self->trueReplyView->setFrame(frame);
        },
        [weak, hideAtEnd](bool) {
            auto self = weak.lock();
            if (self && hideAtEnd) self->trueReplyView->setHidden(true);
        });
}

void LiveViewController::keyboardShow(const NSNotification& notification)
{
    moveInputBar(QJTool::positionWithNotification(notification), false);
}

void LiveViewController::keyboardChange(const NSNotification& notification)
{
    moveInputBar(QJTool::positionWithNotification(notification), false);
}

void LiveViewController::keyboardHide(const NSNotification&) { moveInputBar(0, true); }

// Sends from this page's own field rather than the sheet's text view, and reports in an alert
// instead of a toast. An empty field just closes the keyboard, with no message.
void LiveViewController::sendReply()
{
    auto field = trueReplyView->replyTextField;
    const std::string text = field->text();
    if (text.empty()) {
        field->resignFirstResponder();
        return;
    }
    // A guest may post as well, with an empty "userid".
    const std::string member = TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string();
    const Json reply =
        TQHTTPRequset::setLiveSpeak({{"liveid", liveId}, {"userid", member}, {"content", text}, {"headid", ""}});
    const Json* data = nw::objectForKey(reply, "data");
    // Points into `reply` and is null when the data has any other shape; the checks run left to
    // right, so nothing is read from a missing or empty array.
    const Json* record = data && data->is_array() && !data->empty() && (*data)[0].is_object() ? &(*data)[0] : nullptr;
    if (record && nw::integerValue(nw::objectForKey(*record, "state")) == 1) {
        // Field and bar are reset only on "state" 1; after a refusal the text stays for another
        // try.
        endEdit();
        field->setText("");
        commentNumberMutableString = std::to_string(
            nw::integerValue(navBar->commentButton->titleForState(UIControlStateNormal).value_or("")) + 1);
        // A title of "12" becomes "13" at once; if the reload brings no total, this count stays.
        navBar->commentButton->setTitle(commentNumberMutableString, UIControlStateNormal);
        indexSelect = 1;
        refersfData();
    }
    std::string message = record ? nw::live::liveText(*record, "msg") : std::string();
    // Covers both a reply without a record and a record with an empty "msg"; the alert appears on
    // success as well.
    if (message.empty()) message = kOlderNoAnswer;
    alert = UIAlertView::make("", message, nullptr, "确定", {});
    alert->show();
}

// The text that showShareView puts into the share sheet: the live's name followed by the site's
// suffix.
std::string LiveViewController::shareText() const
{
    return nw::live::liveText(dataDic, "LiveName") + nw::share::siteSuffix();
}
