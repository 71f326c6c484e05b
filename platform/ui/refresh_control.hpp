#pragma once
// The pull-to-refresh control: a header that sits above a scroll view's content and a "back"
// footer that shows below it once the member drags past the end, each a state machine that follows
// the drag:
//
//   idle (1) --pulled past the trigger distance while dragging--> pulling (2)
//   pulling (2) --pulled back--> idle (1);  --released--> refreshing (3): the action runs
//   refreshing (3) --endRefreshing--> idle (1)
//   footer only: endRefreshingWithNoMoreData --> no more data (5) --resetNoMoreData--> idle (1)
//
// The trigger distance is the component's height (54 points for a header, 44 for a footer). While
// refreshing, the scroll view's inset grows by that height so the component stays in view; it goes
// back when refreshing ends. beginRefreshing() from code does the same and runs the action at once.
// Subclasses hook in through prepare(), placeSubviews() (the layout hook), setState() and
// setPullingPercent(), calling the base first. A hidden component follows nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"

namespace nw {

enum RefreshState : int {
    RefreshStateIdle = 1,
    RefreshStatePulling = 2,
    RefreshStateRefreshing = 3,
    RefreshStateWillRefresh = 4,
    RefreshStateNoMoreData = 5,
};

class RefreshComponent : public UIView {
public:
    using Action = std::function<void()>;

    // `headerWithRefreshingTarget:refreshingAction:` and the footer's: the target is held weakly
    // and the action does not run once it is gone; a null target always runs.
    template <class T>
    static std::shared_ptr<T> withRefreshingTarget(const std::shared_ptr<void>& target, const std::string& selector,
                                                   Action action)
    {
        auto component = UIView::make<T>();
        component->setRefreshingTarget(target, selector, std::move(action));
        return component;
    }
    template <class T>
    static std::shared_ptr<T> withRefreshingBlock(Action action)
    {
        return withRefreshingTarget<T>(nullptr, "", std::move(action));
    }

    void initWithFrame(CGRect frame) override;
    void setRefreshingTarget(const std::shared_ptr<void>& target, const std::string& selector, Action action);
    const std::string& refreshingSelector() const { return selector_; }

    int state() const { return state_; }
    // Records the state; subclasses extend it (calling the base first).
    virtual void setState(int state);
    double pullingPercent() const { return pullingPercent_; }
    virtual void setPullingPercent(double percent) { pullingPercent_ = percent; }

    void beginRefreshing();
    virtual void endRefreshing();
    bool isRefreshing() const { return state_ == RefreshStateRefreshing; }

    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }
    // The scroll view's inset before refreshing added to it.
    UIEdgeInsets scrollViewOriginalInset;

    // Every state taken, in order, and how often the action ran; for tests and observers.
    std::vector<int> stateLog;
    int refreshCount = 0;
    int endRefreshingCount = 0;

    void layoutSubviews() override;
    void willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview) override;

protected:
    // Builds the component's own subviews (after initWithFrame).
    virtual void prepare() {}
    // Lays out the subviews; runs in every layout pass.
    virtual void placeSubviews() {}
    virtual void scrollViewContentOffsetDidChange() {}
    virtual void scrollViewContentSizeDidChange() {}
    virtual void scrollViewPanStateDidChange() {}
    // Places the component in the scroll view (on attach and when the content size changes).
    virtual void placeInScrollView() {}
    void setScrollInset(UIEdgeInsets inset);
    // initWithFrame for a component of a fixed height.
    void initWithHeight(CGRect frame, CGFloat height);
    // Follows a drag that has pulled the component `pulled` points into view: while the member
    // drags, the percent is stored and the state turns pulling past the trigger distance and back
    // to idle short of it. Answers whether the member is dragging.
    bool followDrag(CGFloat pulled, double percent);
    // On release: a pulling component starts refreshing.
    void refreshIfReleased();
    // The footers' end of the list: no more data, and back to idle.
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

private:
    void attach(const std::shared_ptr<UIScrollView>& scrollView);
    void detach();

    int state_ = RefreshStateIdle;
    double pullingPercent_ = 0;
    std::weak_ptr<void> target_;
    bool hasTarget_ = false;
    std::string selector_;
    Action action_;
    std::weak_ptr<UIScrollView> scrollView_;
    std::vector<int> observerTokens_;
};

// The header: above the content, at y = -height.
class RefreshHeader : public RefreshComponent {
public:
    static constexpr CGFloat kHeight = 54;
    void initWithFrame(CGRect frame) override;
    void setState(int state) override;
    void endRefreshing() override;
    // When the last refresh ended (seconds since 1970), or 0.
    double lastUpdatedTime = 0;

protected:
    void scrollViewContentOffsetDidChange() override;
    void scrollViewPanStateDidChange() override;
    void placeInScrollView() override;
};

// The footer that rests behind the content: it shows once the member drags past the end.
class RefreshBackFooter : public RefreshComponent {
public:
    static constexpr CGFloat kHeight = 44;
    void initWithFrame(CGRect frame) override;
    void setState(int state) override;
    using RefreshComponent::endRefreshingWithNoMoreData;
    using RefreshComponent::resetNoMoreData;

protected:
    void scrollViewContentOffsetDidChange() override;
    void scrollViewContentSizeDidChange() override;
    void scrollViewPanStateDidChange() override;
    void placeInScrollView() override;

private:
    // How far the content must be scrolled before the footer starts to show.
    CGFloat happenOffsetY() const;
};

// The state text that the state header and the back state footer share, centred in the
// component; `Base` is the header or the back footer.
template <class Base> class RefreshStateText : public Base {
public:
    std::shared_ptr<UILabel> stateLabel() const { return stateLabel_; }
    void setTitle(const std::string& title, int state);
    std::string titleForState(int state) const;
    void setState(int state) override;

protected:
    // Makes and adds the state label and gives each state its title; the label shows idle's.
    void prepareStateLabel(const std::vector<std::pair<int, std::string>>& titles);

    std::shared_ptr<UILabel> stateLabel_;

private:
    std::vector<std::pair<int, std::string>> titles_;
};

// A header with a state text and the time of the last update, centred.
class RefreshStateHeader : public RefreshStateText<RefreshHeader> {
public:
    std::shared_ptr<UILabel> lastUpdatedTimeLabel() const { return timeLabel_; }
    void endRefreshing() override;
    // Shows lastUpdatedTime in the time label.
    void updateTimeLabel();

protected:
    void prepare() override;
    void placeSubviews() override;

private:
    std::shared_ptr<UILabel> timeLabel_;
};

// A back footer with a state text.
class RefreshBackStateFooter : public RefreshStateText<RefreshBackFooter> {
protected:
    void prepare() override;
    void placeSubviews() override;
};

// The "auto" footer: it sits right after the content (the scroll view's bottom inset grows by its
// height while it is attached) and starts refreshing by itself as soon as it comes fully into view
// while the member scrolls, without a release.
class RefreshAutoFooter : public RefreshComponent {
public:
    static constexpr CGFloat kHeight = 44;
    void initWithFrame(CGRect frame) override;
    using RefreshComponent::endRefreshingWithNoMoreData;
    using RefreshComponent::resetNoMoreData;
    void willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview) override;

protected:
    void scrollViewContentOffsetDidChange() override;
    void scrollViewContentSizeDidChange() override;
    void placeInScrollView() override;

private:
    bool insetAdded_ = false;
};

}  // namespace nw
