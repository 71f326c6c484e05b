/*
 * Draws the row of a post and carries out its actions: like, comment and share on the bar, delete
 * and report on the row. WXCell takes a frame model, copies the ready frames and lets its bar ask
 * for the current post through rowModel, so a reused row acts on what it shows now. Likes and
 * comments are sent in the background and come back with the post they were meant for, which keeps
 * the counts on the right record. The comment sheet and the share panel lie on the key window,
 * outside the row, so the bar has to remove them itself. The helpers in nw::interaction are shared
 * with other screens.
 */
#include "community/interaction/wx_cell.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "comments/views/comment_look.hpp"
#include "comments/views/tq_comment_view.hpp"
#include "community/interaction/interaction_look.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/counts.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "news/article/article_replies.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/bars/screen_size_class.hpp"
#include "ui-kit/lists/image_views.hpp"

using nw::interaction::rgb;
using nw::interaction::textIn;

namespace {

constexpr const char* kLikeFailed = "点赞失败";
constexpr const char* kCommentFailed = "评论失败";
constexpr const char* kDeleteFailed = "删除失败";
constexpr const char* kCommentEmpty = "请输入评论内容";
constexpr const char* kShareDone = "分享成功!";
constexpr double kSheetClose = 0.4, kShareScale = 1.2, kShareDimming = 0.8;
constexpr CGFloat kReportWidth = 44, kReportHeight = 20, kDeleteSide = 30;

UIColor selectedRed() { return UIColor::colorWithRed(165 / 255.0, 37 / 255.0, 39 / 255.0, 1); }
CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// Reads the number back from the button's title, so the next count builds on what the member sees;
// this needs the title to stay a plain number.
long countOf(const std::shared_ptr<UIButton>& button)
{
    return static_cast<long>(nw::integerValue(button->titleForState(UIControlStateNormal).value_or("")));
}

}  // namespace

// ---- shared actions

namespace nw::interaction {

ActingMember actingMember()
{
    // Starts as a guest without an id; this is also the answer when the member is logged in but
    // the stored "infoDic" is not an object.
    ActingMember member{std::nullopt, kGuestName};
    if (!UserInfoToolHB::userIsLogin()) return member;
    const Json info = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    if (!info.is_object()) return member;
    member.userid = textIn(info, "userid");
    member.userName = textIn(info, "userName");
    return member;
}

// Turns a reply into one result. It is accepted only when checkData passes and "verification" is
// 1; state and msg come from the first record of "data" and keep their defaults when there is
// none. Callers have to look at accepted before they use the rest.
ActionReply actionReplyOf(const Json& reply)
{
    ActionReply result;
    result.accepted = TQTool::checkData(reply) && nw::integerValue(nw::objectForKey(reply, "verification")) == 1;
    if (!result.accepted) return result;
    // Read only after checkData has accepted the reply, so the order of these steps matters.
    const Json& data = reply["data"];
    if (!data.empty() && data[0].is_object()) {
        result.state = nw::integerValue(nw::objectForKey(data[0], "state"));
        result.msg = textIn(data[0], "msg");
    }
    return result;
}

void actionToast(const std::string& text, double duration)
{
    if (auto window = UIWindow::keyWindow()) nw::makeToast(window, text, duration, nw::ToastPosition::center());
}

// Ends a refresh and a load of more alike, so a caller need not know which was running; the rows
// are reloaded first, so the new content is there when the indicators go.
void endPulls(PullTableView& table)
{
    table.reloadData();
    table.setPullTableIsRefreshing(false);
    table.setPullTableIsLoadingMore(false);
}

void offerLogin(const std::shared_ptr<UIViewController>& screen)
{
    auto alert = UIAlertView::make("温馨提示", "此功能需要登录使用", nullptr, "取消", {"去登录"});
    // The alert can stay open longer than the screen exists, so its handler holds the screen
    // weakly.
    std::weak_ptr<UIViewController> weak = screen;
    alert->onClick = [weak](UIAlertView& shown, long index) {
        auto self = weak.lock();
        // Any button other than the cancel button leads to the login.
        if (!self || index == shown.cancelButtonIndex) return;
        auto login = nw::LoginScreen::make();
        if (!login) return;
        login->hidesBottomBarWhenPushed = true;
        if (auto navigation = self->navigationController()) navigation->pushViewController(login, true);
    };
    alert->show();
}

std::shared_ptr<UIView> ownBarPage(UIViewController& screen, const UIColor& background)
{
    auto root = screen.view();
    root->setBackgroundColor(background);
    // The screen draws its own bar, so the navigation controller's bar is hidden to avoid showing
    // two.
    if (auto navigation = screen.navigationController()) navigation->setNavigationBarHidden(true, false);
    return root;
}

std::shared_ptr<UILabel> greyLabel(CGFloat size)
{
    auto label = UIView::make<UILabel>();
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = UIColor::grayColor();
    return label;
}

// Asks first and then deletes on the server. The callback runs only after an accepted reply and
// before the toast; on cancel or failure it is not called, so the caller's rows stay.
void confirmPostDelete(const std::shared_ptr<WXDataFrameModel>& model, std::function<void()> deleted)
{
    if (!model || !model->wxDataModel()) return;
    auto alert = UIAlertView::make("提示", "是否要删除我秀", nullptr, "取消", {"确定"});
    // Copied before the question is shown, so the answer applies to this post whatever happens to
    // the record meanwhile.
    const std::string sourceid = model->wxDataModel()->sourceid;
    alert->onClick = [sourceid, deleted](UIAlertView& shown, long index) {
        if (index == shown.cancelButtonIndex) return;
        // Read when the member confirms, not when the question opens; without a member an empty id
        // is sent.
        auto member = TQUser::sharedUser();
        const Json parameters = {{"sourceid", sourceid}, {"releaseuid", member ? member->userid : ""}};
        TQHTTPRequest::post(parameters, "set.interact.list", "Method",
                            [deleted](const Json& reply, const std::optional<nw::HttpError>& error) {
                                const auto outcome = actionReplyOf(reply);
                                if (error || !outcome.accepted) return actionToast(kDeleteFailed);
                                if (deleted) deleted();
                                actionToast(outcome.msg);
                            });
    };
    alert->show();
}

}  // namespace nw::interaction

