/*
 * Carries out what a member does with a comment: a tap opens an action sheet, whose choice
 * deletes, reports or opens the input sheet, and a send from there posts the text. The reply
 * target made at the tap travels through both sheets and tells the later steps which comment is
 * meant. Server replies change the lists and the like register that the host lends, and the host
 * is told after its lists have changed. Callbacks hold the host weakly, so a screen closed during
 * a request is left alone.
 */
#include "comments/screens/comment_actions.hpp"

#include "api/news/dovuza_data.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/controls/small_controls.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace nw::comments {

namespace {

using Records = std::vector<std::shared_ptr<QJModel>>;

constexpr const char* kActionsReplyPlaceholder = "回复：";
constexpr const char* kActionsLiked = "  已经赞过啦  ";
constexpr const char* kActionsLikeDone = "  点赞成功  ";
constexpr const char* kActionsLikeFailed = "  点赞出错啦  ";
constexpr const char* kActionsDeleted = "评论删除成功";
constexpr const char* kActionsCommentEmpty = "评论内容不能为空";
constexpr const char* kActionsReplyEmpty = "回复内容不能为空";
constexpr const char* kActionsCommentDone = "评论成功";
constexpr const char* kActionsReplyDone = "回复成功";
constexpr const char* kActionsReportScreen = "QJReportUserViewController";
constexpr double kActionsGoldDelay = 1.0;
// Item positions in the sheet for someone else's comment, as commentSheetItemChosen receives them.
constexpr long kActionsReportItem = 1, kActionsReplyItem = 2;

// The first record of an action reply as a dictionary (like, post and delete answer DOVuzaSupport).
Json actionsFirstRecord(const Records& records)
{
    // With no record an empty object comes back, so "state" reads as null, then as 0, which like,
    // post and delete all take as a refusal.
    if (records.empty() || !records.front()) return Json::object();
    return records.front()->dictionary();
}

// Accepts a state in whatever JSON type it comes: 1, 1.0, "1" and true all give 1. Fractions are
// cut toward zero, and null, lists and dictionaries give 0.
std::int64_t actionsIntOf(const Json& value)
{
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number()) return static_cast<std::int64_t>(value.get<double>());
    if (value.is_string()) return userIdValue(value.get<std::string>());
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    return 0;
}

// Unlike textOfValue this also writes out booleans, lists and dictionaries as JSON text; only a
// missing or null value gives "".
std::string actionsTextOf(const Json& record, const char* key)
{
    auto found = record.find(key);
    if (found == record.end() || found->is_null()) return "";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

void actionsSend(const std::shared_ptr<CommentActionsHost>& host, const std::shared_ptr<QJReplyModel>& target,
                 const std::string& content)
{
    // Fixed before the request, so the answer is handled as the same kind of post that was sent.
    const bool isReply = target && target->state != 0;
    QJNetworkHUD::showHud();
    std::weak_ptr<CommentActionsHost> weak = host;
    // Without a target the comment id sent is 0.
    DOVuzaData::commentReplyWithNewsId(
        host->commentNewsId(), target ? target->commentId : 0, content,
        [weak, target, isReply, content](std::optional<Records> records) {
            auto self = weak.lock();
            // Hidden before the checks, so the HUD also goes away when the request failed or the
            // screen is gone.
            QJNetworkHUD::hideHud();
            if (!self || !records) return;
            const Json first = actionsFirstRecord(*records);
            // The new comment's id: an accepted post answers it in "state"; 0, a negative state or
            // none is a refusal, and the sheet stays up with the text while the server says why.
            const std::int64_t newId = actionsIntOf(first.value("state", Json()));
            if (newId <= 0) {
                QJNetworkHUD::showError(actionsTextOf(first, "msg"));
                return;
            }
            QJNetworkHUD::showError(isReply ? kActionsReplyDone : kActionsCommentDone);
            if (auto screen = self->commentScreen()) screen->view()->endEditing(true);
            if (isReply) {
                auto reply = postedComment(self->commentViewer(), content, newId, target.get());
                // Both functions take the same arguments; the host chooses whether the reply goes
                // under the first comment that matches or under every one. The same reply record
                // is then offered to the hot and the latest list, since a comment can stand in
                // both.
                const auto append = self->changesEveryQuote() ? appendReplyEverywhere : appendReply;
                append(self->hotComments(), target->commentId, reply);
                append(self->latestComments(), target->commentId, reply);
            } else {
                auto comment = postedComment(self->commentViewer(), content, newId, nullptr);
                // A new comment goes on top of the latest list only; the hot list stays as it is.
                self->latestComments().insert(self->latestComments().begin(), comment);
            }
            // Comes after the list changes, so a host that reloads here already finds the new
            // record.
            self->commentPosted();
            const std::string gift = actionsTextOf(first, "gift");
            // The toast waits a second after the success message. The weak host is checked again
            // then, so leaving the screen in between drops the toast.
            dispatch_after(kActionsGoldDelay, dispatch_get_main_queue(), [weak, gift] {
                if (weak.lock()) showGoldToast(gift);
            });
        });
}

// Sends `content` unless it is empty, which shows `emptyText` instead.
void actionsSendFilled(const std::shared_ptr<CommentActionsHost>& host, const std::shared_ptr<QJReplyModel>& target,
                       const std::string& content, const char* emptyText)
{
    // Checked before any HUD or request, so refused text never reaches the server.
    if (QJTool::isEmptyString(content)) {
        QJNetworkHUD::showError(emptyText);
        return;
    }
    actionsSend(host, target, content);
}

}  // namespace

