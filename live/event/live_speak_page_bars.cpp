// The bottom bars of the live pages: the first bar (back, comments with the discussion's count,
// share, favourite) in front of the timeline, the input bar (back and a tap field) in front of the
// discussion, the comment sheet that rises with the keyboard, and the write button.
#include "live/event/live_speak_page.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_view.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/login_push.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "live/event/pop_target.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/controls/write_button.hpp"

namespace {

constexpr CGFloat kBarsHeight = 49, kBarsEditSide = 53;
constexpr double kSheetRise = 2.0, kSheetSettle = 0.2;
constexpr std::size_t kInputLimit = 500;
constexpr const char* kEmptyComment = "请输入评论内容";
constexpr const char* kNoAnswer = "服务器无响应，请稍后重试";
constexpr const char* kLoginTitle = "提示";
constexpr const char* kLoginMessage = "此功能需要登录";

// Gives a pointer into `reply`, not a copy, so the reply must outlive it; the callers below keep
// theirs in a local. Null stands for every unusable shape: no "data", "data" that is not an array,
// an empty array, or a first entry that is not an object.
const Json* barsFirstRecord(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    return data && data->is_array() && !data->empty() && (*data)[0].is_object() ? &(*data)[0] : nullptr;
}

// Accepts the null that barsFirstRecord may give. No record and a record with an empty "msg" both
// end as kNoAnswer, so the member is never shown a blank message.
std::string barsMessageOf(const Json* record)
{
    const std::string msg = record ? nw::live::liveText(*record, "msg") : std::string();
    return msg.empty() ? kNoAnswer : msg;
}

}  // namespace