// ---- WXStatusToolBar

WXStatusToolBar::~WXStatusToolBar()
{
    // The observer was registered with this object's plain address, so it must be gone before the
    // object is.
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // These views belong to the window's view tree; without the removal they would stay on screen
    // after the bar has gone.
    if (commentView_) commentView_->removeFromSuperview();
    if (clearColorView_) clearColorView_->removeFromSuperview();
    if (sharePop_) sharePop_->removeFromSuperview();
    if (bgView_) bgView_->removeFromSuperview();
}

void WXStatusToolBar::initWithFrame(CGRect frame)
{
    UIImageView::initWithFrame(frame);
    // An image view ignores touches by default, and the three buttons inside it need them.
    userInteractionEnabled = true;
    std::weak_ptr<WXStatusToolBar> weak = sharedAs<WXStatusToolBar>();
    struct Look {
        const char *normal, *highlighted;
        UIColor color, selected;
    };
    // Looks and slots are both in tag order: 0 share, 1 comment, 2 like. buttonClick chooses by
    // the tag, so a new order here must be matched there. The share count is written too, but its
    // colour is clear and it stays invisible.
    const Look looks[] = {{"wx_share", "wx_share_h", UIColor::clearColor(), UIColor::clearColor()},
                          {"wx_comment", "wx_comment_h", UIColor::grayColor(), selectedRed()},
                          {"wx_like", "wx_like_h", UIColor::grayColor(), selectedRed()}};
    std::shared_ptr<UIButton>* slots[] = {&shareButton, &commentButton, &zanButton};
    for (long tag = 0; tag < 3; ++tag) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->tag = tag;
        button->titleLabel()->font = UIFont::systemFontOfSize(13);
        button->adjustsImageWhenHighlighted = false;
        const Look& look = looks[tag];
        button->setImage(UIImage::imageNamed(look.normal), UIControlStateNormal);
        button->setImage(UIImage::imageNamed(look.highlighted), UIControlStateHighlighted);
        button->setImage(UIImage::imageNamed(look.highlighted), UIControlStateSelected);
        button->setTitleColor(look.color, UIControlStateNormal);
        button->setTitleColor(look.selected, UIControlStateSelected);
        button->addTarget(nullptr, "buttonClick:", nw::weakForward(weak, &WXStatusToolBar::buttonClick),
                          UIControlEventTouchUpInside);
        addSubview(button);
        *slots[tag] = button;
    }
    for (auto& divider : divider_) {
        divider = UIView::make<UIImageView>();
        divider->setBackgroundColor(rgb(218, 219, 219));
        divider->contentMode = UIViewContentModeCenter;
        addSubview(divider);
    }
    // Every bar in a list hears of each keyboard change; only one with an open comment sheet
    // reacts, and its sheet follows the keyboard.
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            if (self && self->commentView_) nw::comments::followKeyboard(self->commentView_, notification);
        },
        UIKeyboardWillChangeFrameNotification);
}

