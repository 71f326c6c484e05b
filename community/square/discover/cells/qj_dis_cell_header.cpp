/*
 * Draws a section title in the middle of two thin rules and wraps it in a table row. The rules run
 * unbroken across the middle; the gap is simply the title's white background lying over them. The
 * title's width is measured again at each layout. The row class fills its whole area with the
 * header and draws a one point line over its bottom edge.
 */
#include "community/square/discover/cells/qj_dis_cell_header.hpp"

#include <algorithm>

#include "community/posts/cells/show_look.hpp"
#include "foundation/tools/qj_tool.hpp"

namespace {
constexpr const char* kHeaderTitleColor = "#999999";
constexpr const char* kHeaderRuleColor = "#e6e6e6";
constexpr const char* kHeaderBand = "#F4F4F4";
constexpr CGFloat kHeaderTitleWidth = 70, kHeaderTitleHeight = 21, kHeaderRuleWidth = 150, kHeaderTitlePadding = 12;
}  // namespace

void QJDisCellHeader::initWithFrame(CGRect frame)
{
    QJBaseView::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    line1 = UIView::make<UIView>();
    line1->setBackgroundColor(UIColor::colorWithHexString(kHeaderRuleColor));
    addSubview(line1);
    line2 = UIView::make<UIView>();
    line2->setBackgroundColor(UIColor::colorWithHexString(kHeaderRuleColor));
    addSubview(line2);
    // The title is added after both rules so that it lies on top of them. Its background has to
    // stay the same colour as the header's, or the gap would show as a box.
    lblTitle = UIView::make<UILabel>();
    lblTitle->textColor = UIColor::colorWithHexString(kHeaderTitleColor);
    lblTitle->textAlignment = NSTextAlignmentCenter;
    lblTitle->setBackgroundColor(UIColor::whiteColor());
    lblTitle->font = nw::posts::showFont(16, 14);
    addSubview(lblTitle);
}

void QJDisCellHeader::layoutSubviews()
{
    QJBaseView::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    // The title's gap widens for a title longer than it (never past the rules).
    const CGFloat d = nw::posts::scaledW(kHeaderRuleWidth);
    const CGFloat textWidth = QJTool::sizeWithText(lblTitle->text(), lblTitle->font).width + kHeaderTitlePadding;
    // With a 70 point minimum and 150 point rules, a 40 point text plus 12 padding still gets 70,
    // an 80 point text gets 92, and a 200 point text is held to 150.
    const CGFloat w = std::min(d, std::max(nw::posts::scaledW(kHeaderTitleWidth), textWidth));
    lblTitle->setFrame(CGRectMake((W - w) / 2, (H - kHeaderTitleHeight) / 2, w, kHeaderTitleHeight));
    // In a 40 point header the rules lie at 17 and 21, and the 21 point title spans 9.5 to 30.5,
    // so it covers both.
    line1->setFrame(CGRectMake((W - d) / 2, (H - 6) / 2, d, 1));
    line2->setFrame(CGRectMake((W - d) / 2, (H - 6) / 2 + 4, d, 1));
}

// Only the text changes here; the width follows at the next layout. QJDisShowmeHeaderCell sets its
// title right after making the header, before any layout.
void QJDisCellHeader::setTitle(const std::string& title) { lblTitle->setText(title); }

std::shared_ptr<QJDisShowmeHeaderCell> QJDisShowmeHeaderCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<QJDisShowmeHeaderCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

void QJDisShowmeHeaderCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    setBackgroundColor(UIColor::clearColor());
    headerView = UIView::make<QJDisCellHeader>();
    headerView->setTitle(kTitle);
    contentView()->addSubview(headerView);
    line = UIView::make<UIView>();
    line->setBackgroundColor(UIColor::colorWithHexString(kHeaderBand));
    contentView()->addSubview(line);
}

void QJDisShowmeHeaderCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat W = bounds().size.width, H = bounds().size.height;
    headerView->setFrame(CGRectMake(0, 0, W, H));
    // The header fills the whole row with white, so this line shows only because it was added
    // after it.
    line->setFrame(CGRectMake(0, H - 1, W, 1));
}
