/*
 * Shows one show post with its likers and comments, and turns taps on them into menus, reports,
 * replies, likes and deletions. The requests for likers, comment pages and new comments are built
 * from conDic, the row the page was opened with. A tap opens a sheet with a tag and, for comments,
 * a Json object; didClickedItem reads both back to choose the action. An accepted like on the
 * header row travels as a notification to reloadLikers. Answers to the page's own calls come back
 * through weak pointers, so a closed page ignores them.
 */
#include "community/posts/person/rq_per_de_show_vc.hpp"

#include "comments/models/dovuza_comment.hpp"
#include "community/posts/cells/show_look.hpp"
#include "community/posts/models/person_records.hpp"
#include "community/posts/person/person_calls.hpp"
#include "foundation/models/qj_model.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"

namespace {

constexpr const char* kShowDetailDelete = "删除";
constexpr const char* kShowDetailReport = "举报";
constexpr const char* kShowDetailReply = "回复";
constexpr const char* kShowDetailDeleteComment = "删除评论";
constexpr const char* kShowDetailDeleteQuestion = "确定要删除该条动态吗？";
// The comment menus' object: "type" "0" the author's own comment, "1" another's.
constexpr const char* kShowDetailOwnComment = "0";
constexpr const char* kShowDetailOtherComment = "1";
// Report types of the form: a show post, a comment on one.
constexpr std::int64_t kShowDetailPostReport = 1, kShowDetailCommentReport = 2;

namespace person = nw::posts::person;

// The author's menus are 2 pt larger on the large phones.
CGFloat authorSheetFont() { return nw::posts::showFont(20, 18).pointSize(); }

// The value may be text or a number: text is returned unchanged and a number in decimal, so 1 and
// "1" both give "1" and can be compared with the type constants.
std::string textOf(const Json& value)
{
    if (value.is_string()) return value.get<std::string>();
    return std::to_string(nw::integerValue(value));
}

}  // namespace

// ---- RQPerDeShowCell

void RQPerDeShowCell::menuClicked()
{
    // The row opens no sheet of its own here; the page decides between delete and report, and
    // nothing happens once the page is gone.
    if (auto page = delegate.lock()) page->btnClicked(btnMenu, std::static_pointer_cast<BaseCell>(shared_from_this()));
}

// The name passed in is dropped: an accepted like on this row sends refreshHeadZan instead, which
// observe() ties to reloadLikers.
void RQPerDeShowCell::actionAccepted(const char*)
{
    NSNotificationCenter::defaultCenter().postNotificationName(kHeadZan, nullptr, nullptr);
}

// ---- RQPerDeShowVC

std::string RQPerDeShowVC::sourceid() const { return RQPersonModel::of(conDic)->sourceid; }

// A guest's member id is empty. Without the empty check, a post whose userid is also empty would
// count as the guest's own.
bool RQPerDeShowVC::isAuthor() const
{
    const std::string member = person::memberId();
    return !member.empty() && RQPersonModel::of(conDic)->userid == member;
}

void RQPerDeShowVC::observe(NSNotificationCenter& center)
{
    // The notification center gets a weak pointer, so this registration does not keep a closed
    // page alive.
    std::weak_ptr<RQPerDeShowVC> weak = sharedAs<RQPerDeShowVC>();
    center.addObserver(this, nw::weakCall(weak, &PersonDetailPage::reloadLikers), RQPerDeShowCell::kHeadZan);
}

RQPerDeShowVC::Call RQPerDeShowVC::likersCall() const
{
    return {"get.source.praiselist", {{"clueid", conDic.value("sourceid", Json())}, {"userid", person::memberId()}}};
}

RQPerDeShowVC::Call RQPerDeShowVC::pageCall(std::int64_t number) const
{
    return {"get.interact.commentlistv1", {{"sourceid", sourceid()}, {"pageIndex", number}, {"pageSize", kPageSize}}};
}

