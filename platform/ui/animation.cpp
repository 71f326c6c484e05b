#include "platform/ui/animation.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/layer.hpp"
#include "platform/ui/view.hpp"

namespace {

struct PendingCommit {
    nw::ViewAnimationRecord record;
    std::function<void(const std::string&, bool)> didStop;
};

struct AnimationState {
    std::vector<nw::ViewAnimationRecord> log;
    std::vector<PendingCommit> open;  // begin/commit nesting
    bool enabled = true;
    int blockDepth = 0;
};

AnimationState& state()
{
    static AnimationState s;
    return s;
}

nw::RunLoop& loop() { return nw::RunLoop::main(); }

void start(nw::ViewAnimationRecord record, const UIView::AnimationBlock& animations,
           UIView::AnimationCompletion completion)
{
    auto& s = state();
    record.startTime = loop().now();
    if (!s.enabled) {
        record.duration = 0;
        record.delay = 0;
    }
    s.log.push_back(record);
    ++s.blockDepth;
    if (animations) animations();
    --s.blockDepth;
    if (record.options & UIViewAnimationOptionLayoutSubviews) {
        // Views changed in the block lay out with the animation.
        UIView::runLayoutPass();
    }
    if (!completion || (record.options & UIViewAnimationOptionRepeat)) return;
    double total = std::max(0.0, record.delay) + std::max(0.0, record.duration);
    loop().schedule(total, [completion = std::move(completion)] { completion(true); }, nw::RunLoopMode::Common);
}

}  // namespace

namespace nw {

const std::vector<ViewAnimationRecord>& viewAnimationLog() { return state().log; }

void resetViewAnimations() { state() = AnimationState{}; }

}  // namespace nw