void commentCellTapped(const std::shared_ptr<CommentActionsHost>& host, std::int64_t commentId,
                       const std::string& nameStr, std::int64_t userId, const std::shared_ptr<UIView>& view,
                       std::int64_t kind)
{
    // The like button shares this entry point with the comment taps, so any kind other than 0 or 1
    // counts as a like and opens no sheet.
    if (kind != 0 && kind != 1) {
        likeComment(host, commentId, view);
        return;
    }
    auto screen = host->commentScreen();
    if (!screen) return;
    auto target = replyTargetFor(commentId, nameStr, userId, kind == 1, host->commentViewer());
    // State 0 is the viewer's own comment and offers only deletion. The target is handed to the
    // sheet as its object and comes back in commentSheetItemChosen.
    auto sheet = target->state == 0 ? QJActionSheet::make(std::nullopt, "取消", "删除评论", {}, target)
                                    : QJActionSheet::make(std::nullopt, "取消", "回复", {"举报"}, target);
    sheet->itemHeight = 60;
    sheet->itemFont = fontByPhone(20, 18);
    sheet->destItemColor = UIColor::blackColor();
    sheet->separHieght = 10;
    // Set before showing, so the choice reaches this host.
    sheet->delegate = host;
    sheet->showInView(screen->view());
}

void commentSheetItemChosen(const std::shared_ptr<CommentActionsHost>& host, long index,
                            const std::shared_ptr<void>& object)
{
    // The cast is unchecked: the object must be the QJReplyModel that commentCellTapped gave the
    // sheet. Null ends the call.
    auto target = std::static_pointer_cast<QJReplyModel>(object);
    if (!target) return;
    if (target->state == 0) {
        // Index 0 does nothing here, and it matches neither item below.
        if (index >= 1) deleteComment(host, target->commentId);
        return;
    }
    if (index == kActionsReplyItem) {
        if (auto sheet = host->commentInputSheet()) {
            // For an author named Ann the field shows "回复：Ann". The target goes along with the
            // focus, so that the send can be tied to this comment.
            sheet->setPlaceHolder(std::string(kActionsReplyPlaceholder) + target->userNolvet);
            sheet->becomeFirstResponder(target);
        }
    } else if (index == kActionsReportItem) {
        auto report = ScreenRegistry::make(kActionsReportScreen, {{"targetId", target->commentId}, {"reportType", 0}});
        auto screen = host->commentScreen();
        // The form is pushed only when the registry could make it and the screen sits in a
        // navigation controller; otherwise the choice has no effect.
        if (report && screen && screen->navigationController())
            screen->navigationController()->pushViewController(report, true);
    }
}

