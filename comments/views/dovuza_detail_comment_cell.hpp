#pragma once
// The rows of the newer comment lists. DOVuzaDetailCommentCell shows one comment (style 0) or the
// comment with its answers in a grey block inset 10 points (style 1; a style-1 cell given a comment
// without answers turns into style 0). Every tap goes to the delegate with a kind: 0 the comment,
// 1 an answer (with the answer's own id, name and user id), -1 the like button. `setModel` lays
// the cell out, so `cellHeight` is the row height right after it. DOVuzaDetailCommentMoreCell is
// the closing row under a list, optionally with a short line either side of its text.
#include <cstdint>
#include <memory>

#include "comments/views/dovuza_detail_comment.hpp"
#include "foundation/screens/base_cells.hpp"
#include "platform/ui/table_view.hpp"

class DOVuzaDetailCommentCellDelegate {
public:
    virtual ~DOVuzaDetailCommentCellDelegate() = default;
    // kind: 0 the comment, 1 an answer inside it, -1 the like button.
    virtual void newsDetailCommentCellDidClicked(std::int64_t /*commentId*/, const std::string& /*nameStr*/,
                                                 std::int64_t /*userId*/, const std::shared_ptr<UIView>& /*view*/,
                                                 std::int64_t /*cellStyle*/) {}
    virtual void newsDetailCommentCellIconDidClicked(std::int64_t /*commentId*/, const std::string& /*nameStr*/,
                                                     std::int64_t /*userId*/, const std::shared_ptr<UIView>& /*view*/) {}
};

class DOVuzaDetailCommentCell : public QJBaseCell,
                                public DOVuzaDetailCommentDelegate,
                                public DOVuzaDetailCommentSubDelegate {
public:
    static constexpr const char* kIdentifier = "news_comment_cell_identifier_qj";

    // Dequeued or new; the answer block of an earlier use is taken away. A dequeued cell keeps its
    // earlier style: set `cellStyle` before `setModel`.
    static std::shared_ptr<DOVuzaDetailCommentCell> cellWithTableView(UITableView& tableView, std::int64_t cellStyle = 0);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    void setModel(const std::shared_ptr<DOVuzaComment>& model);
    const std::shared_ptr<DOVuzaComment>& model() const { return model_; }
    void setHideLine(bool hide);
    bool hideLine() const { return hideLine_; }
    void setHasSupport(bool has);
    bool hasSupport() const { return hasSupport_; }
    CGFloat cellHeight() const { return cellHeight_; }

    CGFloat margin = 10;
    std::int64_t cellStyle = 0;
    std::weak_ptr<DOVuzaDetailCommentCellDelegate> delegate;
    std::shared_ptr<DOVuzaDetailComment> commentView() const { return commentView_.lock(); }
    std::shared_ptr<UIView> lineView() const { return lineView_.lock(); }
    std::shared_ptr<UIView> commentSubView() const { return commentSubView_.lock(); }

    void commentCellClicked();
    // ---- DOVuzaDetailCommentSubDelegate
    void newsDetailCommentSubDidClicked(DOVuzaDetailCommentSub& sub, std::int64_t commentId, const std::string& nameStr,
                                        std::int64_t userId, const std::shared_ptr<UIView>& view) override;
    // ---- DOVuzaDetailCommentDelegate
    void commentSupportDidClicked(const std::shared_ptr<QJSupportButton>& button) override;
    void commentIconDidClicked(const std::shared_ptr<UIView>& view) override;

    void layoutSubviews() override;

private:
    void removeAnswerBlock();
    std::shared_ptr<DOVuzaComment> model_;
    bool hideLine_ = false;
    bool hasSupport_ = true;
    CGFloat cellHeight_ = 0;
    std::weak_ptr<DOVuzaDetailComment> commentView_;
    std::weak_ptr<UIView> lineView_;
    std::weak_ptr<UIView> commentSubView_;
};

class DOVuzaDetailCommentMoreCell : public QJBaseCell {
public:
    static constexpr const char* kIdentifier = "news_comment_more_cell_identifier_qj";

    // A dequeued cell comes back as it was; a new one shows the title centred in the colour on
    // white. `isFullWidth` changes nothing.
    static std::shared_ptr<DOVuzaDetailCommentMoreCell> cellWithTableView(UITableView& tableView,
                                                                          const std::string& title,
                                                                          const UIColor& color, bool isFullWidth);
    // Two short "#EEEEEE" lines either side of a 140-point middle, at half the cell's height.
    void setShowLine(bool show);
    bool showLine() const { return showLine_; }
    std::shared_ptr<UIView> line1() const { return line1_.lock(); }
    std::shared_ptr<UIView> line2() const { return line2_.lock(); }
    void layoutSubviews() override;

private:
    bool showLine_ = false;
    std::weak_ptr<UIView> line1_, line2_;
};
