/*
 * Assembles the newer comment row and a separate row with a centred title between two lines.
 * Setting a record on the comment row fills the comment view, replaces the answer block, with one
 * row per answer when the style is 1, and works out the height kept in cellHeight_. The cell is
 * the delegate of its comment view and answer rows and passes their taps on with the id, name and
 * user id. A last argument tells them apart: 0 for the comment, 1 for an answer, -1 for the like
 * button; portrait and name taps have a call of their own.
 */
#include "comments/views/dovuza_detail_comment_cell.hpp"

#include "comments/models/qj_reply_model.hpp"
#include "comments/views/comment_look.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {

constexpr const char* kCommentCellLine = "#f4f4f4";
constexpr const char* kMoreCellLine = "#EEEEEE";

UIColor commentCellAnswerGrey() { return UIColor::colorWithRed(242 / 255.0, 242 / 255.0, 242 / 255.0, 1); }

// An answer as a record: the facade's records as they are, dictionaries (the person page) mapped.
std::shared_ptr<DOVuzaComment> commentCellAnswer(const std::shared_ptr<QJModel>& element)
{
    return std::dynamic_pointer_cast<DOVuzaComment>(element);
}

// Records already made win: the raw dictionaries are mapped just when parentcomment is empty.
// Elements of another kind are skipped in both lists, and the order is kept.
std::vector<std::shared_ptr<DOVuzaComment>> commentCellAnswers(const DOVuzaComment& comment)
{
    std::vector<std::shared_ptr<DOVuzaComment>> answers;
    for (const auto& element : comment.parentcomment)
        if (auto answer = commentCellAnswer(element)) answers.push_back(answer);
    if (answers.empty() && comment.parentcomment.empty() && comment.parentcommentSource.is_array())
        for (const auto& element : comment.parentcommentSource)
            if (element.is_object()) answers.push_back(QJModel::modelOfDictionary<DOVuzaComment>(element));
    return answers;
}

}  // namespace

// ---- DOVuzaDetailCommentCell

std::shared_ptr<DOVuzaDetailCommentCell> DOVuzaDetailCommentCell::cellWithTableView(UITableView& tableView,
                                                                                   std::int64_t style)
{
    auto cell = std::dynamic_pointer_cast<DOVuzaDetailCommentCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) {
        // Created through a shared pointer first, because initWithStyle asks for shared references
        // to the cell itself.
        cell = std::make_shared<DOVuzaDetailCommentCell>();
        cell->cellStyle = style;
        cell->initWithStyle(UITableViewCellStyleSubtitle, kIdentifier);
    }
    // A reused cell can still carry the answers of the comment it showed before.
    cell->removeAnswerBlock();
    return cell;
}

void DOVuzaDetailCommentCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    margin = 10;
    // Height 0 until a record is set; the width fixes how its text wraps.
    auto comment = UIView::make<DOVuzaDetailComment>(CGRectMake(0, 0, nw::comments::mainWidth(), 0));
    // The cell's view tree holds this view, so the way back is a weak reference and no cycle
    // forms.
    comment->delegate = sharedAs<DOVuzaDetailCommentDelegate>();
    contentView()->addSubview(comment);
    commentView_ = comment;
    auto line = UIView::make<UIView>();
    line->setBackgroundColor(UIColor::colorWithHexString(kCommentCellLine));
    contentView()->addSubview(line);
    lineView_ = line;
    std::weak_ptr<DOVuzaDetailCommentCell> weak = sharedAs<DOVuzaDetailCommentCell>();
    comment->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &DOVuzaDetailCommentCell::commentCellClicked)));
}

void DOVuzaDetailCommentCell::removeAnswerBlock()
{
    if (auto block = commentSubView()) {
        block->setFrame(CGRectZero);
        block->removeFromSuperview();
    }
    commentSubView_.reset();
}

void DOVuzaDetailCommentCell::setModel(const std::shared_ptr<DOVuzaComment>& model)
{
    model_ = model;
    auto comment = commentView();
    // Goes first, as its layout fixes the lower edge where the answer block begins.
    comment->setModel(model);
    const auto answers = model ? commentCellAnswers(*model) : std::vector<std::shared_ptr<DOVuzaComment>>{};
    // Cleared whether or not there are new answers, so a second call does not stack blocks.
    removeAnswerBlock();
    if (!answers.empty() && cellStyle == 1) {
        auto block = UIView::make<UIView>();
        block->setBackgroundColor(commentCellAnswerGrey());
        block->setClipsToBounds(true);
        contentView()->addSubview(block);
        commentSubView_ = block;
        // With a margin of 10 on a 375-point screen this is 375 - 2 * 10 = 355.
        const CGFloat A = nw::comments::mainWidth() - 2 * margin;
        CGFloat T = 0;
        std::shared_ptr<DOVuzaDetailCommentSub> last;
        for (const auto& answer : answers) {
            // The row gets its width before the record, since the text is measured at that width.
            // Its height is known after setModel, so the frame is then set again at the running
            // offset. Rows of 60 and 80 land at 0 and 60 and make a block 140 high.
            auto row = UIView::make<DOVuzaDetailCommentSub>(CGRectMake(0, 0, A, 0));
            row->delegate = sharedAs<DOVuzaDetailCommentSubDelegate>();
            row->setModel(answer);
            row->setFrame(CGRectMake(0, T, A, row->cellHeight()));
            block->addSubview(row);
            T += row->cellHeight();
            last = row;
        }
        // The dashes separate one answer from the next, so the last row goes without.
        if (last) last->setHideLine(true);
        block->setFrame(CGRectMake(margin, CGRectGetMaxY(comment->frame()), A, T));
    } else {
        cellStyle = 0;
    }
    // Run at once, so that cellHeight_ matches the new record when this returns.
    layoutSubviews();
}

