/*
 * Drives refresh headers and footers from the scroll view they are added to. Joining a scroll view
 * installs observers on its offset, content size and pan state. A drag moves the state between
 * Idle and Pulling through followDrag, and the release starts the refresh through
 * refreshIfReleased. The header and back footer widen the scroll view's inset on entering
 * Refreshing and restore it on leaving, relying on scrollViewOriginalInset, which must not be
 * updated in between. The auto footer has no Pulling step: it keeps its inset while attached and
 * starts from the offset alone.
 */
#include "platform/ui/refresh_control.hpp"

#include <algorithm>

#include "platform/core/date_format.hpp"
#include "platform/core/run_loop.hpp"

namespace nw {

// ---- the component

void RefreshComponent::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    autoresizingMask = UIViewAutoresizingFlexibleWidth;
    setBackgroundColor(UIColor::clearColor());
    // Runs inside the base initialiser, before initWithHeight sets the final height, so prepare
    // should not rely on the frame's height.
    prepare();
}

void RefreshComponent::setRefreshingTarget(const std::shared_ptr<void>& target, const std::string& selector, Action action)
{
    target_ = target;
    // An expired weak pointer looks the same as one never set. This flag tells them apart: no
    // target still runs the action, a dead one suppresses it.
    hasTarget_ = target != nullptr;
    selector_ = selector;
    action_ = std::move(action);
}

void RefreshComponent::setState(int state)
{
    state_ = state;
    // The base logs each call, even one that repeats the current state.
    stateLog.push_back(state);
    setNeedsLayout();
}

void RefreshComponent::beginRefreshing()
{
    if (state_ == RefreshStateRefreshing) return;
    pullingPercent_ = 1;
    setState(RefreshStateRefreshing);
    // setState is virtual and may move the scroll view, which can trigger other handlers. If the
    // state has already moved on, the refresh is neither counted nor reported.
    if (state_ != RefreshStateRefreshing) return;
    ++refreshCount;
    // The refresh is counted and shown even though nobody is left to tell.
    if (hasTarget_ && target_.expired()) return;
    if (action_) {
        auto action = action_;  // the action may replace this component
        action();
    }
}

void RefreshComponent::endRefreshing()
{
    // Counts calls, including those made when no refresh is running.
    ++endRefreshingCount;
    setState(RefreshStateIdle);
}

void RefreshComponent::layoutSubviews()
{
    UIView::layoutSubviews();
    placeSubviews();
}

void RefreshComponent::willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview)
{
    UIView::willMoveToSuperview(newSuperview);
    // The old scroll view's observers go first. A new superview that is not a scroll view, or
    // null, leaves the component detached.
    detach();
    if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(newSuperview)) attach(scroll);
}

void RefreshComponent::attach(const std::shared_ptr<UIScrollView>& scroll)
{
    scrollView_ = scroll;
    scrollViewOriginalInset = scroll->contentInset();
    scroll->alwaysBounceVertical = true;
    std::weak_ptr<RefreshComponent> weak = sharedAs<RefreshComponent>();
    auto on = [&](const char* keyPath, void (RefreshComponent::*handler)()) {
        // The callback holds the component weakly, so observing does not keep it alive. A hidden
        // component ignores scroll events.
        observerTokens_.push_back(scroll->addObserverForKeyPath(keyPath, [weak, handler](UIScrollView&) {
            auto self = weak.lock();
            if (self && !self->hidden()) ((*self).*handler)();
        }));
    };
    on("contentOffset", &RefreshComponent::scrollViewContentOffsetDidChange);
    on("contentSize", &RefreshComponent::scrollViewContentSizeDidChange);
    on("pan.state", &RefreshComponent::scrollViewPanStateDidChange);
    // Places the component at once, as no size or offset change need follow.
    placeInScrollView();
}

void RefreshComponent::detach()
{
    if (auto scroll = scrollView_.lock())
        for (int token : observerTokens_) scroll->removeObserver(token);
    observerTokens_.clear();
    scrollView_.reset();
}

void RefreshComponent::setScrollInset(UIEdgeInsets inset)
{
    if (auto scroll = scrollView()) scroll->setContentInset(inset);
}

void RefreshComponent::initWithHeight(CGRect frame, CGFloat height)
{
    // The qualified call bypasses virtual dispatch. A plain initWithFrame would go back to the
    // subclass override that called this and recurse without end.
    RefreshComponent::initWithFrame(frame);
    CGRect f = this->frame();
    f.size.height = height;
    setFrame(f);
}

