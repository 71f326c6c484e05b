#pragma once
// The kit's general-purpose modal alert: a dimming cover over the whole screen and a white panel in
// the middle whose height follows its content (title, icon, message, one or two buttons). The icon
// is either a picture (by address or resource name) or a drawn status mark (success, warning,
// failure) stroked in as if by a pen. The alert puts itself over a view, hides itself (after a
// button, a tap on the cover or a delay) and then leaves the view tree; nothing queues alerts.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/view.hpp"

class QJAlertView;

class QJAlertViewDelegate {
public:
    virtual ~QJAlertViewDelegate() = default;
    // A button was tapped: 0 the cancel button, 1 the confirm button. Returns false when the
    // delegate does not handle it (the alert's callback block then gets the index).
    virtual bool didClickedWithIndex(QJAlertView& /*alertView*/, long /*index*/) { return false; }
};

class QJAlertView : public UIView {
public:
    using Callback = std::function<void(long index)>;
    using Text = std::optional<std::string>;

    // Every element exists only when its argument is given: the title label, the icon view (an
    // empty icon text gives an icon view without a picture, the place for a drawn mark), the
    // message label, the cancel and confirm buttons; the line with either button, the separator
    // with both.
    static std::shared_ptr<QJAlertView> initWithIcon(const Text& icon, const Text& title);
    static std::shared_ptr<QJAlertView> initWithIcon(const Text& icon, const Text& title, const Text& message);
    static std::shared_ptr<QJAlertView> initWithIcon(const Text& icon, const Text& title, const Text& message,
                                                     const Text& cancelButtonTitle,
                                                     const Text& destructiveButtonTitle, Callback callback);
    static std::shared_ptr<QJAlertView> initWithIcon(const Text& icon, const Text& title, const Text& message,
                                                     const Text& cancelButtonTitle,
                                                     const Text& destructiveButtonTitle, std::any object,
                                                     Callback callback);

    // ---- configuration
    // Show animation: 0 fade, 1 zoom down, 2 pulse, 3 pop, 4 drop from above, 5 rise from below
    // (other values fade); the hide animation shrinks for any value but 0, which fades.
    long animateType = 0;
    // 0: the icon is the drawn status mark; otherwise the picture given at creation.
    long iconStyle = 0;
    // Drawn mark: 0 success, 1 warning, anything else failure.
    long status = 0;
    // Hiding also plays the drawn mark backwards.
    bool backIcon = false;
    // 0: title at the top; 1: below the icon and message; other values leave it where it is.
    long titlePosition = 0;
    // Zero means the default (25, 20, 20, 65, 15), written back by the first layout.
    double insetForLeftAndRight = 0;
    double marginForLeftAndRight = 0;
    double marginForTopAndBottom = 0;
    bool marginJustApplyMessage = false;
    // 30 to 100; anything else becomes 65 at layout.
    double iconSize = 0;
    // Stroke colours of the marks; unset ones become green, orange and red when a mark is built.
    std::optional<UIColor> iconSuccessColor;
    std::optional<UIColor> iconWarningColor;
    std::optional<UIColor> iconFailColor;
    // 0: the alert stays until a button or the cover is tapped; otherwise it hides itself that many
    // seconds after its show animation.
    double hideDelayInSeconds = 0;
    // Gap between two buttons, at most a quarter of the panel's width.
    double buttonInset = 0;
    bool buttonSeparator = false;
    // A message-only alert gets a message area at least half as high as it is wide.
    bool adjustAutoHeight = false;
    std::weak_ptr<QJAlertViewDelegate> delegate;
    Callback callback;
    // The caller's object, kept with the alert and never read by it.
    std::any object;

    // Write-through settings: they apply to the element at once (nothing happens without it).
    void setCornerRadius(double radius);
    void setTitleTextAlignment(long alignment);    // 0 left, 1 centre, other right
    void setMessageTextAlignment(long alignment);
    void setTitleColor(const UIColor& color);
    void setTitleFontSize(double size);
    void setMessageColor(const UIColor& color);
    void setMessageFontSize(double size);
    void setLineColor(const UIColor& color);
    void setCancelTitleColor(const UIColor& color);
    void setCancelTitleFontSize(double size);
    void setCancelTitleBackgroundColor(const UIColor& color);
    void setConfirmTitleColor(const UIColor& color);
    void setConfirmTitleFontSize(double size);
    void setConfirmTitleBackgroundColor(const UIColor& color);
    // Colours the panel, not the full-screen view.
    void setBackgroundColor(std::optional<UIColor> color) override;

    // ---- showing and hiding
    // Over the application's key window.
    void show();
    void showInView(const std::shared_ptr<UIView>& view);
    // Plays the hide animation (0.5 s), then leaves the view tree.
    void hide();
    // `hide` after that many seconds on the main queue; the alert is kept until then.
    void hideDuration(double seconds);

    // ---- the drawn status marks
    std::shared_ptr<CAShapeLayer> successShapeLayerWithView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<CAShapeLayer> warningShapeLayerWithView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<CAShapeLayer> failShapeLayerWithView(const std::shared_ptr<UIView>& view);
    // Builds the mark of the current status in the icon view and keeps it as shapeLayer().
    void initLayer();
    // Plays the kept mark forwards or backwards (0.5 s) in the icon view, replacing what was there.
    void DrawLayer(bool forwards);

    // ---- elements (null when absent)
    std::shared_ptr<UIView> cover() const { return cover_; }
    std::shared_ptr<UIView> pack() const { return pack_; }
    std::shared_ptr<UILabel> lblTitle() const { return lblTitle_; }
    std::shared_ptr<UIImageView> imgView() const { return imgView_; }
    std::shared_ptr<UILabel> lblMessage() const { return lblMessage_; }
    std::shared_ptr<UIView> lineView() const { return lineView_; }
    std::shared_ptr<UIButton> btnCancel() const { return btnCancel_; }
    std::shared_ptr<UIButton> btnConfirm() const { return btnConfirm_; }
    std::shared_ptr<UIView> separatorView() const { return separatorView_; }
    // The label shown when the alert has nothing to lay out.
    std::shared_ptr<UILabel> placeholderLabel() const { return placeholder_; }
    std::shared_ptr<CAShapeLayer> shapeLayer() const { return shapeLayer_; }

    void layoutSubviews() override;

private:
    void build(const Text& icon, const Text& title, const Text& message, const Text& cancelTitle,
               const Text& confirmTitle);
    void finishShow();
    void buttonClicked(long index);
    void coverHideAnimation();
    std::shared_ptr<CAShapeLayer> markLayer(const CGPath& path, const UIColor& color) const;

    std::shared_ptr<UIView> cover_;
    std::shared_ptr<UIView> pack_;
    std::shared_ptr<UILabel> lblTitle_;
    std::shared_ptr<UIImageView> imgView_;
    std::shared_ptr<UILabel> lblMessage_;
    std::shared_ptr<UIView> lineView_;
    std::shared_ptr<UIButton> btnCancel_;
    std::shared_ptr<UIButton> btnConfirm_;
    std::shared_ptr<UIView> separatorView_;
    std::shared_ptr<UILabel> placeholder_;
    std::shared_ptr<CAShapeLayer> shapeLayer_;
};
