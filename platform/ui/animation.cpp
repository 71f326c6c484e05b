/*
 * Works out what a layer shows at a given moment while its properties animate, and tells callers
 * when the animations end. A property's model value changes at once; just before that,
 * layerValueWillChange() notes the value on screen in the innermost open block. When the block
 * closes, settle() turns those notes into timed moves, and presentationValueForKeyPath() lays the
 * moves, then the layer's own animations, over the model value. Blocks, moves and settings share
 * one process-wide state, and the time comes from the main run loop. Blocks and begin/commit pairs
 * must close in the reverse order of opening, since they share one stack of notes.
 */
#include "platform/ui/animation.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/ui/layer.hpp"
#include "platform/ui/view.hpp"

namespace {

// A begin/commit pair still open. The setters between the two calls write into its record, which
// start() receives at commit.
struct PendingCommit {
    nw::ViewAnimationRecord record;
    std::function<void(const std::string&, bool)> didStop;
};

// A property changed inside an open animation block, with the value shown before the change.
struct Capture {
    // Held weakly, so a note does not keep a layer alive; settle() skips the layers that are gone
    // by the end of the block.
    std::weak_ptr<CALayer> layer;
    std::string keyPath;
    CAValue from;
};

// A property moving between two values, started by a view animation.
struct PropertyMove {
    std::string keyPath;
    CAValue from;
    CAValue to;
    // Run loop time at which the move starts, with the delay already added, so moveAt() needs no
    // delay of its own.
    double begin = 0;
    double duration = 0;
    unsigned curve = UIViewAnimationCurveEaseInOut;
    bool repeats = false;
    bool autoreverses = false;
};

struct LayerMoves {
    std::weak_ptr<CALayer> layer;
    std::vector<PropertyMove> moves;
};

struct AnimationState {
    std::vector<nw::ViewAnimationRecord> log;
    std::vector<PendingCommit> open;  // begin/commit nesting
    bool enabled = true;
    int blockDepth = 0;
    // One list per open block or begin/commit, the innermost last.
    std::vector<std::vector<Capture>> captures;
    // Keyed by address, which a new layer can reuse once the old one is gone. The weak pointer in
    // the entry tells the two apart, so look entries up through movesOf().
    std::map<const CALayer*, LayerMoves> moves;
    // Layer animations that were started and may still run.
    std::vector<std::weak_ptr<CAAnimation>> running;
};

AnimationState& state()
{
    static auto* s = new AnimationState;  // lives as long as the process (see ui_reset.hpp)
    return *s;
}

nw::RunLoop& loop() { return nw::RunLoop::main(); }

// ---- timing curves

// The y of the cubic Bézier curve from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2)
// at the point where its x is `x`.
double bezier(double x, double x1, double y1, double x2, double y2)
{
    // One coordinate of the curve at parameter t. The end points are 0 and 1, so the first term of
    // the cubic falls away and only the two control values are needed.
    auto at = [](double t, double p1, double p2) { return 3 * (1 - t) * (1 - t) * t * p1 + 3 * (1 - t) * t * t * p2 + t * t * t; };
    double lo = 0, hi = 1, t = x;
    // Finds the t whose x is the one asked for by halving the interval 50 times, which works
    // because x rises with t for the control points used here. For ease-in-ease-out at x = 0.5, t
    // comes out at 0.5 and so does y; at other points x and y differ, which makes the easing.
    for (int i = 0; i < 50; ++i) {
        t = (lo + hi) / 2;
        if (at(t, x1, x2) < x) lo = t;
        else hi = t;
    }
    return at(t, y1, y2);
}

// The curve comes as a plain number because settle() cuts it out of the option bits.
// Ease-in-ease-out also serves for a number that matches no case, and progress outside 0 to 1 is
// clamped.
double viewCurve(double p, unsigned curve)
{
    p = std::clamp(p, 0.0, 1.0);
    switch (curve) {
    case UIViewAnimationCurveLinear: return p;
    case UIViewAnimationCurveEaseIn: return bezier(p, 0.42, 0, 1, 1);
    case UIViewAnimationCurveEaseOut: return bezier(p, 0, 0, 0.58, 1);
    default: return bezier(p, 0.42, 0, 0.58, 1);
    }
}

double namedCurve(double p, const std::string& name)
{
    p = std::clamp(p, 0.0, 1.0);
    if (name == kCAMediaTimingFunctionLinear) return p;
    if (name == kCAMediaTimingFunctionEaseIn) return bezier(p, 0.42, 0, 1, 1);
    if (name == kCAMediaTimingFunctionEaseOut) return bezier(p, 0, 0, 0.58, 1);
    if (name == kCAMediaTimingFunctionEaseInEaseOut) return bezier(p, 0.42, 0, 0.58, 1);
    // A name that is none of the four above gets Core Animation's default curve, which starts
    // faster than ease-in-ease-out.
    return bezier(p, 0.25, 0.1, 0.25, 1);
}

// ---- values

struct Affine {
    CGFloat sx = 1, sy = 1, angle = 0, tx = 0, ty = 0;
};

// True when the transform stays within the plane, so that scale, angle and translation can
// describe it. The comparisons are exact: the slightest perspective or depth sends mix() to its
// entry-by-entry path.
bool isAffine(const CATransform3D& t)
{
    return t.m13 == 0 && t.m14 == 0 && t.m23 == 0 && t.m24 == 0 && t.m31 == 0 && t.m32 == 0 && t.m33 == 1 &&
           t.m34 == 0 && t.m43 == 0 && t.m44 == 1;
}

// Scale, then rotation, then translation (a skew is dropped).
Affine decompose(const CATransform3D& t)
{
    Affine a;
    a.sx = std::hypot(t.m11, t.m12);
    a.angle = std::atan2(t.m12, t.m11);
    // The determinant over sx keeps the sign, so a mirrored transform survives: m11 = -1 with m22
    // = 1 gives sx = 1, a half turn and sy = -1, which compose() turns back into the same matrix.
    // With sx = 0 there is nothing to divide by, and the length of the second row is used.
    a.sy = a.sx > 0 ? (t.m11 * t.m22 - t.m12 * t.m21) / a.sx : std::hypot(t.m21, t.m22);
    a.tx = t.m41;
    a.ty = t.m42;
    return a;
}

// The reverse of decompose() for a transform without skew. Entries not assigned here keep the
// defaults of CATransform3D.
CATransform3D compose(const Affine& a)
{
    CATransform3D t;
    const CGFloat c = std::cos(a.angle), s = std::sin(a.angle);
    t.m11 = a.sx * c;
    t.m12 = a.sx * s;
    t.m21 = -a.sy * s;
    t.m22 = a.sy * c;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

CGFloat lerp(CGFloat a, CGFloat b, double f) { return a + (b - a) * f; }

// The value a fraction f of the way from a to b. Values of different types, or of a type with no
// rule below, cannot be blended, so a stays until f reaches 1 and then b shows.
CAValue mix(const CAValue& a, const CAValue& b, double f)
{
    if (a.index() != b.index()) return f >= 1 ? b : a;
    if (auto* x = std::get_if<double>(&a)) return lerp(*x, std::get<double>(b), f);
    if (auto* x = std::get_if<CGPoint>(&a)) {
        const CGPoint& y = std::get<CGPoint>(b);
        return CGPointMake(lerp(x->x, y.x, f), lerp(x->y, y.y, f));
    }
    if (auto* x = std::get_if<CGSize>(&a)) {
        const CGSize& y = std::get<CGSize>(b);
        return CGSizeMake(lerp(x->width, y.width, f), lerp(x->height, y.height, f));
    }
    if (auto* x = std::get_if<CGRect>(&a)) {
        const CGRect& y = std::get<CGRect>(b);
        return CGRectMake(lerp(x->origin.x, y.origin.x, f), lerp(x->origin.y, y.origin.y, f),
                          lerp(x->size.width, y.size.width, f), lerp(x->size.height, y.size.height, f));
    }
    if (auto* x = std::get_if<UIColor>(&a)) {
        const UIColor& y = std::get<UIColor>(b);
        // A pattern has no colour components to blend, so it switches at the end.
        if (x->isPattern() || y.isPattern()) return f >= 1 ? b : a;
        return UIColor::colorWithRed(lerp(x->red(), y.red(), f), lerp(x->green(), y.green(), f),
                                     lerp(x->blue(), y.blue(), f), lerp(x->alpha(), y.alpha(), f));
    }
    if (auto* x = std::get_if<CATransform3D>(&a)) {
        const CATransform3D& y = std::get<CATransform3D>(b);
        // Mixing the parts instead of the entries keeps the size during a turn. Halfway from 0 to
        // 90 degrees this gives 45 degrees at scale 1, while averaging the entries would shrink
        // the layer to about 0.71.
        if (isAffine(*x) && isAffine(y)) {
            const Affine p = decompose(*x), q = decompose(y);
            return compose({lerp(p.sx, q.sx, f), lerp(p.sy, q.sy, f), lerp(p.angle, q.angle, f), lerp(p.tx, q.tx, f),
                            lerp(p.ty, q.ty, f)});
        }
        CATransform3D t;
        // Walks the sixteen entries as one array, so CATransform3D must declare them in order from
        // m11, all CGFloat and without gaps.
        CGFloat* out = &t.m11;
        const CGFloat *from = &x->m11, *to = &y.m11;
        for (int i = 0; i < 16; ++i) out[i] = lerp(from[i], to[i], f);
        return t;
    }
    return f >= 1 ? b : a;
}

// a + b (numbers, points and sizes), or b.
CAValue plus(const CAValue& a, const CAValue& b, double sign = 1)
{
    // A sign of -1 subtracts, which basicValue() uses to find the start from an end and a
    // distance. Other types are not added: b comes back as it is.
    if (a.index() == b.index()) {
        if (auto* x = std::get_if<double>(&a)) return *x + sign * std::get<double>(b);
        if (auto* x = std::get_if<CGPoint>(&a)) {
            const CGPoint& y = std::get<CGPoint>(b);
            return CGPointMake(x->x + sign * y.x, x->y + sign * y.y);
        }
        if (auto* x = std::get_if<CGSize>(&a)) {
            const CGSize& y = std::get<CGSize>(b);
            return CGSizeMake(x->width + sign * y.width, x->height + sign * y.height);
        }
    }
    return b;
}

// An empty variant stands for "not set", as with an animation's missing from, to or by value.
bool has(const CAValue& v) { return !std::holds_alternative<std::monostate>(v); }

// `whole` (the value of `keyPath`) with the part that `part` names set to `v`; false when `part`
// is no part of it.
bool setPart(CAValue& whole, const std::string& keyPath, const std::string& part, const CAValue& v)
{
    // The part must be the key path, a dot and something more: "transform.scale.x" is a part of
    // "transform" with the rest "scale.x", while "transform" itself is not. The size test comes
    // first, so the index of the dot stays in range.
    if (part.size() <= keyPath.size() || part.compare(0, keyPath.size(), keyPath) != 0 || part[keyPath.size()] != '.')
        return false;
    const std::string sub = part.substr(keyPath.size() + 1);
    if (auto* t = std::get_if<CATransform3D>(&whole)) {
        const double* n = std::get_if<double>(&v);
        if (!n) return false;
        // A transform that leaves the plane cannot be split into these parts, so the part is set
        // on an identity transform and the rest of the old one is lost.
        Affine a = isAffine(*t) ? decompose(*t) : Affine{};
        if (sub == "scale") a.sx = a.sy = *n;
        else if (sub == "scale.x") a.sx = *n;
        else if (sub == "scale.y") a.sy = *n;
        else if (sub == "rotation" || sub == "rotation.z") a.angle = *n;
        else if (sub == "translation.x") a.tx = *n;
        else if (sub == "translation.y") a.ty = *n;
        else return false;
        whole = compose(a);
        return true;
    }
    if (auto* p = std::get_if<CGPoint>(&whole)) {
        const double* n = std::get_if<double>(&v);
        if (!n || (sub != "x" && sub != "y")) return false;
        (sub == "x" ? p->x : p->y) = *n;
        return true;
    }
    if (auto* r = std::get_if<CGRect>(&whole)) {
        const CGSize* size = std::get_if<CGSize>(&v);
        if (!size || sub != "size") return false;
        r->size = *size;
        return true;
    }
    return false;
}

// ---- view animations on the screen

CAValue moveAt(const PropertyMove& m, double now)
{
    // During the delay the old value stays on screen although the model already holds the new one.
    if (now < m.begin) return m.from;
    const double local = now - m.begin;
    if (!m.repeats && local >= m.duration) return m.to;
    const double d = std::max(m.duration, 1e-9);
    const double cycle = m.autoreverses ? 2 * d : d;
    // Position within the current cycle; an autoreversing cycle is there and back. With a duration
    // of 0.3 the cycle is 0.6, so at 1.05 seconds u is 0.45, past the turn, and the progress is
    // (0.6 - 0.45) / 0.3 = 0.5 on the way back.
    const double u = std::fmod(local, cycle);
    return mix(m.from, m.to, viewCurve(u <= d ? u / d : (cycle - u) / d, m.curve));
}

// A move still waiting out its delay counts as running. A repeating one has no end of its own; it
// goes when its property changes again or its layer is gone.
bool moveRunning(const PropertyMove& m, double now) { return m.repeats || now < m.begin + m.duration; }

// The moves of a live layer, or null (entries of layers that are gone are dropped).
LayerMoves* movesOf(const CALayer& layer)
{
    auto& moves = state().moves;
    auto it = moves.find(&layer);
    if (it == moves.end()) return nullptr;
    // A lock that gives null or another layer means that the entry belonged to a layer that is
    // gone, so its moves must not show on this one.
    if (it->second.layer.lock().get() != &layer) {
        moves.erase(it);
        return nullptr;
    }
    return &it->second;
}

// Whether the layer is in a window, where a change can be seen.
bool onScreen(const CALayer& layer)
{
    const CALayer* l = &layer;
    std::shared_ptr<CALayer> keep;
    while (l) {
        // A layer without a view is judged by the nearest superlayer that has one. That view and
        // its superviews must not be hidden, and it must be in a window.
        if (auto view = l->delegateView()) {
            for (auto v = view; v; v = v->superview())
                if (v->hidden()) return false;
            return view->window() != nullptr;
        }
        // Holds the parent alive while the raw pointer l looks at it.
        keep = l->superlayer();
        l = keep.get();
    }
    return false;
}

// Turns what a block changed into moves with the record's timing; without timing (animations
// off, no duration) the changes show at once.
void settle(std::vector<Capture> captures, const nw::ViewAnimationRecord& record, bool animated)
{
    for (auto& c : captures) {
        auto layer = c.layer.lock();
        if (!layer) continue;
        LayerMoves* entry = movesOf(*layer);
        // A new change replaces the older move of the same property even when it is not animated;
        // otherwise the old move would go on covering the new value.
        if (entry) std::erase_if(entry->moves, [&](const PropertyMove& m) { return m.keyPath == c.keyPath; });
        // Read after the block has run, so several changes to a property make one move: opacity
        // set from 1 to 0.5 and then to 0 moves from 1 to 0. A property put back to the value it
        // showed gets no move.
        CAValue to = layer->valueForKeyPath(c.keyPath);
        if (!animated || to == c.from) continue;
        if (!entry) {
            entry = &state().moves[layer.get()];
            *entry = LayerMoves{layer, {}};
        }
        PropertyMove m;
        m.keyPath = c.keyPath;
        m.from = c.from;
        m.to = std::move(to);
        m.begin = record.startTime + std::max(0.0, record.delay);
        m.duration = record.duration;
        // The curve sits in bits 16 and 17 of the options, where setAnimationCurve() also puts it.
        // A spring is shown as a plain ease-out, without overshoot.
        m.curve = record.spring ? unsigned(UIViewAnimationCurveEaseOut) : (record.options >> 16) & 3u;
        m.repeats = (record.options & UIViewAnimationOptionRepeat) != 0;
        m.autoreverses = (record.options & UIViewAnimationOptionAutoreverse) != 0;
        entry->moves.push_back(std::move(m));
    }
}

void start(nw::ViewAnimationRecord record, const UIView::AnimationBlock& animations,
           UIView::AnimationCompletion completion, std::vector<Capture> captured = {})
{
    auto& s = state();
    record.startTime = loop().now();
    if (!s.enabled) {
        record.duration = 0;
        record.delay = 0;
    }
    s.log.push_back(record);
    ++s.blockDepth;
    // The block gets a list of its own, so a nested block's changes take the nested timing.
    // commitAnimations() passes the changes it has already gathered and no block.
    s.captures.push_back(std::move(captured));
    if (animations) animations();
    // Must run before the list is taken off the stack, or the frames that layout changes would
    // jump to their places instead of moving.
    if (record.options & UIViewAnimationOptionLayoutSubviews) {
        // Views changed in the block lay out with the animation.
        UIView::runLayoutPass();
    }
    std::vector<Capture> changes = std::move(s.captures.back());
    s.captures.pop_back();
    --s.blockDepth;
    settle(std::move(changes), record, s.enabled && record.duration > 0);
    // A repeating animation has no end to report, so its completion is dropped.
    if (!completion || (record.options & UIViewAnimationOptionRepeat)) return;
    // With a delay of 0.1 and a duration of 0.3 the completion is due after 0.4 seconds. At zero
    // it still goes through the run loop. It is told true even if a later change has replaced the
    // moves meanwhile.
    double total = std::max(0.0, record.delay) + std::max(0.0, record.duration);
    loop().schedule(total, [completion = std::move(completion)] { completion(true); }, nw::RunLoopMode::Common);
}

// ---- layer animations on the screen

// The animation's progress at `t` seconds after its begin, or none when it shows nothing then.
std::optional<double> progressAt(const CAAnimation& a, double t)
{
    const bool backwards = a.fillMode == kCAFillModeBackwards || a.fillMode == kCAFillModeBoth;
    const bool forwards = a.fillMode == kCAFillModeForwards || a.fillMode == kCAFillModeBoth;
    const double d = std::max(a.duration, 1e-9);
    const double cycle = a.autoreverses ? 2 * d : d;
    if (t < 0) {
        if (!backwards) return std::nullopt;
        // With a backwards fill the first value shows while the animation waits for its begin
        // time.
        return namedCurve(0, a.timingFunction);
    }
    const double total = a.activeDuration();
    if (t >= total) {
        if (!forwards) return std::nullopt;
        t = total;
        // An autoreversing animation ends where it began, so that is what the forwards fill holds.
        if (a.autoreverses) return namedCurve(0, a.timingFunction);
        // A part run holds where it stopped: duration 1 repeated 2.5 times leaves 0.5. Whole runs
        // leave a rest of about 0, which must count as the end of a run and not as its start, or
        // the layer would jump back.
        const double rest = std::fmod(t, cycle);
        return namedCurve(rest > 1e-9 ? rest / d : 1.0, a.timingFunction);
    }
    const double u = std::fmod(t, cycle);
    return namedCurve(u <= d ? u / d : (cycle - u) / d, a.timingFunction);
}

// Picks the two ends from the values that are set, and the model value stands in for a missing
// one. With a model of 10, by 5 alone runs from 10 to 15; by 5 and to 20 runs from 15 to 20. When
// from and to are both set, by is ignored.
CAValue basicValue(const CABasicAnimation& a, const CAValue& model, double p)
{
    const CAValue &from = a.fromValue, &to = a.toValue, &by = a.byValue;
    if (has(from) && has(to)) return mix(from, to, p);
    if (has(from) && has(by)) return mix(from, plus(from, by), p);
    if (has(by) && has(to)) return mix(plus(to, by, -1), to, p);
    if (has(from)) return mix(from, model, p);
    if (has(to)) return mix(model, to, p);
    if (has(by)) return mix(model, plus(model, by), p);
    return model;
}

CAValue keyframeValue(const CAKeyframeAnimation& a, double p)
{
    const std::size_t n = a.values.size();
    if (n == 0) return std::monostate{};
    if (n == 1) return a.values.front();
    std::vector<double> times = a.keyTimes;
    const bool discrete = a.calculationMode == "discrete";
    // Key times that do not match the values in number are replaced by even ones. Three values get
    // 0, 0.5 and 1, or 0, 1/3 and 2/3 in discrete mode, where the last value needs a stretch of
    // its own to show.
    if (times.size() != n) {
        times.clear();
        for (std::size_t i = 0; i < n; ++i) times.push_back(discrete ? double(i) / n : double(i) / (n - 1));
    }
    if (discrete) {
        std::size_t i = 0;
        while (i + 1 < n && times[i + 1] <= p) ++i;
        return a.values[i];
    }
    if (p <= times.front()) return a.values.front();
    // Finds the first segment that ends at or after p and mixes within it. For the values 0, 10
    // and 20 at even times, p = 0.75 is halfway through the second segment and gives 15.
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (p <= times[i + 1]) {
            const double span = times[i + 1] - times[i];
            return mix(a.values[i], a.values[i + 1], span > 0 ? (p - times[i]) / span : 1.0);
        }
    return a.values.back();
}

// Applies the animation, begun at `begin`, to `value` (the value of `keyPath` so far).
void applyAnimation(const CAAnimation& a, double begin, const std::string& keyPath, CAValue& value, double now)
{
    if (auto* group = dynamic_cast<const CAAnimationGroup*>(&a)) {
        // The children run on the group's time, cut at its duration.
        double t = now - begin - std::max(0.0, a.beginTime);
        if (t < 0) return;
        if (t >= a.activeDuration()) {
            if (a.fillMode != kCAFillModeForwards && a.fillMode != kCAFillModeBoth) return;
            t = a.duration;
        } else {
            // Each repeat starts the children afresh: in a group of 1 second, 2.25 seconds in,
            // they are at 0.25. They are applied in list order with a begin of 0, so a child's
            // beginTime counts from the start of the group's run.
            t = std::fmod(t, std::max(a.duration, 1e-9));
        }
        for (const auto& child : group->animations)
            if (child) applyAnimation(*child, 0, keyPath, value, t);
        return;
    }
    const auto* property = dynamic_cast<const CAPropertyAnimation*>(&a);
    if (!property) return;
    const bool whole = property->keyPath == keyPath;
    CAValue probe = value;
    // Tries the animation's key path on a copy, to pass over animations of other properties
    // without touching the value.
    if (!whole && !setPart(probe, keyPath, property->keyPath, 0.0)) return;
    const auto p = progressAt(a, now - begin - std::max(0.0, a.beginTime));
    if (!p) return;
    CAValue shown;
    if (auto* basic = dynamic_cast<const CABasicAnimation*>(&a)) {
        CAValue model = value;
        if (!whole) {
            // The part's own value now, e.g. the rotation inside the transform.
            if (auto* t = std::get_if<CATransform3D>(&value)) {
                const Affine f = isAffine(*t) ? decompose(*t) : Affine{};
                const std::string& part = property->keyPath;
                model = part.ends_with("scale.y") ? f.sy : part.ends_with("scale") || part.ends_with("scale.x") ? f.sx
                        : part.ends_with("translation.x") ? f.tx : part.ends_with("translation.y") ? f.ty : f.angle;
            } else if (auto* pt = std::get_if<CGPoint>(&value)) {
                model = property->keyPath.ends_with(".x") ? pt->x : pt->y;
            } else if (auto* r = std::get_if<CGRect>(&value)) {
                model = r->size;
            }
        }
        shown = basicValue(*basic, model, *p);
    } else if (auto* keyframes = dynamic_cast<const CAKeyframeAnimation*>(&a)) {
        shown = keyframeValue(*keyframes, *p);
    }
    // No value came out, as with a keyframe animation without values, so what showed before stays.
    if (!has(shown)) return;
    if (whole) value = shown;
    else setPart(value, keyPath, property->keyPath, shown);
}

}  // namespace

namespace nw {

const std::vector<ViewAnimationRecord>& viewAnimationLog() { return state().log; }

// Also forgets the open blocks and turns animations back on. Completions already on the run loop
// are not cancelled. Not to be called inside an animation block, because start() still has to take
// its own list off the stack.
void resetViewAnimations() { state() = AnimationState{}; }

// Must be called before the new value is stored, since it reads what is on screen now. The first
// change in a block sets the starting point and later ones leave it alone. Taking the shown value,
// not the model's, lets a move that is turned around midway go on from where it is. Off screen,
// outside a block or with animations off, nothing is noted and a move of that property is dropped.
void layerValueWillChange(CALayer& layer, const char* keyPath)
{
    auto& s = state();
    if (!s.captures.empty() && s.enabled && onScreen(layer)) {
        auto& top = s.captures.back();
        for (const auto& c : top)
            if (c.keyPath == keyPath && c.layer.lock().get() == &layer) return;
        top.push_back({layer.weak_from_this(), keyPath, layer.presentationValueForKeyPath(keyPath)});
        return;
    }
    // A change made without animation shows at once.
    if (s.moves.empty()) return;
    if (LayerMoves* entry = movesOf(layer))
        std::erase_if(entry->moves, [keyPath](const PropertyMove& m) { return m.keyPath == keyPath; });
}

// Whether something on screen is still moving. It also prunes finished moves, and animations that
// have stopped; returning early leaves the remaining entries for a later call.
bool animationsInProgress()
{
    auto& s = state();
    const double now = loop().now();
    for (auto it = s.moves.begin(); it != s.moves.end();) {
        auto layer = it->second.layer.lock();
        std::erase_if(it->second.moves, [now](const PropertyMove& m) { return !moveRunning(m, now); });
        if (!layer || it->second.moves.empty()) {
            it = s.moves.erase(it);
            continue;
        }
        if (onScreen(*layer)) return true;
        ++it;
    }
    std::erase_if(s.running, [](const std::weak_ptr<CAAnimation>& weak) {
        auto a = weak.lock();
        return !a || !a->isRunning();
    });
    for (const auto& weak : s.running) {
        // Not null here: the pruning just above removed the expired pointers.
        auto a = weak.lock();
        if (auto layer = a->layer(); layer && onScreen(*layer)) return true;
    }
    return false;
}

}  // namespace nw

// A quick test that may say true when nothing differs, because finished moves stay listed until
// animationsInProgress() prunes them.
bool CALayer::hasPresentationChanges() const
{
    return !animationOrder_.empty() || (!state().moves.empty() && movesOf(*this));
}

CAValue CALayer::presentationValueForKeyPath(const std::string& keyPath) const
{
    CAValue value = valueForKeyPath(keyPath);
    if (!std::holds_alternative<std::monostate>(value)) {
        const double now = loop().now();
        if (LayerMoves* entry = state().moves.empty() ? nullptr : movesOf(*this))
            for (const auto& m : entry->moves)
                if (m.keyPath == keyPath) value = moveAt(m, now);
        // Applied in the order they were added, each to the result of the one before. On the same
        // property the last one shows, while a rotation and a scale of the transform combine.
        for (const auto& key : animationOrder_) {
            const auto& animation = animations_.at(key);
            applyAnimation(*animation, animation->startTime_, keyPath, value, now);
        }
    }
    return value;
}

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
    // The two unnamed numbers are not used; the final true marks the record as a spring for
    // settle().
    start({"", duration, delay, options, 0, true}, animations, std::move(completion));
}

