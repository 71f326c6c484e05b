#pragma once
// The paged channel container of the news tab: a bar of channel titles (a horizontal strip with
// the manager button at one end) over a paging scroller with one page per shown item. It knows
// nothing of news: it is given items (title, id, page maker) and reports through its delegate.
//
// Which items get entries: with titles saved under "kNavColumnsKey", the saved ones in saved order
// (items are looked up by title; titles are unique); without, every item when `noColumnWithAll`.
// An item without a title or a page maker never gets one (a console line says so). The titles put
// into the bar are saved again at every build. When the saved titles no longer match (fewer or more
// entries than saved titles) the three channel keys are removed and the build goes on as if nothing
// had been saved, so the tab always gets its pages. A build with no entry at all saves nothing and,
// when no item could have one, resets nothing: the stored lists are never replaced by one the bar
// cannot show.
//
// Selection: a tap on an entry (or a swipe that settles on a page) selects it, scrolls the strip to
// centre it, slides the selection block behind it, shows its page and reports it; the already
// selected entry reports nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "news/home/channel_manager.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/font.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view_controller.hpp"

class QJNavSwipeViewController;

class QJNavSwipeViewItemModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t itemId = 0;
    std::string itemName;
    // Makes the item's page; an item without one (or without a title) is skipped.
    std::function<std::shared_ptr<UIViewController>()> itemClass;
};

// A bar entry: never highlighted; its title sits in the middle 90 % of its width, half its height
// plus 3 points high. While the pages are dragged it can blend its title colour from the original
// to the scale colour and grow by `scaleSize` (both in proportion to `scale`, 0 to 1).
class QJNavSwipeButton : public UIButton {
public:
    void setHighlighted(bool highlighted) override;
    CGRect titleRectForContentRect(CGRect contentRect) const override;

    // Title colour at scale 0 and 1, each also as red, green, blue and alpha fractions.
    std::optional<UIColor> originalColor, scaleColor;
    std::array<float, 4> originalRGB{}, scaleRGB{};
    double scale() const { return scale_; }
    double scaleSize = 0;
    // Stores s, blends the title label's colour and scales the entry by 1 + scaleSize * s.
    void setScale(double s);

private:
    double scale_ = 0;
};

class QJNavSwipeViewControllerDelegate {
public:
    virtual ~QJNavSwipeViewControllerDelegate() = default;
    // At the first movement of a swipe: the neighbour page being approached.
    virtual void willScroll(QJNavSwipeViewController&, long /*index*/, const std::string& /*text*/,
                            const std::shared_ptr<UIView>& /*view*/)
    {
    }
    virtual void didScroll(QJNavSwipeViewController&, long /*index*/, const std::string& /*text*/,
                                                 const std::shared_ptr<UIView>& /*view*/, bool /*loadData*/)
    {
    }
    virtual void didArrowClicked(QJNavSwipeViewController&, bool /*selected*/) {}
    virtual void itemDidInit(QJNavSwipeViewController&, const std::shared_ptr<UIView>& /*view*/,
                                                   const std::shared_ptr<QJNavSwipeViewItemModel>& /*item*/,
                                                   long /*index*/, bool /*loadData*/)
    {
    }
    virtual void itemChange(QJNavSwipeViewController&, const std::vector<std::string>& /*titles*/,
                                                  long /*index*/)
    {
    }
    virtual void navSwipeViewControllerSortViewDidAppear() {}
    virtual void navSwipeViewControllerSortViewWillDisappear() {}
};

