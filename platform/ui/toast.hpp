#pragma once
// Toasts: a short text in a dark rounded box over a view for a while, and an activity indicator
// over a view. A toast is a subview of the view it is shown on (so one on the window outlives the
// screens that come and go under it) and leaves it when its duration has passed on the clock (in
// the run loop's default mode), fading out over kFadeDuration. Several toasts on one view are
// independent. Every toast shown is also recorded in order (text, duration, position, view) so
// tests can see what the member was told; the overlay of a view can be listed.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

namespace nw {

// Where a toast sits: a named place (the top, the centre or the bottom of the view, 10 points in
// from the edge) or the toast's centre at a point of the view.
struct ToastPosition {
    enum Kind { Top, Center, Bottom, Point };
    Kind kind = Bottom;
    CGPoint point{};

    static ToastPosition top() { return {Top, {}}; }
    static ToastPosition center() { return {Center, {}}; }
    static ToastPosition bottom() { return {Bottom, {}}; }
    static ToastPosition at(CGPoint p) { return {Point, p}; }
    // "top", "center"/"centre" or "bottom"; anything else is the bottom.
    static ToastPosition named(const std::string& name);
    bool operator==(const ToastPosition&) const = default;
};

class ToastView : public UIView {
public:
    static constexpr CGFloat kPadding = 10;
    void initWithFrame(CGRect frame) override;
    std::shared_ptr<UILabel> label() const { return label_; }
    double duration = 0;
    ToastPosition position;

private:
    std::shared_ptr<UILabel> label_;
};

struct ToastRecord {
    std::string text;
    double duration = 0;
    ToastPosition position;
    std::weak_ptr<UIView> view;
    double shownAt = 0;
};

inline constexpr double kToastDefaultDuration = 3.0;
inline constexpr double kToastFadeDuration = 0.2;

// `makeToast:duration:position:`; an empty text shows nothing and returns null.
std::shared_ptr<ToastView> makeToast(const std::shared_ptr<UIView>& view, const std::string& text,
                                     double duration = kToastDefaultDuration,
                                     ToastPosition position = ToastPosition::bottom());
// The activity toast: one spinner box at the centre of the view, shown once however often it is
// asked for, until hideToastActivity.
void makeToastActivity(const std::shared_ptr<UIView>& view);
void hideToastActivity(const std::shared_ptr<UIView>& view);
bool hasToastActivity(const std::shared_ptr<UIView>& view);
// The toasts now over the view, oldest first.
std::vector<std::shared_ptr<ToastView>> toastsOnView(const std::shared_ptr<UIView>& view);
// Every toast shown since the last reset, in order.
const std::vector<ToastRecord>& toastLog();
void resetToasts();

}  // namespace nw