namespace nw::live {

// Builds both bottom bars and the comment sheet, and leaves only the first bar showing. It reads
// the bounds of view() once, so the view needs its final size by then: with a height of 667 the
// bar starts at 618.
void LiveSpeakPage::addReplyView()
{
    auto root = view();
    const CGRect bounds = root->bounds();
    const CGFloat W = bounds.size.width;
    // The actions hold the page weakly because the page owns the buttons that keep them; a strong
    // pointer would form a cycle and the page would never be freed.
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    const auto on = [weak](void (LiveSpeakPage::*action)()) { return nw::weakCall(weak, action); };
    const auto back = nw::live::popsScreen(weak);
    const CGRect bar = CGRectMake(0, bounds.size.height - kBarsHeight, W, kBarsHeight);
    replyView = TQReplyView::make(bar, 0);
    replyView->shareButton->addTarget(nullptr, "showShareView:", on(&LiveSpeakPage::showShareView),
                                      UIControlEventTouchUpInside);
    replyView->markButton->addTarget(nullptr, "markThisGambit:", on(&LiveSpeakPage::markThisGambit),
                                     UIControlEventTouchUpInside);
    replyView->faceButton->addTarget(nullptr, "backLastViewController", back, UIControlEventTouchUpInside);
    replyView->commentButton->addTarget(nullptr, "showComment", on(&LiveSpeakPage::showComment),
                                        UIControlEventTouchUpInside);
    root->addSubview(replyView);

    // replyView is handed to the sheet, so it has to be made first. endEdit and sendReply are
    // virtual: a call through these member pointers runs a derived page's override.
    sheet_ = nw::comments::OlderCommentSheet::inPage(root, {UIColor::clearColor(), replyView}, back,
                                                     on(&LiveSpeakPage::endEdit), on(&LiveSpeakPage::sendReply));
    // The bar, the sheet and the dimmer belong to sheet_; these fields are further handles to
    // them, and the keyboard methods read their hidden state. A derived page that replaces one
    // changes its own field only, not what sheet_ works on.
    trueReplyView = sheet_->replyBar();
    // The page opens on the timeline, where replyView is the visible bar; showBarsForPage swaps
    // the two later.
    trueReplyView->setHidden(true);
    trueReplyView->replyTextField->setDelegate(sharedAs<UITextFieldDelegate>());
    commentView = sheet_->sheet();
    clearColorView = sheet_->dimmer();
}

void LiveSpeakPage::addEditButton()
{
    // isMastersGuest has to be settled before this call. When it is false, editButton stays unset.
    if (!isMastersGuest) return;
    editButton = nw::makeWriteButton(kBarsEditSide, 115);
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    editButton->addTarget(nullptr, "editButtonClick:", nw::weakCall(weak, &LiveSpeakPage::editButtonClick),
                          UIControlEventTouchUpInside);
    view()->addSubview(editButton);
}

// The label is more than display: sendReply reads its text back as a number and adds one to it.
void LiveSpeakPage::showDiscussionCount()
{
    replyView->markLabel->setHidden(false);
    replyView->markLabel->setText(commentNumberMutableString);
}

// ---- tabs

void LiveSpeakPage::selectTabButton(long page)
{
    // A page without a tab strip has neither button, hence the null checks here and on selectBtn.
    // Both are cleared first so that one tab at most is left selected.
    for (auto& button : {liveTabButton, discussTabButton})
        if (button) button->setSelected(false);
    selectBtn = page == 0 ? liveTabButton : discussTabButton;
    if (selectBtn) selectBtn->setSelected(true);
}

// Page 0 gets the first bar and any other page the input bar, so one of the two is showing and the
// other hidden.
void LiveSpeakPage::showBarsForPage(long page)
{
    replyView->setHidden(page != 0);
    trueReplyView->setHidden(page == 0);
}

void LiveSpeakPage::midBtnClick(long tag)
{
    // Tab tags count up from style_.tabTag: with 980 as the base, tag 981 gives page 1 and an
    // offset of one page width.
    indexSelect = tag - style_.tabTag;
    selectTabButton(indexSelect);
    // The scroll is animated, but tabs and bars are switched at once, without waiting for it to
    // end.
    bgScrollerView->setContentOffset(
        CGPointMake(bgScrollerView->frame().size.width * static_cast<CGFloat>(indexSelect), 0), true);
    showBarsForPage(indexSelect);
}

void LiveSpeakPage::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    // Only the sideways pager counts. Without this check, the offset of another scroll view
    // reporting here would be taken for a page change.
    if (&scrollView != bgScrollerView.get()) return;
    const CGFloat width = scrollView.frame().size.width;
    // The cast drops the fraction: at a width of 375, offset 375 is page 1 and 374 is still page
    // 0. A width of zero gives page 0 instead of a division by zero.
    const long page = width > 0 ? static_cast<long>(scrollView.contentOffset().x / width) : 0;
    indexSelect = page;
    selectTabButton(page);
    showBarsForPage(page);
}

void LiveSpeakPage::showComment()
{
    bgScrollerView->setContentOffset(CGPointMake(bgScrollerView->frame().size.width, 0), true);
    showBarsForPage(1);
    selectTabButton(1);
}

// ---- editing

bool LiveSpeakPage::textFieldShouldBeginEditing(UITextField&)
{
    // Shown before the keyboard comes up: the keyboard's notifications raise the sheet only then.
    clearColorView->setHidden(false);
    return true;
}

void LiveSpeakPage::textFieldDidBeginEditing(UITextField&) { clearColorView->setHidden(false); }

bool LiveSpeakPage::shouldChangeCharactersInRange(UITextField& field, NSRange, const std::string& replacement)
{
    // A deletion arrives as an empty replacement; letting it through at any length means a full
    // field can still be shortened.
    return replacement.empty() || length(field.text()) <= kInputLimit;
}

bool LiveSpeakPage::textFieldShouldReturn(UITextField&)
{
    // sendReply closes the editing itself once there is text to send, so the two branches need no
    // shared step.
    if (style_.returnSends)
        sendReply();
    else
        endEdit();
    return true;
}