void WXStatusToolBar::layoutSubviews()
{
    UIImageView::layoutSubviews();
    // For a bar 300 points wide the buttons start at 0, 100 and 200. The dividers lie at 99.5 and
    // 199.5, so each one point line is centred on the border, and they stop 5 points short of the
    // top and bottom.
    const CGFloat w = bounds().size.width / 3, h = bounds().size.height;
    const std::shared_ptr<UIButton> buttons[] = {shareButton, commentButton, zanButton};
    for (long index = 0; index < 3; ++index) buttons[index]->setFrame(CGRectMake(index * w, 0, w, h));
    for (long index = 0; index < 2; ++index) divider_[index]->setFrame(CGRectMake((index + 1) * w - 0.5, 5, 1, h - 10));
}

void WXStatusToolBar::showCounts(const WXDataModel& post)
{
    shareButton->setTitle(std::to_string(post.sharecount), UIControlStateNormal);
    commentButton->setTitle(std::to_string(post.commentcount), UIControlStateNormal);
    zanButton->setTitle(std::to_string(post.praisecount), UIControlStateNormal);
    // Set in both directions, so a reused bar does not keep the red like of an earlier post.
    zanButton->setSelected(post.isparised != 0);
}

std::shared_ptr<WXDataModel> WXStatusToolBar::post() const
{
    // A frame model set on the bar itself wins; otherwise the row is asked for the one it holds
    // now. Null means there is no post, and then a tap does nothing.
    if (wxDataFrameModel) return wxDataFrameModel->wxDataModel();
    if (rowModel)
        if (auto model = rowModel()) return model->wxDataModel();
    return nullptr;
}

void WXStatusToolBar::buttonClick(const std::shared_ptr<UIControl>& button)
{
    auto shown = post();
    if (!shown || !button) return;
    // Kept in fields because the comment sheet uses the id and the name later, when sendReply
    // runs.
    sourceId = shown->sourceid;
    // Read at every tap: after a logout the bar never acts for the member who tapped before.
    const auto member = nw::interaction::actingMember();
    userid = member.userid;
    userName = member.userName;
    switch (button->tag) {
    case kLike:
        // Only a like needs a login. A guest's like sends a notification chosen by where the bar
        // sits, 1 or 2, and any other value does nothing; comments and shares go on for guests
        // too.
        if (UserInfoToolHB::userIsLogin()) {
            sendLike(shown);
        } else if (statusToolBarBelongTo == 1) {
            NSNotificationCenter::defaultCenter().postNotificationName(nw::interaction::kListNeedLoginNotification);
        } else if (statusToolBarBelongTo == 2) {
            NSNotificationCenter::defaultCenter().postNotificationName(detailLoginNotification);
        }
        break;
    case kComment:
        // Remembered next to the sheet, so the comment is counted for this post even if the row
        // shows another one by then.
        commentedPost_ = shown;
        popCommentView();
        break;
    case kShare: shareWXlistdata(shown); break;
    default: break;
    }
}

void WXStatusToolBar::sendLike(const std::shared_ptr<WXDataModel>& liked)
{
    Json parameters = {{"clueid", sourceId}, {"operationtype", "2"}};
    if (userid) parameters["userid"] = *userid;
    // Stays off until applyLike runs, so a second tap cannot send the same like twice.
    zanButton->setEnabled(false);
    std::weak_ptr<WXStatusToolBar> weak = sharedAs<WXStatusToolBar>();
    // The call hands its reply back as a return value, so it is kept off the main queue; applyLike
    // changes views and is therefore sent back to it.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters, liked] {
        Json reply = TQHTTPRequset::setSourceSharePraise(parameters);
        dispatch_async(dispatch_get_main_queue(), nw::weakCall(weak, &WXStatusToolBar::applyLike, reply, liked));
    });
}

