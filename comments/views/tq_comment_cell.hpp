#pragma once
// The row of the older comment lists: one comment dictionary of a "get.discuss.list" reply
// (portrait, name or "IPaddress", time, text) and, when its "parentcomment" is a non-empty array,
// a framed nested table with one CommentCell per quoted comment. A tap on the row reports the
// comment itself (isFirst true); a tap on a nested row reports that quoted comment (isFirst false),
// each followed by the tapped text for copying.
#include <memory>

#include "comments/models/record_text.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"

class TQCommentCell;

class TQCommentCellDelegate {
public:
    virtual ~TQCommentCellDelegate() = default;
    virtual void commentCellTapPoint(TQCommentCell& /*cell*/, CGPoint /*tapPoint*/, const Json& /*dataDictionary*/,
                                     bool /*isFirst*/) {}
    virtual void pressString(const std::string& /*text*/) {}
};

// One quoted comment inside a TQCommentCell.
class CommentCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void cellFrame(const Json& dataDictionary);
    // Height of a quoted comment's row: its text at screen width - 80 plus 50.
    static CGFloat rowHeight(const Json& dataDictionary);

    std::weak_ptr<TQCommentCell> delegate;
    Json dataDictionary;
    std::shared_ptr<UIImageView> userIMG;
    std::shared_ptr<UILabel> userNameLabel, dateLabel, contentLabel;
    std::shared_ptr<UIView> lineImageView;

    void tapReply(CGPoint point);
};

class TQCommentCell : public UITableViewCell, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr long kNestedTag = 1234;
    static constexpr CGFloat kRowExtra = 40;

    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void cellFrame(const Json& dataDictionary);
    // The content height of a comment: its text at screen width - 55, plus 10, plus each quoted
    // comment's row. Owners add 40 for the row.
    static CGFloat commentCellHeightAtIndexPath(const Json& dataDictionary);
    CGFloat cellHeight() const { return cellHeight_; }
    // `hidden`: hides the separator.
    void hideSeparator() { lineImageView->setHidden(true); }

    std::weak_ptr<TQCommentCellDelegate> delegate;
    Json dataDictionary;
    std::shared_ptr<UIImageView> userIMG;
    std::shared_ptr<UILabel> userNameLabel, dateLabel, contentLabel, zanLab;
    std::shared_ptr<UITableView> tabView;
    std::shared_ptr<UIView> lineImageView;

    void tapMainComment(CGPoint point);
    // From a nested row: the point is in the row's coordinates.
    void commentCellTapPoint(CommentCell& row, CGPoint point, const Json& dic);
    void pressString1(const std::string& text);

    // ---- nested table
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    std::vector<Json> dataArray_;
    CGFloat cellHeight_ = 0;
};
