/*
 * Shows one vote of the older list as a title, a count and a state mark on a white card.
 * initWithStyle creates the views from the scaled rowHeight and must run before setRecord, which
 * writes to them without checking that they exist.
 */
#include "activities/votes/cells/vote_cell.hpp"

#include "activities/draws/draw_look.hpp"
#include "activities/votes/vote_rules.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

namespace {
namespace vote_cell_local {
constexpr CGFloat kVoteCellRowHeight = 60;
}  // namespace vote_cell_local
using namespace vote_cell_local;
}  // namespace

CGFloat VoteCell::rowHeight() { return nw::draws::scaledHeight(kVoteCellRowHeight); }

void VoteCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    BaseCell::initWithStyle(style, reuseIdentifier);
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat height = rowHeight();
    const bool large = nw::isLargePhoneScreen();
    // One point shorter than the row, so the grey cell background shows below it as a dividing
    // line.
    auto card = UIView::make<UIView>(CGRectMake(0, 0, width, height - 1));
    card->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(card);
    // Offsets are fractions of the row height, so they scale with it. At 60 points the title spans
    // 7.2 to 31.2 and the count 33 to 52.8, without overlap.
    labTitle = UIView::make<UILabel>(CGRectMake(10, height * 0.12, width - 80, height * 0.4));
    labTitle->font = UIFont::systemFontOfSize(large ? 16 : 14);
    labTitle->textColor = UIColor::blackColor();
    card->addSubview(labTitle);
    labNum = UIView::make<UILabel>(CGRectMake(10, height * 0.55, width - 80, height * 0.33));
    labNum->font = UIFont::systemFontOfSize(large ? 14 : 12);
    labNum->textColor = UIColor::grayColor();
    card->addSubview(labNum);
    // Both labels end at width - 70, which leaves 10 points before the mark, and the mark ends 10
    // points from the right edge.
    imgState = UIView::make<UIImageView>(CGRectMake(width - 60, (height - 20) / 2, 50, 20));
    card->addSubview(imgState);
    setBackgroundColor(UIColor::colorWithRed(0.906, 0.902, 0.906, 1));
}

void VoteCell::setRecord(const Json& record)
{
    labTitle->setText(nw::votes::textOf(record, "votename"));
    labNum->setText(nw::votes::textOf(record, "votecount") + "人参与");
    const bool ended = nw::votes::textOf(record, "activestate") == "已结束";
    const std::string mark = ended ? "toupiao_zhuangtai02" : "toupiao_zhuangtai01";
    imgState->setImage(UIImage::imageNamed(mark));
}