void WXStatusToolBar::applyLike(const Json& reply, const std::shared_ptr<WXDataModel>& liked)
{
    // Comes before the early returns, so the button works again after a failure as well.
    zanButton->setEnabled(true);
    const auto outcome = nw::interaction::actionReplyOf(reply);
    if (!outcome.accepted) return nw::interaction::actionToast(kLikeFailed);
    nw::interaction::actionToast(outcome.msg);
    // The reply belongs to the post that was liked; a reused row may show another one by now.
    const bool showing = post() == liked;
    // A like is counted once. While the post is still shown the button's state decides, otherwise
    // the record's isparised does. With title and praisecount at 7 and the button not selected,
    // state 1 brings both to 8; a further reply with state 1 finds the button selected and leaves
    // 8.
    if (outcome.state == 1 && (showing ? !zanButton->selected() : liked && !liked->isparised)) {
        if (showing) {
            zanButton->setSelected(true);
            if (showsCountTitles)
                zanButton->setTitle(std::to_string(nw::saturatingAdd(countOf(zanButton), 1L)), UIControlStateNormal);
        }
        // The record is updated even when the row has moved on, so the new count appears when the
        // post is shown again.
        if (liked) {
            liked->praisecount = nw::saturatingAdd<std::int64_t>(liked->praisecount, 1);
            liked->isparised = 1;
        }
    }
    // The delegate is told about the bar's present post, so it hears nothing of a like that
    // belonged to an earlier one.
    if (!showing) return;
    if (tellsOnlyTakenLikes && outcome.state != 1) return;
    if (auto listener = delegate.lock()) listener->WXStatusToolBarClickButton(*this, zanButton);
}

void WXStatusToolBar::popCommentView()
{
    auto window = UIWindow::keyWindow();
    if (!window) return;
    // Clears away a sheet that is still open or on its way down, so the bar has at most one.
    removeCommentSheet();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    std::weak_ptr<WXStatusToolBar> weak = sharedAs<WXStatusToolBar>();
    clearColorView_ = UIView::make<UIView>(screen);
    clearColorView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    // A tap on the dimmed area beside the sheet closes it like the cancel button.
    clearColorView_->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &WXStatusToolBar::takeBackCommentView)));
    // Placed just below the screen's lower edge, out of sight until the keyboard appears.
    commentView_ = UIView::make<TQCommentView>(
        CGRectMake(0, screen.size.height, screen.size.width, nw::comments::OlderSheet::kHeight));
    commentView_->titleLab()->setText(kCommentTitle);
    commentView_->cancelBtn()->addTarget(nullptr, "takeBackCommentView",
                                         nw::weakCall(weak, &WXStatusToolBar::takeBackCommentView),
                                         UIControlEventTouchUpInside);
    commentView_->sureBtn()->addTarget(nullptr, "sendReply", nw::weakCall(weak, &WXStatusToolBar::sendReply),
                                       UIControlEventTouchUpInside);
    window->addSubview(clearColorView_);
    window->addSubview(commentView_);
    // Brings back the text of a comment that failed to send; after an accepted one this is empty.
    commentView_->textView()->setText(unsentComment_);
    // Must come after commentView_ is set and on the window: the keyboard's notification reaches
    // the observer from initWithFrame, which moves the sheet only if there is one.
    commentView_->textView()->becomeFirstResponder();
}

void WXStatusToolBar::removeCommentSheet()
{
    if (commentView_) {
        // The keyboard is let go before the field leaves the window.
        commentView_->textView()->resignFirstResponder();
        commentView_->removeFromSuperview();
    }
    if (clearColorView_) clearColorView_->removeFromSuperview();
    // Null pointers are the sign for "no sheet" that takeBackCommentView, sendReply and the
    // keyboard observer check.
    commentView_.reset();
    clearColorView_.reset();
}