// Without a target the text is a comment on the post itself and "headid" is left out. With one,
// its "headid" is added; the dictionary that didClickedItem gives the input view for a reply has
// that key.
RQPerDeShowVC::Call RQPerDeShowVC::writeCall(const Json* target, const std::string& text) const
{
    Json parameters = {{"clueid", sourceid()}};
    if (target) parameters["headid"] = target->value("headid", Json());
    parameters["userid"] = person::memberId();
    parameters["username"] = person::memberName();
    parameters["comment"] = text;
    return {"set.interact.commentadd", parameters, true};
}

// ---- table

std::shared_ptr<nw::posts::PersonRow> RQPerDeShowVC::headCell(UITableView& tableView)
{
    return dequeueHead<RQPerDeShowCell>(tableView, RQPerDeShowCell::kIdentifier);
}

RQPerDeShowVC::RowCell RQPerDeShowVC::rowCell(UITableView& tableView, const Json& row)
{
    auto cell = DOVuzaDetailCommentCell::cellWithTableView(tableView, 1);
    cell->delegate = sharedAs<DOVuzaDetailCommentCellDelegate>();
    cell->cellStyle = 1;
    // A row that is not an object is shown as an empty comment. The style is set before the model,
    // and the height is read last, once the cell has been filled.
    cell->setModel(QJModel::modelOfDictionary<DOVuzaComment>(row.is_object() ? row : Json::object()));
    cell->setHideLine(false);
    return {cell, cell->cellHeight()};
}

// ---- menus

void RQPerDeShowVC::btnClicked(const std::shared_ptr<UIButton>&, const std::shared_ptr<BaseCell>&)
{
    if (isAuthor())
        makeSheet(kShowDetailDelete, {}, kPostDeleteSheet, authorSheetFont())->showInView(view());
    else
        makeSheet(kShowDetailReport, {}, kPostReportSheet)->showInView(view());
}

void RQPerDeShowVC::newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr,
                                                    std::int64_t userId, const std::shared_ptr<UIView>&,
                                                    std::int64_t cellStyle)
{
    // Styles 0 and 1 go on to the menus; another value is handled as a tap on the comment's like
    // and opens no sheet.
    if (cellStyle != 0 && cellStyle != 1) return likeComment(commentId);
    const std::string headid = std::to_string(commentId);
    if (!isAuthor()) {
        makeSheet(kShowDetailReport, {}, kCommentReportSheet, 18, std::make_shared<Json>(Json{{"headid", headid}}))
            ->showInView(view());
        return;
    }
    // Reached by the post's author alone, so the member id is not empty here. The ids are compared
    // as decimal text: userId 42 matches the member id "42".
    const bool own = std::to_string(userId) == person::memberId();
    auto object = std::make_shared<Json>(Json{
        {"headid", headid}, {"headname", nameStr}, {"type", own ? kShowDetailOwnComment : kShowDetailOtherComment}});
    auto sheet = own ? makeSheet(kShowDetailDeleteComment, {}, kCommentSheet, authorSheetFont(), object)
                     : makeSheet(kShowDetailReply, {kShowDetailReport}, kCommentSheet, authorSheetFont(), object);
    sheet->showInView(view());
}

void RQPerDeShowVC::newsDetailCommentCellIconDidClicked(std::int64_t, const std::string&, std::int64_t userId,
                                                        const std::shared_ptr<UIView>&)
{
    openPerson(userId);
}

