/*
 * Exercises alert views, action sheets and alert controllers through the list of visible alerts,
 * where a test finds an alert, presses a button by index and reads what its delegate or handler
 * recorded. The two older kinds report to a delegate or a click closure, while the controller is
 * presented by another controller and runs its handler once it is gone. Text fields, keyboard and
 * tint colours are checked along the way. The last test covers screen profiles and facts about the
 * device and application.
 */
#include <string>
#include <vector>

#include "platform/ui/alert.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/responder.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class AlertTest : public UiTest {};

// Serves as delegate for both kinds and keeps one log, so the order of callbacks can be compared.
// Alert clicks are noted with tag and index, sheet clicks with the button's title.
class AlertRecorder : public UIAlertViewDelegate, public UIActionSheetDelegate {
public:
    std::vector<std::string> log;
    void clickedButtonAtIndex(UIAlertView& a, long i) override { log.push_back("click " + std::to_string(a.tag) + ":" + std::to_string(i)); }
    void didDismissWithButtonIndex(UIAlertView&, long i) override { log.push_back("gone " + std::to_string(i)); }
    void clickedButtonAtIndex(UIActionSheet& s, long i) override { log.push_back(s.buttonTitleAtIndex(i)); }
};

TEST_F(AlertTest, AlertViewsAndSheetsAreListedAndPressedByIndex)
{
    auto rec = std::make_shared<AlertRecorder>();
    auto first = UIAlertView::make("温馨提示", "确定删除吗?", rec, "取消", {"确定"});
    first->tag = 1213;
    auto second = UIAlertView::make("", "网络错误", rec, "", {"知道了"});
    first->show();
    second->show();
    // With a cancel title, cancel is button 0 and the others start at 1. The second alert has
    // none, so its cancel index is -1.
    EXPECT_EQ(first->cancelButtonIndex, 0);
    EXPECT_EQ(first->firstOtherButtonIndex(), 1);
    EXPECT_EQ(second->cancelButtonIndex, -1);
    ASSERT_EQ(visibleAlerts().size(), 2u);
    EXPECT_EQ(visibleAlerts()[0]->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    // Part of the message is enough to find an alert.
    EXPECT_EQ(findAlert("删除")->alertTag(), 1213);

    findAlert("删除")->pressButton(1);
    // The click is reported before the dismissal, both with the same index.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"click 1213:1", "gone 1"}));
    EXPECT_EQ(visibleAlerts().size(), 1u);
    second->dismissWithClickedButtonIndex(0, false);
    EXPECT_TRUE(visibleAlerts().empty());

    auto sheet = UIActionSheet::make("选择图片", rec, "取消", "", {"拍照", "从相册中选取"});
    sheet->showInView(window);
    // A sheet puts cancel last: the two choices take 0 and 1, cancel takes 2.
    EXPECT_EQ(sheet->cancelButtonIndex, 2);
    EXPECT_EQ(sheet->firstOtherButtonIndex, 0);
    auto withDestructive = UIActionSheet::make("", nullptr, "取消", "删除", {"回复"});
    // A destructive button comes first, at index 0.
    EXPECT_EQ(withDestructive->destructiveButtonIndex, 0);
    EXPECT_EQ(withDestructive->buttonTitleAtIndex(withDestructive->cancelButtonIndex), "取消");
    rec->log.clear();
    visibleAlerts().front()->pressButton(1);
    // Index 1 is the second choice, and the press also takes the sheet off the list.
    EXPECT_EQ(rec->log, std::vector<std::string>{"从相册中选取"});
    EXPECT_TRUE(visibleAlerts().empty());
}

// Guards the text styles: the fields each style has and which of them hides what is typed; the
// first takes the keyboard, the click reads what was typed, and the keyboard goes with the alert.
TEST_F(AlertTest, TextStylesShowTheirFieldsAndHandBackTheText)
{
    const struct {
        UIAlertViewStyle style;
        // One entry for each expected field, in order; true means the field hides its text.
        std::vector<bool> secure;
        // What the click should read. Text is typed into the first field only, so the password
        // field gives an empty string.
        std::vector<std::string> typed;
    } cases[] = {
        {UIAlertViewStyleDefault, {}, {}},
        {UIAlertViewStylePlainTextInput, {false}, {"晚报"}},
        {UIAlertViewStyleSecureTextInput, {true}, {"晚报"}},
        {UIAlertViewStyleLoginAndPasswordInput, {false, true}, {"晚报", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        std::vector<std::string> typed;
        auto alert = UIAlertView::make("登录", "", nullptr, "取消", {"确定"});
        alert->alertViewStyle = c.style;
        // Stops at the first index without a field, so the number of texts read also checks the
        // number of fields. The fields must still be there while the click is handled.
        alert->onClick = [&typed](UIAlertView& shown, long) {
            for (long i = 0; shown.textFieldAtIndex(i); ++i) typed.push_back(shown.textFieldAtIndex(i)->text());
        };
        alert->show();
        const auto shown = alert->panel()->textFields();
        ASSERT_EQ(shown.size(), c.secure.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i], alert->textFieldAtIndex(static_cast<long>(i)));
            EXPECT_EQ(shown[i]->secureTextEntry, c.secure[i]);
        }
        // An index just past the last field and a negative one both give null.
        EXPECT_FALSE(alert->textFieldAtIndex(static_cast<long>(c.secure.size())));
        EXPECT_FALSE(alert->textFieldAtIndex(-1));
        if (!shown.empty()) {
            EXPECT_TRUE(shown[0]->isFirstResponder());
            shown[0]->typeText("晚报");
        }
        alert->pressButton(1);
        EXPECT_EQ(typed, c.typed);
        // Holds for the default style as well, which never took the keyboard.
        EXPECT_FALSE(UIResponder::currentFirstResponder());
        EXPECT_FALSE(Keyboard::isVisible());
    }
}

// Guards a confirmation tinted on its own: its buttons take its tint, and the next alert the
// process-wide one again.
TEST_F(AlertTest, AnOlderAlertsOwnTintColoursItsButtonsOnly)
{
    // Button 0 is cancel, so index 1 reads the colour of the confirming button.
    const auto buttonColour = [](const std::shared_ptr<UIAlertView>& alert) {
        return alert->panel()->buttons().at(1)->titleColorForState(UIControlStateNormal)->hexString();
    };
    auto tinted = UIAlertView::make("", "您将消耗家庭金币兑换当前礼品，确认吗", nullptr, "取消", {"确定"});
    tinted->setTintColor(UIColor::colorWithHexString("#123456"));
    tinted->show();
    EXPECT_EQ(buttonColour(tinted), "#123456");
    tinted->dismissWithClickedButtonIndex(0, false);
    auto plain = UIAlertView::make("", "确认吗", nullptr, "取消", {"确定"});
    plain->show();
    // A new view with no tint of its own supplies the process-wide colour, so the test does not
    // depend on a fixed value.
    EXPECT_EQ(buttonColour(plain), UIView::make()->tintColor()->hexString());
    plain->dismissWithClickedButtonIndex(0, false);
}

TEST_F(AlertTest, AlertControllerRunsTheHandlerAfterDismissalAndReadsTheGlobalTint)
{
    // The alert controller needs another controller to present it, so a root is installed in the
    // window first.
    auto root = UIViewController::make();
    window->setRootViewController(root);
    pump();
    UIView::setDefaultTintColor(UIColor::colorWithHexString("#00A0E9"));
    std::vector<std::string> log;
    auto alert = UIAlertController::alertControllerWithTitle("提示", "", UIAlertControllerStyleAlert);
    // The plain message is empty, so the text found below can only come from the attributed one.
    alert->attributedMessage = NSAttributedString("已复制", {{NSForegroundColorAttributeName, UIColor::redColor()}});
    alert->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyleCancel, nullptr));
    alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyleDefault, [&](auto& a) { log.push_back(a->title); }));
    root->presentViewController(alert, true, [&] { log.push_back("shown"); });
    ASSERT_EQ(visibleAlerts().size(), 1u);
    EXPECT_EQ(visibleAlerts()[0]->alertMessage(), "已复制");
    EXPECT_EQ(alert->buttonTintColor()->hexString(), "#00A0E9");
    // Lets the presentation finish, which runs its completion and puts "shown" in the log.
    advance(1);
    visibleAlerts()[0]->pressButton(1);
    // The alert leaves the list at the press, although its transition is still under way and the
    // handler has not run.
    EXPECT_TRUE(visibleAlerts().empty());
    alert->pressButton(1);  // a second press while it goes away is ignored
    EXPECT_EQ(log, std::vector<std::string>{"shown"});
    advance(kControllerTransitionDuration);
    // The handler ran once, after the transition; the second press did not queue another run.
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "确定"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(visibleAlerts().empty());
}

