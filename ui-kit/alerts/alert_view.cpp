#include "ui-kit/alerts/alert_view.hpp"

#include "platform/ui/layer.hpp"

void AlertView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.75));
    layer()->cornerRadius = 5;

    textLabel = UIView::make<UILabel>(CGRect{{0, 10}, {100, 10}});
    textLabel->numberOfLines = 0;
    textLabel->font = UIFont::systemFontOfSize(17);
    textLabel->textColor = UIColor::whiteColor();
    textLabel->textAlignment = NSTextAlignmentCenter;
    textLabel->setBackgroundColor(UIColor::clearColor());
    addSubview(textLabel);

    aiv = UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyleWhiteLarge);
    addSubview(aiv);
    aiv->startAnimating();
    queueCount = 0;
}

void AlertView::setText(const std::string& text)
{
    textLabel->setFrame(CGRect{{0, 10}, {100, 10}});
    textLabel->setText(text);
    textLabel->sizeToFit();
    CGSize size = textLabel->frame().size;
    textLabel->setFrame(CGRect{{45, 10}, size});
    aiv->setCenter(CGPoint{25, size.height});
    const auto parent = ParentView.lock();
    CGFloat parentWidth = parent ? parent->frame().size.width : 0;
    CGFloat width = size.width + 55;
    setFrame(CGRect{{(parentWidth - width) / 2, frame().origin.y}, {width, size.height + 20}});
}
