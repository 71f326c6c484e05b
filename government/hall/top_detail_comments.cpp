// The comment half of the institution news page: the list on the pager's second page, the reply
// bar with its badge, the composer and the menu over a comment.
#include <cmath>

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "government/hall/hall_look.hpp"
#include "government/hall/top_detail_tab_view_controller.hpp"
#include "platform/core/date.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/animation.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/pasteboard.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/window.hpp"

namespace {

using namespace nw::government;

constexpr const char* kCommentEmptyText = "请输入回复内容";
constexpr const char* kCommentPageSize = "10";
constexpr std::size_t kCommentFieldMost = 500;
// Tags by which `commentCellTapPoint` finds the menu's caption labels. They must match the tags
// inside the menu view; a tag that finds no label is skipped.
constexpr long kCommentCaptionFirst = 666, kCommentCaptionSecond = 667, kCommentCaptionThird = 668,
               kCommentCaptionFourth = 669, kCommentCaptionFifth = 670;

}  // namespace

// Builds the comment views and connects them. The pager and the article view must exist already,
// since the list is added to the one and takes its height from the other. The order of adding
// matters: the dimming layer goes in before the reply bar, the composer and the menu, so these
// three lie above it and stay reachable while it shows.
void TopDetailTabViewController::initComments()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    const CGFloat viewHeight = view()->bounds().size.height;
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    // Connects a button to a method without arguments. The page is held weakly, so the buttons it
    // owns do not keep it alive.
    auto wire = [weak](const std::shared_ptr<UIControl>& control, const char* name,
                       void (TopDetailTabViewController::*action)()) {
        control->addTarget(
            nullptr, name,
            [weak, action](const std::shared_ptr<UIControl>&) {
                if (auto self = weak.lock()) ((*self).*action)();
            },
            UIControlEventTouchUpInside);
    };

    // An x of one screen width puts the list on the pager's second page, which is where `submit`
    // scrolls to.
    myTableView = UITableView::withStyle<PullTableView>(CGRect{width, 0, width, articleView->frame().size.height},
                                                        UITableViewStylePlain);
    myTableView->setPullLastRefreshDate(NSDate::date());
    myTableView->setTableFooterView(UIView::make<UIView>(CGRect{}));
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setDataSource(sharedAs<TopDetailTabViewController>());
    myTableView->setDelegate(sharedAs<TopDetailTabViewController>());
    myTableView->setPullDelegate(sharedAs<TopDetailTabViewController>());
    pagerView->addSubview(myTableView);
    // The handler is empty. One recogniser is made here and kept, so that
    // `setCommentPopViewHidden` can add and remove the same object.
    tableViewTap = UIGestureRecognizer::make<UITapGestureRecognizer>([](const auto&) {});

    dimView = UIView::make<UIView>(view()->bounds());
    dimView->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    dimView->setHidden(true);
    // A tap on the dimmed area counts as cancelling, like the composer's cancel button: the draft
    // is dropped.
    dimView->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &TopDetailTabViewController::endEdit, true)));
    view()->addSubview(dimView);

    replyView = TQReplyView::make(CGRect{0, viewHeight - TQReplyView::kHeight, width, TQReplyView::kHeight}, 4);
    replyView->replyTextField->setFrame(CGRect{10, 10, width - 70, 29});
    replyView->replyTextField->setDelegate(sharedAs<TopDetailTabViewController>());
    if (replyView->inputImg) replyView->inputImg->removeFromSuperview();
    replyView->replyTextFieldBackgroundImageView->setFrame(CGRect{10, 10, width - 80, 29});
    // On a 320-wide screen the background ends at 10 + 240 = 250, the button takes 260 to 292, and
    // the badge runs from 292 to 317, just inside the edge.
    const CGFloat buttonX = CGRectGetMaxX(replyView->replyTextFieldBackgroundImageView->frame()) + 10;
    replyView->commentButton->setFrame(CGRect{buttonX, 10, 32, 32});
    replyView->commentButton->setImage(UIImage::imageNamed("pinglun_new"), UIControlStateNormal);
    wire(replyView->commentButton, "submit", &TopDetailTabViewController::submit);
    replyView->markLabel->setFrame(CGRect{CGRectGetMaxX(replyView->commentButton->frame()), 12, 25, 25});
    replyView->markLabel->setBackgroundColor(UIColor::clearColor());
    replyView->markLabel->textColor = UIColor::colorWithHexString("#999999");
    replyView->markLabel->textAlignment = NSTextAlignmentLeft;
    replyView->markLabel->font = UIFont::systemFontOfSize(14);
    replyView->markLabel->setText("999+");
    view()->addSubview(replyView);

    commentView =
        UIView::make<TQCommentView>(CGRect{0, height - TQCommentView::kHeight, width, TQCommentView::kHeight});
    // The composer starts hidden; the keyboard's show notification reveals it and moves it into
    // place.
    commentView->setHidden(true);
    commentView->cancelBtn()->addTarget(nullptr, "endEdit",
                                        nw::weakCall(weak, &TopDetailTabViewController::endEdit, true),
                                        UIControlEventTouchUpInside);
    wire(commentView->sureBtn(), "sendReply", &TopDetailTabViewController::sendReply);
    view()->addSubview(commentView);

    commentPopView = UIView::make<TQCommentPopView>(CGRect{70, 0, 20, 200});
    commentPopView->setHidden(true);
    wire(commentPopView->replayButton, "replayComment", &TopDetailTabViewController::replayComment);
    // Both buttons copy: `commentCellTapPoint` shows one or the other in the place captioned "复制",
    // depending on the kind of comment.
    for (const auto& button : {commentPopView->copysButton, commentPopView->showUserInfoButton})
        wire(button, "copyWord", &TopDetailTabViewController::copyWord);
    for (const auto& button : {commentPopView->likeButton, commentPopView->nastyButton})
        wire(button, "likePress", &TopDetailTabViewController::likePress);
    view()->addSubview(commentPopView);
}

