#include "platform/ui/bars.hpp"

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withTitle(const std::string& title, UIBarButtonItemStyle style, Action action)
{
    auto item = std::make_shared<UIBarButtonItem>();
    item->title = title;
    item->style = style;
    item->action = std::move(action);
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withImage(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style,
                                                            Action action)
{
    auto item = std::make_shared<UIBarButtonItem>();
    item->image = std::move(image);
    item->style = style;
    item->action = std::move(action);
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withSystemItem(UIBarButtonSystemItem system, Action action)
{
    auto item = std::make_shared<UIBarButtonItem>();
    item->systemItem = system;
    item->action = std::move(action);
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::withCustomView(std::shared_ptr<UIView> view)
{
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView = std::move(view);
    return item;
}

void UIBarButtonItem::press(const std::shared_ptr<UIBarButtonItem>& self)
{
    if (enabled && action) action(self);
}

void UITabBar::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
}

void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items)
{
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    items_ = std::move(items);
    std::weak_ptr<UITabBar> weak = std::static_pointer_cast<UITabBar>(shared_from_this());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(items_[i]->title, UIControlStateNormal);
        button->setImage(items_[i]->image, UIControlStateNormal);
        button->setImage(items_[i]->selectedImage, UIControlStateSelected);
        button->tag = items_[i]->tag;
        button->addTarget(nullptr, "selectItem", [weak, i](auto&) {
            if (auto bar = weak.lock(); bar && bar->onSelect) bar->onSelect(i);
        }, UIControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    setNeedsLayout();
}

void UITabBar::layoutSubviews()
{
    if (buttons_.empty()) return;
    CGRect b = bounds();
    CGFloat w = b.size.width / buttons_.size();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame({{b.origin.x + w * i, b.origin.y}, {w, b.size.height}});
        buttons_[i]->setSelected(i < items_.size() && items_[i] == selectedItem);
        buttons_[i]->setEnabled(i < items_.size() && items_[i]->enabled);
    }
}
