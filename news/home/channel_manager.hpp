#pragma once
// The channel manager that drops over the news pages: a grid of channel tiles (upper group: the
// channels in the bar, in bar order, each over a dashed outline of its slot; then the bar
// "点击添加更多栏目"; then every other channel) and the delete bar laid over the channel strip
// ("切换栏目" with "排序删除", or "拖拽排序" with "完成" while editing).
//
// Outside edit mode a tap on an upper tile selects that channel (the container closes the manager
// and switches to it); a tap on a lower tile adds it at the end of the upper group. A long press
// or "排序删除" starts edit mode, in which a tap on an upper tile removes it to the head of the
// lower group and the lower group is hidden. The pinned first channel is neither removed nor moved,
// and the last tile of the upper group is never removed (the bar always keeps a channel).
// Every change is saved under "kNavColumnsKey" before it is reported.
//
// Tiles: w = (W − 69) / 4 and h = 0.43 w, both in single precision rounded half away from zero
// (63 × 27 on 320 points, 77 × 33 on 375, 86 × 37 on 414), 15 points apart, 12 from the edges;
// white capsules with a #cccccc hairline and a #909090 title (15 points, 17 on the large phones),
// red (#ee0c00) when selected, the pinned one without outline and light grey (#c1c1c1) while
// editing. In edit mode an upper tile (not the pinned one) follows the finger after a long press
// (the finger keeps its place on the tile) or a pan; each slot its centre crosses takes it there
// at once (saved, reported as a move). The slot remembered between drag events belongs to the
// grid and starts afresh with every drag. The content height follows every change, so the lower
// tiles stay reachable.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/color.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/scroll_view.hpp"

namespace nw::news {
// The tile size on a screen of that width.
CGSize channelTileSize(CGFloat screenWidth);
}  // namespace nw::news

class QJNavSwipeSortItem;

class QJNavSwipeSortItemDelegate {
public:
    virtual ~QJNavSwipeSortItemDelegate() = default;
    virtual void navSwipeSortItemDidClick(const std::shared_ptr<QJNavSwipeSortItem>& /*item*/) {}
    virtual void navSwipeSortItemlongPress(const std::shared_ptr<QJNavSwipeSortItem>& /*item*/) {}
    // The tile's centre in its superview after a drag event of `state`.
    virtual void navSwipeSortItemMove(const std::shared_ptr<QJNavSwipeSortItem>& /*item*/,
                                      UIGestureRecognizerState /*state*/, CGPoint /*point*/)
    {
    }
};

// One channel tile: a button filling a white capsule, the delete badge over its top-left corner;
// location 0 upper group, 1 lower group. The title's colour is the last of setSelected and
// setKeyItemSwitchColor called.
class QJNavSwipeSortItem : public UIView {
public:
    static constexpr double kLongPress = 1.0;
    static constexpr CGFloat kLiftScale = 1.1;

    // `initWithFrame:title:location:`.
    static std::shared_ptr<QJNavSwipeSortItem> make(CGRect frame, const std::string& title, long location);
    void initWithFrame(CGRect frame) override;

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    bool keyItem() const { return keyItem_; }
    // The pinned tile shows no outline.
    void setKeyItem(bool keyItem);
    bool keyItemSwitchColor() const { return keyItemSwitchColor_; }
    void setKeyItemSwitchColor(bool on);
    bool allowDeleted() const { return allowDeleted_; }
    void setAllowDeleted(bool allow);
    long location = 0;
    std::weak_ptr<QJNavSwipeSortItemDelegate> delegate;
    std::shared_ptr<UIButton> btnItem;
    std::shared_ptr<UIImageView> imgDel;
    CGPoint startPoint{};

    // ---- gestures
    void itemDidClick();
    void itemlongPress(const std::shared_ptr<UIGestureRecognizer>& gesture);
    void itemPan(const std::shared_ptr<UIGestureRecognizer>& gesture);

private:
    void setTitleColour(const char* hex);
    std::string title_;
    bool selected_ = false;
    bool keyItem_ = false;
    bool keyItemSwitchColor_ = false;
    bool allowDeleted_ = false;
};

// The dashed capsule that marks a slot of the upper group (#d4d4d4, 0.5 points, dash 2 space 2);
// its corner radius is always half its inner height.
class QJNavSwipeSortItemBg : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void setFrame(CGRect frame) override;

    CGFloat cornerRadius() const { return cornerRadius_; }
    void setBorderColor(const UIColor& colour);
    void setBorderWidth(CGFloat width);
    void setDashPattern(unsigned dash);
    void setSpacePattern(unsigned space);
    // 0 dashed, any other value solid.
    void setBorderType(long type);
    std::shared_ptr<CAShapeLayer> shapeLayer() const { return shapeLayer_; }

private:
    void drawDashedBorder();
    std::shared_ptr<CAShapeLayer> shapeLayer_;
    UIColor borderColor_ = UIColor::colorWithRed(212 / 255.0, 212 / 255.0, 212 / 255.0, 1);
    CGFloat borderWidth_ = 0.5;
    unsigned dashPattern_ = 2;
    unsigned spacePattern_ = 2;
    long borderType_ = 0;
    CGFloat cornerRadius_ = 0;
};

// The same capsule drawn in drawRect (clear background; its setters only store).
class QJNavSwipeSortItemBg2 : public UIView {
public:
    // `initWithFrame:borderColor:`.
    static std::shared_ptr<QJNavSwipeSortItemBg2> make(CGRect frame, const UIColor& borderColor);
    void initWithFrame(CGRect frame) override;
    void drawRect(CGRect rect) override;