void WXStatusToolBar::takeBackCommentView()
{
    if (!commentView_) return;
    std::weak_ptr<WXStatusToolBar> weak = sharedAs<WXStatusToolBar>();
    // Remembers which sheet is being lowered, without keeping it alive.
    std::weak_ptr<TQCommentView> sheet = commentView_;
    nw::comments::lowerCommentSheet(
        commentView_, clearColorView_,
        [sheet] {
            if (auto shown = sheet.lock()) shown->textView()->resignFirstResponder();
        },
        kSheetClose);
    // Off the window once it is down.
    dispatch_after(kSheetClose, dispatch_get_main_queue(), [weak, sheet] {
        auto self = weak.lock();
        // Removes only the sheet that this call lowered. If the member opened a new one within the
        // 0.4 seconds, the pointers differ and the new sheet stays.
        if (self && self->commentView_ && self->commentView_ == sheet.lock() && self->commentView_->hidden())
            self->removeCommentSheet();
    });
}

void WXStatusToolBar::sendReply()
{
    if (!commentView_) return;
    // Copied out first, because removeCommentSheet below lets go of the view that holds it.
    const std::string text = commentView_->textView()->text();
    // An empty text leaves the sheet open, so the member can go on typing.
    if (QJTool::isEmptyString(text)) return nw::interaction::actionToast(kCommentEmpty, 0.6);
    removeCommentSheet();
    Json parameters = {{"clueid", sourceId}, {"username", userName}, {"comment", text}};
    if (userid) parameters["userid"] = *userid;
    commentButton->setEnabled(false);
    std::weak_ptr<WXStatusToolBar> weak = sharedAs<WXStatusToolBar>();
    // A local copy, because the field changes if the member taps comment on another post while
    // this request is running.
    auto commented = commentedPost_;
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters, text, commented] {
        Json reply = TQHTTPRequset::setInteractCommentAdd(parameters);
        dispatch_async(dispatch_get_main_queue(),
                       nw::weakCall(weak, &WXStatusToolBar::applyComment, reply, text, commented));
    });
}

void WXStatusToolBar::applyComment(const Json& reply, const std::string& text,
                                   const std::shared_ptr<WXDataModel>& commented)
{
    commentButton->setEnabled(true);
    const auto outcome = nw::interaction::actionReplyOf(reply);
    if (!outcome.accepted) {
        // Kept for the next popCommentView, so the member need not type it again.
        unsentComment_ = text;
        return nw::interaction::actionToast(kCommentFailed);
    }
    unsentComment_.clear();
    nw::interaction::actionToast(outcome.msg);
    // The reply belongs to the post commented on; a reused row may show another one by now.
    const bool showing = post() == commented;
    // Unlike a like, a comment counts with any state other than 0, and each accepted one adds to
    // the count. The record is raised in any case, the title only while the row still shows that
    // post.
    if (outcome.state != 0) {
        if (commented) commented->commentcount = nw::saturatingAdd<std::int64_t>(commented->commentcount, 1);
        if (showsCountTitles && showing)
            commentButton->setTitle(std::to_string(nw::saturatingAdd(countOf(commentButton), 1L)),
                                    UIControlStateNormal);
    }
    if (!showing) return;
    if (auto listener = delegate.lock()) {
        // The listener gets a button made just for this call; its tag alone says that a comment
        // was taken.
        auto told = UIButton::buttonWithType(UIButtonTypeCustom);
        told->tag = kComment;
        listener->WXStatusToolBarClickButton(*this, told);
    }
}

void WXStatusToolBar::shareWXlistdata(const std::shared_ptr<WXDataModel>& shared)
{
    auto window = UIWindow::keyWindow();
    // A share panel that is already open blocks a second one; bgViewClickedDismissShare clears the
    // pointer and so allows the next.
    if (!window || !shared || sharePop_) return;
    std::weak_ptr<WXStatusToolBar> weak = sharedAs<WXStatusToolBar>();
    bgView_ = UIView::make<UIControl>(UIScreen::mainScreen()->bounds());
    bgView_->setBackgroundColor(UIColor::blackColor());
    // Starts fully clear, so that fadeIn can bring the dimming in.
    bgView_->setAlpha(0);
    bgView_->addTarget(nullptr, "bgViewClickedDismissShare",
                       nw::weakCall(weak, &WXStatusToolBar::bgViewClickedDismissShare), UIControlEventTouchUpInside);
    sharePop_ = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    sharePop_->mediaType = 2;
    // A post without text is shared with the suffix alone.
    sharePop_->shareTitle = shared->details().value_or("") + shareSuffix;
    sharePop_->url = nw::share::downloadPage();
    sharePop_->delegate = sharedAs<XXSharePopDelagate>();
    // Only the first picture goes along; a post without pictures skips this step.
    const auto pictures = shared->images();
    if (!pictures.empty()) nw::news::loadSharePicture(sharePop_, pictures.front());
    // The dark background goes in first, so the panel lies above it and a tap beside the panel
    // reaches the background.
    window->addSubview(bgView_);
    window->addSubview(sharePop_);
    XXSharePop::fadeIn(sharePop_, bgView_, kShareScale, kShareDimming);
}