// ---- the list

void TopDetailTabViewController::getInstutionComment(bool loadMore)
{
    // The "comment" entry holds the number of the page to ask for next. It is absent until a first
    // page has come, and then `more` stays false even for a pull-up, so the reply replaces the
    // list instead of being appended.
    const Json* next = nw::objectForKey(pageDictionary, "comment");
    // Before a first page has come, a pull-up asks for page 1 too.
    const Json page = loadMore && next ? Json(nw::integerValue(next)) : Json("1");
    const Json parameters = {
        {"infoid", textOf(dataDic, "infoid")}, {"infotype", "1"}, {"pageIndex", page}, {"pageSize", kCommentPageSize}};
    const bool more = loadMore && next;
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    TQHTTPRequest::post(parameters, mediaMode() ? "get.media.comment" : "get.institutions.comment", "Method",
                        [weak, loadMore, more](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // The spinner is stopped before the reply is checked, so that it also
                            // ends on a failure. The choice follows `loadMore` and not `more`,
                            // because a pull-up that had to ask for page 1 still started the
                            // loading spinner.
                            if (loadMore)
                                self->myTableView->setPullTableIsLoadingMore(false);
                            else
                                self->myTableView->setPullTableIsRefreshing(false);
                            // A failed reply leaves the list and the page number alone, so the
                            // next pull-up asks for the same page again.
                            if (!isGoodList(reply, error)) return failedToast(self->view());
                            if (more) {
                                for (const auto& record : reply["data"]) self->commentArray.push_back(record);
                                // The first page stores 2; a pull-up then asks for page 2 and
                                // stores 3, and so on.
                                self->pageDictionary["comment"] =
                                    nw::integerValue(nw::objectForKey(self->pageDictionary, "comment")) + 1;
                            } else {
                                self->commentArray = reply["data"];
                                self->pageDictionary["comment"] = 2;
                            }
                            self->myTableView->reloadData();
                        });
}

void TopDetailTabViewController::pullTableViewDidTriggerRefresh(PullTableView&) { getInstutionComment(false); }

void TopDetailTabViewController::pullTableViewDidTriggerLoadMore(PullTableView&) { getInstutionComment(true); }

void TopDetailTabViewController::submit()
{
    // Any offset other than 0 counts as being on the comments, so the button switches back to the
    // article from there and to the comments from the article.
    const bool onComments = pagerView->contentOffset().x != 0;
    pagerView->setContentOffset(CGPoint{onComments ? 0 : screenWidth(), 0}, true);
}

// ---- the badge

std::string TopDetailTabViewController::badgeFor(const std::string& count)
{
    // 99 is shown as it is, 100 becomes "99+".
    return nw::integerValue(count) >= 100 ? "99+" : count;
}

std::string TopDetailTabViewController::raisedBadge(const std::string& badge)
{
    // Raises the shown text by one without asking the server: "98" becomes "99" and "99" becomes
    // "99+", which agrees with `badgeFor` for a count of 100.
    const auto value = nw::integerValue(badge);
    return value < 99 ? std::to_string(value + 1) : "99+";
}

// ---- the menu