bool RefreshComponent::followDrag(CGFloat pulled, double percent)
{
    auto scroll = scrollView();
    // False tells the caller that no drag is in progress and the percentage was left alone.
    if (!scroll || !scroll->isDragging()) return false;
    CGFloat h = frame().size.height;
    setPullingPercent(percent);
    // With a height of 50, a pull of 51 arms the refresh and easing back to 50 disarms it. Other
    // states are left as they are.
    if (state() == RefreshStateIdle && pulled > h)
        setState(RefreshStatePulling);
    else if (state() == RefreshStatePulling && pulled <= h)
        setState(RefreshStateIdle);
    return true;
}

void RefreshComponent::refreshIfReleased()
{
    auto scroll = scrollView();
    // Acts only on a pull that followDrag has armed; a release short of the threshold does
    // nothing.
    if (scroll && !scroll->isDragging() && state() == RefreshStatePulling) beginRefreshing();
}

void RefreshComponent::endRefreshingWithNoMoreData()
{
    ++endRefreshingCount;
    // followDrag never leaves this state, so pulling stays inert until resetNoMoreData or a begin
    // from code.
    setState(RefreshStateNoMoreData);
}

void RefreshComponent::resetNoMoreData() { setState(RefreshStateIdle); }

// ---- header

void RefreshHeader::initWithFrame(CGRect frame) { initWithHeight(frame, kHeight); }

void RefreshHeader::placeInScrollView()
{
    auto scroll = scrollView();
    if (!scroll) return;
    CGFloat h = frame().size.height;
    // Sits just above the content, out of sight until the content is pulled down or the top inset
    // grows.
    setFrame({-scrollViewOriginalInset.left, -h, scroll->bounds().size.width, h});
}

void RefreshHeader::setState(int newState)
{
    // Read before the base call overwrites it; the inset work below depends on which state is
    // being left.
    int old = state();
    RefreshComponent::setState(newState);
    auto scroll = scrollView();
    if (!scroll || old == newState) return;
    CGFloat h = frame().size.height;
    if (newState == RefreshStateRefreshing) {
        // Saved before the height is added, so the end can undo it. With a top inset of 64 and a
        // height of 50, the inset becomes 114 and the resting offset -114.
        scrollViewOriginalInset = scroll->contentInset();
        UIEdgeInsets inset = scrollViewOriginalInset;
        inset.top += h;
        setScrollInset(inset);
        // Shown in full unless the member still holds it further down.
        if (scroll->contentOffset().y > -inset.top && !scroll->isDragging())
            scroll->setContentOffset({scroll->contentOffset().x, -inset.top});
    } else if (old == RefreshStateRefreshing) {
        // Only the top edge is restored, so changes made to the other edges during the refresh
        // survive.
        UIEdgeInsets inset = scroll->contentInset();
        inset.top = scrollViewOriginalInset.top;
        setScrollInset(inset);
        // Content still resting at -114 moves back to -64; content scrolled further up the list
        // stays put.
        if (!scroll->isDragging() && scroll->contentOffset().y < -inset.top)
            scroll->setContentOffset({scroll->contentOffset().x, -inset.top});
        setPullingPercent(0);
    }
}

void RefreshHeader::endRefreshing()
{
    // Stamped from the run loop's clock, before the state change.
    lastUpdatedTime = nw::RunLoop::main().now();
    RefreshComponent::endRefreshing();
}

void RefreshHeader::scrollViewContentOffsetDidChange()
{
    auto scroll = scrollView();
    // During a refresh the inset includes the header's height. Taking it as the original would
    // leave the gap open afterwards.
    if (!scroll || state() == RefreshStateRefreshing) return;
    scrollViewOriginalInset = scroll->contentInset();
    // The offset at which the header starts to show. With a top inset of 64 and a height of 50, an
    // offset of -89 is a pull of 25, or 0.5.
    CGFloat happen = -scrollViewOriginalInset.top;
    CGFloat offsetY = scroll->contentOffset().y;
    if (offsetY > happen) {
        if (pullingPercent() != 0) setPullingPercent(0);
        return;
    }
    CGFloat h = frame().size.height;
    CGFloat pulled = happen - offsetY;
    double percent = h > 0 ? pulled / h : 0;
    // followDrag runs first and sets the percentage during a drag. Otherwise, as when springing
    // back, only values under 1 are taken.
    if (!followDrag(pulled, percent) && percent < 1) setPullingPercent(percent);
}

void RefreshHeader::scrollViewPanStateDidChange() { refreshIfReleased(); }

// ---- state text

namespace {

std::string lookupTitle(const std::vector<std::pair<int, std::string>>& titles, int state)
{
    for (auto& [s, t] : titles)
        if (s == state) return t;
    return {};
}

void storeTitle(std::vector<std::pair<int, std::string>>& titles, int state, const std::string& title)
{
    // A state has one title; storing it again replaces the text instead of adding an entry.
    for (auto& [s, t] : titles)
        if (s == state) {
            t = title;
            return;
        }
    titles.emplace_back(state, title);
}

std::shared_ptr<UILabel> makeStateLabel()
{
    auto label = UIView::make<UILabel>();
    label->font = UIFont::boldSystemFontOfSize(14);
    label->textColor = UIColor::colorWithRed(90 / 255.0, 90 / 255.0, 90 / 255.0, 1);
    label->textAlignment = NSTextAlignmentCenter;
    label->setBackgroundColor(UIColor::clearColor());
    label->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    return label;
}

}  // namespace

