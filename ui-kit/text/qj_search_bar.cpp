/*
 * Builds a search bar whose visible parts are a background view and a rounded text field with an
 * icon, in place of the system ones. The field starts disabled, so the bar first works as a
 * button: a tap reports didClicked with the current text. After setEnabled(true), the field's own
 * callbacks reach the listener as willDoSearch and doSearch. The setters go through weak
 * references to the subviews and do nothing before the set-up has built them.
 */
#include "ui-kit/text/qj_search_bar.hpp"

#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/screen.hpp"

CGRect QJSearchBarTextField::leftViewRectForBounds(CGRect bounds) const
{
    CGRect rect = UITextField::leftViewRectForBounds(bounds);
    // Moves the icon right from its standard place: a margin of 10 adds 10 points before it.
    rect.origin.x += margin;
    return rect;
}

std::shared_ptr<QJSearchBar> QJSearchBar::make(CGRect frame, const std::string& value, CGFloat inset)
{
    auto bar = std::make_shared<QJSearchBar>();
    // The set-up calls sharedView(), so it runs once the shared pointer exists and not from a
    // constructor.
    bar->initWithFrame(frame, value, inset);
    return bar;
}

void QJSearchBar::initWithFrame(CGRect frame, const std::string& value, CGFloat inset)
{
    // The frame's origin is used as the field's margin, not as the bar's position. A frame of (10,
    // 6, 300, 44) gives a 300 by 44 bar at (0, 0) and a 280 by 32 field at (10, 6).
    CGFloat x = frame.origin.x, y = frame.origin.y, w = frame.size.width, h = frame.size.height;
    UISearchBar::initWithFrame(CGRectMake(0, 0, w, h));

    // The system background picture and field are taken out; only ours are shown.
    if (!subviews().empty()) {
        auto system = subviews().front();
        // Loops over a copy of the list, because removing a view changes the original.
        for (const auto& view : std::vector<std::shared_ptr<UIView>>(system->subviews()))
            if (std::dynamic_pointer_cast<UIImageView>(view) || std::dynamic_pointer_cast<UITextField>(view)) {
                view->setFrame(CGRectZero);
                view->removeFromSuperview();
            }
    }

    auto background = UIView::make(bounds());
    addSubview(background);
    bgView_ = background;

    CGFloat fieldHeight = h - 2 * y;
    // Centres the 32-point icon in the field's height: a field 40 high puts it at y 4.
    auto icon = UIView::make<UIImageView>(CGRectMake(0, (fieldHeight - 32) / 2, 32, 32));
    icon->contentMode = UIViewContentModeCenter;
    iconView_ = icon;

    auto field = UIView::make<QJSearchBarTextField>(CGRectMake(x, y, w - 2 * x, fieldHeight));
    field->margin = inset;
    // A text field hides its left view by default, so the icon needs this mode to appear.
    field->leftViewMode = UITextFieldViewModeAlways;
    field->setLeftView(icon);
    field->setBackgroundColor(UIColor::whiteColor());
    auto mode = UIScreen::mainScreen()->currentMode();
    // Only these two screen sizes get the larger font; other sizes, or no current mode, get 15.
    bool large = mode && (mode->size == CGSize{1242, 2208} || mode->size == CGSize{1125, 2001});
    field->font = UIFont::systemFontOfSize(large ? 17 : 15);
    field->layer()->borderColor = UIColor::colorWithHexString("#cccccc");
    field->layer()->borderWidth = 1;
    // Half the height makes the ends semicircles. It is computed once, so a later change of the
    // field's height needs setCornerRadius.
    field->layer()->cornerRadius = fieldHeight / 2;
    field->setClipsToBounds(true);
    field->setEnabled(false);
    field->setText(value);
    field->textColor = UIColor::colorWithHexString("#cccccc");
    // Makes the bar the field's delegate, which brings the two textField callbacks below to it.
    field->setDelegate(std::dynamic_pointer_cast<UITextFieldDelegate>(sharedView()));
    field->returnKeyType = UIReturnKeySearch;
    field->clearButtonMode = UITextFieldViewModeWhileEditing;
    background->addSubview(field);
    txtField_ = field;

    // The bar owns the recogniser, so a strong reference back to the bar would keep both alive for
    // good.
    std::weak_ptr<QJSearchBar> weak = std::static_pointer_cast<QJSearchBar>(sharedView());
    addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &QJSearchBar::barTap)));
}

void QJSearchBar::barTap()
{
    if (auto listener = delegate()) listener->didClicked(*this, text());
}

bool QJSearchBar::textFieldShouldBeginEditing(UITextField& field)
{
    if (auto listener = delegate()) listener->willDoSearch(*this, field.text());
    // The listener is told but has no say: editing begins whatever it does.
    return true;
}

bool QJSearchBar::textFieldShouldReturn(UITextField& field)
{
    if (auto listener = delegate()) listener->doSearch(*this, field.text());
    // Nothing here gives up first responder, so closing the keyboard is left to the listener.
    return true;
}

void QJSearchBar::setEnabled(bool enabled)
{
    if (auto field = txtField()) field->setEnabled(enabled);
}

std::string QJSearchBar::text() const
{
    auto field = txtField();
    // A missing field reads the same as an empty one.
    return field ? field->text() : std::string();
}

void QJSearchBar::setText(const std::string& text)
{
    if (auto field = txtField()) field->setText(text);
}

void QJSearchBar::setPlaceholder(const std::string& placeholder)
{
    if (auto field = txtField()) field->setPlaceholder(placeholder);
}

void QJSearchBar::setKeyboardType(UIKeyboardType type)
{
    if (auto field = txtField()) field->keyboardType = type;
}

void QJSearchBar::setContentMode(UIViewContentMode mode)
{
    // Applies to the field; the bar's own content mode stays as it is.
    if (auto field = txtField()) field->contentMode = mode;
}

void QJSearchBar::setIcon(const std::string& name)
{
    if (auto icon = iconView()) icon->setImage(UIImage::imageNamed(name));
}

void QJSearchBar::setTextColor(const UIColor& color)
{
    if (auto field = txtField()) field->textColor = color;
}

void QJSearchBar::setFont(const UIFont& font)
{
    if (auto field = txtField()) field->font = font;
}

void QJSearchBar::setTextAlignment(NSTextAlignment alignment)
{
    if (auto field = txtField()) field->textAlignment = alignment;
}

void QJSearchBar::setBorderColor(const std::optional<UIColor>& color)
{
    // No colour means the present border stays, whereas setBackgroundColor passes an empty value
    // on.
    if (!color) return;
    if (auto field = txtField()) field->layer()->borderColor = color;
}

void QJSearchBar::setCornerRadius(CGFloat radius)
{
    if (auto field = txtField()) field->layer()->cornerRadius = radius;
}

void QJSearchBar::setBorderWidth(CGFloat width)
{
    if (auto field = txtField()) field->layer()->borderWidth = width;
}

void QJSearchBar::setBackgroundColor(std::optional<UIColor> color)
{
    // Colours the area around the field, not the bar's own layer. A call that comes before the
    // set-up has built this view has no effect.
    if (auto background = bgView()) background->setBackgroundColor(std::move(color));
}

void QJSearchBar::setContentBackgroundColor(const std::optional<UIColor>& color)
{
    // Fills the field itself, which is white after the set-up.
    if (auto field = txtField()) field->setBackgroundColor(color);
}

bool QJSearchBar::becomeFirstResponder()
{
    auto field = txtField();
    // Returns false when there is no field or the field refuses the focus.
    return field && field->becomeFirstResponder();
}
