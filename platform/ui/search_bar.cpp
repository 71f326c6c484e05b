/*
 * Builds a search bar out of a text field, a background image and a cancel button, and passes what
 * happens in them on to the bar's own delegate. Field events arrive through an adapter object,
 * text changes and cancel taps through control actions. Both routes hold the bar weakly and look
 * up its delegate at the time of the event, so the delegate can be swapped or go away at any
 * moment.
 */
#include "platform/ui/search_bar.hpp"

class UISearchBar::FieldDelegate : public UITextFieldDelegate {
public:
    explicit FieldDelegate(std::weak_ptr<UISearchBar> bar) : bar_(std::move(bar)) {}

    bool textFieldShouldBeginEditing(UITextField&) override
    {
        auto [bar, d] = parts();
        return !d || d->searchBarShouldBeginEditing(*bar);
    }
    void textFieldDidBeginEditing(UITextField&) override
    {
        if (auto [bar, d] = parts(); d) d->searchBarTextDidBeginEditing(*bar);
    }
    bool textFieldShouldEndEditing(UITextField&) override
    {
        auto [bar, d] = parts();
        return !d || d->searchBarShouldEndEditing(*bar);
    }
    void textFieldDidEndEditing(UITextField&) override
    {
        if (auto [bar, d] = parts(); d) d->searchBarTextDidEndEditing(*bar);
    }
    bool shouldChangeCharactersInRange(UITextField&, NSRange range, const std::string& text) override
    {
        auto [bar, d] = parts();
        return !d || d->shouldChangeTextInRange(*bar, range, text);
    }
    bool textFieldShouldReturn(UITextField&) override
    {
        if (auto [bar, d] = parts(); d) d->searchBarSearchButtonClicked(*bar);
        return false;
    }

private:
    // Locks the bar first and then its delegate, so both stay alive while the caller uses them.
    // The second pointer is set only when the first is, which is why callers test d alone; with no
    // delegate, the yes/no questions answer yes.
    std::pair<std::shared_ptr<UISearchBar>, std::shared_ptr<UISearchBarDelegate>> parts() const
    {
        auto bar = bar_.lock();
        return {bar, bar ? bar->delegate() : nullptr};
    }
    std::weak_ptr<UISearchBar> bar_;
};

void UISearchBar::initWithFrame(CGRect frame)
{
    if (frame.size.height <= 0) frame.size.height = 44;
    UIView::initWithFrame(frame);
    container_ = UIView::make(bounds());
    container_->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    addSubview(container_);
    background_ = UIView::make<UIImageView>(bounds());
    container_->addSubview(background_);
    field_ = UIView::make<UITextField>();
    field_->borderStyle = UITextBorderStyleRoundedRect;
    field_->font = UIFont::systemFontOfSize(14);
    field_->returnKeyType = UIReturnKeySearch;
    field_->clearButtonMode = UITextFieldViewModeWhileEditing;
    container_->addSubview(field_);
    // The bar keeps the adapter in a member and the adapter points back weakly, so the two do not
    // keep each other alive.
    fieldDelegate_ = std::make_shared<FieldDelegate>(sharedAs<UISearchBar>());
    field_->setDelegate(fieldDelegate_);
    std::weak_ptr<UISearchBar> weak = sharedAs<UISearchBar>();
    field_->addTarget(nullptr, "textDidChange", [weak](const auto&) {
        auto bar = weak.lock();
        if (!bar) return;
        if (auto d = bar->delegate()) d->textDidChange(*bar, bar->text());
    }, UIControlEventEditingChanged);
    cancel_ = UIButton::buttonWithType(UIButtonTypeSystem);
    cancel_->setTitle("取消", UIControlStateNormal);
    cancel_->setHidden(true);
    cancel_->addTarget(nullptr, "cancel", [weak](const auto&) {
        auto bar = weak.lock();
        if (!bar) return;
        if (auto d = bar->delegate()) d->searchBarCancelButtonClicked(*bar);
    }, UIControlEventTouchUpInside);
    container_->addSubview(cancel_);
    setNeedsLayout();
}

void UISearchBar::setShowsCancelButton(bool shows, bool /*animated*/)
{
    showsCancel_ = shows;
    cancel_->setHidden(!shows);
    setNeedsLayout();
    layoutIfNeeded();
}

void UISearchBar::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    container_->setFrame(b);
    background_->setFrame(b);
    CGFloat right = showsCancel_ ? kCancelWidth : 0;
    // With the cancel button shown, a 320 by 44 bar gives a field 320 - 16 - 50 = 254 wide at x 8,
    // y 8. The max keeps the width from going negative in a narrow bar.
    field_->setFrame({8, (b.size.height - 28) / 2, std::max<CGFloat>(0, b.size.width - 16 - right), 28});
    cancel_->setFrame({b.size.width - kCancelWidth, 0, kCancelWidth, b.size.height});
}