template <class Base>
void RefreshStateText<Base>::prepareStateLabel(const std::vector<std::pair<int, std::string>>& titles)
{
    // Created before the titles are stored, since setTitle writes to the label when the title is
    // for the current state.
    stateLabel_ = makeStateLabel();
    this->addSubview(stateLabel_);
    for (auto& [state, title] : titles) setTitle(title, state);
    stateLabel_->setText(titleForState(RefreshStateIdle));
}

template <class Base> void RefreshStateText<Base>::setTitle(const std::string& title, int state)
{
    storeTitle(titles_, state, title);
    if (state == this->state()) stateLabel_->setText(title);
}

template <class Base> std::string RefreshStateText<Base>::titleForState(int state) const
{
    return lookupTitle(titles_, state);
}

template <class Base> void RefreshStateText<Base>::setState(int state)
{
    // Repeats stop here, before the log and the inset work, so ending an idle component only
    // raises its end count.
    if (state == this->state()) return;
    Base::setState(state);
    stateLabel_->setText(titleForState(state));
}

// The template's members are defined in this source file, so each base used elsewhere needs its
// instantiation here.
template class RefreshStateText<RefreshHeader>;
template class RefreshStateText<RefreshBackFooter>;

// ---- state header

void RefreshStateHeader::prepare()
{
    RefreshHeader::prepare();
    timeLabel_ = makeStateLabel();
    prepareStateLabel(
        {{RefreshStateIdle, "下拉刷新"}, {RefreshStatePulling, "松开刷新"}, {RefreshStateRefreshing, "正在刷新"}});
    addSubview(timeLabel_);
    updateTimeLabel();
}

void RefreshStateHeader::endRefreshing()
{
    // The base stamps lastUpdatedTime, which the label then reads; the order matters.
    RefreshHeader::endRefreshing();
    updateTimeLabel();
}

void RefreshStateHeader::updateTimeLabel()
{
    if (lastUpdatedTime <= 0) {
        timeLabel_->setText("最后更新：无记录");
        return;
    }
    NSDateFormatter f;
    f.dateFormat = "MM-dd HH:mm";
    timeLabel_->setText("最后更新：" + f.stringFromDate(NSDate(lastUpdatedTime)));
}

void RefreshStateHeader::placeSubviews()
{
    RefreshHeader::placeSubviews();
    CGSize s = bounds().size;
    // With either label hidden, the other gets the full height instead of half.
    bool timeShown = !timeLabel_->hidden();
    bool stateShown = !stateLabel_->hidden();
    if (timeShown && stateShown) {
        stateLabel_->setFrame({0, 0, s.width, s.height / 2});
        timeLabel_->setFrame({0, s.height / 2, s.width, s.height / 2});
    } else {
        stateLabel_->setFrame({0, 0, s.width, s.height});
        timeLabel_->setFrame({0, 0, s.width, s.height});
    }
}

// ---- back footer

void RefreshBackFooter::initWithFrame(CGRect frame) { initWithHeight(frame, kHeight); }

void RefreshBackFooter::placeInScrollView()
{
    auto scroll = scrollView();
    if (!scroll) return;
    // With 480-point bounds and a top inset of 64, 416 points are visible: content of 300 puts the
    // footer at 416, content of 1000 puts it at 1000.
    CGFloat visible = scroll->bounds().size.height - scrollViewOriginalInset.top - scrollViewOriginalInset.bottom;
    CGFloat y = std::max(scroll->contentSize().height, visible);
    setFrame({-scrollViewOriginalInset.left, y, scroll->bounds().size.width, frame().size.height});
}

void RefreshBackFooter::scrollViewContentSizeDidChange() { placeInScrollView(); }

CGFloat RefreshBackFooter::happenOffsetY() const
{
    auto scroll = scrollView();
    if (!scroll) return 0;
    UIEdgeInsets in = scrollViewOriginalInset;
    CGFloat deltaH = scroll->contentSize().height - (scroll->bounds().size.height - in.top - in.bottom);
    // The offset past which the footer comes into view. In the same setting, content of 1000 gives
    // 584 - 64 = 520, where the bottom edge meets the content's end; short content gives the
    // resting offset, -64.
    return deltaH > 0 ? deltaH - in.top : -in.top;
}

