#pragma once
// The progress HUD: an indicator with a label (and an optional details label) in a rounded box,
// over the whole of the view it is added to. The box is drawn in the HUD's colour (a translucent
// black by default); the indicator is a spinning large white activity indicator, or for the
// determinate modes a pie or ring of the progress. Each show adds a new HUD; hideHUDForView hides the
// one added last, so several HUDs may cover one view and each hide removes one. While shown, a
// HUD takes the touches of the view it covers (switch userInteractionEnabled off to let them
// through). Hiding with animation fades it out over kFadeDuration on the clock; when it is gone it
// leaves its superview (unless removeFromSuperViewOnHide is off) and its completion block and the
// delegate's hudWasHidden run. hide(animated, delay) waits on the clock in the run loop's default
// mode, like a delayed perform.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/run_loop.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"

namespace nw {

class ProgressHud;

class ProgressHudDelegate {
public:
    virtual ~ProgressHudDelegate() = default;
    virtual void hudWasHidden(ProgressHud&) {}
};

enum class ProgressHudMode { Indeterminate, Determinate, AnnularDeterminate, CustomView, Text };

class ProgressHud : public UIView {
public:
    static constexpr double kFadeDuration = 0.3;

    // A new HUD over the whole view, shown.
    static std::shared_ptr<ProgressHud> showHUDAddedTo(const std::shared_ptr<UIView>& view, bool animated);
    // Hides the HUD added last to the view; false when it has none.
    static bool hideHUDForView(const std::shared_ptr<UIView>& view, bool animated);
    // Hides every HUD of the view; returns how many.
    static std::size_t hideAllHUDsForView(const std::shared_ptr<UIView>& view, bool animated);
    // The HUD added last (that is not already hiding), or null.
    static std::shared_ptr<ProgressHud> HUDForView(const std::shared_ptr<UIView>& view);
    static std::vector<std::shared_ptr<ProgressHud>> allHUDsForView(const std::shared_ptr<UIView>& view);

    void initWithFrame(CGRect frame) override;

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isHiding() const { return hiding_; }

    ProgressHudMode mode = ProgressHudMode::Indeterminate;
    std::shared_ptr<UILabel> label() const { return label_; }
    std::shared_ptr<UILabel> detailsLabel() const { return detailsLabel_; }
    // `labelText` / `detailsLabelText`.
    void setLabelText(const std::string& text) { label_->setText(text); }
    std::string labelText() const { return label_->text(); }
    void setDetailsLabelText(const std::string& text) { detailsLabel_->setText(text); }
    std::shared_ptr<UIView> customView() const { return customView_; }
    void setCustomView(const std::shared_ptr<UIView>& view);
    // The box's colour (a translucent black when unset) and whether the covered view is dimmed.
    std::optional<UIColor> color;
    bool dimBackground = false;
    float progress = 0;
    CGFloat margin = 20;
    CGFloat cornerRadius = 10;
    CGFloat xOffset = 0;
    CGFloat yOffset = 0;
    bool removeFromSuperViewOnHide = true;
    std::function<void()> completionBlock;
    std::weak_ptr<ProgressHudDelegate> delegate;

    // The box's frame as laid out (the label under the indicator, centred).
    CGRect bezelFrame() const { return bezel_; }
    std::shared_ptr<UIActivityIndicatorView> indicator() const { return indicator_; }
    void layoutSubviews() override;
    void drawRect(CGRect rect) override;

private:
    void finishHiding();

    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UILabel> detailsLabel_;
    std::shared_ptr<UIView> customView_;
    std::shared_ptr<UIActivityIndicatorView> indicator_;
    CGRect bezel_{};
    CGRect indicatorFrame_{};
    bool hiding_ = false;
    nw::RunLoop::EntryId delayed_ = 0;
};

}  // namespace nw