void UIView::transitionWithView(const std::shared_ptr<UIView>&, double duration, unsigned options,
                                AnimationBlock animations, AnimationCompletion completion)
{
    // The view is not used. The changes made in the block move like those of any other block, and
    // the kind of transition in the options only reaches the log.
    start({"", duration, 0, options, 0, false}, animations, std::move(completion));
}

void UIView::beginAnimations(const std::string& name)
{
    PendingCommit pending;
    pending.record.name = name;
    pending.record.duration = 0.2;
    state().open.push_back(pending);
    // Opened now because the changes come as ordinary code between begin and commit, with no block
    // to run.
    state().captures.emplace_back();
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
    // Clears bits 16 and 17 before writing, so a second call replaces the first curve instead of
    // merging with it.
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
    std::vector<Capture> changes;
    if (!s.captures.empty()) {
        // Taken off the stack before start(), which pushes the changes again as its own list and
        // settles them with the final timing.
        changes = std::move(s.captures.back());
        s.captures.pop_back();
    }
    --s.blockDepth;
    // The changes were made between begin and commit; only the timing is left.
    AnimationCompletion completion;
    if (pending.didStop) {
        completion = [didStop = pending.didStop, name = pending.record.name](bool finished) { didStop(name, finished); };
    }
    pending.record.options &= ~static_cast<unsigned>(UIViewAnimationOptionRepeat);
    start(pending.record, nullptr, std::move(completion), std::move(changes));
}

