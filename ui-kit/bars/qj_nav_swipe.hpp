#pragma once
// A small title bar: a row of titles (or pictures) in a horizontal scroller with an optional
// underline under the selected entry and an optional hairline along the bottom. A tap selects an
// entry and tells the delegate; whoever shows the bar moves its own pages (the square tab's
// "发现" / "推荐" switch).
//
// Setting the items builds the bar with the properties set so far and reports the selected index
// at once; properties changed later take effect at the next `setItems`. Entries are buttons tagged
// index + 1048. Type 1 centres the selected entry in a scroller inset by half its width; any other
// type scrolls only as far as needed to show it. Selecting the selected entry reports nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"

class QJNavSwipe;

class QJNavSwipeDelegate {
public:
    virtual ~QJNavSwipeDelegate() = default;
    virtual void didScroll(QJNavSwipe& /*navSwipe*/, long /*index*/) {}
};

class QJNavSwipe : public UIView, public UIScrollViewDelegate {
public:
    static constexpr long kTagBase = 1048;

    // A title, or a picture when `image` is set.
    struct Item {
        std::string title;
        std::shared_ptr<UIImage> image;
    };

    // `initWithFrame:selectedIndex:type:`.
    static std::shared_ptr<QJNavSwipe> make(CGRect frame, long selectedIndex = 0, long type = 0);

    // ---- configuration (0 or none: the default)
    long type = 0;
    bool itemAvg = false;
    long itemPadding = 0;            // 8
    std::optional<UIFont> fontSize;  // system 12
    std::optional<UIColor> itemNormalColor, itemSelectedColor;  // gray, red
    bool showLine = false;
    long showLineHeight = 0;  // 3
    std::optional<UIColor> showLineColor;  // red
    bool bottomLine = false;
    double bottomLineHeight = 0;  // 1
    std::optional<UIColor> bottomLineColor;  // the grouped-table background
    double scrollAnimationDuration = 0;  // 0.25
    std::weak_ptr<QJNavSwipeDelegate> delegate;

    const std::vector<Item>& items() const { return items_; }
    void setItems(std::vector<Item> items);
    long selectedIndex() const { return selectedIndex_; }
    // Out of range: nothing changes and nothing is reported.
    void setSelectedIndex(long index);
    void btnClicked(const std::shared_ptr<UIButton>& entry);

    std::shared_ptr<UIScrollView> scroller() const { return scroller_; }
    std::shared_ptr<UILabel> underline() const { return line_; }
    std::shared_ptr<UIButton> entryAt(long index) const;

private:
    void loadItems();
    CGFloat contentWidthOf(const Item& item) const;
    UIFont font() const { return fontSize.value_or(UIFont::systemFontOfSize(12)); }
    long padding() const { return itemPadding == 0 ? 8 : itemPadding; }
    double duration() const { return scrollAnimationDuration == 0 ? 0.25 : scrollAnimationDuration; }

    std::vector<Item> items_;
    long selectedIndex_ = 0;
    std::shared_ptr<UIScrollView> scroller_;
    std::shared_ptr<UILabel> line_;
    std::vector<std::shared_ptr<UIButton>> entries_;
    std::weak_ptr<UIButton> selected_;
};
