/*
 * Sets up buttons through free functions, some of which need state that the button itself has no
 * place for. The simple setters pass straight through to the button and keep nothing. The tap
 * handler and the submitting overlay share one process-wide map keyed by the button's address, in
 * which a weak pointer tells a live button's entry from a stale one. Reads go through find(),
 * which does not create entries, and writes through entry(), which does. The map has no lock, so
 * the functions that use it belong on one thread.
 */
#include "ui-kit/controls/button_utility.hpp"

#include <map>

#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"

namespace UIButton_Utility {

namespace {

// What the category keeps for one button.
struct Extra {
    // Weak, so that the table does not keep the button alive; its expiry marks the entry as dead.
    std::weak_ptr<UIButton> button;
    std::function<void(long)> handler;
    bool submitting = false;
    std::shared_ptr<UIActivityIndicatorView> spinnerView;
    std::shared_ptr<UIView> modalView;
    std::shared_ptr<UILabel> spinnerTitleLabel;
};

std::map<const UIButton*, Extra>& extras()
{
    // A std::map leaves its elements in place, so an Extra reference stays good while entries of
    // other buttons are added or erased.
    static std::map<const UIButton*, Extra> map;
    return map;
}

// The entry of a live button; an entry left by a dead button at the same address does not count.
Extra* find(const UIButton& button)
{
    auto it = extras().find(&button);
    if (it == extras().end() || it->second.button.expired()) return nullptr;
    return &it->second;
}

Extra& entry(const std::shared_ptr<UIButton>& button)
{
    if (auto* found = find(*button)) return *found;
    // Dead entries are swept only when a new one is needed, which also frees the handlers and
    // overlay views they still hold. A stale entry at this same address goes in the sweep too, so
    // the new button inherits nothing from it.
    std::erase_if(extras(), [](const auto& item) { return item.second.button.expired(); });
    auto& made = extras()[button.get()];
    made = Extra{};
    made.button = button;
    return made;
}

}  // namespace

void normalTitleColor(UIButton& button, std::optional<UIColor> color) { button.setTitleColor(color, UIControlStateNormal); }
void highltTitleColor(UIButton& button, std::optional<UIColor> color)
{
    button.setTitleColor(color, UIControlStateHighlighted);
}
void selectTitleColor(UIButton& button, std::optional<UIColor> color) { button.setTitleColor(color, UIControlStateSelected); }
void normalTitle(UIButton& button, const std::string& title) { button.setTitle(title, UIControlStateNormal); }
void highltTitle(UIButton& button, const std::string& title) { button.setTitle(title, UIControlStateHighlighted); }
void selectTitle(UIButton& button, const std::string& title) { button.setTitle(title, UIControlStateSelected); }
void normalImage(UIButton& button, const std::string& name) { button.setImage(UIImage::imageNamed(name), UIControlStateNormal); }
void highltImage(UIButton& button, const std::string& name)
{
    button.setImage(UIImage::imageNamed(name), UIControlStateHighlighted);
}
void selectImage(UIButton& button, const std::string& name) { button.setImage(UIImage::imageNamed(name), UIControlStateSelected); }
void bgNormalImage(UIButton& button, const std::string& name)
{
    button.setBackgroundImage(UIImage::imageNamed(name), UIControlStateNormal);
}
void bgHighltImage(UIButton& button, const std::string& name)
{
    button.setBackgroundImage(UIImage::imageNamed(name), UIControlStateHighlighted);
}
void bgSelectImage(UIButton& button, const std::string& name)
{
    button.setBackgroundImage(UIImage::imageNamed(name), UIControlStateSelected);
}

void left(UIButton& button)
{
    button.contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    // Replaces the title insets that setImagePosition sets, and the reverse holds too, so the last
    // of the two calls decides.
    button.titleEdgeInsets = UIEdgeInsets{0, 10, 0, 0};
    button.setNeedsLayout();
}

void right(UIButton& button)
{
    button.contentHorizontalAlignment = UIControlContentHorizontalAlignmentRight;
    button.titleEdgeInsets = UIEdgeInsets{0, 0, 0, 10};
    button.setNeedsLayout();
}

void setCornerRadius(UIButton& button, double radius)
{
    button.layer()->masksToBounds = true;
    button.layer()->cornerRadius = radius;
}

void setImagePosition(UIButton& button, long position, double spacing)
{
    CGSize image{};
    // Without a current image the size stays zero and only the title and the spacing count below.
    if (auto current = button.currentImage()) image = current->size();
    const CGSize title = nw::sizeWithFont(button.currentTitle(), button.titleLabel()->font);
    const double iw = image.width, ih = image.height, tw = title.width, th = title.height;
    // Each part moves half the spacing. The insets on opposite sides are equal and opposite, so
    // they shift the image or title without changing its size.
    const double s = spacing / 2;
    switch (position) {
    case ImagePositionLeft:
        // A button places its image left of the title by default, so only the gap has to be
        // opened: a spacing of 10 moves the image 5 left and the title 5 right.
        button.imageEdgeInsets = UIEdgeInsets{0, -s, 0, s};
        button.titleEdgeInsets = UIEdgeInsets{0, s, 0, -s};
        break;
    case ImagePositionRight:
        // The two parts swap places, each moving by the other's width plus half the gap. With an
        // image 20 wide, a title 40 wide and a spacing of 10, the image goes 45 right and the
        // title 25 left.
        button.imageEdgeInsets = UIEdgeInsets{0, tw + s, 0, -(tw + s)};
        button.titleEdgeInsets = UIEdgeInsets{0, -(iw + s), 0, iw + s};
        break;
    case ImagePositionTop:
        // Sideways, half of the other part's width brings each onto the common centre line.
        // Vertically, an image 20 high and a title 16 high with a spacing of 10 move 15 up and 13
        // down, so the image ends 5 above the middle and the title starts 5 below it.
        button.imageEdgeInsets = UIEdgeInsets{-(s + ih / 2), tw / 2, s + ih / 2, -tw / 2};
        button.titleEdgeInsets = UIEdgeInsets{s + th / 2, -iw / 2, -(s + th / 2), iw / 2};
        break;
    case ImagePositionBottom:
        button.imageEdgeInsets = UIEdgeInsets{s + ih / 2, tw / 2, -(s + ih / 2), -tw / 2};
        button.titleEdgeInsets = UIEdgeInsets{-(s + th / 2), -iw / 2, s + th / 2, iw / 2};
        break;
    default:
        return;
    }
    button.setNeedsLayout();
}

void addActionHandler(const std::shared_ptr<UIButton>& button, std::function<void(long tag)> handler)
{
    if (!button) return;
    entry(button).handler = std::move(handler);
    std::weak_ptr<UIButton> weak = button;
    // The handler is looked up at tap time rather than captured, so a later replacement takes
    // effect and an empty one makes the tap do nothing. The weak capture keeps the button from
    // owning a closure that owns the button.
    button->addTarget(button, "buttonAction:", [weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        auto* extra = find(*self);
        if (!extra || !extra->handler) return;
        auto handler = extra->handler;  // the block may replace itself
        handler(self->tag);
    }, UIControlEventTouchUpInside);
}

void beginSubmitting(const std::shared_ptr<UIButton>& button, const std::string& title)
{
    if (!button) return;
    // An overlay still up must go first: its pointers are overwritten below, and it would then
    // stay in the superview with nothing left to remove it.
    endSubmitting(button);
    auto& extra = entry(button);
    extra.submitting = true;
    button->setHidden(true);

    // The frame is copied once, so the overlay does not follow the button if that is moved or
    // resized later.
    auto modal = UIView::make(button->frame());
    if (auto background = button->backgroundColor()) modal->setBackgroundColor(background->colorWithAlphaComponent(0.6));
    modal->layer()->cornerRadius = button->layer()->cornerRadius;
    modal->layer()->borderWidth = button->layer()->borderWidth;
    modal->layer()->borderColor = button->layer()->borderColor;
    const CGRect bounds = modal->bounds();

    auto spinner = UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyleWhite);
    spinner->color = button->titleLabel()->textColor;
    const CGSize spinnerSize = spinner->frame().size;
    // Centred vertically, 15 points in: a spinner 20 high in an overlay 44 high sits at y 12.
    spinner->setFrame(CGRect{{15, (bounds.size.height - spinnerSize.height) / 2}, spinnerSize});