    UIColor borderColor = UIColor::colorWithRed(212 / 255.0, 212 / 255.0, 212 / 255.0, 1);
    CGFloat borderWidth = 0.5;
    unsigned dashPattern = 2;
    unsigned spacePattern = 2;
    long borderType = 0;
    CGFloat cornerRadius = 0;
};

class QJNavSwipeMoreBar : public UIView {
public:
    static constexpr const char* kTitle = "点击添加更多栏目";
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    std::shared_ptr<UILabel> lblTitle;
};

class QJNavSwipeSortViewDelegate {
public:
    virtual ~QJNavSwipeSortViewDelegate() = default;
    // Type 0 removal (from = former index), 1 addition (to = new index), 2 move.
    virtual void navSwipeSortViewDidSortIndex(long /*from*/, long /*to*/, long /*type*/) {}
    virtual void navSwipeSortViewDidItemDidClickJump(const std::string& /*title*/, long /*index*/) {}
    virtual void navSwipeSortViewDidEventCallWithDeletebar(bool /*on*/) {}
};

class QJNavSwipeSortView : public UIScrollView, public QJNavSwipeSortItemDelegate {
public:
    static constexpr double kMoveDuration = 0.3;
    static constexpr double kDefaultMoveDuration = 0.25;
    static std::shared_ptr<QJNavSwipeSortView> make(CGRect frame, const std::vector<std::string>& titles, bool style,
                                                    const std::string& keyItem);

    std::weak_ptr<QJNavSwipeSortViewDelegate> sortDelegate;
    const std::vector<std::shared_ptr<QJNavSwipeSortItem>>& topViews() const { return topViews_; }
    const std::vector<std::shared_ptr<QJNavSwipeSortItemBg>>& topViewsBg() const { return topViewsBg_; }
    const std::vector<std::shared_ptr<QJNavSwipeSortItem>>& bottomViews() const { return bottomViews_; }
    std::shared_ptr<QJNavSwipeMoreBar> moreBar() const { return moreBar_; }
    std::shared_ptr<QJNavSwipeSortItem> keyItem() const { return keyItem_.lock(); }
    bool editStatus() const { return editStatus_; }

    void sortBtnDidClick(bool edit);
    void changeSelectedKey(const std::string& title);
    void itemClicked(std::shared_ptr<QJNavSwipeSortItem> item);
    void itemLongPressed(const std::shared_ptr<QJNavSwipeSortItem>& item);
    // A drag event of an upper tile: its gesture state and its centre in the grid's coordinates.
    void itemMoved(std::shared_ptr<QJNavSwipeSortItem> item, UIGestureRecognizerState state, CGPoint point);

    // ---- QJNavSwipeSortItemDelegate
    void navSwipeSortItemDidClick(const std::shared_ptr<QJNavSwipeSortItem>& item) override { itemClicked(item); }
    void navSwipeSortItemlongPress(const std::shared_ptr<QJNavSwipeSortItem>& item) override { itemLongPressed(item); }
    void navSwipeSortItemMove(const std::shared_ptr<QJNavSwipeSortItem>& item, UIGestureRecognizerState state,
                              CGPoint point) override
    {
        itemMoved(item, state, point);
    }

private:
    void build(const std::vector<std::string>& titles, bool style, const std::string& keyItem);
    std::shared_ptr<QJNavSwipeSortItem> makeItem(const std::string& title, long location, CGRect frame);
    std::shared_ptr<QJNavSwipeSortItemBg> makeOutline(std::size_t slot);
    void resetTopViewBg();
    // Moves the upper tiles (move style 0: all but `item`, 1: only `item`, 2: all), the bar and
    // the lower tiles to their slots over `duration`, then sets the content height.
    void moveTopViews(const std::shared_ptr<QJNavSwipeSortItem>& item, double duration, int moveStyle);
    void moveGroups(double duration);
    void updateContentSize();
    CGRect barFrame() const;
    void titleSave();
    CGRect topSlot(std::size_t index) const;

    std::vector<std::string> topTitles_;
    std::vector<std::shared_ptr<QJNavSwipeSortItem>> topViews_, bottomViews_;
    std::vector<std::shared_ptr<QJNavSwipeSortItemBg>> topViewsBg_;
    std::shared_ptr<QJNavSwipeMoreBar> moreBar_;
    std::shared_ptr<UIView> topViewBgFlag_;
    std::weak_ptr<QJNavSwipeSortItem> keyItem_;
    bool style_ = false;
    bool editStatus_ = false;
    long dragSlot_ = -1;
};

class QJNavSwipeDeleteBarDelegate {
public:
    virtual ~QJNavSwipeDeleteBarDelegate() = default;
    virtual void navSwipeDeleteBarSortBtnDidClick(bool /*edit*/) {}
};

class QJNavSwipeDeleteBar : public UIView {
public:
    static constexpr const char* kTitle = "切换栏目";
    static constexpr const char* kDelNormalTitle = "排序删除";
    static constexpr const char* kDelSelectedTitle = "完成";
    static constexpr const char* kHint = "拖拽排序";

    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    // True: the hint replaces the title while editing (the news tab); false: it shows beside it.
    bool hintForTitle = true;
    std::weak_ptr<QJNavSwipeDeleteBarDelegate> delegate;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UILabel> hintLabel;
    std::shared_ptr<UIButton> button;

    // The button: switches the edit look and reports it.
    void buttonClicked();
    // The grid started editing by itself: the edit look without a report.
    void switchDeleteItem(bool toggle);
    // Ends the edit look; reports the end when asked.
    void resetDeleteItem(bool report);

private:
    void setEditLook(bool editing);
};
