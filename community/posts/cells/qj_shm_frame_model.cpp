/*
 * Lays a post out from top to bottom: a header of fixed height, the text, the pictures, then the
 * time and count buttons. Each block starts from the bottom edge of the one before, so the order
 * of the steps matters. The result is a snapshot: after a change to the post or to limitHeight,
 * setModel must run again.
 */
#include "community/posts/cells/qj_shm_frame_model.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "community/posts/cells/qj_shm_picture_view.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {

constexpr CGFloat kFrameIconRoom = 23, kFrameSmallestButton = 46;

UIFont frameFont(CGFloat large, CGFloat normal)
{
    return UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? large : normal);
}

// A count button: its text's width plus the icon's room, at least 46.
CGFloat frameButtonWidth(CGFloat textWidth)
{
    // A text 30 wide gives 53 and one 8 wide gives 46. The two cases meet at 23, so the width
    // never jumps.
    return textWidth > kFrameIconRoom ? textWidth + kFrameIconRoom : kFrameSmallestButton;
}

}  // namespace

void QJShmFrameModel::setModel(const std::shared_ptr<QJShmShowme>& model)
{
    setModel(model, UIScreen::mainScreen()->bounds().size.width);
}

void QJShmFrameModel::setModel(const std::shared_ptr<QJShmShowme>& model, CGFloat W)
{
    model_ = model;
    // Reset before the null check, so that a model used again does not keep the cut of its former
    // post.
    contentUnits = std::numeric_limits<std::size_t>::max();
    if (!model_) return;
    const QJShmShowme& post = *model_;
    iconFrame = CGRectMake(10, 10, 35, 35);
    const CGSize name =
        NSString_QJExt::sizeOfTextWithMaxSize(post.username, CGSizeMake(W - 110, 35), frameFont(17, 15));
    nameFrame = CGRectMake(55, 10, name.width, 35);
    menuFrame = CGRectMake(W - 45, 10, 35, 35);
    // At 20 high the mark is centred on the 35-pt header line, and it ends at W - 45, where the
    // menu button begins.
    topFrame = CGRectMake(W - 80, 17.5, 35, 20);

    if (post.details.empty()) {
        contentFrame = CGRectMake(12, 45, 0, 0);
    } else {
        const UIFont font = frameFont(18, 16);
        // A text cut to its lines is measured only as far as one line past them, which tells that
        // it is cut: a post of any length costs what its row shows. A text shown whole stops
        // where reading would: at kWholeTextLines.
        const double lines = limitHeight > 0 ? std::min(std::ceil(limitHeight), double(kWholeTextLines)) : kWholeTextLines;
        nw::TextLayoutOptions options;
        options.width = W - 20;
        options.font = font;
        // With a limit of 6, seven lines are laid. A text that fits in seven is not truncated and
        // goes to the label whole; the height below still shows six.
        options.maxLines = static_cast<int>(lines) + 1;
        const nw::TextLayoutResult laid =
            nw::layoutText(NSAttributedString(post.details, {{NSFontAttributeName, font}}), options);
        const CGSize text = laid.size;
        if (laid.truncated && !laid.lines.empty())
            contentUnits = laid.lines.back().range.location + laid.lines.back().range.length;
        const CGFloat line = NSString_QJExt::sizeOfTextWithFont("大小", font).height;
        const double shownLines = limitHeight > 0 ? limitHeight : kWholeTextLines;
        CGFloat height = text.height;
        // Cuts on a whole line: with lines of 20 and a limit of 6, a measured 140 becomes 120.
        if (text.height > line * shownLines) height = line * shownLines;
        contentFrame = CGRectMake(12, 55, text.width, height);
    }

    const CGFloat y1 = CGRectGetMaxY(contentFrame) + 10;
    const auto pictures = post.pictures();
    if (!pictures.empty()) {
        const CGSize grid = QJShmPictureView::sizeWithPicsCount(static_cast<long>(pictures.size()), W);
        picFrame = CGRectMake(12, y1, grid.width, grid.height);
    } else {
        // Takes back the gap just added, so a post without pictures has one gap and not two: text
        // ending at 100 puts the buttons at 110.
        picFrame = CGRectMake(12, y1 - 10, 0, 0);
    }

    const CGFloat y2 = CGRectGetMaxY(picFrame) + 10;
    const UIFont small = frameFont(14, 12);
    const CGSize time = NSString_QJExt::sizeOfTextWithFont(QJTool::timeAgoWith(post.addtime), small);
    timeFrame = CGRectMake(12, y2, time.width + kFrameIconRoom, time.height);
    const CGSize comments = NSString_QJExt::sizeOfTextWithFont(std::to_string(post.commentcount), small);
    const CGFloat commentWidth = frameButtonWidth(comments.width);
    commentFrame = CGRectMake(W - 10 - commentWidth, y2, commentWidth, comments.height);
    const CGSize likes = NSString_QJExt::sizeOfTextWithFont(std::to_string(post.praisecount), small);
    const CGFloat likeWidth = frameButtonWidth(likes.width);
    // Placed leftwards from the comment button, whose frame must be known first. With W 375 and
    // both buttons 46 wide, comments start at 319 and likes at 263.
    supportFrame = CGRectMake(CGRectGetMinX(commentFrame) - 10 - likeWidth, y2, likeWidth, likes.height);
    cellHeight = y2 + supportFrame.size.height + 20;
    cellWidth = W;
}
