/*
 * Resolves a button's per-state titles, colours and images for the current control state and lays
 * the picture and the text out side by side. Each setter stores or erases one map entry and calls
 * refresh(), which looks the current state up and pushes the results into the label and the image
 * view. layoutSubviews() then places both parts inside the content rect, and the two rect methods
 * work from the same total width so that the title starts where the image ends. Measuring and
 * placing both read the label, so initWithFrame() has to run first.
 */
#include "platform/ui/button.hpp"

#include <algorithm>
#include <cmath>

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type)
{
    auto button = std::make_shared<UIButton>();
    // The type must be set before initWithFrame(), which picks the title's font size from it.
    button->type_ = type;
    button->initWithFrame(CGRectZero);
    return button;
}

void UIButton::initWithFrame(CGRect frame)
{
    UIControl::initWithFrame(frame);
    opaque = false;
    titleLabel_ = UIView::make<UILabel>();
    titleLabel_->font = UIFont::systemFontOfSize(type_ == UIButtonTypeSystem ? 15 : 18);
    titleLabel_->textAlignment = NSTextAlignmentCenter;
    titleLabel_->lineBreakMode = NSLineBreakByTruncatingMiddle;
    imageView_ = UIView::make<UIImageView>();
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Values set before the subviews existed are already in the maps; this call brings them into
    // the label and the image view.
    refresh();
}

template <class T>
const T* UIButton::lookup(const std::map<unsigned, T>& map, unsigned state)
{
    auto find = [&](unsigned s) -> const T* {
        auto it = map.find(s);
        return it == map.end() ? nullptr : &it->second;
    };
    // The result points into the map, so it holds only until that entry is erased. Null means that
    // not even the normal state has a value.
    if (auto v = find(state)) return v;
    // The order of this list is the priority: in a state both highlighted and selected, with an
    // image for each alone, the highlighted one wins. A state equal to a single flag is skipped
    // because the exact lookup has already failed for it.
    for (unsigned single : {UIControlStateHighlighted, UIControlStateSelected, UIControlStateDisabled})
        if ((state & single) && state != single)
            if (auto v = find(single)) return v;
    return find(UIControlStateNormal);
}

void UIButton::setTitle(const std::string& title, unsigned state)
{
    // There is no way to erase a title here: an empty one still counts as this state's own value
    // and keeps lookup() from falling back to the normal title.
    titles_[state] = title;
    refresh();
}

void UIButton::setTitleColor(std::optional<UIColor> color, unsigned state)
{
    // No colour means erase, so that the state falls back again instead of holding an empty value.
    // The setters below follow the same rule.
    if (color) titleColors_[state] = *color;
    else titleColors_.erase(state);
    refresh();
}

void UIButton::setTitleShadowColor(std::optional<UIColor> color, unsigned state)
{
    if (color) titleShadowColors_[state] = *color;
    else titleShadowColors_.erase(state);
    refresh();
}

void UIButton::setImage(std::shared_ptr<UIImage> image, unsigned state)
{
    if (image) images_[state] = std::move(image);
    else images_.erase(state);
    refresh();
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state)
{
    if (image) backgroundImages_[state] = std::move(image);
    else backgroundImages_.erase(state);
    refresh();
}

void UIButton::setAttributedTitle(std::optional<NSAttributedString> title, unsigned state)
{
    if (title) attributedTitles_[state] = std::move(*title);
    else attributedTitles_.erase(state);
    refresh();
}

std::optional<std::string> UIButton::titleForState(unsigned state) const
{
    if (auto v = lookup(titles_, state)) return *v;
    return std::nullopt;
}

std::optional<UIColor> UIButton::titleColorForState(unsigned state) const
{
    if (auto v = lookup(titleColors_, state)) return *v;
    // Reached when no stored colour applies: a custom button is white whatever its state, the
    // other types turn grey while disabled and otherwise follow the tint colour.
    if (type_ == UIButtonTypeCustom) return UIColor::whiteColor();
    if (state & UIControlStateDisabled) return UIColor::colorWithWhite(0.5, 0.5);
    return tintColor();
}

