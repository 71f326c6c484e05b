#pragma once
// The custom tab bar laid over a tab controller's own bar: a row of equal-width buttons, each a
// 20 x 20 icon over a one-line title; the chosen item shows its selected icon and a red title. It
// only draws and reports: the owner decides what a choice does. Position 3 is reported without
// moving the highlight (the owner presents something over the tabs instead of switching).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image_ref.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

class KWTabBar;

// An item's two pictures ("normalImage" and "selectedImage").
struct KWTabBarItem {
    std::shared_ptr<UIImage> normalImage;
    std::shared_ptr<UIImage> selectedImage;
};

class KWTabBarDelegate {
public:
    virtual ~KWTabBarDelegate() = default;
    // `tabBar:didSelectTabIndex:`; optional.
    virtual void didSelectTabIndex(KWTabBar& /*tabBar*/, long /*index*/) {}
};

class KWTabBar : public UIView {
public:
    static constexpr long kTagBase = 100;
    static constexpr long kNoHighlightPosition = 3;
    static constexpr CGFloat kButtonHeight = 49;

    // `initWithFrame:contentArray:titlesArray:`. An empty entry stands for an element that is no
    // item: it gets no button. A kept item takes the title at its own place in the given list (no
    // title when the list is shorter). Position 0 starts chosen.
    static std::shared_ptr<KWTabBar> make(CGRect frame, const std::vector<std::optional<KWTabBarItem>>& contentArray,
                                          const std::vector<std::string>& titlesArray);
    void initWithFrame(CGRect frame, const std::vector<std::optional<KWTabBarItem>>& contentArray,
                       const std::vector<std::string>& titlesArray);

    // Shows that position chosen and every other not chosen; a position outside the items leaves
    // every item unchosen.
    void selectButton(long position);
    void selectHightButton(long position) { selectButton(position); }
    void selected(long /*position*/) {}
    // The buttons' action.
    void clickTabBarItemButton(const std::shared_ptr<UIButton>& button);

    std::vector<KWTabBarItem> contentMutableArray;
    std::vector<std::string> titles;
    std::weak_ptr<KWTabBarDelegate> delegate;
    std::shared_ptr<UIView> backgroundView;
    long currentSelected = 0;

    // The parts of the item at a position (null outside the items).
    std::shared_ptr<UIButton> buttonAt(long position) const;
    std::shared_ptr<UIImageView> iconAt(long position) const;
    std::shared_ptr<UILabel> titleLabelAt(long position) const;

    static UIColor normalTitleColor();
    static UIColor selectedTitleColor();

private:
    using UIView::initWithFrame;
    struct Parts {
        std::shared_ptr<UIButton> button;
        std::shared_ptr<UIImageView> icon;
        std::shared_ptr<UILabel> title;
    };
    std::vector<Parts> parts_;
};