    auto label = UIView::make<UILabel>(bounds);
    label->textAlignment = NSTextAlignmentCenter;
    label->setText(title);
    label->font = button->titleLabel()->font;
    label->textColor = button->titleLabel()->textColor;

    modal->addSubview(spinner);
    modal->addSubview(label);
    // A button without a superview is still hidden and marked as submitting, but its overlay
    // appears nowhere; endSubmitting undoes this in the same way.
    if (auto superview = button->superview()) superview->addSubview(modal);
    spinner->startAnimating();

    extra.modalView = modal;
    extra.spinnerView = spinner;
    extra.spinnerTitleLabel = label;
}

void endSubmitting(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    auto* extra = find(*button);
    if (!extra || !extra->submitting) return;
    // Only the overlay's state is cleared. The entry stays in the table because it may also hold
    // the tap handler.
    extra->submitting = false;
    button->setHidden(false);
    if (extra->modalView) extra->modalView->removeFromSuperview();
    extra->modalView.reset();
    extra->spinnerView.reset();
    extra->spinnerTitleLabel.reset();
}

bool isSubmitting(const UIButton& button)
{
    auto* extra = find(button);
    return extra && extra->submitting;
}

std::shared_ptr<UIView> modalView(const UIButton& button)
{
    // No look at the submitting flag is needed here or in the two getters below, because
    // endSubmitting empties the pointers.
    auto* extra = find(button);
    return extra ? extra->modalView : nullptr;
}

std::shared_ptr<UIActivityIndicatorView> spinnerView(const UIButton& button)
{
    auto* extra = find(button);
    return extra ? extra->spinnerView : nullptr;
}

std::shared_ptr<UILabel> spinnerTitleLabel(const UIButton& button)
{
    auto* extra = find(button);
    return extra ? extra->spinnerTitleLabel : nullptr;
}

}  // namespace UIButton_Utility