TEST_F(AlertTest, ScreenProfilesChangeTheScreenClassAndDeviceFacts)
{
    struct Case {
        ScreenProfile profile;
        CGSize points;
        CGFloat scale;
        // Points times scale, for example 414 by 736 at 3 gives 1242 by 2208. The zoomed profile
        // keeps the scale of 3 with 375 by 667 points, which gives 1125 by 2001.
        std::optional<CGSize> pixels;
    } cases[] = {
        {ScreenProfile::phone35(), {320, 480}, 2, CGSize{640, 960}},
        {ScreenProfile::phone4(), {320, 568}, 2, CGSize{640, 1136}},
        {ScreenProfile::phone47(), {375, 667}, 2, CGSize{750, 1334}},
        {ScreenProfile::phone55(), {414, 736}, 3, CGSize{1242, 2208}},
        {ScreenProfile::phone55Zoomed(), {375, 667}, 3, CGSize{1125, 2001}},
    };
    for (const auto& c : cases) {
        UIScreen::setProfile(c.profile);
        auto screen = UIScreen::mainScreen();
        EXPECT_EQ(screen->bounds().size, c.points);
        EXPECT_EQ(screen->scale(), c.scale);
        ASSERT_TRUE(screen->currentMode());
        EXPECT_EQ(screen->currentMode()->size, *c.pixels);
        EXPECT_EQ(UIApplication::sharedApplication()->statusBarFrame(), CGRectMake(0, 0, c.points.width, 20));
    }
    auto noMode = ScreenProfile::phone47();
    // A profile without mode pixels gives a screen whose current mode is null.
    noMode.modePixels.reset();
    noMode.systemVersion = "7.1";
    UIScreen::setProfile(noMode);
    EXPECT_EQ(UIScreen::mainScreen()->currentMode(), nullptr);
    EXPECT_EQ(UIDevice::currentDevice()->systemVersion(), "7.1");
    UIScreen::setProfile(ScreenProfile::pad());
    EXPECT_EQ(UI_USER_INTERFACE_IDIOM(), UIUserInterfaceIdiomPad);
    // A new controller's view takes the screen of the moment.
    EXPECT_EQ(UIViewController::make()->view()->frame(), CGRectMake(0, 0, 768, 1024));

    auto app = UIApplication::sharedApplication();
    app->setStatusBarStyle(UIStatusBarStyleLightContent);
    app->applicationIconBadgeNumber = -1;
    EXPECT_TRUE(app->openURL("tel://10086"));
    EXPECT_FALSE(app->openURL("weixin://pay"));
    // Both addresses are recorded, including the one that could not be opened.
    EXPECT_EQ(app->openedURLs, (std::vector<std::string>{"tel://10086", "weixin://pay"}));
    EXPECT_EQ(app->statusBarStyleLog, std::vector<UIStatusBarStyle>{UIStatusBarStyleLightContent});
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
