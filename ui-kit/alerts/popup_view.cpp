/*
 * Shows short texts in a box that is resized to each text, brought back to full alpha and then
 * faded out. Both public entry points run through present(), which counts the running fades in
 * queueCount so that only the last completion removes the box.
 */
#include "ui-kit/alerts/popup_view.hpp"

#include "ui-kit/alerts/dark_text_box.hpp"

void PopupView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    textLabel = nw::makeDarkTextBox(*this, 0.5);
}

std::shared_ptr<PopupView> PopupView::makeWithParentView(CGRect frame, const std::shared_ptr<UIView>& parent)
{
    if (!parent) return nullptr;
    auto popup = UIView::make<PopupView>(frame);
    popup->ParentView = parent;
    popup->textLabel->textColor = UIColor::greenColor();
    popup->textLabel->setBackgroundColor(UIColor::blackColor());
    popup->setCenter(CGPoint{parent->center().x, popup->center().y});
    return popup;
}

void PopupView::setText(const std::string& text) { present(text, false); }

void PopupView::showText(const std::string& text) { present(text, true); }

void PopupView::present(const std::string& text, bool addToParent)
{
    ++queueCount;
    setAlpha(1);
    CGSize size = nw::fitDarkBoxText(*textLabel, text);
    textLabel->setFrame(CGRect{{5, 10}, size});

    const auto parent = ParentView.lock();
    CGFloat parentWidth = parent ? parent->frame().size.width : 0;
    // The extra 10 and 20 are twice the label's offset of {5, 10}, so the text keeps equal margins
    // on opposite sides.
    setFrame(CGRect{{(parentWidth - size.width) / 2, frame().origin.y}, {size.width + 10, size.height + 20}});
    if (parent) setCenter(CGPoint{parent->center().x, center().y});

    if (addToParent && parent) parent->addSubview(sharedView());

    auto self = std::static_pointer_cast<PopupView>(shared_from_this());
    UIView::animateWithDuration(
        kFadeDuration, 0, UIViewAnimationOptionCurveEaseIn, [self] { self->setAlpha(0); },
        [self](bool) {
            // Two overlapping texts make the count 2: the first completion only lowers it to 1,
            // the second finds 1, removes the box and leaves 0.
            if (self->queueCount == 1) self->removeFromSuperview();
            --self->queueCount;
        });
}