void WXStatusToolBar::bgViewClickedDismissShare()
{
    // The views are handed over to the fade, and the resets make sure that both members are null
    // afterwards, since shareWXlistdata takes sharePop_ as the sign of an open panel.
    XXSharePop::fadeOut(std::move(sharePop_), std::move(bgView_));
    sharePop_.reset();
    bgView_.reset();
}

bool WXStatusToolBar::shareClose()
{
    bgViewClickedDismissShare();
    return true;
}

bool WXStatusToolBar::shareOver()
{
    bgViewClickedDismissShare();
    TQTool::showAlert(kShareDone);
    return true;
}

// ---- WXCell

std::shared_ptr<WXCell> WXCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<WXCell>(kIdentifier);
}

bool WXCell::showsDelete(const WXDataModel& post, bool isDetail)
{
    // Delete is offered only in lists and only to a logged in member whose id equals the post's;
    // the ids are compared as numbers, not as texts.
    if (isDetail || !TQUser::isLogin()) return false;
    auto member = TQUser::sharedUser();
    return member && nw::integerValue(member->userid) == nw::integerValue(post.userid);
}

// The opposite of showsDelete within a list, so each list row shows exactly one of the two buttons
// and a detail shows neither.
bool WXCell::showsReport(const WXDataModel& post, bool isDetail) { return !isDetail && !showsDelete(post, isDetail); }

void WXCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = screenWidth();
    auto content = contentView();
    std::weak_ptr<WXCell> weak = sharedAs<WXCell>();

    iconView = UIView::make<UIImageView>();
    iconView->contentMode = UIViewContentModeScaleAspectFill;
    content->addSubview(iconView);
    authorLabel = UIView::make<UILabel>();
    authorLabel->font = UIFont::systemFontOfSize(14);
    authorLabel->textColor = UIColor::grayColor();
    content->addSubview(authorLabel);
    timeLabel = UIView::make<UILabel>();
    timeLabel->font = UIFont::systemFontOfSize(12);
    timeLabel->textColor = UIColor::grayColor();
    content->addSubview(timeLabel);

    btnReport = UIButton::buttonWithType(UIButtonTypeCustom);
    // At W = 375 this covers x 321 to 365 and the delete button 335 to 365. They share the same
    // corner, which works because only one of them is visible at a time.
    btnReport->setFrame(CGRectMake(W - 54, 20, kReportWidth, kReportHeight));
    btnReport->setTitle("举报", UIControlStateNormal);
    btnReport->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    btnReport->titleLabel()->font = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 14 : 12);
    btnReport->addTarget(nullptr, "btnClickedForReport", nw::weakCall(weak, &WXCell::btnClickedForReport),
                         UIControlEventTouchUpInside);
    addSubview(btnReport);

    deleteBtn = UIButton::buttonWithType(UIButtonTypeCustom);
    deleteBtn->setFrame(CGRectMake(W - 40, 16, kDeleteSide, kDeleteSide));
    deleteBtn->setImage(UIImage::imageNamed("lajixiang_btn"), UIControlStateNormal);
    deleteBtn->setImage(UIImage::imageNamed("lajixiang_btn"), UIControlStateHighlighted);
    deleteBtn->addTarget(
        nullptr, "deleteClick",
        [weak](const std::shared_ptr<UIControl>&) {
            auto self = weak.lock();
            if (!self) return;
            // Reads model_ when tapped, so the listener gets the post the reused cell shows now,
            // not the one it was made for.
            if (auto listener = self->delegate.lock()) listener->deleteCell(*self, self->model_);
        },
        UIControlEventTouchUpInside);
    addSubview(deleteBtn);

    contentLabel = UIView::make<WXContentLabel>();
    content->addSubview(contentLabel);
    lookAllTextButton = UIButton::buttonWithType(UIButtonTypeCustom);
    lookAllTextButton->setTitle("查看全文", UIControlStateNormal);
    lookAllTextButton->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    lookAllTextButton->titleLabel()->font = UIFont::systemFontOfSize(15);
    lookAllTextButton->setTitleColor(nw::interaction::linkColor(), UIControlStateNormal);
    lookAllTextButton->setTitleColor(UIColor::grayColor(), UIControlStateHighlighted);
    lookAllTextButton->setBackgroundColor(UIColor::whiteColor());
    lookAllTextButton->addTarget(
        nullptr, "lookAll",
        [weak](const std::shared_ptr<UIControl>&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto listener = self->delegate.lock()) listener->wxCellClickLookAllButton(*self);
        },
        UIControlEventTouchUpInside);
    content->addSubview(lookAllTextButton);

    photosView = UIView::make<WXPhotosView>();
    addSubview(photosView);
    bottomView = UIView::make<UIView>();
    bottomView->setBackgroundColor(rgb(232, 233, 232));
    content->addSubview(bottomView);
    statusToolBar = UIView::make<WXStatusToolBar>();
    // With 1 a guest's like sends the list's login notification.
    statusToolBar->statusToolBarBelongTo = 1;
    // The cell owns the bar, so the bar reaches back through a weak pointer; once the cell is gone
    // it gets null and its taps do nothing.
    statusToolBar->rowModel = [weak] {
        auto self = weak.lock();
        return self ? self->model_ : nullptr;
    };
    content->addSubview(statusToolBar);
    grayView = UIView::make<UIView>();
    grayView->setBackgroundColor(rgb(236, 236, 236));
    content->addSubview(grayView);
}