void UIView::animateWithDuration(double duration, AnimationBlock animations, AnimationCompletion completion)
{
    start({"", duration, 0, 0, 0, false}, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, unsigned options, AnimationBlock animations,
                                 AnimationCompletion completion)
{
    start({"", duration, delay, options, 0, false}, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, double, double, unsigned options,
                                 AnimationBlock animations, AnimationCompletion completion)
{
    start({"", duration, delay, options, 0, true}, animations, std::move(completion));
}

void UIView::transitionWithView(const std::shared_ptr<UIView>&, double duration, unsigned options,
                                AnimationBlock animations, AnimationCompletion completion)
{
    start({"", duration, 0, options, 0, false}, animations, std::move(completion));
}

void UIView::beginAnimations(const std::string& name)
{
    PendingCommit pending;
    pending.record.name = name;
    pending.record.duration = 0.2;
    state().open.push_back(pending);
    ++state().blockDepth;
}

void UIView::setAnimationDuration(double duration)
{
    if (!state().open.empty()) state().open.back().record.duration = duration;
}

void UIView::setAnimationDelay(double delay)
{
    if (!state().open.empty()) state().open.back().record.delay = delay;
}

void UIView::setAnimationCurve(UIViewAnimationCurve curve)
{
    if (state().open.empty()) return;
    auto& options = state().open.back().record.options;
    options = (options & ~(3u << 16)) | (static_cast<unsigned>(curve) << 16);
}

void UIView::setAnimationRepeatCount(double count)
{
    if (state().open.empty()) return;
    if (count > 1) state().open.back().record.options |= UIViewAnimationOptionRepeat;
}

void UIView::setAnimationTransition(UIViewAnimationTransition transition, const std::shared_ptr<UIView>&, bool)
{
    if (state().open.empty()) return;
    auto& options = state().open.back().record.options;
    options = (options & ~(7u << 20)) | (static_cast<unsigned>(transition) << 20);
}

void UIView::setAnimationDidStopAction(std::function<void(const std::string& name, bool finished)> action)
{
    if (!state().open.empty()) state().open.back().didStop = std::move(action);
}

void UIView::commitAnimations()
{
    auto& s = state();
    if (s.open.empty()) return;
    PendingCommit pending = std::move(s.open.back());
    s.open.pop_back();
    --s.blockDepth;
    // The changes were made between begin and commit; only the timing is left.
    AnimationCompletion completion;
    if (pending.didStop) {
        completion = [didStop = pending.didStop, name = pending.record.name](bool finished) { didStop(name, finished); };
    }
    pending.record.options &= ~static_cast<unsigned>(UIViewAnimationOptionRepeat);
    start(pending.record, nullptr, std::move(completion));
}

void UIView::setAnimationsEnabled(bool enabled) { state().enabled = enabled; }
bool UIView::areAnimationsEnabled() { return state().enabled; }

void UIView::performWithoutAnimation(const AnimationBlock& changes)
{
    bool was = state().enabled;
    state().enabled = false;
    if (changes) changes();
    state().enabled = was;
}

// ---- layer animations

double CAAnimation::activeDuration() const
{
    if (std::isinf(repeatCount)) return INFINITY;
    double runs = repeatCount > 0 ? repeatCount : 1;
    return duration * runs * (autoreverses ? 2 : 1);
}

void CAAnimation::start(const std::shared_ptr<CALayer>& layer, const std::string& key)
{
    layer_ = layer;
    key_ = key;
    finished_ = false;
    if (delegate) delegate->animationDidStart(*this);
    double total = activeDuration();
    if (std::isinf(total)) {
        endTime_ = INFINITY;
        entry_ = static_cast<nw::RunLoop::EntryId>(-1);  // running, never ends on its own
        return;
    }
    total += std::max(0.0, beginTime);
    endTime_ = loop().now() + total;
    auto keep = shared_from_this();  // an added animation lives until it ends
    entry_ = loop().schedule(total, [keep] { keep->stop(true); }, nw::RunLoopMode::Common);
}

void CAAnimation::stop(bool finished)
{
    if (entry_ == 0) return;
    auto keep = shared_from_this();
    if (entry_ != static_cast<nw::RunLoop::EntryId>(-1)) loop().cancel(entry_);
    entry_ = 0;
    finished_ = finished;
    auto layer = layer_.lock();
    if (layer && (removedOnCompletion || !finished)) layer->removeAnimationForKey(key_);
    if (delegate) {
        auto d = std::move(delegate);
        d->animationDidStop(*this, finished);
    }
    if (onStop) onStop(finished);
}

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(const std::string& keyPath)
{
    auto a = std::make_shared<CABasicAnimation>();
    a->keyPath = keyPath;
    return a;
}

std::shared_ptr<CAKeyframeAnimation> CAKeyframeAnimation::animationWithKeyPath(const std::string& keyPath)
{
    auto a = std::make_shared<CAKeyframeAnimation>();
    a->keyPath = keyPath;
    return a;
}

std::shared_ptr<CAAnimationGroup> CAAnimationGroup::animation() { return std::make_shared<CAAnimationGroup>(); }
std::shared_ptr<CATransition> CATransition::animation() { return std::make_shared<CATransition>(); }

void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key)
{
    if (!animation) return;
    std::string k = key.empty() ? "animation-" + std::to_string(++nextAnimationKey_) : key;
    // A transition is stored under its own key, as on the phone.
    if (key.empty() && std::dynamic_pointer_cast<CATransition>(animation)) k = "transition";
    if (auto old = animationForKey(k); old && old != animation) old->stop(false);
    animations_[k] = animation;
    std::erase(animationOrder_, k);
    animationOrder_.push_back(k);
    animationLog_.push_back(animation);
    CATransaction::noteAnimation(animation);
    animation->start(std::static_pointer_cast<CALayer>(shared_from_this()), k);
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(const std::string& key) const
{
    auto it = animations_.find(key);
    return it == animations_.end() ? nullptr : it->second;
}

std::vector<std::string> CALayer::animationKeys() const { return animationOrder_; }

void CALayer::removeAnimationForKey(const std::string& key)
{
    auto it = animations_.find(key);
    if (it == animations_.end()) return;
    auto animation = it->second;
    animations_.erase(it);
    std::erase(animationOrder_, key);
    animation->stop(false);
}

void CALayer::removeAllAnimations()
{
    auto keys = animationOrder_;
    for (auto& k : keys) removeAnimationForKey(k);
}

// ---- transactions

namespace {

struct Transaction {
    std::function<void()> completion;
    std::vector<std::weak_ptr<CAAnimation>> animations;
    double duration = 0.25;
    bool disableActions = false;
};

std::vector<Transaction>& transactions()
{
    static std::vector<Transaction> stack;
    return stack;
}

}  // namespace

void CATransaction::begin() { transactions().emplace_back(); }

void CATransaction::commit()
{
    auto& stack = transactions();
    if (stack.empty()) return;
    Transaction t = std::move(stack.back());
    stack.pop_back();
    if (!t.completion) return;
    double end = loop().now();
    for (auto& weak : t.animations)
        if (auto a = weak.lock(); a && a->isRunning() && std::isfinite(a->endTime_)) end = std::max(end, a->endTime_);
    loop().scheduleAt(end, std::move(t.completion), nw::RunLoopMode::Common);
}

void CATransaction::setCompletionBlock(std::function<void()> block)
{
    if (!transactions().empty()) transactions().back().completion = std::move(block);
}

void CATransaction::setAnimationDuration(double duration)
{
    if (!transactions().empty()) transactions().back().duration = duration;
}

void CATransaction::setDisableActions(bool disable)
{
    if (!transactions().empty()) transactions().back().disableActions = disable;
}

void CATransaction::noteAnimation(const std::shared_ptr<CAAnimation>& animation)
{
    for (auto& t : transactions()) t.animations.push_back(animation);
}
