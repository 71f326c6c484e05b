// The QR scanner and the older shake screen as the member meets them. The draw codes were made
// with `openssl enc -des-cbc -provider legacy` (key and vector "abcd1234", the test request key)
// over percent-encoded JSON, never with our own cipher.
#include <limits>

#include "activities/draws/draw_code.hpp"
#include "activities/draws/scan_view_controller.hpp"
#include "activities/draws/shake_view_controller.hpp"
#include "platform/device/capture.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/touch.hpp"
#include "tests/activities/draws/draws_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

// {"DrawId":12}
constexpr const char* kDraw12 = "b971206e24d855933e31e7fb0f10295ba53d1fc97e90ccbe";

class ScannerTest : public DrawsTest {
protected:
    void SetUp() override
    {
        DrawsTest::SetUp();
        signIn(kPhoneMember);
        nw::Camera::reset();
        transport().on("", "get.draw.detail",
                       Reply::json(drawEnvelope({{{"drawid", 12}, {"state", 1}, {"totalCount", 10}, {"useCount", 4}}})));
    }
    void TearDown() override
    {
        nw::Camera::reset();
        nw::resetAlerts();
        DrawsTest::TearDown();
    }
    std::shared_ptr<ScanViewController> openScanner() { return open(UIViewController::make<ScanViewController>()); }
    std::vector<std::int64_t> drawsAsked()
    {
        std::vector<std::int64_t> ids;
        for (const auto& sent : sentParameters(transport(), "get.draw.detail")) ids.push_back(sent["DrawId"]);
        return ids;
    }
};

