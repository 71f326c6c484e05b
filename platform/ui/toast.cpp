/*
 * Shows short messages and a spinner box on top of a view, and logs each message shown. makeToast
 * sizes and places the box, adds it to the view, then schedules a fade on the main run loop that
 * ends in its removal. The spinner box has no timer: it stays until hideToastActivity finds it by
 * its class among the view's direct subviews. The log is shared by the whole process and grows
 * until resetToasts.
 */
#include "platform/ui/toast.hpp"

#include <algorithm>

#include "platform/core/run_loop.hpp"
#include "platform/ui/controls.hpp"

namespace nw {
namespace {

std::vector<ToastRecord>& log()
{
    static auto* records = new std::vector<ToastRecord>;  // lives as long as the process
    return *records;
}

constexpr long kActivityTag = 0x7a57;

// The activity box: a dark square with a large spinner, marked by its class.
class ToastActivityView : public UIView {};

}  // namespace

ToastPosition ToastPosition::named(const std::string& name)
{
    if (name == "top") return top();
    if (name == "center" || name == "centre") return center();
    // Any other name, an empty one included, means the bottom.
    return bottom();
}

void ToastView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    layer()->cornerRadius = 10;
    // Touches go through the toast to what lies beneath it.
    userInteractionEnabled = false;
    label_ = UIView::make<UILabel>();
    label_->numberOfLines = 0;
    label_->font = UIFont::systemFontOfSize(16);
    label_->textColor = UIColor::whiteColor();
    label_->textAlignment = NSTextAlignmentCenter;
    label_->setBackgroundColor(UIColor::clearColor());
    addSubview(label_);
}

std::shared_ptr<ToastView> makeToast(const std::shared_ptr<UIView>& view, const std::string& text, double duration,
                                     ToastPosition position)
{
    // Nothing is shown or logged in this case, so callers must expect null.
    if (!view || text.empty()) return nullptr;
    auto toast = UIView::make<ToastView>();
    toast->duration = duration;
    toast->position = position;
    auto label = toast->label();
    label->setText(text);
    CGRect b = view->bounds();
    CGFloat pad = ToastView::kPadding;
    // Padding included, the box takes at most 80% of the view's width: 256 in a view 320 wide.
    CGSize s = label->sizeThatFits({b.size.width * 0.8 - 2 * pad, b.size.height * 0.8});
    s.width = std::min(s.width, b.size.width * 0.8 - 2 * pad);
    label->setFrame({pad, pad, s.width, s.height});
    CGSize box{s.width + 2 * pad, s.height + 2 * pad};
    CGPoint centre;
    switch (position.kind) {
    case ToastPosition::Top:
        // The top edge sits 10 below the top of the bounds: a box 40 high is centred at 30. Adding
        // the bounds' origin keeps it in the visible part of a scrolled view.
        centre = {CGRectGetMidX(b), b.origin.y + 10 + box.height / 2};
        break;
    case ToastPosition::Center:
        centre = {CGRectGetMidX(b), CGRectGetMidY(b)};
        break;
    case ToastPosition::Bottom:
        centre = {CGRectGetMidX(b), CGRectGetMaxY(b) - 10 - box.height / 2};
        break;
    case ToastPosition::Point:
        // The point is the box's centre in the view's coordinates and is not held within the
        // bounds.
        centre = position.point;
        break;
    }
    toast->setFrame({centre.x - box.width / 2, centre.y - box.height / 2, box.width, box.height});
    view->addSubview(toast);
    log().push_back({text, duration, position, view, RunLoop::main().now()});

    std::weak_ptr<ToastView> weak = toast;
    // A negative duration counts as 0. The weak pointer lets a toast removed early be freed
    // without waiting for the timer, which then does nothing.
    RunLoop::main().schedule(std::max(0.0, duration), [weak] {
        auto t = weak.lock();
        if (!t) return;
        UIView::animateWithDuration(kToastFadeDuration, [t] { t->setAlpha(0); }, [weak](bool) {
            if (auto gone = weak.lock()) gone->removeFromSuperview();
        });
    });
    return toast;
}

void makeToastActivity(const std::shared_ptr<UIView>& view)
{
    // A view has one box at most and calls are not counted, so a single hide ends the activity
    // however often it was started.
    if (!view || hasToastActivity(view)) return;
    auto box = UIView::make<ToastActivityView>(CGRectMake(0, 0, 100, 100));
    box->tag = kActivityTag;
    box->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    box->layer()->cornerRadius = 10;
    box->setCenter({CGRectGetMidX(view->bounds()), CGRectGetMidY(view->bounds())});
    auto spinner = UIActivityIndicatorView::withStyle(UIActivityIndicatorViewStyleWhiteLarge);
    spinner->setCenter({50, 50});
    box->addSubview(spinner);
    spinner->startAnimating();
    view->addSubview(box);
}

void hideToastActivity(const std::shared_ptr<UIView>& view)
{
    if (!view) return;
    // The loop walks a copy, because removing a subview changes the view's own list.
    for (auto sub : std::vector<std::shared_ptr<UIView>>(view->subviews()))
        if (std::dynamic_pointer_cast<ToastActivityView>(sub)) sub->removeFromSuperview();
}

bool hasToastActivity(const std::shared_ptr<UIView>& view)
{
    if (!view) return false;
    return std::any_of(view->subviews().begin(), view->subviews().end(),
                       [](const auto& sub) { return std::dynamic_pointer_cast<ToastActivityView>(sub) != nullptr; });
}

std::vector<std::shared_ptr<ToastView>> toastsOnView(const std::shared_ptr<UIView>& view)
{
    std::vector<std::shared_ptr<ToastView>> out;
    if (!view) return out;
    // A toast that is fading still counts until it leaves the view.
    for (auto& sub : view->subviews())
        if (auto t = std::dynamic_pointer_cast<ToastView>(sub)) out.push_back(t);
    return out;
}

const std::vector<ToastRecord>& toastLog() { return log(); }
// Only the records go; toasts on screen stay and run their course.
void resetToasts() { log().clear(); }

}  // namespace nw