void TopDetailTabViewController::commentCellTapPoint(TQCommentCell& cell, CGPoint tapPoint, const Json& dictionary,
                                                     bool isFirst)
{
    // The tapped comment is remembered for what the menu does later: `sendReply` takes the
    // "commentid" from it, and `copyWord` the text.
    currentDictionary = dictionary;
    copysString = textOf(dictionary, "comment");
    // This toggles, so a tap on a comment while the menu is open closes it.
    setCommentPopViewHidden(!commentPopView->hidden());
    // `isFirst` selects the pair of buttons: reply and copy when true, otherwise the like button
    // and the second copy button.
    commentPopView->replayButton->setHidden(!isFirst);
    commentPopView->copysButton->setHidden(!isFirst);
    commentPopView->likeButton->setHidden(isFirst);
    commentPopView->showUserInfoButton->setHidden(isFirst);
    commentPopView->nastyButton->setHidden(true);
    if (isFirst) {
        const bool tall = screenHeight() > 480;
        const CGFloat width = screenWidth();
        // The positions scale with the screen width when the screen is higher than 480. At a width
        // of 320 the formulas give the fixed 75 and 195; at 375 they give about 85 and 226.
        commentPopView->replayButton->setFrame(CGRect{tall ? width / 320 * 60 + 15 : 75, 5, 30, 30});
        commentPopView->copysButton->setFrame(CGRect{tall ? width / 320 * 180 + 15 : 195, 5, 30, 30});
    }
    // Captions one, three and five are hidden for both kinds of comment; the second and fourth
    // carry the texts for the two visible buttons.
    for (long tag : {kCommentCaptionFirst, kCommentCaptionThird, kCommentCaptionFifth})
        if (auto caption = commentPopView->viewWithTag(tag)) caption->setHidden(true);
    auto caption = [this](long tag, const char* text) {
        if (auto label = std::dynamic_pointer_cast<UILabel>(commentPopView->viewWithTag(tag))) {
            label->setHidden(false);
            label->setText(text);
        }
    };
    caption(kCommentCaptionSecond, isFirst ? "回复" : "赞");
    caption(kCommentCaptionFourth, "复制");
    // The tap point is in the cell's coordinates and the menu lies in the page's view, so it is
    // converted first. The menu is then centred on it vertically: a tap at y 300 puts a menu 200
    // high at y 200. Its x stays as it was.
    const CGPoint point = cell.convertPointToView(tapPoint, view());
    CGRect frame = commentPopView->frame();
    frame.origin.y = point.y - frame.size.height / 2;
    commentPopView->setFrame(frame);
}

void TopDetailTabViewController::setCommentPopViewHidden(bool hidden)
{
    // The recogniser is on the list only while the menu shows. Hide and show the menu through this
    // method, or the two fall out of step.
    if (hidden)
        myTableView->removeGestureRecognizer(tableViewTap);
    else
        myTableView->addGestureRecognizer(tableViewTap);
    commentPopView->setHidden(hidden);
}

void TopDetailTabViewController::replayComment()
{
    // Set before the composer opens, so that `sendReply` sends the remembered comment's id. The
    // composer is still hidden here; focusing its text view raises the keyboard, whose
    // notification reveals it.
    isReply = true;
    dimView->setHidden(false);
    commentView->textView()->becomeFirstResponder();
    setCommentPopViewHidden(true);
}

void TopDetailTabViewController::copyWord()
{
    UIPasteboard::generalPasteboard()->setString(copysString);
    setCommentPopViewHidden(true);
}

void TopDetailTabViewController::likePress() { setCommentPopViewHidden(true); }

// ---- writing

bool TopDetailTabViewController::textFieldShouldBeginEditing(UITextField&)
{
    // Only the dimming is done here. The keyboard that follows brings up the composer, which takes
    // over the focus from this field.
    dimView->setHidden(false);
    return true;
}

bool TopDetailTabViewController::shouldChangeCharactersInRange(UITextField& textField, NSRange,
                                                               const std::string& replacement)
{
    // An empty replacement is a deletion and passes at any length; otherwise a field that had
    // reached the limit could not be shortened.
    return replacement.empty() || nw::length(textField.text()) <= kCommentFieldMost;
}

// Closes the composer. When cancelled, the draft and the reply mark go too; otherwise both stay,
// so `sendReply` can close it before the answer is known and a failed comment can be sent again.
void TopDetailTabViewController::endEdit(bool cancelled)
{
    dimView->setHidden(true);
    commentView->setHidden(true);
    commentView->textView()->resignFirstResponder();
    view()->endEditing(true);
    if (cancelled) {
        commentView->textView()->setText("");
        isReply = false;
    }
}

