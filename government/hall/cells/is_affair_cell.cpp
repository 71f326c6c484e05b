/*
 * Lays out an information row and chooses which kind of row an item gets. The two fill methods
 * only select the texts and the extra height, then hand over to lay, which moves the frames from
 * the title down to the separator and stores the resulting height. The list functions at the end
 * make and fill a cell first and read its height afterwards, because the height is a result of the
 * fill. The registry entry does both in one go and sizes the cell's frame itself.
 */
#include "government/hall/cells/is_affair_cell.hpp"

#include "foundation/categories/layout_categories.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/hall_look.hpp"
#include "news/legacy/cells/legacy_rows.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/table_view.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

using namespace nw::government;

constexpr CGFloat kAffairMargin = 10, kAffairTitleRight = 110, kAffairTimeHeight = 16;
constexpr CGFloat kAffairPictureRight = 90, kAffairPictureWidth = 80, kAffairPictureHeight = 60;
constexpr CGFloat kAffairTextGap = 8, kAffairPictureGap = 10, kAffairLineGap = 10;
constexpr std::size_t kAffairPictureMinimum = 6;
constexpr const char* kAffairTimeColour = "#8C8C8C";
constexpr const char* kAffairLineColour = "#EEEEEE";

CGFloat bottomOf(const std::shared_ptr<UIView>& view) { return CGRectGetMaxY(view->frame()); }

}  // namespace

void IsAffairCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat width = screenWidth();
    // Starting at 10 and W - 110 wide, the title ends at W - 100, which leaves 10 points before
    // the picture at W - 90.
    titleLab = UIView::make<UILabel>(CGRect{kAffairMargin, kAffairMargin, width - kAffairTitleRight, scaledH(20)});
    titleLab->numberOfLines = 2;
    titleLab->font = UIFont::systemFontOfSize(plusSize(17, 19));
    contentView()->addSubview(titleLab);

    addressLab =
        UIView::make<UILabel>(CGRect{kAffairMargin, bottomOf(titleLab), width - 2 * kAffairMargin, kAffairTimeHeight});
    addressLab->textColor = UIColor::colorWithHexString(kAffairTimeColour);
    addressLab->font = UIFont::systemFontOfSize(plusSize(12, 14));
    contentView()->addSubview(addressLab);

    lineView = UIView::make<UIView>(CGRect{0, bottomOf(addressLab) + kAffairLineGap, width, 1});
    lineView->setBackgroundColor(UIColor::colorWithHexString(kAffairLineColour));
    contentView()->addSubview(lineView);

    imgView = Unit::createImageView(
        CGRect{width - kAffairPictureRight, kAffairMargin, kAffairPictureWidth, kAffairPictureHeight}, false);
    imgView->setImage(UIImage::imageNamed("list_default"));
    contentView()->addSubview(imgView);
    cellHeigh_ = bottomOf(addressLab) + kAffairLineGap;
}

void IsAffairCell::refershCell(const Json& record)
{
    lay(record, textOf(record, "title"), textOf(record, "releasetime"), textOf(record, "releasetime"), 1);
}

void IsAffairCell::refershCell1(const Json& record)
{
    // The font has to be set before lay, which measures the title with it.
    titleLab->font = UIFont::systemFontOfSize(plusSize(17, 18));
    const std::string released = textOf(record, "releasetime"), times = textOf(record, "times");
    // The text-only layout falls back to "times" when "releasetime" is empty; the picture layout
    // shows "times" in either case.
    lay(record, textOf(record, "infoname"), released.empty() ? times : released, times, 0);
}