void UIView::setAnimationsEnabled(bool enabled) { state().enabled = enabled; }
bool UIView::areAnimationsEnabled() { return state().enabled; }

// Puts back the earlier setting and not simply true, so calls can nest and a caller who had
// animations off keeps them off.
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
    // Does not include beginTime; callers add it. A repeat count of 0 or less means one run. A
    // duration of 0.5 repeated 3 times with autoreverse lasts 3 seconds.
    if (std::isinf(repeatCount)) return INFINITY;
    double runs = repeatCount > 0 ? repeatCount : 1;
    return duration * runs * (autoreverses ? 2 : 1);
}

void CAAnimation::start(const std::shared_ptr<CALayer>& layer, const std::string& key)
{
    layer_ = layer;
    key_ = key;
    finished_ = false;
    startTime_ = loop().now();
    state().running.push_back(weak_from_this());
    if (delegate) delegate->animationDidStart(*this);
    double total = activeDuration();
    if (std::isinf(total)) {
        endTime_ = INFINITY;
        entry_ = static_cast<nw::RunLoop::EntryId>(-1);  // running, never ends on its own
        return;
    }
    // beginTime is treated as a delay from now, not as a point in time; a negative one counts as
    // 0.
    total += std::max(0.0, beginTime);
    endTime_ = loop().now() + total;
    auto keep = shared_from_this();  // an added animation lives until it ends
    entry_ = loop().schedule(total, [keep] { keep->stop(true); }, nw::RunLoopMode::Common);
}

