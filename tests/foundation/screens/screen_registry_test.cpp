/*
 * Tests the registry that makes screens by class name from JSON arguments, and the login screen
 * that uses it. A maker registered under a name is run by make, and the result can then be
 * recognised by that name, alone or in a navigation stack. Both registries are static, so the
 * fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ScreenRegistryTest : public UiTest {
protected:
    // Makers in these tests capture locals by reference, so none may outlive its test. The resets
    // run inside the base fixture's set-up and tear-down.
    void SetUp() override
    {
        UiTest::SetUp();
        ScreenRegistry::reset();
        LoginScreen::reset();
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        LoginScreen::reset();
        UiTest::TearDown();
    }
};

TEST_F(ScreenRegistryTest, ScreensAreMadeByNameWithTheirArgumentsAndAnswerTheirName)
{
    Json received;
    ScreenRegistry::registerScreen("SurveyViewController", [&](const Json& arguments) {
        received = arguments;
        return UIViewController::make();
    });
    auto survey = ScreenRegistry::make("SurveyViewController", {{"str", "12"}});
    ASSERT_TRUE(survey);
    EXPECT_EQ(received, Json({{"str", "12"}}));
    EXPECT_EQ(ScreenRegistry::classNameOf(survey), "SurveyViewController");
    // A screen that takes nothing gets an empty dictionary, also when given none.
    ScreenRegistry::make("SurveyViewController", nullptr);
    EXPECT_EQ(received, Json::object());
    // A controller that did not come from the registry answers with an empty name.
    EXPECT_EQ(ScreenRegistry::classNameOf(UIViewController::make()), "");
}

TEST_F(ScreenRegistryTest, AnUnknownNameMakesNothingAndWritesOneLine)
{
    LogCapture log;
    EXPECT_FALSE(ScreenRegistry::make("ShakeViewController", {{"prizeID", 1.0}}));
    // A maker that returns null fails like an unknown name and also logs one line, hence two
    // messages in all.
    ScreenRegistry::registerScreen("Empty", [](const Json&) { return nullptr; });
    EXPECT_FALSE(ScreenRegistry::make("Empty"));
    ASSERT_EQ(log.messages().size(), 2u);
    EXPECT_NE(log.messages()[0].find("ShakeViewController"), std::string::npos);
    EXPECT_FALSE(ScreenRegistry::isRegistered("ShakeViewController"));
}

TEST_F(ScreenRegistryTest, AStackIsSearchedFromTheTopByClassName)
{
    ScreenRegistry::registerScreen("SubmitOrderViewController", [](const Json&) { return UIViewController::make(); });
    ScreenRegistry::registerScreen("RQSafeCheckVC", [](const Json&) { return UIViewController::make(); });
    auto lower = ScreenRegistry::make("SubmitOrderViewController");
    auto upper = ScreenRegistry::make("SubmitOrderViewController");
    auto check = ScreenRegistry::make("RQSafeCheckVC");
    auto navigation = UINavigationController::withRoot(UIViewController::make());
    // From bottom to top the stack is root, lower, upper, check. The search passes check and meets
    // upper before lower.
    navigation->setViewControllers({navigation->viewControllers()[0], lower, upper, check}, false);
    EXPECT_EQ(ScreenRegistry::findInStack(navigation->viewControllers(), "SubmitOrderViewController"), upper);
    EXPECT_FALSE(ScreenRegistry::findInStack(navigation->viewControllers(), "RQMyViewController"));
}

TEST_F(ScreenRegistryTest, TheLoginScreenComesFromTheAccountLibrarysMakerWithTheBlocks)
{
    // With no login maker set, LoginScreen falls back to the maker registered under this name.
    ScreenRegistry::registerScreen("LoginViewController", [](const Json&) { return UIViewController::make(); });
    auto plain = LoginScreen::make({[] {}, [] {}});
    EXPECT_EQ(ScreenRegistry::classNameOf(plain), "LoginViewController");

    int ran = 0;
    LoginScreen::setMaker([&](LoginContinuation continuation) {
        continuation.block();
        continuation.loginSuccess();
        return UIViewController::make();
    });
    auto login = LoginScreen::make({[&] { ++ran; }, [&] { ran += 10; }});
    // The blocks add 1 and 10, so 11 means that each ran exactly once.
    EXPECT_EQ(ran, 11);
    // The screen answers to the login name even though the maker that was set built it.
    EXPECT_EQ(ScreenRegistry::classNameOf(login), "LoginViewController");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