void RefreshBackFooter::scrollViewContentOffsetDidChange()
{
    auto scroll = scrollView();
    if (!scroll || state() == RefreshStateRefreshing) return;
    // Refreshed on each scroll outside a refresh, so inset changes made by others are picked up.
    scrollViewOriginalInset = scroll->contentInset();
    CGFloat offsetY = scroll->contentOffset().y;
    CGFloat happen = happenOffsetY();
    if (offsetY <= happen) return;
    CGFloat h = frame().size.height;
    CGFloat pulled = offsetY - happen;
    double percent = h > 0 ? pulled / h : 0;
    // The pull is still measured, but it never arms a refresh.
    if (state() == RefreshStateNoMoreData) {
        setPullingPercent(percent);
        return;
    }
    followDrag(pulled, percent);
}

void RefreshBackFooter::scrollViewPanStateDidChange() { refreshIfReleased(); }

void RefreshBackFooter::setState(int newState)
{
    int old = state();
    RefreshComponent::setState(newState);
    auto scroll = scrollView();
    if (!scroll || old == newState) return;
    CGFloat h = frame().size.height;
    if (newState == RefreshStateRefreshing) {
        scrollViewOriginalInset = scroll->contentInset();
        UIEdgeInsets inset = scrollViewOriginalInset;
        // With 416 visible, content of 300 and a footer of 50, the bottom inset grows by 50 + 116
        // = 166.
        CGFloat visible = scroll->bounds().size.height - inset.top - inset.bottom;
        // Short content: the footer rests below the visible area, so the inset covers the gap.
        inset.bottom += h + std::max<CGFloat>(0, visible - scroll->contentSize().height);
        setScrollInset(inset);
    } else if (old == RefreshStateRefreshing) {
        UIEdgeInsets inset = scroll->contentInset();
        inset.bottom = scrollViewOriginalInset.bottom;
        setScrollInset(inset);
        // Computed after the inset shrinks, since that lowers the maximum offset. Without the
        // clamp, the view could rest past its end.
        CGPoint clamped{scroll->contentOffset().x, std::min(scroll->contentOffset().y, scroll->maximumContentOffset().y)};
        if (!scroll->isDragging()) scroll->setContentOffset(clamped);
        setPullingPercent(0);
    }
}

// ---- back state footer

void RefreshBackStateFooter::prepare()
{
    RefreshBackFooter::prepare();
    prepareStateLabel({{RefreshStateIdle, "上拉加载更多"},
                       {RefreshStatePulling, "松开加载更多"},
                       {RefreshStateRefreshing, "正在加载"},
                       {RefreshStateNoMoreData, "没有更多数据了"}});
}

void RefreshBackStateFooter::placeSubviews()
{
    RefreshBackFooter::placeSubviews();
    stateLabel_->setFrame(bounds());
}

// ---- auto footer

void RefreshAutoFooter::initWithFrame(CGRect frame) { initWithHeight(frame, kHeight); }

void RefreshAutoFooter::willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview)
{
    // Must run before the base call, which forgets the old scroll view. insetAdded_ ensures that
    // only a height really added is taken back.
    if (auto old = scrollView(); old && insetAdded_) {
        UIEdgeInsets inset = old->contentInset();
        inset.bottom -= frame().size.height;
        old->setContentInset(inset);
        insetAdded_ = false;
    }
    RefreshComponent::willMoveToSuperview(newSuperview);
    // This is now the new scroll view, or null when the footer was removed or put in another kind
    // of view.
    if (auto scroll = scrollView()) {
        UIEdgeInsets inset = scroll->contentInset();
        inset.bottom += frame().size.height;
        scroll->setContentInset(inset);
        insetAdded_ = true;
    }
}

void RefreshAutoFooter::placeInScrollView()
{
    auto scroll = scrollView();
    if (!scroll) return;
    setFrame({0, scroll->contentSize().height, scroll->bounds().size.width, frame().size.height});
}

void RefreshAutoFooter::scrollViewContentSizeDidChange() { placeInScrollView(); }

void RefreshAutoFooter::scrollViewContentOffsetDidChange()
{
    auto scroll = scrollView();
    // Refreshing blocks a second start, and NoMoreData stops automatic loading.
    if (!scroll || state() != RefreshStateIdle) return;
    // Offset changes made from code do not load more; the member must be scrolling.
    if (!scroll->isDragging() && !scroll->isDecelerating()) return;
    UIEdgeInsets in = scroll->contentInset();
    // Only a list taller than the view loads more by itself.
    if (scroll->contentSize().height + in.top <= scroll->bounds().size.height) return;
    CGFloat footerBottom = scroll->contentSize().height + frame().size.height;
    // Starts once the whole footer is in view: content of 1000, a footer of 44 and bounds of 480
    // need an offset of 564.
    if (scroll->contentOffset().y + scroll->bounds().size.height >= footerBottom) beginRefreshing();
}

}  // namespace nw
