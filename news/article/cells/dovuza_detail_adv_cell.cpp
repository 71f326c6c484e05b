/*
 * Shows one ad out of the list it is given and measures the height the row needs. setData picks
 * the ad, fills the views and runs the layout at once; layoutSubviews works out the height that
 * cellHeight then returns. Until a layout has run that height is 0, so a table should read it
 * after setData.
 */
#include "news/article/cells/dovuza_detail_adv_cell.hpp"

#include <random>

#include "news/home/cells/row_look.hpp"
#include "platform/graphics/color.hpp"

namespace {

constexpr const char* kAdvCellBlue = "#00a0e9";
constexpr const char* kAdvCellLine = "#f4f4f4";
constexpr const char* kAdvCellMark = "广告";
constexpr CGFloat kAdvCellPicture = 100;

std::size_t advCellRandomIndex(std::size_t count)
{
    // The generator is seeded once and shared by later picks. The count must be at least 1, since
    // count - 1 would wrap around for 0; setData asks only for a non-empty list.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

}  // namespace

std::function<std::size_t(std::size_t count)> DOVuzaDetailAdvCell::pickIndex = advCellRandomIndex;

std::shared_ptr<DOVuzaDetailAdvCell> DOVuzaDetailAdvCell::cellWithTableView(UITableView& tableView)
{
    if (auto reused = std::dynamic_pointer_cast<DOVuzaDetailAdvCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    auto cell = UITableViewCell::withStyle<DOVuzaDetailAdvCell>(UITableViewCellStyleSubtitle, kIdentifier);
    cell->layoutMargins = UIEdgeInsetsZero;
    return cell;
}

void DOVuzaDetailAdvCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    QJBaseCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    auto content = contentView();
    auto picture = UIView::make<UIImageView>();
    picture->contentMode = UIViewContentModeScaleAspectFit;
    content->addSubview(picture);
    imgView_ = picture;
    auto mark = nw::news::rowLabel(nw::news::rowFont(14, 12), UIColor::colorWithHexString(kAdvCellBlue));
    mark->textAlignment = NSTextAlignmentCenter;
    mark->layer()->borderWidth = 1;
    mark->layer()->borderColor = UIColor::colorWithHexString(kAdvCellBlue);
    mark->layer()->cornerRadius = 3;
    content->addSubview(mark);
    lblMark_ = mark;
    auto title = nw::news::rowLabel(nw::news::rowFont(19, 17), UIColor::blackColor());
    content->addSubview(title);
    lblTitle_ = title;
    auto line = UIView::make<UIView>();
    line->setBackgroundColor(UIColor::colorWithHexString(kAdvCellLine));
    content->addSubview(line);
    lineView_ = line;
}

void DOVuzaDetailAdvCell::setData(const std::vector<std::shared_ptr<DOVuzaAdv>>& data)
{
    data_ = data;
    if (!data_.empty()) {
        // With no picker set the first ad is taken, and an index past the end also falls back to
        // 0, so a replaced picker cannot read outside the list.
        const std::size_t index = pickIndex ? pickIndex(data_.size()) : 0;
        model_ = data_[index < data_.size() ? index : 0];
        if (model_) {
            nw::news::showPicture(imgView(), model_->imgurl);
            lblMark()->setText(kAdvCellMark);
            lblTitle()->setText(model_->pname);
        }
    }
    layoutSubviews();
}

void DOVuzaDetailAdvCell::setHideLine(bool hide)
{
    if (auto line = lineView_.lock()) line->setHidden(hide);
}

void DOVuzaDetailAdvCell::layoutSubviews()
{
    QJBaseCell::layoutSubviews();
    const CGFloat S = nw::news::screenWidth(), H = nw::news::screenHeight();
    lblMark()->setFrame(CGRectMake(S - 45, 10, 35, 20));
    // The title ends at S - 45, exactly where the mark begins.
    lblTitle()->setFrame(CGRectMake(10, 10, S - 55, 20));
    // The picture is 100 high on screens up to 480 and otherwise scales with the height: 568 gives
    // 100, 667 about 117.
    const CGFloat P = H <= 480 ? kAdvCellPicture : kAdvCellPicture * H / 568;
    imgView()->setFrame(CGRectMake(10, CGRectGetMaxY(lblTitle()->frame()) + 10, S - 20, P));
    // With a 100 high picture: the title ends at 30, the picture runs from 40 to 140, and the row
    // needs 150.
    cellHeight_ = CGRectGetMaxY(imgView()->frame()) + 10;
    // The line sits at the bottom of the height the table gave the row, not of cellHeight_.
    if (auto line = lineView_.lock()) line->setFrame(CGRectMake(0, bounds().size.height - 1, S, 1));
}
