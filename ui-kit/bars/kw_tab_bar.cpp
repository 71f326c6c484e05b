/*
 * Builds a row of tab buttons from the items given at creation, and afterwards only changes their
 * pictures, title colours and selected state. The item list and the private parts list run in
 * step, so one position indexes both, and a button's tag carries that position from a tap back to
 * the bar. A tap goes through the click handler, which updates the bar and then tells the
 * delegate; a direct selection changes only the looks.
 */
#include "ui-kit/bars/kw_tab_bar.hpp"

#include "foundation/categories/image_categories.hpp"
#include "ui-kit/bars/screen_size_class.hpp"

UIColor KWTabBar::normalTitleColor()
{
    return UIColor::colorWithRed(144 / 255.0, 144 / 255.0, 144 / 255.0, 1);
}

UIColor KWTabBar::selectedTitleColor()
{
    return UIColor::colorWithRed(238 / 255.0, 12 / 255.0, 0, 1);
}

std::shared_ptr<KWTabBar> KWTabBar::make(CGRect frame, const std::vector<std::optional<KWTabBarItem>>& contentArray,
                                         const std::vector<std::string>& titlesArray)
{
    // Built in two steps because the set-up calls shared_from_this, which works only once a
    // shared_ptr owns the bar.
    auto bar = std::make_shared<KWTabBar>();
    bar->initWithFrame(frame, contentArray, titlesArray);
    return bar;
}

void KWTabBar::initWithFrame(CGRect frame, const std::vector<std::optional<KWTabBarItem>>& contentArray,
                             const std::vector<std::string>& titlesArray)
{
    UIView::initWithFrame(frame);
    // Each kept item remembers its place in the given list: its title is the one at that place.
    std::vector<std::string> itemTitles;
    // Skipped entries close up the positions but not the titles: items {A, empty, C} with titles
    // {a, b, c} give A at position 0 with "a" and C at position 1 with "c".
    for (std::size_t index = 0; index < contentArray.size(); ++index) {
        if (!contentArray[index]) continue;
        contentMutableArray.push_back(*contentArray[index]);
        itemTitles.push_back(index < titlesArray.size() ? titlesArray[index] : std::string());
    }
    // With nothing kept there is nothing to lay out, and the width below would be divided by zero.
    if (contentMutableArray.empty()) return;

    const auto n = static_cast<CGFloat>(contentMutableArray.size());
    const CGFloat buttonWidth = frame.size.width / n;
    const UIFont titleFont = UIFont::systemFontOfSize(nw::isLargePhoneScreen() ? 14 : 12);
    // The bar owns the buttons, so an action holding the bar strongly would form a cycle and
    // neither would be freed.
    std::weak_ptr<KWTabBar> weakSelf = std::static_pointer_cast<KWTabBar>(shared_from_this());
    for (std::size_t i = 0; i < contentMutableArray.size(); ++i) {
        Parts parts;
        parts.button = UIButton::buttonWithType(UIButtonTypeCustom);
        parts.button->setFrame(CGRect{{static_cast<CGFloat>(i) * buttonWidth, 0}, {buttonWidth, kButtonHeight}});
        parts.button->tag = kTagBase + static_cast<long>(i);
        parts.button->addTarget(shared_from_this(), "clickTabBarItemButton:",
                                [weakSelf](const std::shared_ptr<UIControl>& sender) {
                                    if (auto self = weakSelf.lock()) {
                                        self->clickTabBarItemButton(std::static_pointer_cast<UIButton>(sender));
                                    }
                                },
                                UIControlEventTouchUpInside);

        // In a bar 375 wide with five items each button is 75 wide, so the icon starts at x 27.5;
        // it ends at y 25, and the title fills 26 to 46 of the 49 points.
        parts.icon = UIView::make<UIImageView>(CGRect{{(buttonWidth - 20) / 2, 5}, {20, 20}});
        parts.icon->setImage(contentMutableArray[i].normalImage);
        parts.button->addSubview(parts.icon);

        parts.title = UIView::make<UILabel>(CGRect{{0, 5 + 20 + 1}, {buttonWidth, 20}});
        parts.title->setText(itemTitles[i]);
        parts.title->textAlignment = NSTextAlignmentCenter;
        parts.title->font = titleFont;
        parts.title->textColor = normalTitleColor();
        parts.button->addSubview(parts.title);

        addSubview(parts.button);
        parts_.push_back(std::move(parts));
    }
    setBackgroundColor(UIColor_ColorUtil::colorwithHexString("#fbfbfb"));
    selectButton(0);
}

void KWTabBar::selectButton(long position)
{
    // Every item is rewritten, so the previous choice needs no record; currentSelected and the
    // delegate are left alone.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const auto& parts = parts_[i];
        const bool chosen = static_cast<long>(i) == position;
        parts.icon->setImage(chosen ? contentMutableArray[i].selectedImage : contentMutableArray[i].normalImage);
        parts.title->textColor = chosen ? selectedTitleColor() : normalTitleColor();
        parts.button->setSelected(chosen);
    }
}

void KWTabBar::clickTabBarItemButton(const std::shared_ptr<UIButton>& button)
{
    if (!button) return;
    // Tag 102 gives position 2. The position is stored before the delegate runs, so the delegate
    // reads the new value; position 3 is stored too, though the highlight stays where it was.
    const long position = button->tag - kTagBase;
    currentSelected = position;
    if (button->tag != kTagBase + kNoHighlightPosition) selectButton(position);
    if (auto d = delegate.lock()) d->didSelectTabIndex(*this, position);
}

std::shared_ptr<UIButton> KWTabBar::buttonAt(long position) const
{
    // Checked while still signed, as a negative position cast to size_t would become a huge index.
    if (position < 0 || position >= static_cast<long>(parts_.size())) return nullptr;
    return parts_[static_cast<std::size_t>(position)].button;
}

std::shared_ptr<UIImageView> KWTabBar::iconAt(long position) const
{
    if (position < 0 || position >= static_cast<long>(parts_.size())) return nullptr;
    return parts_[static_cast<std::size_t>(position)].icon;
}

std::shared_ptr<UILabel> KWTabBar::titleLabelAt(long position) const
{
    if (position < 0 || position >= static_cast<long>(parts_.size())) return nullptr;
    return parts_[static_cast<std::size_t>(position)].title;
}
