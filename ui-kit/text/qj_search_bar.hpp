#pragma once
// The kit's search bar: the system bar's own background and field are taken out and replaced by a
// plain background view holding one rounded, grey-bordered field with an icon on its left.
// Disabled (the default) the bar is a button that reports taps; enabled, the member types and the
// search key reports the search.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.hpp"
#include "platform/ui/search_bar.hpp"
#include "platform/ui/text_field.hpp"

class QJSearchBar;

// A field whose left view (the icon) sits `margin` points further right than the system puts it.
class QJSearchBarTextField : public UITextField {
public:
    CGFloat margin = 0;
    CGRect leftViewRectForBounds(CGRect bounds) const override;
};

// Every callback is optional: the defaults do nothing.
class QJSearchBarDelegate : public UISearchBarDelegate {
public:
    // The bar was tapped.
    virtual void didClicked(QJSearchBar&, const std::string& /*text*/) {}
    // The field is about to begin editing.
    virtual void willDoSearch(QJSearchBar&, const std::string& /*text*/) {}
    // The search key was pressed.
    virtual void doSearch(QJSearchBar&, const std::string& /*text*/) {}
};

class QJSearchBar : public UISearchBar, public UITextFieldDelegate {
public:
    // `frame`'s origin is the field's inset inside the bar; the bar itself sits at (0, 0) with the
    // frame's size. `inset` moves the icon right inside the field.
    static std::shared_ptr<QJSearchBar> make(CGRect frame, const std::string& value = {}, CGFloat inset = 0);
    void initWithFrame(CGRect frame) override { initWithFrame(frame, {}, 0); }
    void initWithFrame(CGRect frame, const std::string& value, CGFloat inset);

    std::shared_ptr<QJSearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<QJSearchBarDelegate>& delegate) { delegate_ = delegate; }

    std::shared_ptr<UIView> bgView() const { return bgView_.lock(); }
    std::shared_ptr<UIImageView> iconView() const { return iconView_.lock(); }
    std::shared_ptr<QJSearchBarTextField> txtField() const { return txtField_.lock(); }

    void setEnabled(bool enabled);
    std::string text() const;
    void setText(const std::string& text);
    void setPlaceholder(const std::string& placeholder);
    void setKeyboardType(UIKeyboardType type);
    void setContentMode(UIViewContentMode mode);
    void setIcon(const std::string& name);
    void setTextColor(const UIColor& color);
    void setFont(const UIFont& font);
    void setTextAlignment(NSTextAlignment alignment);
    void setBorderColor(const std::optional<UIColor>& color);
    void setCornerRadius(CGFloat radius);
    void setBorderWidth(CGFloat width);
    void setBackgroundColor(std::optional<UIColor> color) override;
    void setContentBackgroundColor(const std::optional<UIColor>& color);
    bool becomeFirstResponder() override;

    void layoutSubviews() override {}

    // ---- field delegate
    bool textFieldShouldBeginEditing(UITextField& field) override;
    bool textFieldShouldReturn(UITextField& field) override;

private:
    void barTap();

    std::weak_ptr<QJSearchBarDelegate> delegate_;
    std::weak_ptr<UIView> bgView_;
    std::weak_ptr<UIImageView> iconView_;
    std::weak_ptr<QJSearchBarTextField> txtField_;
};
