/*
 * Builds and fills one table row from a loosely keyed record. initWithStyle creates the labels and
 * the picture once, at places measured from the screen width and the fixed picture frame, and
 * refershCell then writes a record's values into those same views. So initWithStyle has to run
 * first, because refershCell uses the views without checking them. Each refill sets every text
 * again, so a reused row does not keep the words of its previous record.
 */
#include "news/legacy-article/cells/link_news_cell.hpp"

#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kLinkNewsGrey = "#8C8C8C";
constexpr CGRect kLinkNewsPhoto{{10, 10}, {80, 60}};

std::shared_ptr<UILabel> linkNewsLabel(CGRect frame, CGFloat size, const UIColor& colour, int lines)
{
    auto label = UIView::make<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->font = UIFont::systemFontOfSize(size);
    label->textColor = colour;
    label->numberOfLines = lines;
    return label;
}

// The "%@" text of the first present key.
std::string linkNewsText(const Json& record, const char* preferred, const char* fallback)
{
    // The second key is looked up only when the first one yields no value; values are never
    // merged.
    if (const Json* value = nw::objectForKey(record, preferred)) return nw::description(value);
    return nw::description(nw::objectForKey(record, fallback));
}

}  // namespace

void LinkNewsCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat photoRight = CGRectGetMaxX(kLinkNewsPhoto);
    const UIColor grey = UIColor::colorWithHexString(kLinkNewsGrey);
    // The picture ends at 10 + 80 = 90, so the title starts at 100 and is W - 110 wide: 210 on a
    // 320 point screen, with 10 left at the right. Zero lines means no limit on lines.
    titleLab = linkNewsLabel(CGRectMake(photoRight + 10, 10, W - 20 - photoRight, 20), 16, UIColor::blackColor(), 0);
    sourceLab = linkNewsLabel(CGRectMake(100, CGRectGetMaxY(titleLab->frame()) + 5, W - 110, 40), 14, grey, 2);
    const CGFloat sourceRight = CGRectGetMaxX(sourceLab->frame());
    timeLab = linkNewsLabel(CGRectMake(sourceRight, CGRectGetMaxY(titleLab->frame()) + 5, W - sourceRight - 20, 30), 14,
                            grey, 1);
    timeLab->textAlignment = NSTextAlignmentRight;
    timeLab->setHidden(true);
    photo = UIView::make<UIImageView>(kLinkNewsPhoto);
    // The casts give the list one element type, which the braces need to be deduced.
    for (const std::shared_ptr<UIView>& part : {std::static_pointer_cast<UIView>(titleLab),
                                                std::static_pointer_cast<UIView>(sourceLab),
                                                std::static_pointer_cast<UIView>(timeLab),
                                                std::static_pointer_cast<UIView>(photo)})
        contentView()->addSubview(part);
}

void LinkNewsCell::refershCell(const Json& record)
{
    const std::string title = linkNewsText(record, "tlilte", "newstitle");
    titleLab->setText(title);
    CGRect frame = titleLab->frame();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    frame.size.height = Unit::heightWithString(title, titleLab->font, W - 20);
    titleLab->setFrame(frame);
    sourceLab->setText(linkNewsText(record, "source", "notes"));
    const Json* picture = nw::objectForKey(record, "breviaryimges");
    // The type test comes before get, which throws on a number or an array; such a value counts as
    // an empty address.
    nw::showWebPicture(photo, picture && picture->is_string() ? picture->get<std::string>() : std::string(),
                       "list_default");
    timeLab->setText(linkNewsText(record, "updatetime", "releasetime"));
}
