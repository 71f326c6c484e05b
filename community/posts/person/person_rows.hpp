#pragma once
// The rows of the person page, one class per item kind, laid out in code at the screen width
// (the designed layout is 375 x 667; fonts are 2 pt larger on the large phones):
//
//   kind   row                 shows
//   1, 2   RQPersonNewsCell    member, "评论了新闻" / "评论了我秀", the commented item (thumbnail and
//                              title; a tap opens it through the delegate's controlClicked), the
//                              comment, the bar with counts and like
//   3      RQPersonShowCell    author, the post's text, "置顶" when pinned, all its pictures three
//                              to a line, the bar with counts and like
//   4      RQPersonActiveCell  member, the activity's picture and title, the bar's time only
//
// Rows act by themselves and tell the page through the row notifications of person_calls.hpp,
// always with the very dictionary they were filled with. A guest's like, pin or delete opens the
// login screen and sends nothing; reporting stays open to guests. Menus (QJActionSheet, items 60
// pt, 18 pt): the author's comment "删除" (sent at once), the author's post "置顶"/"取消置顶" and
// "删除" (after "确定要删除该条动态吗？"), anyone else's "举报".
//
// Every row answers cellHeight() for the record it was last filled with.
#include <memory>
#include <string>
#include <vector>

#include "community/posts/models/person_records.hpp"
#include "community/posts/person/person_calls.hpp"
#include "community/posts/person/rq_person_bottom.hpp"
#include "foundation/screens/base_cells.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/control.hpp"
#include "ui-kit/controls/qj_action_sheet.hpp"

namespace nw::posts {

// The head every person row shares: avatar, name, kind label and the menu button.
class PersonRow : public BaseCell, public WPersonBottomDelegate, public QJActionSheetDelegate {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIImageView> imgHead;
    std::shared_ptr<UILabel> labName, labType, labTitle;
    std::shared_ptr<UIButton> btnMenu;
    std::shared_ptr<RQPersonBottom> bottom;
    // The row's dictionary as the page gave it.
    Json conDic = Json::object();
    double cellHeight() const { return cellHeight_; }

    void refershCell(const std::any& model) override;
    virtual void fill(const Json& row) = 0;
    // The detail pages' header rows: "commentcount", "support" and "selfpraise" of the likers
    // summary (an empty summary changes nothing).
    void refreshZanNum(const Json& zan);

protected:
    // The menu was tapped: the row's own sheet.
    virtual void menuClicked() {}
    void showSheet(const std::string& destructive, const std::vector<std::string>& others, long tag);
    // An action's answer: "state" 1 posts "refreshTable"; "msg" shows over the row.
    void answerAction(const std::optional<Json>& rows, const char* notification);
    // An accepted action: tells the page through the notification with the row's dictionary.
    virtual void actionAccepted(const char* notification);
    // A like from the bar: an already liked button says so and a guest is offered the login (no
    // completion then); otherwise the button waits, and the completion for the like's call
    // answers it as an action (posting "refreshTable") and frees the button.
    person::Rows likeCompletion(const std::shared_ptr<UIButton>& button);
    // Keeps the row's dictionary and shows its author's picture and name; answers the row's record.
    std::shared_ptr<RQPersonModel> fillAuthor(const Json& row);
    // The bottom bar's time, comment and like counts of the record.
    void showCounts(const RQPersonModel& record);
    // Moves the bottom bar 10 points below `above`; the row ends 5 points under the bar.
    void placeBottomBelow(const UIView& above);
    double cellHeight_ = 0;
};

}  // namespace nw::posts

class RQPersonNewsCell : public nw::posts::PersonRow {
public:
    static constexpr const char* kIdentifier = "RQPersonNewsCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labComment;
    std::shared_ptr<UIControl> detailControl;
    std::string showID, personID, SubID;
    std::int64_t type = 0;

    void fill(const Json& row) override;
    // ---- WPersonBottomDelegate
    void btnClickedBottom(const std::shared_ptr<UIButton>& button) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;

protected:
    void menuClicked() override;
};

class RQPersonShowCell : public nw::posts::PersonRow {
public:
    static constexpr const char* kIdentifier = "RQPersonShowCell";
    static constexpr long kFirstPictureTag = 100;
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIView> imgShowView;
    std::shared_ptr<UILabel> labMark;
    std::string showID, personID;
    std::vector<std::string> arrImg;

    // The grid's side D = (W - 32) / 3 and its height for n pictures: lines × (D + 4) − 4.
    static CGFloat pictureSide(CGFloat W);
    static CGFloat gridHeight(std::size_t count, CGFloat W);

    void fill(const Json& row) override;
    void showImage(long index);
    void btnDeleteShow();
    // ---- WPersonBottomDelegate
    void btnClickedBottom(const std::shared_ptr<UIButton>& button) override;
    // ---- QJActionSheetDelegate
    void didClickedItem(QJActionSheet& sheet, long index, const std::shared_ptr<void>& object) override;

protected:
    void menuClicked() override;

private:
    // The author's pin or delete: a guest is offered the login; otherwise a waiting mark while
    // `method` runs, then a first record with "state" 1 posts `notification` with the row's
    // dictionary, and its "msg" shows.
    void ownAction(const char* method, const Json& parameters, const char* notification);
};

class RQPersonActiveCell : public nw::posts::PersonRow {
public:
    static constexpr const char* kIdentifier = "RQPersonActiveCell";
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UIView> activeView;
    std::shared_ptr<UIImageView> imgView;

    void fill(const Json& row) override;
};
