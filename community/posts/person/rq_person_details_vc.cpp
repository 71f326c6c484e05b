/*
 * Shows one comment a member made, with its likers and the replies to it, and lets the viewer
 * reply, report or delete. The kind in conDic picks the family of server calls: kind 1 uses the
 * discuss calls, other kinds the interact ones. A tapped reply is kept in selectDic, and the
 * sheet's tag tells didClickedItem which menu was open. The header row reports an accepted like or
 * delete by notification, on which the page reloads its likers or closes.
 */
#include "community/posts/person/rq_person_details_vc.hpp"

#include <cmath>

#include "community/posts/cells/show_look.hpp"
#include "community/posts/models/person_records.hpp"
#include "community/posts/person/person_calls.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/window.hpp"
#include "ui-kit/alerts/confirm_cards.hpp"

namespace {

constexpr const char* kDetailDelete = "删除评论";
constexpr const char* kDetailReport = "举报";
constexpr const char* kDetailReply = "回复";
constexpr const char* kDetailReplyLine = " 回复：";
constexpr const char* kDetailDeleteQuestion = "确定要删除这条评论吗？";
constexpr double kDetailPopDelay = 1.0;

namespace person = nw::posts::person;

std::int64_t idOf(const Json& value) { return nw::integerValue(value); }

}  // namespace

// ---- RQPerDeNewsCell

void RQPerDeNewsCell::fill(const Json& row)
{
    // The base row is filled first, then the menu button is set for this record. It is both hidden
    // and shown here, so a reused row does not keep the state of an earlier one.
    RQPersonNewsCell::fill(row);
    const bool own = !personID.empty() && personID == person::memberId();
    btnMenu->setHidden(!own);
}

void RQPerDeNewsCell::btnClickedBottom(const std::shared_ptr<UIButton>& button)
{
    // A confirmed delete that the server refused leaves the flag set. Without this reset, the next
    // accepted like would be taken for a delete and close the page.
    deleting_ = false;
    RQPersonNewsCell::btnClickedBottom(button);
}

void RQPerDeNewsCell::menuClicked()
{
    // The author check is made again at the tap, since the member signed in may have changed after
    // the row was filled.
    if (!personID.empty() && personID == person::memberId()) RQPersonNewsCell::menuClicked();
}

void RQPerDeNewsCell::didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object)
{
    // The header deletes its item only after the confirmation.
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (index != 1 || !window) return;
    auto confirm = DeOrderView::initWithFrame(window->bounds(), kDetailDeleteQuestion, 0);
    confirm->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    std::weak_ptr<RQPerDeNewsCell> weak = std::static_pointer_cast<RQPerDeNewsCell>(shared_from_this());
    // The card holds its button's handler, so the handler refers to the card weakly to avoid a
    // cycle.
    std::weak_ptr<DeOrderView> weakConfirm = confirm;
    // The handler runs long after this method has returned, and the base method takes the sheet by
    // reference, so the sheet is kept alive until then.
    auto menu = std::static_pointer_cast<QJActionSheet>(sheet.shared_from_this());
    confirm->btnSure()->addTarget(
        shared_from_this(), "btnDeleteShow",
        [weak, weakConfirm, menu, object](const auto&) {
            if (auto shown = weakConfirm.lock()) shown->hiddenDeOrderView();
            auto self = weak.lock();
            if (!self) return;
            // The flag must be set before the request starts, because actionAccepted reads it to
            // tell a delete from a like. The qualified call below reaches the base row's delete;
            // an unqualified one would come back here and ask again.
            self->deleting_ = true;
            self->RQPersonNewsCell::didClickedItem(*menu, 1, object);
        },
        UIControlEventTouchUpInside);
    window->addSubview(confirm);
    confirm->showDeOrderView();
}

// An accepted like asks the page to reload its likers at once. An accepted delete waits a second
// and then posts kPop, on which the page leaves. The delayed block captures nothing, so it works
// even if the row is gone by then.
void RQPerDeNewsCell::actionAccepted(const char*)
{
    if (!deleting_) {
        NSNotificationCenter::defaultCenter().postNotificationName(kHeadZan, nullptr, nullptr);
        return;
    }
    dispatch_after(kDetailPopDelay, dispatch_get_main_queue(),
                   [] { NSNotificationCenter::defaultCenter().postNotificationName(kPop, nullptr, nullptr); });
}

// ---- RQSecComCell

NSRange RQSecComCell::blueRange(const std::string& name)
{
    // The range covers the name and the reply mark after it, counted in the attributed string's
    // own units, not in bytes. For the name "ab" that is 2 + 4 = 6, while the UTF-8 text takes 12
    // bytes.
    return NSMakeRange(0, NSAttributedString(name + kDetailReplyLine).length());
}

void RQSecComCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = nw::posts::screenW();
    labName = UIView::make<UILabel>(CGRectMake(12, 10, W - 24, 20));
    labName->font = nw::posts::showFont(16, 14);
    labName->textColor = UIColor::colorWithHexString("#333333");
    contentView()->addSubview(labName);
    labComment = UIView::make<UILabel>(CGRectMake(12, 34, W - 24, 20));
    labComment->font = nw::posts::showFont(17, 15);
    labComment->textColor = UIColor::colorWithHexString("#333333");
    labComment->numberOfLines = 0;
    contentView()->addSubview(labComment);
}

void RQSecComCell::refershCell(const std::any& model)
{
    // A model that does not hold a Json leaves the cell's texts and height as they were.
    const auto* row = std::any_cast<Json>(&model);
    if (!row) return;
    const auto reply = RQPerComModel::of(*row);
    NSMutableAttributedString line(reply->username + kDetailReplyLine + reply->headname);
    line.addAttribute(NSForegroundColorAttributeName, UIColor::colorWithHexString(kBlue), blueRange(reply->username));
    labName->setAttributedText(line);
    labComment->setText(reply->comment);
    const CGFloat width = nw::posts::screenW() - 24;
    // An empty comment is given height 0 without measuring, so the row is 34 + 0 + 10 = 44 high; a
    // text 36 high gives 80. Rounding up keeps a fractional height from cutting the last line.
    const CGFloat height =
        reply->comment.empty()
            ? 0
            : std::ceil(NSString_QJExt::sizeOfTextWithMaxSize(reply->comment, CGSizeMake(width, 1e6), labComment->font)
                            .height);
    labComment->setFrame(CGRectMake(12, 34, width, height));
    cellHeight_ = CGRectGetMaxY(labComment->frame()) + 10;
    setFrame(CGRectMake(0, 0, nw::posts::screenW(), cellHeight_));
}

// ---- RQPersonDetailsVC

std::int64_t RQPersonDetailsVC::kind() const { return nw::integerValue(conDic.value("mainclass", Json())); }

void RQPersonDetailsVC::observe(NSNotificationCenter& center)
{
    // Both observers hold the page weakly. On kPop the page leaves through its navigation
    // controller, and does nothing if it is no longer in one.
    std::weak_ptr<RQPersonDetailsVC> weak = sharedAs<RQPersonDetailsVC>();
    center.addObserver(
        this,
        [weak](const NSNotification&) {
            auto self = weak.lock();
            if (self && self->navigationController()) self->navigationController()->popViewControllerAnimated(true);
        },
        RQPerDeNewsCell::kPop);
    center.addObserver(this, nw::weakCall(weak, &PersonDetailPage::reloadLikers), RQPerDeNewsCell::kHeadZan);
}

RQPersonDetailsVC::Call RQPersonDetailsVC::likersCall() const
{
    // The id is sent as text whether the row holds a string or a number. The two calls also spell
    // its key differently, "commendid" for kind 1 and "commentid" for the rest.
    const std::string id = conDic.value("sourceid", Json()).is_string()
                               ? conDic["sourceid"].get<std::string>()
                               : std::to_string(idOf(conDic.value("sourceid", Json())));
    if (kind() == 1) return {"get.discuss.top", {{"commendid", id}, {"userid", person::memberId()}}};
    return {"get.interact.commentsupportlist", {{"commentid", id}, {"userid", person::memberId()}}};
}

RQPersonDetailsVC::Call RQPersonDetailsVC::pageCall(std::int64_t number) const
{
    // The record's subclass is the item that was commented on, and its sourceid is the comment
    // whose replies are listed. For kinds other than 1 the parameter "sourceid" therefore takes
    // subclass, while the record's own sourceid goes out as "commentid".
    const auto record = RQPersonModel::of(conDic);
    if (kind() == 1)
        return {"get.discuss.list",
                {{"newsid", record->subclass},
                 {"headid", record->sourceid},
                 {"pageIndex", number},
                 {"pageSize", kPageSize}}};
    return {"get.interact.commentlistv1",
            {{"sourceid", record->subclass},
             {"commentid", record->sourceid},
             {"pageIndex", number},
             {"pageSize", kPageSize}}};
}