void TopDetailTabViewController::sendReply()
{
    const std::string text = commentView->textView()->text();
    // Spaces are removed from a copy just for the emptiness test; the comment is sent with its
    // spaces as typed.
    std::string withoutBlanks = text;
    std::erase(withoutBlanks, ' ');
    if (withoutBlanks.empty()) {
        toast(UIWindow::keyWindow(), kCommentEmptyText);
        return;
    }
    auto user = TQUser::sharedUser();
    const bool member = TQUser::isLogin() && user;
    const std::string name = member ? user->userName : std::string();
    // "headid" names the comment being answered and is empty for a new comment. Without a
    // logged-in member, "userid" and "username" are sent empty. The values are gathered before the
    // composer closes.
    const Json parameters = {{"infoid", textOf(dataDic, "infoid")},
                             {"headid", isReply ? textOf(currentDictionary, "commentid") : std::string()},
                             {"infotype", "1"},
                             {"userid", member ? user->userid : std::string()},
                             {"username", name},
                             {"comment", text}};
    endEdit(false);
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    TQHTTPRequest::post(parameters, mediaMode() ? "set.media.comment" : "set.institutions.comment", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (!isGoodList(reply, error)) return failedToast(self->view());
                            const Json first = recordAt(reply["data"], 0);
                            toast(self->view(), textOf(first, "msg"));
                            // The server's "msg" is shown for a refusal as well as for a success.
                            // Only a "state" of 1 clears the draft and the reply mark; after
                            // anything else they stay for another try.
                            if (nw::integerValue(nw::objectForKey(first, "state")) != 1) return;
                            self->isReply = false;
                            self->commentView->textView()->setText("");
                            // Loading page 1 again replaces the list and sets the next page back
                            // to 2, so pages loaded by earlier pull-ups have to be pulled again.
                            self->getInstutionComment(false);
                            self->replyView->markLabel->setText(raisedBadge(self->replyView->markLabel->text()));
                        });
}

// ---- the keyboard

void TopDetailTabViewController::keyboardMoved(const NSNotification& notification, double duration)
{
    // The end frame is where the keyboard will come to rest. Only its height is used.
    const CGRect keyboard = nw::keyboardRectFromUserInfo(notification.userInfo, UIKeyboardFrameEndUserInfoKey);
    const CGFloat viewHeight = view()->bounds().size.height;
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    UIView::animateWithDuration(duration, [weak, viewHeight, keyboard] {
        auto self = weak.lock();
        if (!self) return;
        CGRect sheet = self->commentView->frame(), bar = self->replyView->frame();
        // Both views get their bottom edge on the keyboard's top edge. In a view 600 high with a
        // keyboard of 240, a composer 100 high goes to y 260. The composer was added after the
        // reply bar, so it covers the bar there.
        sheet.origin.y = viewHeight - keyboard.size.height - sheet.size.height;
        bar.origin.y = viewHeight - keyboard.size.height - bar.size.height;
        self->commentView->setFrame(sheet);
        self->replyView->setFrame(bar);
    });
}

void TopDetailTabViewController::keyboardHides()
{
    // The view's height is read before the animation starts, and the page is held weakly, so the
    // block does nothing once the page is gone.
    const CGFloat viewHeight = view()->bounds().size.height;
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    UIView::animateWithDuration(0.2, [weak, viewHeight] {
        auto self = weak.lock();
        if (!self) return;
        CGRect sheet = self->commentView->frame(), bar = self->replyView->frame();
        bar.origin.y = viewHeight - bar.size.height;
        sheet.origin.y = viewHeight - sheet.size.height;
        self->replyView->setFrame(bar);
        self->commentView->setFrame(sheet);
    });
    // Hidden at once, outside the animation, so the composer's way back to the bottom is not seen;
    // just the reply bar visibly slides down. The draft is kept.
    commentView->setHidden(true);
    commentView->textView()->resignFirstResponder();
}

void TopDetailTabViewController::viewDidAppear(bool animated)
{
    BaseNavViewController::viewDidAppear(animated);
    auto& center = NSNotificationCenter::defaultCenter();
    // The page can appear many times, for instance after another page closes. Dropping the earlier
    // registrations first keeps each notification from being handled twice.
    center.removeObserver(this);
    std::weak_ptr<TopDetailTabViewController> weak = sharedAs<TopDetailTabViewController>();
    center.addObserver(
        this,
        [weak](const NSNotification& note) {
            auto self = weak.lock();
            if (!self) return;
            // The composer is revealed here, whether the keyboard was raised by the reply bar's
            // field or by the menu's reply. Focusing its text view makes the typing go to the
            // composer in both cases.
            self->commentView->setHidden(false);
            self->commentView->textView()->becomeFirstResponder();
            self->keyboardMoved(note, 2.0);
        },
        UIKeyboardWillShowNotification);
    center.addObserver(
        this,
        [weak](const NSNotification& note) {
            if (auto self = weak.lock()) self->keyboardMoved(note, 0.2);
        },
        UIKeyboardWillChangeFrameNotification);
    center.addObserver(this, nw::weakCall(weak, &TopDetailTabViewController::keyboardHides),
                       UIKeyboardWillHideNotification);
}

void TopDetailTabViewController::viewWillDisappear(bool animated)
{
    BaseNavViewController::viewWillDisappear(animated);
    // Stops the keyboard of another page from opening this page's composer; `viewDidAppear`
    // registers again on return.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}