void RQPerDeShowVC::didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object)
{
    if (index < 1) return;
    // The comment sheets carry a Json object and the post sheets carry none, which becomes an
    // empty dictionary. The cast from void is unchecked, so a sheet added to this page must pass a
    // Json or nothing.
    const auto* chosen = static_cast<const Json*>(object.get());
    const Json target = chosen && chosen->is_object() ? *chosen : Json::object();
    const std::string headid = textOf(target.value("headid", Json()));
    switch (sheet.tag) {
    case kPostReportSheet: return openReport(nw::integerValue(sourceid()), kShowDetailPostReport);
    case kCommentReportSheet: return openReport(nw::integerValue(headid), kShowDetailCommentReport);
    case kPostDeleteSheet: {
        auto nav = navigationController();
        if (!nav) return;
        // The card is as large as the screen and goes into the navigation controller's view, so it
        // lies above the page and its navigation bar. Nothing is sent until its button calls
        // btnDeleteShow, and deView keeps the card so that it can be removed there.
        deView = DeOrderView::initWithFrame(CGRectMake(0, 0, nw::posts::screenW(), nw::posts::screenH()),
                                            kShowDetailDeleteQuestion, 0);
        deView->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
        std::weak_ptr<RQPerDeShowVC> weak = sharedAs<RQPerDeShowVC>();
        deView->btnSure()->addTarget(shared_from_this(), "btnDeleteShow",
                                     nw::weakCall(weak, &RQPerDeShowVC::btnDeleteShow), UIControlEventTouchUpInside);
        nav->view()->addSubview(deView);
        deView->showDeOrderView();
        return;
    }
    case kCommentSheet: break;
    default: return;
    }
    const std::string type = textOf(target.value("type", Json()));
    if (type == kShowDetailOwnComment) {
        if (index == 1) deleteComment(headid);
        return;
    }
    if (type != kShowDetailOtherComment) return;
    // On another's comment, index 1 reports and index 2 replies, although the sheet is made with
    // the reply as its first argument. Changing the sheet's items means changing these numbers
    // too.
    if (index == 1) return openReport(nw::integerValue(headid), kShowDetailCommentReport);
    if (index != 2 || person::askGuestToLogin(view())) return;
    commentView->setPlaceHolder("回复：" + textOf(target.value("headname", Json())));
    // The whole target goes along with the input, since writeCall takes "headid" from such a
    // dictionary to make the text a reply.
    commentView->becomeFirstResponder(std::make_shared<Json>(target));
}

// ---- actions

void RQPerDeShowVC::likeComment(std::int64_t commentId)
{
    if (person::askGuestToLogin(view())) return;
    std::weak_ptr<RQPerDeShowVC> weak = sharedAs<RQPerDeShowVC>();
    person::post("set.interact.commentsupport",
                 {{"userid", person::memberId()}, {"commentid", std::to_string(commentId)}},
                 [weak](std::optional<Json> rows) {
                     if (auto self = weak.lock()) self->answerChange(rows, false);
                 });
}

void RQPerDeShowVC::deleteComment(const std::string& commentId)
{
    if (person::askGuestToLogin(view())) return;
    std::weak_ptr<RQPerDeShowVC> weak = sharedAs<RQPerDeShowVC>();
    person::post("set.interact.commentdelete", {{"commentid", commentId}, {"userid", person::memberId()}},
                 [weak](std::optional<Json> rows) {
                     if (auto self = weak.lock()) self->answerChange(rows, true);
                 });
}

void RQPerDeShowVC::btnDeleteShow()
{
    // The card is removed first, whether or not the delete is then sent, so it does not cover the
    // login screen or the answer's message.
    if (deView) {
        deView->removeFromSuperview();
        deView = nullptr;
    }
    if (person::askGuestToLogin(view())) return;
    std::weak_ptr<RQPerDeShowVC> weak = sharedAs<RQPerDeShowVC>();
    person::post("set.interact.list", {{"sourceid", sourceid()}, {"releaseuid", person::memberId()}},
                 [weak](std::optional<Json> rows) {
                     auto self = weak.lock();
                     const auto record = person::firstRecord(rows);
                     // An answer without a record shows no message and leaves the page open. A
                     // record that reports failure shows its message, and the page stays as well.
                     if (!self || !record) return;
                     person::toast(self->view(), person::messageOf(*record));
                     if (!person::succeeded(*record)) return;
                     // The delay leaves the message on screen for a moment. Meanwhile the user may
                     // have gone back or opened another page, so the pop needs this page to be on
                     // top still; otherwise it would close the wrong one.
                     dispatch_after(kPopDelay, dispatch_get_main_queue(), [weak] {
                         auto page = weak.lock();
                         auto nav = page ? page->navigationController() : nullptr;
                         if (nav && nav->topViewController() == page) nav->popViewControllerAnimated(true);
                     });
                 });
}

namespace nw::posts {

void registerPersonShowDetailScreen() { registerPersonDetailPage<RQPerDeShowVC>(); }

}  // namespace nw::posts
