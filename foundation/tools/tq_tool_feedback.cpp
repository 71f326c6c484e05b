// The alerts and toasts of TQTool, beside its reply check.
#include "foundation/models/tq_tool.hpp"

#include "platform/core/dispatch.hpp"
#include "platform/core/timer.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/progress_hud.hpp"
#include "platform/ui/view.hpp"
#include "ui-kit/alerts/rq_alert_view.hpp"

// May be called from any thread. Off the main thread the showing is only queued, so the returned
// alert may not be on screen yet; the queued block holds the alert until then.
std::shared_ptr<UIAlertView> TQTool::showAlert(const std::string& message)
{
    auto alert = UIAlertView::make("温馨提示", message, nullptr, "知道了", {});
    if (NSThread::isMainThread()) alert->show();
    else dispatch_async(dispatch_get_main_queue(), [alert] { alert->show(); });
    return alert;
}

// Shows on the calling thread without the switch that showAlert makes, so call it on the main
// thread. The timer's callback holds the alert, which therefore still exists after the 1.0 second
// even if the caller drops the result.
std::shared_ptr<UIAlertView> TQTool::showAlertViewWithTitle(const std::string& title, const std::string& messsage)
{
    auto alert = UIAlertView::make(title, messsage, nullptr, "", {});
    alert->show();
    NSTimer::scheduledTimerWithTimeInterval(
        1.0, nullptr, [alert](NSTimer&) { dimissAlert(alert); }, Json(), false);
    return alert;
}

void TQTool::dimissAlert(const std::shared_ptr<UIAlertView>& alert)
{
    if (alert) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex, true);
}

// Adds the toast to the view and starts its animation at once; the last completion takes it out
// again, so the caller has nothing to clean up. Without a view the result is null.
std::shared_ptr<UILabel> TQTool::showMessage(const std::shared_ptr<UIView>& view)
{
    if (!view) return nullptr;
    CGPoint c = view->center();
    auto label = UIView::make<UILabel>(CGRect{{c.x - 60, c.y - 40}, {160, 80}});
    label->setText("网络不给力呀");
    // No line limit, because the overload with a message may put in a longer text.
    label->numberOfLines = 0;
    label->textAlignment = NSTextAlignmentCenter;
    label->textColor = UIColor::whiteColor();
    label->setBackgroundColor(UIColor::colorWithWhite(0.298, 1));
    label->layer()->cornerRadius = 9;
    // The rounded corners show on the background only when the label is clipped.
    label->setClipsToBounds(true);
    label->setAlpha(0.2);
    label->tag = kToastTag;
    view->addSubview(label);

    // The animation blocks hold the label weakly: if it goes away midway, the remaining steps do
    // nothing instead of keeping it alive.
    std::weak_ptr<UILabel> weak = label;
    UIView::animateWithDuration(0.3, [weak, c] {
        UIView::animateWithDuration(
            0.4,
            [weak, c] {
                // Both later frames are centred on c. With c at (160, 240) this one starts at
                // (100, 215) and is 120 by 50; the fading one starts at (90, 210) and is 140 by
                // 60.
                if (auto l = weak.lock()) {
                    l->setAlpha(0.5);
                    l->setFrame(CGRect{{c.x - 60, c.y - 25}, {120, 50}});
                }
            },
            [weak, c](bool) {
                UIView::animateWithDuration(
                    0.4,
                    [weak, c] {
                        if (auto l = weak.lock()) {
                            l->setAlpha(0);
                            l->setFrame(CGRect{{c.x - 70, c.y - 30}, {140, 60}});
                        }
                    },
                    [weak](bool) {
                        if (auto l = weak.lock()) l->removeFromSuperview();
                    });
            });
    });
    return label;
}

// Swaps the text after the toast has been added and its animation started; the frames do not adapt
// to the new text.
std::shared_ptr<UILabel> TQTool::showMessage(const std::shared_ptr<UIView>& view, const std::string& withMessage)
{
    auto label = showMessage(view);
    if (label) label->setText(withMessage);
    return label;
}

void TQTool::show(const std::string& message) { showTitle("温馨提示", message); }

void TQTool::showTitle(const std::string& title, const std::string& message)
{
    RQAlertView::shareView()->showTitle(title, message);
}

void TQTool::showHud(const std::shared_ptr<UIView>& view, const std::string& title, bool animated)
{
    if (!view) return;
    auto hud = nw::ProgressHud::showHUDAddedTo(view, animated);
    hud->setLabelText(title);
    hud->dimBackground = false;
}

void TQTool::hideHud(const std::shared_ptr<UIView>& view, bool animated)
{
    if (view) nw::ProgressHud::hideHUDForView(view, animated);
}

void TQTool::showHudView(const std::shared_ptr<UIView>& view, const std::string& title, bool animated)
{
    if (!view) return;
    auto hud = nw::ProgressHud::showHUDAddedTo(view, animated);
    // A HUD without interaction takes no touches itself, unlike the one showHud sets up.
    hud->userInteractionEnabled = false;
    hud->setBackgroundColor(UIColor::whiteColor());
    hud->setLabelText(title);
    hud->dimBackground = false;
}

// Hides the view itself as well as its HUD, and showHudView does not make it visible again; the
// caller has to do that before reusing the view.
void TQTool::hideHudView(const std::shared_ptr<UIView>& view, bool animated)
{
    if (!view) return;
    view->setHidden(true);
    nw::ProgressHud::hideHUDForView(view, animated);
}

// The address is not used and the result is null in every case. The effect is on the shared
// manager, whose cache key filter stays set after the call.
std::shared_ptr<UIImage> TQTool::getImageWithUrl(const std::string& /*url*/)
{
    nw::WebImageManager::shared().setCacheKeyFilter(&nw::WebImageManager::keyWithoutQuery);
    return nullptr;
}
