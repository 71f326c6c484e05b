#pragma once
// The channel manager that drops over the news pages: a grid of channel tiles (upper group: the
// channels in the bar, in bar order; then the bar "点击添加更多栏目"; then every other channel) and
// the delete bar laid over the channel strip ("切换栏目" with "排序删除", or "拖拽排序" with "完成"
// while editing).
//
// Outside edit mode a tap on an upper tile selects that channel (the container closes the manager
// and switches to it); a tap on a lower tile adds it at the end of the upper group. A long press
// or "排序删除" starts edit mode, in which a tap on an upper tile removes it to the head of the
// lower group and the lower group is hidden. The pinned first channel is neither removed nor moved.
// Every change is saved under "kNavColumnsKey" before it is reported.
//
// Tiles: w = (W − 69) / 4 and h = 0.43 w, both in single precision rounded half away from zero
// (63 × 27 on 320 points, 77 × 33 on 375, 86 × 37 on 414), 15 points apart, 12 from the edges.
// In edit mode an upper tile (not the pinned one) follows the finger after a long press; each
// slot it crosses takes it there at once (saved, reported as a move). The slot remembered between
// drag events belongs to the grid and starts afresh with every drag.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"

namespace nw::news {
// The tile size on a screen of that width.
CGSize channelTileSize(CGFloat screenWidth);
}  // namespace nw::news

class QJNavSwipeSortView;

// One channel tile; location 0 upper group, 1 lower group.
class QJNavSwipeSortItem : public UIButton {
public:
    void initWithFrame(CGRect frame) override;
    void setup(const std::string& title, long location);
    const std::string& itemTitle() const { return title_; }
    long location = 0;
    bool keyItem = false;
    void setAllowDeleted(bool allow);
    bool allowDeleted() const { return allowDeleted_; }
    void setItemSelected(bool selected);
    std::shared_ptr<UILabel> badge;

private:
    std::string title_;
    bool allowDeleted_ = false;
};

class QJNavSwipeMoreBar : public UIView {
public:
    static constexpr const char* kTitle = "点击添加更多栏目";
    void initWithFrame(CGRect frame) override;
    std::shared_ptr<UILabel> label;
};

class QJNavSwipeSortViewDelegate {
public:
    virtual ~QJNavSwipeSortViewDelegate() = default;
    // Type 0 removal (from = former index), 1 addition (to = new index), 2 move.
    virtual void navSwipeSortViewDidSortIndex(long /*from*/, long /*to*/, long /*type*/) {}
    virtual void navSwipeSortViewDidItemDidClickJump(const std::string& /*title*/, long /*index*/) {}
    virtual void navSwipeSortViewDidEventCallWithDeletebar(bool /*on*/) {}
};

class QJNavSwipeSortView : public UIScrollView {
public:
    static constexpr double kMoveDuration = 0.3;
    static std::shared_ptr<QJNavSwipeSortView> make(CGRect frame, const std::vector<std::string>& titles, bool style,
                                                    const std::string& keyItem);

    std::weak_ptr<QJNavSwipeSortViewDelegate> sortDelegate;
    const std::vector<std::shared_ptr<QJNavSwipeSortItem>>& topViews() const { return topViews_; }
    const std::vector<std::shared_ptr<QJNavSwipeSortItem>>& bottomViews() const { return bottomViews_; }
    std::shared_ptr<QJNavSwipeMoreBar> moreBar() const { return moreBar_; }
    bool editStatus() const { return editStatus_; }

    void sortBtnDidClick(bool edit);
    void changeSelectedKey(const std::string& title);
    void itemClicked(std::shared_ptr<QJNavSwipeSortItem> item);
    void itemLongPressed(const std::shared_ptr<QJNavSwipeSortItem>& item);
    // A drag event of an upper tile: its gesture state and the finger in the grid's coordinates.
    void itemMoved(std::shared_ptr<QJNavSwipeSortItem> item, UIGestureRecognizerState state, CGPoint point);

private:
    void build(const std::vector<std::string>& titles, bool style, const std::string& keyItem);
    std::shared_ptr<QJNavSwipeSortItem> makeItem(const std::string& title, long location);
    void layoutGroups(bool animated, const std::shared_ptr<UIView>& except = nullptr);
    void titleSave();
    CGRect topSlot(std::size_t index) const;

    std::vector<std::string> topTitles_;
    std::vector<std::shared_ptr<QJNavSwipeSortItem>> topViews_, bottomViews_;
    std::shared_ptr<QJNavSwipeMoreBar> moreBar_;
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
    std::weak_ptr<QJNavSwipeDeleteBarDelegate> delegate;
    std::shared_ptr<UILabel> titleLabel;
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
