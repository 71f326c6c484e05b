/*
 * Makes a label, adds it to `parent`, which must not be null, and returns it for further changes;
 * without a colour the label's default stays.
 */
#include "ui-kit/text/added_label.hpp"

#include "platform/graphics/font.hpp"

namespace nw {

std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame, const std::string& text,
                                  CGFloat size, std::optional<UIColor> colour)
{
    auto label = UIView::make<UILabel>(frame);
    label->setText(text);
    label->font = UIFont::systemFontOfSize(size);
    if (colour) label->textColor = *colour;
    parent->addSubview(label);
    return label;
}

}  // namespace nw
