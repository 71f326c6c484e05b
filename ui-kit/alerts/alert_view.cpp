/*
 * Lays out the spinner box around its text. Creation builds the label and spinner that setText
 * measures and places, so initWithFrame has to run first.
 */
#include "ui-kit/alerts/alert_view.hpp"

#include "ui-kit/alerts/dark_text_box.hpp"

void AlertView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    textLabel = nw::makeDarkTextBox(*this, 0.75);

    aiv = UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyleWhiteLarge);
    addSubview(aiv);
    aiv->startAnimating();
    queueCount = 0;
}

void AlertView::setText(const std::string& text)
{
    CGSize size = nw::fitDarkBoxText(*textLabel, text);
    textLabel->setFrame(CGRect{{45, 10}, size});
    aiv->setCenter(CGPoint{25, size.height});
    const auto parent = ParentView.lock();
    CGFloat parentWidth = parent ? parent->frame().size.width : 0;
    // The 45 points left of the text hold the spinner and 10 are right margin: a 100-point text
    // gives a width of 155, at x 82.5 in a 320-point parent.
    CGFloat width = size.width + 55;
    setFrame(CGRect{{(parentWidth - width) / 2, frame().origin.y}, {width, size.height + 20}});
}
