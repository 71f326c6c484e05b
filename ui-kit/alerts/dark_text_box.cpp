/*
 * Styles a dark box and fits its label to a text, leaving the caller to place the label and size
 * the box from the returned size.
 */
#include "ui-kit/alerts/dark_text_box.hpp"

#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/layer.hpp"

namespace nw {

namespace {

const CGRect kDarkBoxTextStart{{0, 10}, {100, 10}};

}  // namespace

std::shared_ptr<UILabel> makeDarkTextBox(UIView& box, CGFloat alpha)
{
    box.setBackgroundColor(UIColor::colorWithWhite(0, alpha));
    box.layer()->cornerRadius = 5;
    auto label = UIView::make<UILabel>(kDarkBoxTextStart);
    label->numberOfLines = 0;
    label->font = UIFont::systemFontOfSize(17);
    label->textColor = UIColor::whiteColor();
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(UIColor::clearColor());
    box.addSubview(label);
    return label;
}

CGSize fitDarkBoxText(UILabel& label, const std::string& text)
{
    // The reset restores the 100-point wrapping width; without it a text would wrap at the width
    // the previous one was fitted to.
    label.setFrame(kDarkBoxTextStart);
    label.setText(text);
    label.sizeToFit();
    return label.frame().size;
}

}  // namespace nw