void WXCell::setDataFrameModelWX(const std::shared_ptr<WXDataFrameModel>& model)
{
    // Stored before the check, so the bar and the report button go by this model; with a null one
    // they find no post and do nothing.
    model_ = model;
    if (!model || !model->wxDataModel()) return;
    const WXDataModel& post = *model->wxDataModel();
    iconView->setFrame(model->iconViewF);
    nw::showWebPicture(iconView, post.portrait, "circle");
    // Half the width as radius turns a square picture into a circle, for example 20 for a side of
    // 40; the clipping below makes it visible.
    iconView->layer()->cornerRadius = model->iconViewF.size.width / 2;
    iconView->setClipsToBounds(true);
    authorLabel->setText(nw::interaction::shownName(post.username));
    authorLabel->setFrame(model->authorLabelF);
    timeLabel->setText(post.addtime);
    timeLabel->setFrame(model->timeLabelF);
    // A post without text gets an empty string, which removes what the reused cell showed before.
    contentLabel->setAttributedText(post.attributedText().value_or(NSAttributedString()));
    contentLabel->setFrame(model->contentLabelF);
    lookAllTextButton->setFrame(model->lookAllTextButtonF);
    // A frame without height is the frame model's sign that no full text button is needed.
    lookAllTextButton->setHidden(model->lookAllTextButtonF.size.height == 0);
    const auto pictures = post.images();
    if (!pictures.empty()) {
        photosView->setFrame(model->photosF);
        photosView->setPic_urls(pictures);
        // Needed each time, because the cell may have been hidden its pictures by an earlier post
        // without any.
        photosView->setHidden(false);
    } else {
        photosView->setHidden(true);
    }
    // Decided anew at each filling, so a reload after a login or logout brings up the right
    // button.
    deleteBtn->setHidden(!showsDelete(post, isWXDetailController));
    btnReport->setHidden(!showsReport(post, isWXDetailController));
    bottomView->setFrame(model->bottomViewF);
    statusToolBar->setFrame(model->statusToolViewF);
    // The titles come from the record, so counts raised by applyLike or applyComment while the row
    // was reused appear here.
    statusToolBar->showCounts(post);
    grayView->setFrame(model->grayViewF);
}

void WXCell::btnClickedForReport()
{
    // The sheet gets the id of the post the cell holds at the moment of the tap.
    if (model_ && model_->wxDataModel())
        nw::interaction::showReportSheet(sharedView(), model_->wxDataModel()->sourceid, 1);
}