RQPersonDetailsVC::Call RQPersonDetailsVC::writeCall(const Json* target, const std::string& text) const
{
    const auto record = RQPersonModel::of(conDic);
    Json parameters;
    // For an answer to a reply the ids come from that reply: kind 1 sends its headid, other kinds
    // its commentid. Without a target the text answers the header comment, so the ids come from
    // the page's record.
    if (target) {
        const auto reply = RQPerComModel::of(*target);
        parameters = kind() == 1 ? Json{{"newsid", reply->newsid}, {"headid", reply->headid}}
                                 : Json{{"clueid", reply->newsid}, {"headid", reply->commentid}};
    } else {
        parameters = kind() == 1 ? Json{{"newsid", record->subclass}, {"headid", record->sourceid}}
                                 : Json{{"clueid", record->subclass}, {"headid", record->sourceid}};
    }
    parameters["userid"] = person::memberId();
    parameters["username"] = person::memberName();
    parameters["comment"] = text;
    return {kind() == 1 ? "set.discuss.list" : "set.interact.commentadd", parameters, true};
}

// ---- table

std::shared_ptr<nw::posts::PersonRow> RQPersonDetailsVC::headCell(UITableView& tableView)
{
    return dequeueHead<RQPerDeNewsCell>(tableView, RQPerDeNewsCell::kIdentifier);
}

RQPersonDetailsVC::RowCell RQPersonDetailsVC::rowCell(UITableView& tableView, const Json& row)
{
    auto cell = tableView.dequeueOrMakeCell<RQSecComCell>(RQSecComCell::kIdentifier);
    // The cell computes its height while it is being filled, so it must be filled before the
    // height is read.
    cell->refershCell(std::any(row));
    return {cell, cell->cellHeight()};
}

void RQPersonDetailsVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section != 1 || static_cast<std::size_t>(indexPath.row) >= arrData.size()) return;
    // These sheets carry no object, so the tapped reply is stored here for didClickedItem to read.
    selectDic = rowAt(static_cast<std::size_t>(indexPath.row));
    const auto reply = RQPerComModel::of(selectDic);
    const std::string member = person::memberId();
    // Author means the writer of the header comment, not of the tapped reply. A reader who taps a
    // reply of their own still gets the report menu, because the delete menu needs both to be the
    // same member.
    const bool author = !member.empty() && RQPersonModel::of(conDic)->userid == member;
    long tag = kReaderSheet;
    std::string destructive = kDetailReport;
    std::vector<std::string> others;
    if (author && reply->userid == member) {
        // Only kinds 1 and 2 have a call that deletes a reply.
        if (kind() != 1 && kind() != 2) return;
        tag = kOwnSheet;
        destructive = kDetailDelete;
    } else if (author) {
        tag = kAuthorSheet;
        destructive = kDetailReply;
        others = {kDetailReport};
    }
    makeSheet(destructive, others, tag)->show();
}

void RQPersonDetailsVC::didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>&)
{
    if (index < 1 || !selectDic.is_object()) return;
    const auto reply = RQPerComModel::of(selectDic);
    // A reader's menu has just the report. In the author's menu, index 1 is the report and index 2
    // the reply, although didSelectRowAtIndexPath passes the reply as the first argument.
    if (sheet.tag == kReaderSheet || (sheet.tag == kAuthorSheet && index == 1))
        return openReport(reply->commentid, person::reportTypeOfKind(kind()));
    if (sheet.tag == kAuthorSheet && index == 2) {
        if (person::askGuestToLogin(view())) return;
        commentView->setPlaceHolder("回复：" + reply->username);
        // The full reply goes along with the input, because writeCall reads the ids it needs from
        // such a dictionary.
        commentView->becomeFirstResponder(std::make_shared<Json>(selectDic));
        return;
    }
    if (sheet.tag != kOwnSheet || index != 1 || (kind() != 1 && kind() != 2)) return;
    if (person::askGuestToLogin(view())) return;
    // The waiting mark comes after the guest check, so a guest sent to the login is not left with
    // it on the page.
    TQTool::showHud(view(), "", true);
    std::weak_ptr<RQPersonDetailsVC> weak = sharedAs<RQPersonDetailsVC>();
    auto done = [weak](std::optional<Json> rows) {
        if (auto self = weak.lock()) self->answerChange(rows, true);
    };
    // The guard above lets just kinds 1 and 2 through, so the other branch is kind 2. Its call
    // needs the member id beside the reply's id, while the call for kind 1 takes the reply's id
    // alone.
    if (kind() == 1)
        person::post("set.discuss.del", {{"id", reply->commentid}}, done);
    else
        person::post("set.interact.commentdelete", {{"userid", person::memberId()}, {"commentid", reply->commentid}},
                     done);
}

// ---- header

void RQPersonDetailsVC::controlClicked(const std::shared_ptr<UIControl>&, const std::shared_ptr<BaseCell>&)
{
    // A record for which no page can be made yields null, and the tap then does nothing.
    auto page = person::commentedItemPage(conDic);
    if (page && navigationController()) navigationController()->pushViewController(page, true);
}

namespace nw::posts {

void registerPersonDetailScreens() { registerPersonDetailPage<RQPersonDetailsVC>(); }

}  // namespace nw::posts
