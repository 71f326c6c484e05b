#pragma once
// Search bars: a text field over a background picture, with a cancel button that shows on demand.
// The bar's first subview holds the background image view and then the search field. Typing goes
// through the field (searchField()->typeText): the bar's delegate is asked and told as the field's
// would be, and hears textDidChange after each change, searchBarSearchButtonClicked on the return
// key and searchBarCancelButtonClicked on the cancel button. Setting the text in code calls nothing.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/text_field.hpp"

class UISearchBar;

class UISearchBarDelegate {
public:
    virtual ~UISearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(UISearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(UISearchBar&) {}
    virtual bool searchBarShouldEndEditing(UISearchBar&) { return true; }
    virtual void searchBarTextDidEndEditing(UISearchBar&) {}
    virtual void textDidChange(UISearchBar&, const std::string& /*searchText*/) {}
    virtual bool shouldChangeTextInRange(UISearchBar&, NSRange /*range*/, const std::string& /*text*/) { return true; }
    virtual void searchBarSearchButtonClicked(UISearchBar&) {}
    virtual void searchBarCancelButtonClicked(UISearchBar&) {}
};

enum UISearchBarStyle { UISearchBarStyleDefault, UISearchBarStyleProminent, UISearchBarStyleMinimal };

class UISearchBar : public UIView {
public:
    static constexpr CGFloat kCancelWidth = 50;

    void initWithFrame(CGRect frame) override;

    std::shared_ptr<UISearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UISearchBarDelegate>& delegate) { delegate_ = delegate; }

    std::string text() const { return field_->text(); }
    void setText(const std::string& text) { field_->setText(text); }
    std::string placeholder() const { return field_->placeholder(); }
    void setPlaceholder(const std::string& placeholder) { field_->setPlaceholder(placeholder); }
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool shows, bool animated = false);
    std::optional<UIColor> barTintColor;
    UISearchBarStyle searchBarStyle = UISearchBarStyleDefault;
    std::shared_ptr<UIImage> backgroundImage() const { return background_->image(); }
    void setBackgroundImage(std::shared_ptr<UIImage> image) { background_->setImage(std::move(image)); }

    std::shared_ptr<UITextField> searchField() const { return field_; }
    std::shared_ptr<UIImageView> backgroundImageView() const { return background_; }
    std::shared_ptr<UIButton> cancelButton() const { return cancel_; }

    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }
    void layoutSubviews() override;

private:
    class FieldDelegate;
    std::weak_ptr<UISearchBarDelegate> delegate_;
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIImageView> background_;
    std::shared_ptr<UITextField> field_;
    std::shared_ptr<UIButton> cancel_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    bool showsCancel_ = false;
};
