// What a host's input does to the app (the pointer as one finger, the wheel, typed text and keys),
// and the host loop's drawing.
#include <string>
#include <vector>

#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/screen_host.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/tab_bar_controller.hpp"
#include "platform/ui/text_view.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ScreenHostTest = UiTest;

TEST_F(ScreenHostTest, PointerIsOneFingerThroughHitTesting)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(10, 100, 100, 44));
    window->addSubview(button);
    std::vector<std::string> events;
    button->addTarget(nullptr, "down", [&](auto&) { events.push_back("down"); }, UIControlEventTouchDown);
    button->addTarget(nullptr, "inside", [&](auto&) { events.push_back("inside"); }, UIControlEventTouchUpInside);
    button->addTarget(nullptr, "outside", [&](auto&) { events.push_back("outside"); }, UIControlEventTouchUpOutside);

    ScreenInput input;
    input.fingerMove({50, 120});  // no finger down: nothing
    input.fingerUp({50, 120});
    EXPECT_TRUE(events.empty());

    input.fingerDown({50, 120});
    EXPECT_TRUE(input.fingerIsDown());
    input.fingerUp({52, 121});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "inside"}));

    // Dragged off before lifting; a second down while one is down lifts the first.
    advance(1);
    input.fingerDown({50, 120});
    input.fingerMove({300, 400});
    input.fingerDown({50, 120});
    input.fingerUp({50, 120});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "inside", "down", "outside", "down", "inside"}));
    EXPECT_FALSE(input.fingerIsDown());
    EXPECT_EQ(input.eventCount(), 9u);
}

TEST_F(ScreenHostTest, WheelDragsTheNearestScrollViewThatCanMoveThatWay)
{
    auto outer = UIView::make<UIScrollView>(CGRectMake(0, 0, 320, 568));
    outer->setContentSize({320, 2000});
    window->addSubview(outer);
    // A horizontal strip inside: it takes sideways turns; vertical ones go on to the page.
    auto strip = UIView::make<UIScrollView>(CGRectMake(0, 100, 320, 80));
    strip->setContentSize({960, 80});
    outer->addSubview(strip);

    ScreenInput input;
    EXPECT_EQ(input.scroll({100, 140}, {0, 40}), outer);
    advance(1);
    EXPECT_DOUBLE_EQ(outer->contentOffset().y, 40);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, 0);

    EXPECT_EQ(input.scroll({100, 140 - 40}, {80, 0}), strip);
    advance(1);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, 80);

    // Past the top it bounces back on the clock, as a finger's drag would.
    input.scroll({100, 400}, {0, -200});
    advance(2);
    EXPECT_DOUBLE_EQ(outer->contentOffset().y, 0);

    // Nothing scrollable under the pointer.
    outer->setScrollEnabled(false);
    EXPECT_EQ(input.scroll({100, 400}, {0, 40}), nullptr);
}

TEST_F(ScreenHostTest, TextAndKeysGoToTheFocusedTextInput)
{
    struct Delegate : UITextFieldDelegate {
        int returns = 0;
        bool textFieldShouldReturn(UITextField&) override
        {
            ++returns;
            return true;
        }
    };
    auto delegate = std::make_shared<Delegate>();
    auto field = UIView::make<UITextField>(CGRectMake(10, 100, 300, 40));
    field->setDelegate(delegate);
    window->addSubview(field);
    auto note = UIView::make<UITextView>(CGRectMake(10, 200, 300, 100));
    window->addSubview(note);

    ScreenInput input;
    EXPECT_FALSE(input.typeText("晚报"));  // nothing focused
    EXPECT_FALSE(input.pressKey(ScreenKey::Return));

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(input.typeText("晚报"));  // an input method's commit
    EXPECT_TRUE(input.typeText("ab", true));
    EXPECT_TRUE(input.pressKey(ScreenKey::Backspace));
    EXPECT_EQ(field->text(), "晚报a");
    EXPECT_TRUE(input.pressKey(ScreenKey::Return));
    EXPECT_EQ(delegate->returns, 1);

    ASSERT_TRUE(note->becomeFirstResponder());
    input.typeText("一");
    input.pressKey(ScreenKey::Return);
    input.typeText("二");
    EXPECT_EQ(note->text(), "一\n二");
    note->editable = false;
    EXPECT_FALSE(input.typeText("三"));
}