void LiveSpeakPage::keyboardShow(const NSNotification& notification)
{
    // The visible dimmer is the sign that this page's own field is being edited. A keyboard that
    // comes up while it is hidden leaves the sheet alone.
    if (!clearColorView || clearColorView->hidden()) return;
    // Revealed before the slide, since keyboardChange ignores a sheet that is still hidden.
    sheet_->reveal();
    sheet_->slide(QJTool::positionWithNotification(notification), kSheetRise);
}

void LiveSpeakPage::keyboardChange(const NSNotification& notification)
{
    if (!commentView || commentView->hidden()) return;
    sheet_->slide(QJTool::positionWithNotification(notification), kSheetSettle,
                  nw::comments::OlderCommentSheet::AtFoot::hideAndEndTyping);
}

void LiveSpeakPage::keyboardHide(const NSNotification&)
{
    // Position 0 stands for a screen no longer covered by a keyboard.
    sheet_->slide(0, kSheetSettle, nw::comments::OlderCommentSheet::AtFoot::hide);
}

void LiveSpeakPage::endEdit() { sheet_->endEditInPage(); }

// ---- the member's actions

void LiveSpeakPage::showToast(const std::string& text, double duration)
{
    makeToast(view(), text, duration, ToastPosition::center());
}

void LiveSpeakPage::pushLogin() { nw::pushLoginScreen(*this); }

// Posts the typed comment and waits for the reply, which is the call's return value. Only a
// "state" of 1 clears the text, so a refused comment stays in the sheet and can be sent again.
void LiveSpeakPage::sendReply()
{
    // Copied before endEdit, so what is posted does not depend on what closing the sheet does to
    // its text view.
    const std::string text = commentView->textView()->text();
    if (text.empty()) {
        showToast(kEmptyComment);
        return;
    }
    endEdit();
    // No login is asked for here, unlike for favourites: a guest's comment goes out with an empty
    // "userid".
    const std::string member = TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string();
    const Json reply =
        TQHTTPRequset::setLiveSpeak({{"liveid", liveId}, {"userid", member}, {"content", text}, {"headid", ""}});
    const Json* record = barsFirstRecord(reply);
    if (!record) {
        showToast(kNoAnswer);
        return;
    }
    if (integerValue(objectForKey(*record, "state")) == 1) {
        commentView->textView()->setText("");
        // Kept as the count too: a discussion reply without "total" keeps showing it.
        commentNumberMutableString = std::to_string(integerValue(replyView->markLabel->text()) + 1);
        // The old count is read from the label: "12" becomes "13" on the label and in
        // commentNumberMutableString, ahead of any reload.
        replyView->markLabel->setText(commentNumberMutableString);
        indexSelect = 1;
        // With refreshOnlyWhileLive off, the list reloads after every accepted comment; with it
        // on, only when the record's "LiveState" is 2.
        if (!style_.refreshOnlyWhileLive || integerValue(objectForKey(dataDic, "LiveState")) == 2) refersfData();
        endEdit();
    }
    // Reached on success as well as refusal, so an accepted comment also shows the server's "msg".
    showToast(barsMessageOf(record));
}

// Works as a switch on the button's selected state. That state changes only after the server has
// answered with "state" 1, so a failed call leaves the button showing what was last confirmed.
void LiveSpeakPage::markThisGambit()
{
    if (!TQUser::isLogin()) {
        pushLogin();
        return;
    }
    const std::string member = UserInfoToolHB::userLoginID();
    auto button = replyView->markButton;
    if (button->selected()) {
        const Json reply = TQHTTPRequset::updateMemberCollection(
            removeFavouriteParameters(dataDic, member, style_.favouriteKind, style_.removeByConnectId));
        const Json* record = barsFirstRecord(reply);
        if (record && integerValue(objectForKey(*record, "state")) == 1) {
            button->setSelected(false);
            // A removal that succeeds stays silent, while adding below shows the server's message
            // either way.
            return;
        }
        alert = UIAlertView::make("", barsMessageOf(record), nullptr, "确定", {});
        alert->show();
        return;
    }
    const Json reply = TQHTTPRequset::setMemberCollection(
        addFavouriteParameters(dataDic, member, style_.favouriteKind, style_.favouriteOtherType));
    const Json* record = barsFirstRecord(reply);
    if (record && integerValue(objectForKey(*record, "state")) == 1) button->setSelected(true);
    alert = UIAlertView::make("", barsMessageOf(record), nullptr, "确定", {});
    alert->show();
}