class QJNavSwipeViewController : public UIViewController,
                                 public UIScrollViewDelegate,
                                 public QJNavSwipeDeleteBarDelegate,
                                 public QJNavSwipeSortViewDelegate {
public:
    using Items = std::vector<std::shared_ptr<QJNavSwipeViewItemModel>>;
    static constexpr double kManagerDuration = 0.35;

    // Full items (none: the items) are the titles the manager offers and what an added channel is
    // looked up in; a selected index other than 0 is selected once the view is built.
    static std::shared_ptr<QJNavSwipeViewController> initWithItems(Items items, Items fullItems, long selectedIndex);
    static std::shared_ptr<QJNavSwipeViewController> initWithItems(Items items);
    static std::shared_ptr<QJNavSwipeViewController> initWithItems(Items items, Items fullItems);
    static std::shared_ptr<QJNavSwipeViewController> initWithItems(Items items, long selectedIndex);

    // ---- configuration, before the view loads (0 or none: the default at build)
    long barMarginTop = 0;
    long barHeight = 0;          // 35
    long bottomBarHeight = 0;    // 49
    std::optional<UIFont> fontSize;  // system 14
    long itemPadding = 5;
    std::optional<UIColor> backgroundColor;            // white
    std::shared_ptr<UIImage> backgroundImage;          // when set, the bar shows it
    std::optional<UIColor> itemNormalColor;            // black
    std::optional<UIColor> itemSelectedColor;          // red
    std::optional<UIColor> itemNormalBackgroundColor;    // clear
    std::optional<UIColor> itemSelectedBackgroundColor;  // clear
    double cornerRadius = 0;
    bool itemSelectedAnimation = false;
    // An underline under the selected entry (without the selection block).
    bool showLine = false;
    bool showLinePositionIsTop = false;
    long showLineHeight = 0;  // 3
    std::optional<UIColor> showLineColor;  // red
    // Entries blend colour and grow while the pages are dragged (no line or block then).
    bool itemScale = false;
    double itemScaleSize = 0.1;
    bool scrollAnimation = true;
    double scrollAnimationDuration = 0;  // 0.25
    bool itemSelectedScrollCenter = true;
    bool showArrow = true;
    bool showArrowPositionIsLeft = false;
    long showArrowWidth = 0;  // 35
    std::shared_ptr<UIImage> showArrowNormalImage;
    std::shared_ptr<UIImage> showArrowSelectedImage;
    // Every press turns the button a further 45 degrees (else opening turns it, closing turns back).
    bool showArrowAnimateDirectionLoop = false;
    long sortStyle = 0;
    std::string keyItem;
    bool noColumnWithAll = false;
    std::weak_ptr<QJNavSwipeViewControllerDelegate> delegate;

    // ---- state
    const Items& items() const { return items_; }
    const Items& fullItems() const { return fullItems_; }
    long selectedIndex() const { return selectedIndex_; }
    std::shared_ptr<UIView> currentView() const { return currentView_.lock(); }
    std::shared_ptr<UIViewController> currentController() const { return currentController_.lock(); }
    const std::vector<std::shared_ptr<UIViewController>>& subviewControllers() const { return subviewControllers_; }
    const std::vector<std::shared_ptr<QJNavSwipeButton>>& navItems() const { return navItems_; }
    // The selection block or the underline, whichever the configuration asks for.
    std::shared_ptr<UIView> selectionBlock() const { return block_; }
    std::shared_ptr<UIView> barView() const { return bar_; }
    std::shared_ptr<QJNavSwipeButton> arrowButton() const { return arrow_; }
    std::shared_ptr<UIScrollView> pageScroller() const { return scroller_; }
    std::shared_ptr<UIScrollView> titleStrip() const { return strip_; }
    std::shared_ptr<QJNavSwipeSortView> sortView() const { return sortView_; }
    std::shared_ptr<QJNavSwipeDeleteBar> deleteBar() const { return deleteBar_; }

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UIScrollViewDelegate
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // Every entry but the selected one back to scale 0.
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;

    // ---- QJNavSwipeDeleteBarDelegate
    void navSwipeDeleteBarSortBtnDidClick(bool edit) override;
    // ---- QJNavSwipeSortViewDelegate: changes are applied later on the main queue, in order
    void navSwipeSortViewDidSortIndex(long from, long to, long type) override;
    void navSwipeSortViewDidItemDidClickJump(const std::string& title, long index) override;
    void navSwipeSortViewDidEventCallWithDeletebar(bool on) override;

    // Selects the entry with that tag and reports it; nothing when no entry has it.
    void doClick(long index);
    void btnClicked(const std::shared_ptr<QJNavSwipeButton>& entry);
    // Opens or closes the channel manager.
    void btnArrowClicked();
    // The title rectangle of an entry of that frame's size.
    static CGRect hudOfFrame(CGRect frame);
    // The page maker, or the item, of the first full item with that title; none when absent.
    std::function<std::shared_ptr<UIViewController>()> getItemClassWithName(const std::string& title) const;
    std::shared_ptr<QJNavSwipeViewItemModel> getItemWithName(const std::string& title) const;

private:
    void initConfig();
    std::shared_ptr<QJNavSwipeButton> makeEntry(const std::string& title, CGFloat x, long tag);
    void select(const std::shared_ptr<QJNavSwipeButton>& entry, bool report, bool follow);
    bool isShown(const QJNavSwipeViewItemModel& item, const std::optional<std::vector<std::string>>& saved) const;
    void applySortChange(long from, long to, long type);
    std::shared_ptr<UIView> makePage(const std::function<std::shared_ptr<UIViewController>()>& pageClass);
    void moveItems();
    void moveTabs();
    void callChangeDelegate();
    CGFloat stripContentWidth(CGFloat entriesWidth) const;
    void scrollStripTo(const std::shared_ptr<QJNavSwipeButton>& entry, bool centred, bool animated);
    void moveIndicatorTo(const CGRect& entry, bool animated);

    Items items_;
    Items fullItems_;
    long selectedIndex_ = 0;
    std::weak_ptr<UIView> currentView_;
    std::weak_ptr<UIViewController> currentController_;
    std::vector<std::shared_ptr<UIViewController>> subviewControllers_;
    std::vector<std::shared_ptr<QJNavSwipeButton>> navItems_;
    std::vector<std::shared_ptr<UIView>> navTabs_;
    std::shared_ptr<UIView> bar_;
    std::shared_ptr<UIScrollView> strip_;
    std::shared_ptr<UIScrollView> scroller_;
    std::shared_ptr<UIView> block_;
    std::shared_ptr<QJNavSwipeButton> arrow_;
    std::weak_ptr<QJNavSwipeButton> selected_;
    std::shared_ptr<QJNavSwipeSortView> sortView_;
    std::shared_ptr<QJNavSwipeDeleteBar> deleteBar_;
    CGRect sortFrame_{};
    // The neighbour report of a swipe: the page scroller has started to move, and its offset from
    // the selected page when that was last measured.
    bool pagesMoving_ = false;
    long pagesMoveOffset_ = 0;
};
