#pragma once
// "详情" of a person-page comment (kinds 1 and 2, and activities): the commented item in a header
// row (RQPerDeNewsCell), a strip of up to six likers with an arrow to the full likers grid, and the
// replies to the comment (RQSecComCell), ten to a page. Opened by a person-page row (registry
// "RQPersonDetailsVC" {"conDic": the row}).
//
// Calls by the item's kind K: likers "get.discuss.top" {"commendid", "userid"} for K 1, else
// "get.interact.commentsupportlist" {"commentid", "userid"}, always with the viewer's member id
// ("" for a guest) so that "selfpraise" is the viewer's own like; replies "get.discuss.list"
// {"newsid", "headid", "pageIndex", "pageSize" 10} for K 1, else "get.interact.commentlistv1"
// {"sourceid", "commentid", "pageIndex", "pageSize"}; a failed or rejected page steps the number
// back. Writing: "set.discuss.list" (K 1) or "set.interact.commentadd"; deleting a reply:
// "set.discuss.del" {"id"} (K 1) or "set.interact.commentdelete" {"userid", "commentid"} (K 2);
// other kinds offer no delete. An accepted change reloads the replies from page 1 and the likers.
//
// Menus on a reply: the item's author gets "删除评论" on their own reply (by member id) and "举报" /
// "回复" on others'; anyone else "举报". Reports: type 0 for K 1, 2 otherwise. A guest's reply or
// delete opens the login screen and sends nothing. The header cell posts "successForHeadZan"
// after its like (likers again) and "sucessForPop" 1.0 s after its item was deleted (the page
// pops).
#include <cstdint>
#include <memory>
#include <string>

#include "community/posts/person/person_detail_page.hpp"
#include "community/posts/person/person_rows.hpp"
#include "platform/core/json.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

// The header row of the detail: the person's comment row with the likers' counts; its like and
// delete tell the detail page instead of the person page.
class RQPerDeNewsCell : public RQPersonNewsCell {
public:
    static constexpr const char* kIdentifier = "RQPerDeNewsCell";
    static constexpr const char* kHeadZan = "successForHeadZan";
    static constexpr const char* kPop = "sucessForPop";
    void fill(const Json& row) override;
    void btnClickedBottom(const std::shared_ptr<UIButton>& button) override;
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;

protected:
    void menuClicked() override;
    void actionAccepted(const char* notification) override;

private:
    bool deleting_ = false;
};

// A reply: "<replier> 回复：<replied-to>" with the replier's name and the next four characters in
// blue, the text below it.
class RQSecComCell : public BaseCell {
public:
    static constexpr const char* kIdentifier = "RQSecComCell";
    static constexpr const char* kBlue = "#2595e3";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void refershCell(const std::any& model) override;
    // The blue range in UTF-16 units: the name and the four units " 回复：".
    static NSRange blueRange(const std::string& name);
    std::shared_ptr<UILabel> labName, labComment;
    double cellHeight() const { return cellHeight_; }

private:
    double cellHeight_ = 0;
};

class RQPersonDetailsVC : public nw::posts::PersonDetailPage {
public:
    static constexpr const char* kClassName = "RQPersonDetailsVC";
    static constexpr long kOwnSheet = 80, kAuthorSheet = 81, kReaderSheet = 79;

    Json selectDic;

    std::int64_t kind() const;

    // ---- UITableViewDelegate
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;
    // ---- CellDelegate
    void controlClicked(const std::shared_ptr<UIControl>& control, const std::shared_ptr<BaseCell>& cell) override;

protected:
    Call likersCall() const override;
    Call pageCall(std::int64_t number) const override;
    Call writeCall(const Json* target, const std::string& text) const override;
    void observe(NSNotificationCenter& center) override;
    std::shared_ptr<nw::posts::PersonRow> headCell(UITableView& tableView) override;
    RowCell rowCell(UITableView& tableView, const Json& row) override;
};

namespace nw::posts {
void registerPersonDetailScreens();
}  // namespace nw::posts
