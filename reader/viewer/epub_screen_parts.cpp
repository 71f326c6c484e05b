/*
 * Builds the bar, title and button that the child screens share; each function returns a new view
 * with no frame, parent or action set, so the caller places and wires it.
 */
#include "reader/viewer/epub_screen_parts.hpp"

namespace nw::reader {

std::shared_ptr<UIView> blackBar()
{
    auto bar = UIView::make<UIView>();
    bar->setBackgroundColor(UIColor::blackColor());
    return bar;
}

std::shared_ptr<UILabel> headTitle(const std::string& text)
{
    auto label = UIView::make<UILabel>();
    label->setText(text);
    label->textColor = UIColor::whiteColor();
    label->font = UIFont::boldSystemFontOfSize(16);
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UIButton> barButton(const std::string& title, long tag, CGFloat fontSize)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // Title and colour are given for the normal state only, with none set here for highlighted or
    // disabled.
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(fontSize);
    button->tag = tag;
    return button;
}

}  // namespace nw::reader