// Fetches the live's detail and passes the whole "data" array to `accepted`, which runs on success
// only; a caller that must react to a failure gets no call.
void LiveSpeakPage::requestDetail(std::function<void(const Json& data)> accepted)
{
    const std::string member = TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string();
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    // A guest is sent as "0" here, not as the empty string that sendReply uses.
    TQHTTPRequest::post({{"liveid", liveId}, {"userid", member.empty() ? "0" : member}}, "get.live.detial", "Method",
                        [weak, accepted](const Json& reply, const std::optional<HttpError>& error) {
                            auto self = weak.lock();
                            // The page may be gone when the reply comes. While the handler runs,
                            // `self` keeps it alive, `accepted` included.
                            if (!self) return;
                            const Json* data = objectForKey(reply, "data");
                            if (error || !TQTool::checkData(reply) || data->empty() || !(*data)[0].is_object()) {
                                NSLog("live page: the detail of live %s did not come", self->liveId.c_str());
                                return;
                            }
                            // Stored before `accepted` runs, so the callback can already read
                            // liveDetail; showShareView takes its link from it too.
                            self->liveDetail = (*data)[0];
                            self->replyView->markButton->setSelected(liveText(self->liveDetail, "iscollection") == "1");
                            accepted(*data);
                        });
}

// Shows the share sheet in one of two forms: text only, or with the record, link and picture when
// style_.shareLinkAndPicture is set. The first takes the navigation view's size if there is one,
// the second the whole screen's.
void LiveSpeakPage::showShareView()
{
    auto navigation = navigationController();
    const CGRect screen =
        navigation && !style_.shareLinkAndPicture ? navigation->view()->bounds() : UIScreen::mainScreen()->bounds();
    shareview = ShareView::make(CGRectMake(0, 0, screen.size.width, screen.size.height), shareText());
    shareview->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    (navigation ? navigation->view() : view())->addSubview(shareview);
    if (!style_.shareLinkAndPicture) {
        shareview->showHeadView();
        return;
    }
    shareview->dicShareGold = dataDic;
    shareview->URL = liveShareLink(liveText(liveDetail, "url"));
    const std::string picture = liveText(dataDic, "liveimage");
    if (!picture.empty()) {
        // The picture may arrive after the sheet has gone. The weak pointer lets it be dropped
        // then, instead of keeping the sheet alive.
        std::weak_ptr<ShareView> sheet = shareview;
        share::downloadSharePicture(picture, [sheet](std::shared_ptr<UIImage> image) {
            if (auto shown = sheet.lock()) shown->image = std::move(image);
        });
    }
    shareview->showHeadView();
}

void LiveSpeakPage::editButtonClick()
{
    if (!isMastersGuest) return;
    auto navigation = navigationController();
    if (!navigation) return;
    if (TQUser::isLogin()) {
        auto speak = ScreenRegistry::make("LiveMasterSpeakViewController", {{"liveId", liveId}});
        // The registry can come back without a screen; the tap then does nothing.
        if (!speak) return;
        // Has to be set before the push, which is when the navigation controller reads it.
        speak->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(speak, true);
        if (style_.refreshAfterWriting) loadData();
        return;
    }
    alert = UIAlertView::make(kLoginTitle, kLoginMessage, nullptr, "取消", {"去登录"});
    std::weak_ptr<LiveSpeakPage> weak = sharedAs<LiveSpeakPage>();
    alert->onClick = [weak](UIAlertView&, long index) {
        // Index 0 is the cancel button, so 1 is "去登录". The page keeps the alert in a field, hence
        // the weak pointer in its handler.
        if (auto self = weak.lock(); self && index == 1) self->pushLogin();
    };
    alert->show();
}

}  // namespace nw::live
