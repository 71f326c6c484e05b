/*
 * Shows a question's progress as a title, a line of details and a strip of four icons joined by
 * bars. initWithStyle creates the views once, with addPicture filling the strip. refershCell then
 * runs for a record: it sizes the title, moves the views below it, stores the total in cellHeigh
 * and switches the icons. The icons are found again by tag, which is how refershCell and isStepLit
 * reach them without keeping pointers.
 */
#include "government/questions/cells/reply_prog_table_view_cell.hpp"

#include "foundation/categories/layout_categories.hpp"
#include "government/hall/hall_look.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"

namespace {

using namespace nw::government;

// The index is both the state that the step stands for and the offset of its icon's tag from
// kStepTag.
constexpr const char* kSteps[] = {"已提交", "审核", "待处理", "已解决"};
constexpr const char* kProgGrey = "#8C8C8C";
constexpr const char* kProgBand = "#f4f4f4";

}  // namespace

void ReplyProgTableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat width = screenWidth();
    titleLab = UIView::make<UILabel>(CGRect{10, 14, width - 40, 20});
    titleLab->numberOfLines = 0;
    titleLab->font = UIFont::systemFontOfSize(plusSize(17, 19));
    titleLab->setText("暂无信息");
    contentView()->addSubview(titleLab);

    addressLab = UIView::make<UILabel>(CGRect{10, CGRectGetMaxY(titleLab->frame()) + 12, width - 40, scaledV(15)});
    addressLab->textColor = UIColor::colorWithHexString(kProgGrey);
    addressLab->font = UIFont::systemFontOfSize(plusSize(12, 14));
    contentView()->addSubview(addressLab);

    midView = UIView::make<UIView>(CGRect{0, CGRectGetMaxY(addressLab->frame()) + 20, width, scaledH(50)});
    contentView()->addSubview(midView);
    addPicture();

    // The zero origin is provisional: refershCell moves the band under the strip.
    lineView = UIView::make<UIView>(CGRect{0, 0, width, scaledV(5)});
    lineView->setBackgroundColor(UIColor::colorWithHexString(kProgBand));
    contentView()->addSubview(lineView);
}

void ReplyProgTableViewCell::addPicture()
{
    // The strip has four equal columns of width q with an icon of side s centred in each, so g is
    // the gap between neighbours. With a width of 320 and s = 20, q is 80, g is 60 and the icons
    // start at 30, 110, 190 and 270.
    const CGFloat s = scaledH(20), q = screenWidth() / 4, g = q - s;
    for (long i = 0; i < 4; ++i) {
        auto icon = UIView::make<UIImageView>(CGRect{g / 2 + q * i, 0, s, s});
        icon->setImage(UIImage::imageNamed(kUnlit));
        icon->tag = kStepTag + i;
        midView->addSubview(icon);

        const CGFloat captionWidth = s + 25;
        auto caption = UIView::make<UILabel>(CGRect{CGRectGetMidX(icon->frame()) - captionWidth / 2,
                                                    CGRectGetMaxY(icon->frame()) + 5, captionWidth, 20});
        caption->setText(kSteps[i]);
        caption->textColor = UIColor::colorWithHexString(kProgGrey);
        caption->textAlignment = NSTextAlignmentCenter;
        caption->font = UIFont::boldSystemFontOfSize(plusSize(14, 15));
        midView->addSubview(caption);

        if (i < 3) {
            // Overlaps the icon on either side by one point so that no seam shows: in the 320
            // example the first bar runs from 49 to 111, between icons ending at 50 and starting
            // at 110.
            auto connector = UIView::make<UIView>(CGRect{CGRectGetMaxX(icon->frame()) - 1, (s - 5) / 2, g + 2, 5});
            connector->setBackgroundColor(UIColor::colorWithHexString(kProgBand));
            midView->addSubview(connector);
        }
    }
}

void ReplyProgTableViewCell::refershCell(const Json& record)
{
    titleLab->setText(textOf(record, "title"));
    // The title must have its final height before the views below are placed from its bottom edge.
    UILabel_AutoSize::resizeLabelVertical(*titleLab);
    addressLab->setText(textOf(record, "filedname") + "•" + textOf(record, "classname") + "    " +
                        textOf(record, "releasetime"));
    auto place = [](const std::shared_ptr<UIView>& view, CGFloat y) {
        CGRect frame = view->frame();
        frame.origin.y = y;
        view->setFrame(frame);
    };
    // The order matters, as each call reads the frame that the line before it has just set.
    place(addressLab, CGRectGetMaxY(titleLab->frame()) + 12);
    place(midView, CGRectGetMaxY(addressLab->frame()) + 14);
    place(lineView, CGRectGetMaxY(midView->frame()) + 14);
    cellHeigh = CGRectGetMaxY(lineView->frame());

    const auto state = static_cast<std::int32_t>(nw::integerValue(nw::objectForKey(record, "state")));
    if (state < 0 || state > 3) return;
    // Writes lit and unlit icons alike, so a reused row loses the previous record's steps: state 1
    // lights steps 0 and 1 and puts out 2 and 3.
    for (long i = 0; i < 4; ++i)
        if (auto icon = std::dynamic_pointer_cast<UIImageView>(midView->viewWithTag(kStepTag + i)))
            icon->setImage(UIImage::imageNamed(i <= state ? kLit : kUnlit));
}

bool ReplyProgTableViewCell::isStepLit(long step) const
{
    auto icon = std::dynamic_pointer_cast<UIImageView>(midView->viewWithTag(kStepTag + step));
    return icon && icon->image() && icon->image()->name == kLit;
}

std::string ReplyProgTableViewCell::timewithString(const std::string& text)
{
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd HH:mm:ss";
    const auto date = formatter.dateFromString(text);
    if (!date) return "";
    // The same formatter parses with the long pattern and then writes with this one, which pads
    // nothing: "2020-03-05 09:07:00" becomes "3-5 9:7".
    formatter.dateFormat = "M-d H:m";
    return formatter.stringFromDate(*date);
}
