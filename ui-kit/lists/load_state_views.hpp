#pragma once
// The states around a network load: the window-wide loading indicator and error message
// (QJNetworkHUD), the no-network view with its reload button (XTNetReloader), the empty-list
// placeholder (RQNoDataView) and the animated loading picture below the bar (RQLoadingView).
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/view.hpp"
#include "platform/ui/window.hpp"

// Class methods only; everything goes on the application's key window (and does nothing without
// one).
class QJNetworkHUD {
public:
    QJNetworkHUD() = delete;

    static std::shared_ptr<UIWindow> window();
    // The toast category's activity indicator.
    static void show();
    static void hide();
    // The progress HUD: clear box, grey label, nothing dimmed behind it.
    static void showHud();
    static void showHudTitle(const std::string& title, bool animated = true);
    static void hideHud(bool animated = true);
    static void hideHudAnimated(bool animated) { hideHud(animated); }
    // A toast in the middle of the window for 0.6 s.
    static void showError();
    static void showError(const std::string& text);

    static constexpr double kErrorDuration = 0.6;
};

// A white view with a no-network picture, "网络不太顺畅喔~" and a "重新加载" button that runs the
// screen's block.
class XTNetReloader : public UIView {
public:
    // `initWithFrame:reloadBlock:`.
    static std::shared_ptr<XTNetReloader> make(CGRect frame, std::function<void()> reloadBlock);
    void initWithFrame(CGRect frame, std::function<void()> reloadBlock);

    void showInView(const std::shared_ptr<UIView>& view);
    void dismiss();
    // The button's action; a reloader without a block does nothing.
    void reloadButtonClicked();
    void layoutSubviews() override;

    // Made on first read and added to the reloader when they have no superview yet.
    std::shared_ptr<UIImageView> nowifiImgView();
    std::shared_ptr<UILabel> lb();
    std::shared_ptr<UIButton> bt();

    std::function<void()> reloadButtonClickBlock;

private:
    using UIView::initWithFrame;
    std::shared_ptr<UIImageView> nowifiImgView_;
    std::shared_ptr<UILabel> lb_;
    std::shared_ptr<UIButton> bt_;
};

// The empty-list placeholder: a picture centred over a grey line of text on a light grey
// background; the screen sets the picture and the text. It lets touches through to the list
// beneath it (a pull started on it refreshes the list).
class RQNoDataView : public UIView {
public:
    // `initWithFrame:withImgWidth:imgHeight:imgY:`.
    static std::shared_ptr<RQNoDataView> make(CGRect frame, CGFloat imgWidth, CGFloat imgHeight, CGFloat imgY);
    void initWithFrame(CGRect frame, CGFloat imgWidth, CGFloat imgHeight, CGFloat imgY);

    std::shared_ptr<UIImageView> imgView;
    std::shared_ptr<UILabel> labTitle;

private:
    using UIView::initWithFrame;
};

// A white view with the animated "loading_news.gif" (320 x 210) centred in it.
class RQLoadingView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    // Clears the picture and leaves the superview.
    void closeImgViewAnimotion();

    std::shared_ptr<UIImageView> imgGif;
};
