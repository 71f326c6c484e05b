/*
 * Creates plain grey lines and system alerts through static functions that keep no state between
 * calls. The timed alerts share one helper, which shows the alert and lets a timer close it
 * through dimissAlert; the alert with a button is left for the user to close.
 */
#include "ui-kit/alerts/family_tools.hpp"

#include "platform/core/timer.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/image_view.hpp"

namespace {

std::shared_ptr<UIAlertView> showTimedAlert(const std::string& title, const std::string& message)
{
    auto alert = UIAlertView::make(title, message, nullptr, "", {});
    alert->show();
    // The closure holds the alert, so it is still there when the timer fires even if the caller
    // drops the returned pointer. The final false makes the timer fire once.
    NSTimer::scheduledTimerWithTimeInterval(
        FamilyTools::kAlertTimerDuration, nullptr, [alert](NSTimer&) { FamilyTools::dimissAlert(alert); }, Json(),
        false);
    return alert;
}

}  // namespace

std::shared_ptr<UIImageView> FamilyTools::createImgLine(CGRect frame)
{
    auto line = UIView::make<UIImageView>(frame);
    line->setBackgroundColor(UIColor::colorWithRed(0.8, 0.8, 0.8, 1));
    return line;
}

std::shared_ptr<UIAlertView> FamilyTools::showAlert(const std::string& message)
{
    auto alert = UIAlertView::make("温馨提示", message, nullptr, "知道了", {});
    alert->show();
    return alert;
}

std::shared_ptr<UIAlertView> FamilyTools::showAlertTimer(const std::string& message)
{
    return showTimedAlert("温馨提示", message);
}

std::shared_ptr<UIAlertView> FamilyTools::showAlertViewWithTitle(const std::string& /*title*/,
                                                                 const std::string& messsage)
{
    return showTimedAlert("添加失败", messsage);
}

void FamilyTools::dimissAlert(const std::shared_ptr<UIAlertView>& alert)
{
    if (alert) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex, true);
}