void commentSent(const std::shared_ptr<CommentActionsHost>& host, const std::string& content,
                 const std::shared_ptr<QJReplyModel>& target)
{
    // The two paths differ only in the message for empty text; actionsSend works out again from
    // the target whether this is a reply.
    if (target && target->state != 0) postReply(host, target, content);
    else postComment(host, target, content);
}

void likeComment(const std::shared_ptr<CommentActionsHost>& host, std::int64_t commentId,
                 const std::shared_ptr<UIView>& likeButton)
{
    auto& likes = host->commentLikes();
    // Looked up with find, because operator[] would add an entry for each comment tapped.
    auto found = likes.find(commentId);
    if (found != likes.end() && found->second == 1) {
        QJNetworkHUD::showError(kActionsLiked);
        return;
    }
    std::weak_ptr<CommentActionsHost> weak = host;
    // Held weakly, as the button can go away before the answer comes. A view of another class
    // gives null here; the like is still sent, only no number is raised.
    std::weak_ptr<QJSupportButton> button = std::dynamic_pointer_cast<QJSupportButton>(likeButton);
    DOVuzaData::commentSupportWithCommentId(commentId, [weak, button, commentId](std::optional<Records> records) {
        auto self = weak.lock();
        if (!self || !records) return;
        // Any non-zero state counts as success here, also a negative one, while a post needs a
        // positive state.
        if (actionsIntOf(actionsFirstRecord(*records).value("state", Json())) != 0) {
            QJNetworkHUD::showError(kActionsLikeDone);
            // The new number comes from the title shown, not from the server: "12" becomes "13",
            // and an empty title counts as 0 and becomes "1".
            if (auto liked = button.lock())
                liked->setTitle(std::optional<std::string>(std::to_string(userIdValue(liked->title()) + 1)));
            // Set only after success, so a failed like can be tried again.
            self->commentLikes()[commentId] = 1;
        } else {
            QJNetworkHUD::showError(kActionsLikeFailed);
        }
    });
}

void deleteComment(const std::shared_ptr<CommentActionsHost>& host, std::int64_t commentId)
{
    QJNetworkHUD::showHud();
    std::weak_ptr<CommentActionsHost> weak = host;
    DOVuzaData::commentDeleteWithCommentId(commentId, [weak, commentId](std::optional<Records> records) {
        auto self = weak.lock();
        QJNetworkHUD::hideHud();
        if (!self || !records) return;
        const Json first = actionsFirstRecord(*records);
        // A reply without a state reads as 0 and is treated as refused too.
        if (actionsIntOf(first.value("state", Json())) == 0) {
            // Refused: the row stays and the server says why.
            QJNetworkHUD::showError(actionsTextOf(first, "msg"));
            return;
        }
        QJNetworkHUD::showError(kActionsDeleted);
        const auto remove = self->changesEveryQuote() ? removeCommentEverywhere : removeComment;
        // Both lists are cleaned, since the same comment can be in hot and latest; the host hears
        // of it once, afterwards.
        remove(self->hotComments(), commentId);
        remove(self->latestComments(), commentId);
        self->commentsChanged();
    });
}

void postComment(const std::shared_ptr<CommentActionsHost>& host, const std::shared_ptr<QJReplyModel>& target,
                 const std::string& content)
{
    actionsSendFilled(host, target, content, kActionsCommentEmpty);
}

void postReply(const std::shared_ptr<CommentActionsHost>& host, const std::shared_ptr<QJReplyModel>& target,
               const std::string& content)
{
    actionsSendFilled(host, target, content, kActionsReplyEmpty);
}

void showGoldToast(const std::string& gift)
{
    // A network state of 0 means no connection, and then the toast is left out.
    if (gift.empty() || QJNetwork::checkNetworkState() == 0) return;
    QJGlodAlert::make(QJGlodAlert::standardFrame(), gift)->showGlod();
}

}  // namespace nw::comments
