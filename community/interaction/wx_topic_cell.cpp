/*
 * Keeps a two-column grid of buttons in step with a list of topics. Setting the topics discards
 * the old buttons, makes one per topic in list order plus a closing one, and asks for layout,
 * which then places them. A tap finds its topic by the button's position, so btns and topics_ must
 * stay in the same order.
 */
#include "community/interaction/wx_topic_cell.hpp"

#include <algorithm>

std::shared_ptr<UIButton> nw::interaction::makeGridButton(const std::string& title)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->titleLabel()->font = UIFont::systemFontOfSize(13);
    button->titleEdgeInsets = UIEdgeInsets{0, 10, 0, 0};
    button->contentHorizontalAlignment = UIControlContentHorizontalAlignmentLeft;
    return button;
}

std::shared_ptr<WXTopicCell> WXTopicCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<WXTopicCell>(kIdentifier);
}

void WXTopicCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    auto background = UIView::make<UIView>();
    contentView()->addSubview(background);
    bgView_ = background;
}

void WXTopicCell::setWxListTopicArrayModel(const std::vector<std::shared_ptr<WXListTopicModel>>& topics)
{
    topics_ = topics;
    // A reused cell still carries the buttons of its former topics; without this they would pile
    // up under the new ones.
    for (const auto& button : btns) button->removeFromSuperview();
    btns.clear();
    // The cell owns the buttons and they own this closure, so a strong pointer here would keep the
    // cell alive for good.
    std::weak_ptr<WXTopicCell> weak = sharedAs<WXTopicCell>();
    auto add = [&](const std::string& title) {
        auto button = nw::interaction::makeGridButton(title);
        button->addTarget(
            nullptr, "topButtonClick:",
            [weak](const std::shared_ptr<UIControl>& sender) {
                auto self = weak.lock();
                if (!self) return;
                auto tapped = std::static_pointer_cast<UIButton>(sender);
                const auto at = std::find(self->btns.begin(), self->btns.end(), tapped);
                const auto index = static_cast<std::size_t>(at - self->btns.begin());
                // The closing button stands one past the last topic and so reports null: with 3
                // topics its index is 3, which is not below 3.
                std::shared_ptr<WXListTopicModel> topic = index < self->topics_.size() ? self->topics_[index] : nullptr;
                if (auto listener = self->delegate.lock()) listener->wxTopicCell(*self, tapped, topic);
            },
            UIControlEventTouchUpInside);
        addSubview(button);
        btns.push_back(button);
    };
    // A null topic still gets an untitled button, so that the later indexes keep matching.
    for (const auto& topic : topics) add(topic ? topic->title : std::string());
    add(kMoreTitle);
    setNeedsLayout();
}

void WXTopicCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (auto background = bgView_.lock()) background->setFrame(bounds());
    const CGFloat half = bounds().size.width / 2;
    // Integer division gives the line: index 3 goes to the right half at y 44.
    for (std::size_t index = 0; index < btns.size(); ++index)
        btns[index]->setFrame(CGRectMake((index % 2) * half, (index / 2) * kLineHeight, half, kLineHeight));
}