// Guards the scanned-code chain: only a draw code of our key whose "DrawId" is a whole number from
// 1 up asks for a draw; anything else is an alert, with "打开链接" only for an http(s) address, and
// that button opens the address and nothing else.
TEST_F(ScannerTest, EachScannedTextAsksForItsDrawOrShowsTheAlert)
{
    struct Case {
        std::string text;
        std::optional<std::int64_t> drawId;
        bool linkButton = false;
    };
    const std::string upper = [] {
        std::string text = kDraw12;
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }();
    const std::vector<Case> cases = {
        {kDraw12, 12},
        {upper, 12},
        // {"DrawId": 12,"name":"晚报 抽奖"} with "+" and "%20" for the blanks
        {"b971206e24d855933e31e7fb0f10295bd4643b7a85d9074c8df2877eebafe12abb5715a0ac81c05063d8ffd8dec174966acfcafe4f3"
         "bbd4d1d92771de62a86922856cac8883a23d4ad7953abdebc01bd8908a6b51851fc4c",
         12},
        {"b971206e24d855933e31e7fb0f10295bc07f5fbb17de0a519446092db47e6279", 12},  // {"DrawId":"12"}
        {"004bdedefcdf41f4e114f2f97fd10c4d87f6a82799dadfd4", std::nullopt},        // another key's code
        {"http://m.tarnwick.test/a?b=1", std::nullopt, true},
        {"https://m.tarnwick.test/draw", std::nullopt, true},
        {"tqvb://open?type=drawlist&id=0", std::nullopt},
        {"tel:10086", std::nullopt},
        {"b971206e24d855933e31e7fb0f10295ba53d1fc97e90ccb", std::nullopt},  // odd length
        {"zz71206e24d855933e31e7fb0f10295ba53d1fc97e90ccbe", std::nullopt},  // junk characters
        {"36d1f6694f98be0900842dde3b3d3b20", std::nullopt},                  // hello world
        {"6241eb53237959db8c5d7a8df6b732ab", std::nullopt},                  // [12]
        {"1bc64c9c2270413a", std::nullopt},                                  // {}
        {"b971206e24d855933e31e7fb0f10295b19c84a81b4da5dac", std::nullopt},  // {"DrawId":0}
        {"b971206e24d855933e31e7fb0f10295b01225e1bc5c7649b", std::nullopt},  // {"DrawId":-3}
        {"b971206e24d855933e31e7fb0f10295b5fc1da5ade703c471cb40eccf15cd688", std::nullopt},  // 12.5
        {"bf14f097e74e4eb2b00da3c42030e12d9b3a3100846fb0d1", std::nullopt},                  // {"x":1}
        {"b971206e24d855933e31e7fb0f10295b160c25a994ac3a609cc4b8b684e73738", std::nullopt},  // a broken escape
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        transport().clearRecord();
        nw::resetAlerts();
        UIApplication::sharedApplication()->openedURLs.clear();
        auto scanner = openScanner();
        ASSERT_TRUE(scanner->session && scanner->session->isRunning());
        nw::Camera::showCode(c.text);
        pump();
        EXPECT_FALSE(scanner->session->isRunning());
        if (c.drawId) {
            EXPECT_EQ(drawsAsked(), std::vector<std::int64_t>{*c.drawId});
            EXPECT_TRUE(nw::visibleAlerts().empty());
            EXPECT_EQ(topName(), "ShakeViewController");
            navigation->popToRootViewControllerAnimated(false);
            pump();
            continue;
        }
        EXPECT_TRUE(drawsAsked().empty());
        auto alert = nw::findAlert(c.text.substr(0, 20));
        ASSERT_TRUE(alert);
        const auto buttons = alert->buttonTitles();
        EXPECT_EQ(buttons.size(), c.linkButton ? 2u : 1u);
        alert->pressButton(buttons.size() - 1);
        advance(1);
        const auto& openedURLs = UIApplication::sharedApplication()->openedURLs;
        EXPECT_EQ(openedURLs, c.linkButton ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

// Guards the draw's gate and what it is opened with: the prizes left go along, a guest and a
// member without a phone get their screens, a failed detail says so and scans again.
TEST_F(ScannerTest, ADrawCodeOpensTheShakeScreenAfterTheChecks)
{
    auto scanner = openScanner();
    nw::Camera::showCode(kDraw12);
    pump();
    ASSERT_EQ(topName(), "ShakeViewController");
    auto shake = std::dynamic_pointer_cast<ShakeViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(shake);
    EXPECT_EQ(shake->PrizeID, 12);
    EXPECT_EQ(shake->prizeGone, 6);
    navigation->popViewControllerAnimated(false);
    scanner->viewWillAppear(false);
    pump();
    EXPECT_TRUE(scanner->session->isRunning());  // a new capture after returning

    for (const Json& member : {Json(), kNoPhoneMember}) {
        if (member.is_null())
            signOut();
        else
            signIn(member);
        opened.clear();
        scanner->viewWillAppear(false);
        nw::Camera::showCode(kDraw12);
        pump();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back().first, member.is_null() ? "LoginViewController" : "BindPhoneViewController");
        navigation->popToViewController(scanner, false);
        pump();
    }

    // Counts past the ends of the server's numbers keep to the ends of the shake screen's count.
    signIn(kPhoneMember);
    transport().once("", "get.draw.detail",
                     Reply::json(drawEnvelope({{{"drawid", 12},
                                                {"state", 1},
                                                {"totalCount", std::numeric_limits<std::int64_t>::max()},
                                                {"useCount", -2}}})));
    scanner->viewWillAppear(false);
    nw::Camera::showCode(kDraw12);
    pump();
    shake = std::dynamic_pointer_cast<ShakeViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(shake);
    EXPECT_EQ(shake->prizeGone, std::numeric_limits<std::int32_t>::max());
    navigation->popToViewController(scanner, false);
    pump();

    transport().on("", "get.draw.detail", Reply::json(drawEnvelope({})));
    scanner->viewWillAppear(false);
    nw::Camera::showCode(kDraw12);
    pump();
    EXPECT_EQ(navigation->viewControllers().back(), scanner);
    EXPECT_TRUE(scanner->session->isRunning());
}

// Guards the line's sweep (y 110 + 2n, turning after 140 steps of 0.02 s) and the camera refused.
TEST_F(ScannerTest, TheLineSweepsTheFrameAndARefusedCameraSaysSo)
{
    auto scanner = openScanner();
    advance(0.02 * 70);
    EXPECT_NEAR(scanner->line->frame().origin.y, 110 + 2 * 70, 2.5);
    advance(0.02 * 70);
    EXPECT_NEAR(scanner->line->frame().origin.y, 110 + 2 * 140, 2.5);
    advance(0.02 * 40);
    EXPECT_NEAR(scanner->line->frame().origin.y, 110 + 2 * 100, 2.5);

    nw::Camera::setAuthorization(AVAuthorizationStatus::Denied);
    auto refused = openScanner();
    auto alert = nw::findAlert("相机未授权");
    ASSERT_TRUE(alert);
    alert->pressButton(0);
    advance(1);
    EXPECT_NE(navigation->viewControllers().back(), refused);  // popped, as it was pushed
}

// Guards the older shake screen's outcome table.
TEST(ShakeOutcomeTest, EachResultCodeShowsItsPanelOrTheAlert)
{
    using Outcome = ShakeViewController::Outcome;
    struct Case {
        Json record;
        Outcome::Kind kind;
        std::string background, stars, name;
    };
    const std::vector<Case> cases = {
        {{{"state", 1}, {"level", 1}, {"awardname", "降噪耳机"}}, Outcome::Win, "zhongjiang5 bg", "5-star.png",
         "降噪耳机"},
        {{{"state", 1}, {"level", 5}, {"awardname", "书签"}}, Outcome::Win, "zhongjiang1 bg", "1-star.png", "书签"},
        {{{"state", -18}}, Outcome::Return, "sorry", "", ""},
        {{{"state", -9}}, Outcome::Return, "help", "", ""},
        {{{"state", -7}}, Outcome::Return, "yizhongjiang", "", ""},
        {{{"state", -6}}, Outcome::Return, "die", "", ""},
        {{{"state", 0}, {"msg", "活动未开始或已结束"}}, Outcome::Alert, "", "", "活动未开始或已结束"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        const auto outcome = ShakeViewController::outcomeOf(&c.record);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.background, c.background);
        EXPECT_EQ(outcome.stars, c.stars);
        EXPECT_EQ(outcome.name, c.name);
    }
    EXPECT_EQ(ShakeViewController::outcomeOf(nullptr).kind, Outcome::Alert);
}

class OlderShakeTest : public DrawsTest {
protected:
    void SetUp() override
    {
        DrawsTest::SetUp();
        signIn(kPhoneMember);
    }
    std::shared_ptr<ShakeViewController> openShake(std::int32_t prizeGone)
    {
        auto screen = UIViewController::make<ShakeViewController>();
        screen->PrizeID = 12;
        screen->prizeGone = prizeGone;
        return open(screen);
    }
};

// Guards the draw's clock and its rules: one call per shake, none while a draw runs, the outcome
// at 4.66 s (or when a late reply comes), a failure after a win shows no win, none after prizeGone 0.
TEST_F(OlderShakeTest, OneShakeOneDrawShownAtItsTimeAndOnlyItsOwnReply)
{
    transport().on("", "get.draw.lucky",
                   Reply::json(drawEnvelope({{{"state", 1}, {"level", 3}, {"awardname", "龙井茶礼盒"}, {"number", 57}}})));
    auto shake = openShake(6);
    shake->motionBegan(UIEventSubtypeMotionShake, nullptr);
    pump();
    shake->motionBegan(UIEventSubtypeMotionShake, nullptr);
    EXPECT_EQ(transport().requestsNamed("get.draw.lucky").size(), 1u);
    advance(4.5);
    EXPECT_TRUE(shake->starView->hidden());
    advance(0.2);
    EXPECT_FALSE(shake->starView->hidden());
    EXPECT_EQ(shake->labPrizeName->text(), "龙井茶礼盒");
    shake->btnClickedForDismissStarView();

    transport().once("", "get.draw.lucky", Reply::failure(nw::HttpError::NotConnectedToInternet));
    shake->motionBegan(UIEventSubtypeMotionShake, nullptr);
    advance(5);
    EXPECT_TRUE(shake->starView->hidden());  // not the earlier win
    EXPECT_TRUE(shake->isShake);

    transport().once("", "get.draw.lucky", Reply::json(drawEnvelope({{{"state", -9}}}), 4.9));
    shake->motionBegan(UIEventSubtypeMotionShake, nullptr);
    advance(4.8);
    EXPECT_TRUE(shake->returnView->hidden());
    advance(0.3);
    EXPECT_FALSE(shake->returnView->hidden());
    EXPECT_EQ(transport().requestsNamed("get.draw.lucky").size(), 3u);

    auto over = openShake(0);
    over->motionBegan(UIEventSubtypeMotionShake, nullptr);
    pump();
    EXPECT_EQ(transport().requestsNamed("get.draw.lucky").size(), 3u);
}

// Guards the hand: the resting hand stayed drawn under the moving one, two hands for the draw's
// 4.66 s; it comes back when the outcome shows.
TEST_F(OlderShakeTest, OneHandShowsWhileADrawRuns)
{
    transport().on("", "get.draw.lucky", Reply::json(drawEnvelope({{{"state", -9}}})));
    auto shake = openShake(6);
    const CGRect place = shake->imgShakehand->frame();
    const auto handsShown = [&] {
        int hands = 0;
        for (const auto& view : shake->view()->subviews())
            if (auto picture = std::dynamic_pointer_cast<UIImageView>(view))
                hands += !picture->hidden() && picture->image() && picture->frame() == place;
        return hands;
    };
    EXPECT_EQ(handsShown(), 1);
    nw::shakeDevice();
    pump();
    ASSERT_EQ(transport().requestsNamed("get.draw.lucky").size(), 1u);
    advance(2.0);
    EXPECT_EQ(handsShown(), 1);
    EXPECT_FALSE(shake->imgShakehand->hidden());
    advance(2.7);
    EXPECT_FALSE(shake->returnView->hidden());
    EXPECT_TRUE(shake->imgShakehand->hidden());
    EXPECT_EQ(handsShown(), 1);
}

}  // namespace NW_UNITY_ID
}  // namespace