std::shared_ptr<UIImage> UIButton::imageForState(unsigned state) const
{
    auto v = lookup(images_, state);
    return v ? *v : nullptr;
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(unsigned state) const
{
    auto v = lookup(backgroundImages_, state);
    return v ? *v : nullptr;
}

std::optional<NSAttributedString> UIButton::attributedTitleForState(unsigned state) const
{
    if (auto v = lookup(attributedTitles_, state)) return *v;
    return std::nullopt;
}

std::string UIButton::currentTitle() const
{
    // An attributed title wins over a plain one, in the same order as refresh() uses for the
    // label.
    if (auto a = currentAttributedTitle()) return a->string();
    return titleForState(state()).value_or("");
}

std::optional<UIColor> UIButton::currentTitleColor() const { return titleColorForState(state()); }
std::shared_ptr<UIImage> UIButton::currentImage() const { return imageForState(state()); }
std::shared_ptr<UIImage> UIButton::currentBackgroundImage() const { return backgroundImageForState(state()); }
std::optional<NSAttributedString> UIButton::currentAttributedTitle() const { return attributedTitleForState(state()); }

void UIButton::stateChanged() { refresh(); }

void UIButton::refresh()
{
    // Setters and state changes may arrive before initWithFrame() has made the subviews; the maps
    // keep the values until then.
    if (!titleLabel_) return;
    if (auto attributed = currentAttributedTitle()) titleLabel_->setAttributedText(*attributed);
    else titleLabel_->setText(titleForState(state()).value_or(""));
    if (auto color = currentTitleColor()) titleLabel_->textColor = *color;
    if (auto shadow = lookup(titleShadowColors_, state())) titleLabel_->shadowColor = *shadow;
    imageView_->setImage(currentImage());
    // Hiding depends on the text and image just assigned, so it has to follow them.
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setHidden(!imageView_->image());
    setNeedsLayout();
    setNeedsDisplay();
}

CGRect UIButton::contentRectForBounds(CGRect bounds) const { return UIEdgeInsetsInsetRect(bounds, contentEdgeInsets); }

namespace {

// For content from x 10 to 110 and a width of 40, left gives 10, right 70 and centre 40. Fill does
// not stretch anything; it places like left.
CGFloat alignedX(UIControlContentHorizontalAlignment a, CGRect content, CGFloat width)
{
    switch (a) {
    case UIControlContentHorizontalAlignmentLeft:
    case UIControlContentHorizontalAlignmentFill: return content.origin.x;
    case UIControlContentHorizontalAlignmentRight: return CGRectGetMaxX(content) - width;
    default: return content.origin.x + (content.size.width - width) / 2;
    }
}

// The vertical twin of alignedX(), where fill places like top.
CGFloat alignedY(UIControlContentVerticalAlignment a, CGRect content, CGFloat height)
{
    switch (a) {
    case UIControlContentVerticalAlignmentTop:
    case UIControlContentVerticalAlignmentFill: return content.origin.y;
    case UIControlContentVerticalAlignmentBottom: return CGRectGetMaxY(content) - height;
    default: return content.origin.y + (content.size.height - height) / 2;
    }
}

// Insets move a part: by half their difference when centred, by the near side otherwise.
CGRect shift(CGRect r, UIEdgeInsets i, UIControlContentHorizontalAlignment h, UIControlContentVerticalAlignment v)
{
    // With left 10 and right 0, a centred part moves 5 to the right, a left-aligned one 10 and a
    // right-aligned one not at all. The size stays as it was.
    r.origin.x += h == UIControlContentHorizontalAlignmentCenter ? (i.left - i.right) / 2
                  : h == UIControlContentHorizontalAlignmentRight ? -i.right
                                                                  : i.left;
    r.origin.y += v == UIControlContentVerticalAlignmentCenter ? (i.top - i.bottom) / 2
                  : v == UIControlContentVerticalAlignmentBottom ? -i.bottom
                                                                 : i.top;
    return r;
}

}  // namespace

namespace {

// An image larger than the content shrinks to fit it, keeping its shape; a smaller one keeps its size.
CGSize fittedImageSize(CGSize image, CGRect content)
{
    // Guards the divisions below against an empty image.
    if (image.width <= 0 || image.height <= 0) return image;
    // A 100 by 50 image in a 50 by 50 content gets min(1, 0.5, 1) = 0.5 and becomes 50 by 25.
    // Content that insets have made negative counts as zero.
    CGFloat scale = std::min({CGFloat(1), std::max<CGFloat>(0, content.size.width) / image.width,
                              std::max<CGFloat>(0, content.size.height) / image.height});
    return {image.width * scale, image.height * scale};
}

}  // namespace

CGRect UIButton::imageRectForContentRect(CGRect content) const
{
    CGSize image = nw::imageSize(currentImage());
    // Without an image the rect is an empty one at the middle of the content.
    if (image == CGSizeZero) return {{CGRectGetMidX(content), CGRectGetMidY(content)}, CGSizeZero};
    CGSize title = titleLabel_->text().empty() ? CGSizeZero : titleLabel_->sizeThatFits(CGSizeZero);
    image = fittedImageSize(image, content);
    // Image and title are aligned as one block. In a content 100 wide, an image of 20 and a title
    // of 50 make 70, so a centred image starts at 15 and the title at 35. The cap keeps a long
    // title from pushing the image out past the content's edge.
    CGFloat total = std::min(image.width + title.width, content.size.width);
    CGRect r{{alignedX(contentHorizontalAlignment, content, total), alignedY(contentVerticalAlignment, content, image.height)},
             image};
    return shift(r, imageEdgeInsets, contentHorizontalAlignment, contentVerticalAlignment);
}

CGRect UIButton::titleRectForContentRect(CGRect content) const
{
    // The image is shrunk exactly as in imageRectForContentRect(), or the title would not start at
    // its right edge.
    CGSize image = fittedImageSize(nw::imageSize(currentImage()), content);
    CGSize title = titleLabel_->text().empty() ? CGSizeZero : titleLabel_->sizeThatFits(CGSizeZero);
    // Negative side insets widen the title's room (a title moved under its picture by the picture's
    // width keeps its whole text).
    const CGFloat widened = std::max<CGFloat>(0, -(titleEdgeInsets.left + titleEdgeInsets.right));
    // With content 100 wide and an image of 40, a title of 90 is cut to 60; a left inset of -40
    // raises the room to 100 and it stays whole. Positive insets do not narrow the title.
    title.width = std::min(title.width, std::max<CGFloat>(0, content.size.width - image.width + widened));
    title.height = std::min(title.height, content.size.height);
    CGFloat total = std::min(image.width + title.width, content.size.width);
    CGFloat x = alignedX(contentHorizontalAlignment, content, total) + image.width;
    CGRect r{{x, alignedY(contentVerticalAlignment, content, title.height)}, title};
    return shift(r, titleEdgeInsets, contentHorizontalAlignment, contentVerticalAlignment);
}

void UIButton::layoutSubviews()
{
    CGRect content = contentRectForBounds(bounds());
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

// The natural size, whatever size is passed in: the image unshrunk, and the title and image insets
// left out because they merely move the parts. Rounding up keeps the title from losing a fraction
// of a point, so a width of 65.5 becomes 66.
CGSize UIButton::sizeThatFits(CGSize) const
{
    CGSize image = nw::imageSize(currentImage());
    CGSize title = titleLabel_->text().empty() ? CGSizeZero : titleLabel_->sizeThatFits(CGSizeZero);
    CGFloat w = image.width + title.width + contentEdgeInsets.left + contentEdgeInsets.right;
    CGFloat h = std::max(image.height, title.height) + contentEdgeInsets.top + contentEdgeInsets.bottom;
    return {std::ceil(w), std::ceil(h)};
}
