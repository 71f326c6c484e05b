/*
 * Builds and fills the older related-news row. The subviews are made once in initWithStyle,
 * setModel puts the texts in, and layoutSubviews places them from the screen width and the row's
 * current height. initWithStyle has to come first, because the other two use the labels without
 * checking them.
 */
#include "news/article/cells/dovuza_detail_about_cell.hpp"

#include "news/article/dovuza_detail_header_view.hpp"
#include "news/home/cells/row_look.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/text_layout.hpp"

namespace {

constexpr const char* kAboutCellTitle = "#333333";
constexpr const char* kAboutCellGrey = "#8e8e8e";
constexpr const char* kAboutCellLine = "#f4f4f4";
constexpr const char* kAboutCellSource = "来源：";

}  // namespace

std::shared_ptr<DOVuzaDetailAboutCell> DOVuzaDetailAboutCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<DOVuzaDetailAboutCell>(kIdentifier, UITableViewCellStyleSubtitle);
}

void DOVuzaDetailAboutCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();
    auto title = nw::news::rowLabel(nw::news::rowFont(17, 15), UIColor::colorWithHexString(kAboutCellTitle));
    content->addSubview(title);
    // The cell keeps only a weak pointer; the content view holds the label as its subview.
    lblTitle_ = title;
    auto source = nw::news::rowLabel(nw::news::rowFont(15, 13), UIColor::colorWithHexString(kAboutCellGrey));
    source->numberOfLines = 0;
    content->addSubview(source);
    lblSource_ = source;
    auto time = nw::news::rowLabel(source->font, source->textColor);
    time->textAlignment = NSTextAlignmentRight;
    content->addSubview(time);
    lblTime_ = time;
    auto line = UIView::make<UIView>();
    line->setBackgroundColor(UIColor::colorWithHexString(kAboutCellLine));
    content->addSubview(line);
    lineView_ = line;
}

void DOVuzaDetailAboutCell::setModel(const std::shared_ptr<DOVuzaAbout>& model)
{
    model_ = model;
    // A null model is stored, but the labels keep their earlier texts.
    if (!model) return;
    lblTitle()->setText(model->newstitle);
    // The prefix is added only to a source that has text, so an empty one does not leave a bare
    // "来源：".
    lblSource()->setText(model->source.empty() ? model->source : kAboutCellSource + model->source);
    lblTime()->setText(nw::news::articleHeaderTime(model->releasetime));
    // The time label's width depends on its text, so new texts need a new layout.
    layoutSubviews();
}

void DOVuzaDetailAboutCell::setHideLine(bool hide)
{
    if (auto line = lineView_.lock()) line->setHidden(hide);
}

void DOVuzaDetailAboutCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat S = nw::news::screenWidth(), h = bounds().size.height;
    auto title = lblTitle();
    // For a row 80 high the title spans 10 to 50, and the source and time start at 55.
    title->setFrame(CGRectMake(10, 10, S - 20, h / 2));
    const CGFloat lineY = CGRectGetMaxY(title->frame()) + 5;
    lblSource()->setFrame(CGRectMake(10, lineY, (S - 20) / 2, 15));
    auto time = lblTime();
    const CGFloat t = nw::sizeWithFont(time->text(), time->font).width;
    // The frame is as wide as the measured text, which keeps 10 points free at the right: on a 320
    // wide screen a 60 wide time starts at 250.
    time->setFrame(CGRectMake(S - t - 10, lineY, t, 15));
    if (auto line = lineView_.lock()) line->setFrame(CGRectMake(0, h - 1, S, 1));
}