void CAAnimation::stop(bool finished)
{
    if (entry_ == 0) return;
    // Removing the animation from its layer or cancelling the run loop entry may drop the last
    // other reference, so this one keeps the object alive to the end.
    auto keep = shared_from_this();
    if (entry_ != static_cast<nw::RunLoop::EntryId>(-1)) loop().cancel(entry_);
    // Zero means not running. It must be cleared before the layer is told, because
    // removeAnimationForKey() calls stop() again and that call has to return at once.
    entry_ = 0;
    finished_ = finished;
    auto layer = layer_.lock();
    // An animation that ran to its end with removedOnCompletion off stays on the layer, where its
    // fill mode can hold the last value. One cut short is removed in either case.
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
    // The old animation goes before the new one is stored, since its stop() removes whatever the
    // layer holds under that key.
    if (auto old = animationForKey(k); old && old != animation) old->stop(false);
    animations_[k] = animation;
    // A reused key moves to the end, so the newest animation is applied last and shows over the
    // others.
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
    // Erased before stop(), so that the nested call from there finds nothing under the key.
    animations_.erase(it);
    std::erase(animationOrder_, key);
    animation->stop(false);
}

void CALayer::removeAllAnimations()
{
    // A copy, because each removal changes the list.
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
    static auto* stack = new std::vector<Transaction>;  // lives as long as the process
    return *stack;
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
    // Waits for the latest end among the noted layer animations still running: with ends at 10.3
    // and 10.5 the block is due at 10.5, and with none it is due now. Endless animations are left
    // out, or the block would not come at all. The time is fixed here, so stopping an animation
    // later does not bring it forward.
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
    // Noted in each open transaction, so an outer one also waits for animations added inside an
    // inner one.
    for (auto& t : transactions()) t.animations.push_back(animation);
}