void DOVuzaDetailCommentCell::setHideLine(bool hide)
{
    hideLine_ = hide;
    lineView()->setHidden(hide);
}

void DOVuzaDetailCommentCell::setHasSupport(bool has)
{
    hasSupport_ = has;
    commentView()->setHasSupport(has);
}

void DOVuzaDetailCommentCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    auto block = commentSubView();
    // The margin is the gap at the foot: a comment of 100, a block of 140 and a margin of 10 give
    // 250; without a block the same comment gives 110.
    cellHeight_ = commentView()->frame().size.height + (cellStyle == 1 && block ? block->frame().size.height : 0) + margin;
    CGRect box = frame();
    // Set only on a change, as setting the frame on each pass could keep calling for new layouts.
    if (box.size.height != cellHeight_) setFrame(CGRectMake(box.origin.x, box.origin.y, box.size.width, cellHeight_));
    lineView()->setFrame(CGRectMake(0, cellHeight_ - 1, nw::comments::mainWidth(), 1));
}

void DOVuzaDetailCommentCell::commentCellClicked()
{
    // Without a record there is no id or name to report, so the tap is ignored.
    if (!model_) return;
    if (auto listener = delegate.lock())
        listener->newsDetailCommentCellDidClicked(model_->commentid, model_->username,
                                                  nw::comments::userIdValue(model_->userid), commentView(), 0);
}

void DOVuzaDetailCommentCell::newsDetailCommentSubDidClicked(DOVuzaDetailCommentSub&, std::int64_t commentId,
                                                             const std::string& nameStr, std::int64_t userId,
                                                             const std::shared_ptr<UIView>& view)
{
    // These are the answer's own values, not those of the comment in model_, so the listener
    // learns which answer was tapped.
    if (auto listener = delegate.lock()) listener->newsDetailCommentCellDidClicked(commentId, nameStr, userId, view, 1);
}

void DOVuzaDetailCommentCell::commentSupportDidClicked(const std::shared_ptr<QJSupportButton>& button)
{
    if (!model_) return;
    if (auto listener = delegate.lock())
        listener->newsDetailCommentCellDidClicked(model_->commentid, model_->username,
                                                  nw::comments::userIdValue(model_->userid), button, -1);
}

void DOVuzaDetailCommentCell::commentIconDidClicked(const std::shared_ptr<UIView>& view)
{
    // `view` is the portrait or the name, whichever was tapped.
    if (!model_) return;
    if (auto listener = delegate.lock())
        listener->newsDetailCommentCellIconDidClicked(model_->commentid, model_->username,
                                                      nw::comments::userIdValue(model_->userid), view);
}

// ---- DOVuzaDetailCommentMoreCell

std::shared_ptr<DOVuzaDetailCommentMoreCell> DOVuzaDetailCommentMoreCell::cellWithTableView(UITableView& tableView,
                                                                                           const std::string& title,
                                                                                           const UIColor& color, bool)
{
    // A reused cell is returned as it is; title and colour are applied when a cell is made.
    if (auto reused = std::dynamic_pointer_cast<DOVuzaDetailCommentMoreCell>(
            tableView.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    auto cell = UITableViewCell::withStyle<DOVuzaDetailCommentMoreCell>(UITableViewCellStyleDefault, kIdentifier);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->separatorInset = UIEdgeInsetsZero;
    auto label = cell->textLabel();
    label->setText(title);
    label->textAlignment = NSTextAlignmentCenter;
    label->textColor = color;
    label->setBackgroundColor(UIColor::whiteColor());
    return cell;
}

void DOVuzaDetailCommentMoreCell::setShowLine(bool show)
{
    showLine_ = show;
    // Old lines are taken out first, so repeated calls leave one pair at most.
    if (auto line = line1()) line->removeFromSuperview();
    if (auto line = line2()) line->removeFromSuperview();
    line1_.reset();
    line2_.reset();
    if (!show) return;
    // On a 375-point screen L is 107.5: the lines run from 10 to 117.5 and from 257.5 to 365,
    // leaving 140 points in the middle for the title.
    const CGFloat L = (nw::comments::mainWidth() - 160) / 2, c = frame().size.height / 2;
    auto left = UIView::make<UIView>(CGRectMake(10, c, L, 1));
    auto right = UIView::make<UIView>(CGRectMake(L + 150, c, L, 1));
    for (const auto& line : {left, right}) {
        line->setBackgroundColor(UIColor::colorWithHexString(kMoreCellLine));
        contentView()->addSubview(line);
    }
    line1_ = left;
    line2_ = right;
}

void DOVuzaDetailCommentMoreCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    // The lines follow the row's height (a new cell is 44 high when they are placed).
    const CGFloat c = bounds().size.height / 2;
    // With the lines off both pointers are null and are skipped. The x and width stay as
    // setShowLine chose them; just y changes.
    for (const auto& line : {line1(), line2()})
        if (line) line->setFrame(CGRectMake(line->frame().origin.x, c, line->frame().size.width, 1));
}