// A host that plays input on its waits and records what it was shown.
class ScriptedHost : public ScreenHost {
public:
    std::vector<std::function<void(ScreenInput&)>> waits;
    std::vector<std::shared_ptr<UIImage>> frames;
    std::size_t turn = 0;

    void present(const std::shared_ptr<UIImage>& frame) override { frames.push_back(frame); }
    bool waitForEvents(double, ScreenInput& input) override
    {
        if (turn >= waits.size()) return false;  // the member closes the window
        waits[turn++](input);
        return true;
    }
    void wake() override {}
};

TEST_F(ScreenHostTest, HostLoopDrawsAtStartAndAfterInputButNotWhileNothingHappens)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 320, 568));
    button->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(button);
    button->addTarget(nullptr, "paint", [&](auto&) { button->setBackgroundColor(UIColor::redColor()); },
                      UIControlEventTouchUpInside);

    ScriptedHost host;
    host.waits = {
        [](ScreenInput&) {},  // nothing happens: no new frame
        [](ScreenInput& input) {
            input.fingerDown({100, 100});
            input.fingerUp({100, 100});
        },
        [](ScreenInput&) {},
    };
    ScreenInput input;
    runScreenHost(host, input, 0);
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_EQ(host.frames[0]->pixelAt(20, 20), (RGBA8{255, 255, 255, 255}));
    EXPECT_EQ(host.frames[1]->pixelAt(20, 20), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(host.frames[1]->CGImage()->width(), 640);
}


TEST_F(ScreenHostTest, TheHostsBackPopsTheFrontStackOrDismissesWhatIsPresented)
{
    // Guards the window's way back (Escape, the mouse's back button): a screen without a back
    // control of its own was a trap in the desktop window.
    auto make = [] { return UIViewController::make<UIViewController>(); };
    auto home = make(), article = make(), comments = make(), other = make();
    auto news = UINavigationController::withRootViewController(home);
    auto tabs = UIViewController::make<UITabBarController>();
    tabs->setViewControllers({news, UINavigationController::withRootViewController(other)});
    window->setRootViewController(tabs);
    pump();
    news->pushViewController(article, false);
    news->pushViewController(comments, false);
    pump();
    ScreenInput input;

    // A presented stack in front: its own screens first, then the stack itself.
    auto sheetRoot = make(), sheetNext = make();
    auto sheet = UINavigationController::withRootViewController(sheetRoot);
    comments->presentViewController(sheet, false);
    sheet->pushViewController(sheetNext, false);
    pump();
    EXPECT_TRUE(input.goBack());
    advance(1);
    EXPECT_EQ(sheet->topViewController(), sheetRoot);
    EXPECT_TRUE(input.goBack());
    advance(1);
    EXPECT_EQ(comments->presentedViewController(), nullptr);

    // A photo browser over the window (a portrait shown from its row) closes before any screen.
    auto browser = PhotoBrowser::withPhotos({PhotoBrowserPhoto::photoWithURL("http://img/avatar.png")});
    browser->showInKeyWindow();
    EXPECT_TRUE(input.goBack());
    EXPECT_FALSE(browser->isShownInWindow());
    EXPECT_EQ(news->topViewController(), comments);

    // The selected tab's stack, one screen at a time, down to its first screen.
    EXPECT_TRUE(input.goBack());
    advance(1);
    EXPECT_EQ(news->topViewController(), article);
    // A screen that turns the phone's back off keeps it.
    news->interactivePopGestureRecognizer()->setEnabled(false);
    EXPECT_FALSE(input.goBack());
    news->interactivePopGestureRecognizer()->setEnabled(true);
    EXPECT_TRUE(input.goBack());
    advance(1);
    EXPECT_EQ(news->topViewController(), home);
    EXPECT_FALSE(input.goBack()) << "nothing under the first screen";
    EXPECT_EQ(news->topViewController(), home);

    // A single presented screen is dismissed.
    auto modal = make();
    tabs->presentViewController(modal, false);
    pump();
    EXPECT_TRUE(input.goBack());
    advance(1);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);

    // An alert waits for its answer: the back does nothing under it.
    news->pushViewController(article, false);
    pump();
    auto alert = UIAlertView::make("提示", "确定离开？", nullptr, "取消", {});
    alert->show();
    pump();
    EXPECT_FALSE(input.goBack());
    EXPECT_EQ(news->topViewController(), article);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
