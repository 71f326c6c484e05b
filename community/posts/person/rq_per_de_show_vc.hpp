#pragma once
// "详情" of a show post from a person page (a row of kind 3): the post in a header row
// (RQPerDeShowCell), the strip of up to six likers with an arrow to the full likers grid, and the
// post's comments (DOVuzaDetailCommentCell), ten to a page. Opened by a person-page row (registry
// "RQPerDeShowVC" {"conDic": the row}).
//
// Calls: likers "get.source.praiselist" {"clueid": the post, "userid": the viewer's member id, ""
// for a guest}, so that "selfpraise" is the viewer's own like; comments "get.interact.commentlistv1"
// {"sourceid", "pageIndex", "pageSize" 10}; writing "set.interact.commentadd" {"clueid", ["headid"],
// "userid", "username", "comment"}; a comment's like "set.interact.commentsupport"; deleting a
// comment "set.interact.commentdelete" {"commentid", "userid"}; deleting the post
// "set.interact.list" {"sourceid", "releaseuid": the signed-in member} after the confirmation
// "确定要删除该条动态吗？", and 1.0 s after "state" 1 the page leaves.
//
// Menus: the header's action button gives the post's author "删除" and anyone else "举报" (report
// type 1). A comment tapped by the post's author: "删除评论" on the author's own comment (by member
// id), "举报" / "回复" on another's; anyone else only reports (type 2). A guest's like, reply,
// comment or delete opens the login screen and sends nothing; reporting stays open to guests.
#include <cstdint>
#include <memory>
#include <string>

#include "comments/views/dovuza_detail_comment_cell.hpp"
#include "community/posts/person/person_detail_page.hpp"
#include "community/posts/person/person_rows.hpp"

class DeOrderView;

// The header row of the show detail: the person page's post row whose action button asks the page
// (btnClicked) and whose like, when accepted, posts "refreshHeadZan" for the page's likers.
class RQPerDeShowCell : public RQPersonShowCell {
public:
    static constexpr const char* kIdentifier = "RQPerDeShowCell";
    static constexpr const char* kHeadZan = "refreshHeadZan";

protected:
    void menuClicked() override;
    void actionAccepted(const char* notification) override;
};

class RQPerDeShowVC : public nw::posts::PersonDetailPage, public DOVuzaDetailCommentCellDelegate {
public:
    static constexpr const char* kClassName = "RQPerDeShowVC";
    // Sheet tags: the reader's post report, a reader's comment report, the author's post delete,
    // the author's comment menus.
    static constexpr long kPostReportSheet = 78, kCommentReportSheet = 79, kPostDeleteSheet = 80, kCommentSheet = 0;
    static constexpr double kPopDelay = 1.0;

    std::shared_ptr<DeOrderView> deView;

    // The signed-in member wrote the post.
    bool isAuthor() const;
    std::string sourceid() const;

    // ---- CellDelegate: the header's action button
    void btnClicked(const std::shared_ptr<UIButton>& button, const std::shared_ptr<BaseCell>& cell) override;
    // ---- DOVuzaDetailCommentCellDelegate
    void newsDetailCommentCellDidClicked(std::int64_t commentId, const std::string& nameStr, std::int64_t userId,
                                         const std::shared_ptr<UIView>& view, std::int64_t cellStyle) override;
    void newsDetailCommentCellIconDidClicked(std::int64_t commentId, const std::string& nameStr, std::int64_t userId,
                                             const std::shared_ptr<UIView>& view) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;

    void btnDeleteShow();

protected:
    Call likersCall() const override;
    Call pageCall(std::int64_t number) const override;
    Call writeCall(const Json* target, const std::string& text) const override;
    void observe(NSNotificationCenter& center) override;
    std::shared_ptr<nw::posts::PersonRow> headCell(UITableView& tableView) override;
    RowCell rowCell(UITableView& tableView, const Json& row) override;

private:
    void likeComment(std::int64_t commentId);
    void deleteComment(const std::string& commentId);
};

namespace nw::posts {
void registerPersonShowDetailScreen();
}  // namespace nw::posts