// Each frame is read, changed and written back, and the order matters: the time line needs the
// final title and picture, the separator needs the time line, and the height needs the separator.
// In the text-only layout a title 20 high ends at 30, the time runs from 38 to 54, the separator
// lies at 64 and the height is 65.
void IsAffairCell::lay(const Json& record, const std::string& title, const std::string& textOnlyTime,
                       const std::string& pictureTime, CGFloat pictureLineExtra)
{
    titleLab->setText(title);
    CGRect titleFrame = titleLab->frame();
    CGRect picture = imgView->frame();
    CGRect time = addressLab->frame();
    time.origin.x = titleFrame.origin.x;
    CGFloat extra = 0;
    if (!hasAffairPicture(record)) {
        titleFrame.size.height = Unit::heightWithString(title, titleLab->font, titleFrame.size.width);
        titleLab->setFrame(titleFrame);
        // A zero size hides the picture while its origin stays, so the other branch only has to
        // restore the size.
        picture.size = CGSize{0, 0};
        imgView->setFrame(picture);
        time.origin.y = bottomOf(titleLab) + kAffairTextGap;
        addressLab->setText(textOnlyTime);
    } else {
        // The title is resized before the bottoms are compared, since its bottom decides where the
        // time line goes.
        UILabel_AutoSize::resizeLabelVertical(*titleLab);
        // A row that showed a text-only item before gets its picture's size back.
        picture.size = CGSize{kAffairPictureWidth, kAffairPictureHeight};
        imgView->setFrame(picture);
        nw::showWebPicture(imgView, textOf(record, "indeximg"), "list_default");
        // The picture ends at 10 + 60 = 70. A title ending at 50 puts the time at 70 - 16 = 54,
        // the separator at 80 and the height at 81 plus the extra; a title ending at 75 puts the
        // time at 85.
        time.origin.y = bottomOf(imgView) > bottomOf(titleLab) ? bottomOf(imgView) - kAffairTimeHeight
                                                               : bottomOf(titleLab) + kAffairPictureGap;
        addressLab->setText(pictureTime);
        extra = pictureLineExtra;
    }
    addressLab->setFrame(time);
    CGRect line = lineView->frame();
    line.origin.y = bottomOf(addressLab) + kAffairLineGap;
    lineView->setFrame(line);
    cellHeigh_ = bottomOf(lineView) + extra;
}

namespace nw::government {

// This tests length only, so a relative path of six characters counts as a picture here, although
// affairRowCell asks for an "http" prefix.
bool hasAffairPicture(const Json& record) { return nw::length(textOf(record, "indeximg")) >= kAffairPictureMinimum; }

namespace {

// Cell must offer both fill methods, since both branches are compiled whichever one runs.
template <class Cell>
std::shared_ptr<UITableViewCell> filledAffairRow(UITableView& tableView, const char* identifier, const Json& item,
                                                 bool subscriptionFill)
{
    auto cell = tableView.dequeueOrMakeCell<Cell>(identifier);
    if (subscriptionFill)
        cell->refershCell1(item);
    else
        cell->refershCell(item);
    return cell;
}

}  // namespace

std::shared_ptr<UITableViewCell> affairRowCell(UITableView& tableView, const Json& item, bool subscriptionFill)
{
    // Searching backwards from position 0 makes this a prefix test, and it is case-sensitive. Each
    // class has its own identifier, which keeps the two kinds apart in the reuse queue.
    if (textOf(item, "indeximg").rfind("http", 0) == 0)
        return filledAffairRow<IsAffairCell>(tableView, "isAffairCell", item, subscriptionFill);
    return filledAffairRow<NOPictureCell>(tableView, "isAffairCell1", item, subscriptionFill);
}

// Call it after the cell is filled. A null cell fails both casts and gives no height.
std::optional<CGFloat> affairRowHeight(const std::shared_ptr<UITableViewCell>& cell)
{
    if (auto picture = std::dynamic_pointer_cast<IsAffairCell>(cell)) return picture->cellHeigh();
    if (auto text = std::dynamic_pointer_cast<NOPictureCell>(cell)) return text->cellHeigh();
    return std::nullopt;
}

void registerAffairRow()
{
    RowRegistry::registerRow(IsAffairCell::kClassName, [](UITableView& tableView, const RowRequest& request) {
        auto cell = tableView.dequeueOrMakeCell<IsAffairCell>(request.identifier);
        const Json* fill = nw::objectForKey(request.options, "fill");
        // A missing "fill" option, or any other value, leads to the news fill.
        if (fill && nw::description(fill) == "refershCell1")
            cell->refershCell1(request.record);
        else
            cell->refershCell(request.record);
        // The frame takes the height of the fill just done, so this must follow it; the origin is
        // left as it was.
        CGRect frame = cell->frame();
        frame.size = CGSize{screenWidth(), static_cast<CGFloat>(cell->cellHeigh())};
        cell->setFrame(frame);
        return cell;
    });
}

}  // namespace nw::government
