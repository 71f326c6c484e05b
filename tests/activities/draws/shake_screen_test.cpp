// The shake screen as the member meets it: a shake draws once, the outcome shows at 4.0 s (or when
// a late reply comes), and only this draw's reply is ever shown.
#include "activities/draws/qj_shake_view_controller.hpp"
#include "activities/draws/shake_outcome.hpp"
#include "platform/device/audio.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/touch.hpp"
#include "tests/activities/draws/draws_test.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

// The values in extra are written after the defaults, so they win: luckyReply(-9, {{"recode", 2}})
// keeps level 0 and turns recode from 0 into 2. A test names just the fields it depends on.
Json luckyReply(std::int64_t state, const Json& extra = Json::object())
{
    Json record = {{"userid", "57"}, {"state", state}, {"msg", ""}, {"recode", 0}, {"awardname", ""}, {"level", 0}};
    for (const auto& [key, value] : extra.items()) record[key] = value;
    return drawEnvelope({record});
}

// Title and message are joined with "|", so one comparison checks both texts as well as the number
// and order of the alerts still open.
std::vector<std::string> alertMessages()
{
    std::vector<std::string> messages;
    for (const auto& alert : nw::visibleAlerts()) messages.push_back(alert->alertTitle() + "|" + alert->alertMessage());
    return messages;
}

std::vector<std::string> soundsPlayed()
{
    std::vector<std::string> names;
    for (const auto& play : nw::AudioPlayback::plays())
        names.push_back(play.url.substr(play.url.find_last_of('/') + 1));
    return names;
}

class ShakeScreenTest : public DrawsTest {
protected:
    void SetUp() override
    {
        DrawsTest::SetUp();
        signIn(kPhoneMember);
        // The plays are kept in static state, so sounds from an earlier test would otherwise be
        // counted by soundsPlayed().
        nw::AudioPlayback::reset();
    }
    void TearDown() override
    {
        nw::resetAlerts();
        DrawsTest::TearDown();
    }

    // The id 12 comes back in the share address as drawid=12. The screen is also kept in the
    // fixture, which keeps the controller alive after a test pops it.
    std::shared_ptr<QJShakeViewController> openShake(bool over = false)
    {
        screen = open(QJShakeViewController::initWithId(12, over));
        return screen;
    }
    // Counts the draw requests since the test began, not since the last check, so a second draw is
    // expected as 2.
    std::size_t draws() { return transport().requestsNamed("get.draw.lucky").size(); }

    std::shared_ptr<QJShakeViewController> screen;
};

TEST_F(ShakeScreenTest, OutcomeOfEachResultCode)
{
    // Guards the panels: each result code shows its own picture and lines.
    using nw::draws::ShakeOutcome;
    // The award name is filled in for each reply, so the rows with another or an empty small line
    // also prove that the name is shown for wins alone.
    auto response = [](std::int64_t state, std::int64_t level, std::int64_t recode, const std::string& msg) {
        auto made = std::make_shared<QJShakeResponse>();
        made->state = state;
        made->level = level;
        made->recode = recode;
        made->msg = msg;
        made->awardname = "龙井茶礼盒";
        return made;
    };
    // Level 3 has a name, level 12 has none and leaves the line empty, yet both are wins. For
    // state -9 the recode is the number of tries left, here 2. State 0 shows the server's msg, and
    // an empty msg or no reply at all falls back to the general error text.
    const struct {
        std::shared_ptr<QJShakeResponse> reply;
        ShakeOutcome::Kind kind;
        std::string picture, tip, tipSmall;
    } cases[] = {
        {response(1, 3, 0, ""), ShakeOutcome::Win, "", "三等奖", "龙井茶礼盒"},
        {response(1, 12, 0, ""), ShakeOutcome::Win, "", "", "龙井茶礼盒"},
        {response(-11, 0, 0, ""), ShakeOutcome::Finished, "yao_qiangguang", "", ""},
        {response(-9, 0, 2, ""), ShakeOutcome::Panel, "yao_weizhong", "没有中奖哦", "您还有2次摇奖机会"},
        {response(-7, 0, 0, ""), ShakeOutcome::Panel, "yao_yizhong", "已经中奖了哦", "把机会留给其他人吧"},
        {response(-6, 0, 0, ""), ShakeOutcome::Panel, "yao_wujihui", "本场摇奖机会已用尽", "记得下次再来摇哦"},
        {response(0, 0, 0, "本次活动仅限本市读者参与"), ShakeOutcome::Alert, "", "本次活动仅限本市读者参与", ""},
        {response(0, 0, 0, ""), ShakeOutcome::Alert, "", "哎呀出错啦！", ""},
        {nullptr, ShakeOutcome::Alert, "", "哎呀出错啦！", ""},
    };
    for (const auto& c : cases) {
        // The last row passes a null pointer, which is how a draw without a reply is judged.
        const ShakeOutcome outcome = nw::draws::outcomeOf(c.reply.get());
        const std::string label = c.reply ? std::to_string(c.reply->state) : "none";
        EXPECT_EQ(outcome.kind, c.kind) << label;
        EXPECT_EQ(outcome.picture, c.picture) << label;
        EXPECT_EQ(outcome.tip, c.tip) << label;
        EXPECT_EQ(outcome.tipSmall, c.tipSmall) << label;
    }
}

TEST_F(ShakeScreenTest, AShakeDrawsOnceAndShowsTheWinAtFourSeconds)
{
    // Guards the draw: one request for shakes within the 4 s, the end sound and the panel at 4.0 s,
    // no draw while the panel is open.
    transport().on("", "get.draw.lucky", Reply::json(luckyReply(1, {{"level", 3}, {"awardname", "龙井茶礼盒"}})));
    openShake();
    nw::shakeDevice();
    advance(1.0);
    // The second shake falls at 1.0 s, inside the first draw's 4 s, and must not send a request.
    nw::shakeDevice();
    // 1.0 + 2.9 makes 3.9 s: the reply has long arrived, but the panel and the end sound are still
    // held back.
    advance(2.9);
    EXPECT_EQ(draws(), 1u);
    EXPECT_TRUE(screen->lucklyView->hidden());
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>({"sound_shake.mp3"}));
    // The clock passes 4.0 s here and stands at 4.1 s.
    advance(0.2);
    EXPECT_FALSE(screen->lucklyView->hidden());
    EXPECT_EQ(screen->lucklyLevel->text(), "三等奖");
    EXPECT_EQ(screen->lucklyLevelTip->text(), "龙井茶礼盒");
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>({"sound_shake.mp3", "sound_finish.mp3"}));

    // The 5 s are longer than a full draw, so a draw wrongly started behind the open panel would
    // have had time to show itself.
    nw::shakeDevice();
    advance(5);
    EXPECT_EQ(draws(), 1u);
    // Closing the panel allows the next draw.
    screen->colseView();
    nw::shakeDevice();
    // No time needs to pass before the count: the request leaves with the shake, and just its
    // outcome waits for the 4 s.
    pump();
    EXPECT_EQ(draws(), 2u);
}

TEST_F(ShakeScreenTest, ALateReplyShowsWhenItComesAndAFailureNeverShowsAnEarlierWin)
{
    // Guards the decided change: a draw shows only its own reply; a failure says so.
    transport().once("", "get.draw.lucky", Reply::json(luckyReply(-9, {{"recode", 2}}), 6.0));
    openShake();
    nw::shakeDevice();
    advance(4.1);
    // At 4.1 s there is nothing to show yet. The hand picture is back, but isShake stays false, so
    // no new draw can start while this one's reply is outstanding.
    EXPECT_TRUE(screen->tipFullView->hidden());
    EXPECT_FALSE(screen->imgShakehandBg->hidden());
    EXPECT_FALSE(screen->isShake);
    // 4.1 + 2.0 makes 6.1 s, just past the reply, which now opens the panel without waiting for
    // another shake.
    advance(2.0);
    EXPECT_FALSE(screen->tipFullView->hidden());
    EXPECT_EQ(screen->tipFullTipSmall->text(), "您还有2次摇奖机会");
    // An open panel blocks drawing, so it has to be closed before the next shake can count.
    screen->colseView();

    // A win, then a draw that fails: the alert, not the win again; drawing is allowed at once.
    transport().once("", "get.draw.lucky", Reply::json(luckyReply(1, {{"level", 1}, {"awardname", "降噪耳机"}})));
    nw::shakeDevice();
    advance(4.1);
    // Stops the test if the win never showed, because the failure below proves something only when
    // an earlier win could reappear.
    ASSERT_FALSE(screen->lucklyView->hidden());
    screen->colseView();
    transport().once("", "get.draw.lucky", Reply::failure(nw::HttpError::NotConnectedToInternet));
    nw::shakeDevice();
    advance(4.1);
    EXPECT_TRUE(screen->lucklyView->hidden());
    EXPECT_EQ(alertMessages(), std::vector<std::string>({"温馨提示|哎呀出错啦！"}));
    // True although the alert is still open: unlike a panel, it does not have to be closed before
    // the next draw.
    EXPECT_TRUE(screen->isShake);
}

TEST_F(ShakeScreenTest, AReplyAfterLeavingIsDropped)
{
    // Arrives 2.0 s after the shake, when the screen has been left. Its msg would raise an alert
    // if the reply were still handled.
    transport().on("", "get.draw.lucky", Reply::json(luckyReply(0, {{"msg", "活动已结束"}}), 2.0));
    openShake();
    nw::shakeDevice();
    // The fixture's pointer keeps the controller alive, so the silence checked below comes from
    // the screen dropping the reply and not from its destruction.
    navigation->popViewControllerAnimated(false);
    advance(5);
    EXPECT_TRUE(alertMessages().empty());
    // The end sound still plays: the draw ran its course.
    EXPECT_EQ(soundsPlayed().size(), 2u);
}

TEST_F(ShakeScreenTest, OpenedOverItNeverDraws)
{
    openShake(true);
    // A draw opened as over shows the same picture that state -11 leads to, without asking the
    // server.
    EXPECT_EQ(screen->imgShakehandBg->image(), UIImage::imageNamed("yao_qiangguang"));
    nw::shakeDevice();
    advance(5);
    EXPECT_EQ(draws(), 0u);
}

TEST_F(ShakeScreenTest, AllPrizesGoneEndsDrawingForGood)
{
    transport().on("", "get.draw.lucky", Reply::json(luckyReply(-11)));
    openShake();
    nw::shakeDevice();
    advance(4.1);
    EXPECT_EQ(screen->imgShakehandBg->image(), UIImage::imageNamed("yao_qiangguang"));
    // State -11 changes the picture behind the hand and opens no panel. Nothing is there to close,
    // so the refused shake below is due to the ended draw alone.
    EXPECT_TRUE(screen->tipFullView->hidden());
    nw::shakeDevice();
    advance(5);
    EXPECT_EQ(draws(), 1u);
}

TEST_F(ShakeScreenTest, TheShareOfAWinAndItsGoldToast)
{
    // Guards the share's texts and address, and the toast that needs a network.
    transport().on("", "get.draw.lucky", Reply::json(luckyReply(1, {{"level", 3}, {"awardname", "龙井茶礼盒"}})));
    openShake();
    // Before a win there is nothing to share, and the result is empty.
    EXPECT_FALSE(screen->shareText());
    nw::shakeDevice();
    advance(4.1);
    auto text = screen->shareText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->title, "我在TarnwickApp中了龙井茶礼盒，大家快来参加吧");
    EXPECT_EQ(text->text, "摇一摇赢大奖");
    // drawid is the 12 given by openShake, and drawuserid is 57, the userid of the reply.
    EXPECT_EQ(text->url, "http://m.test/AwardShare/share?drawid=12&drawuserid=57");
    nw::tapView(screen->lucklyShare);
    pump();
    // Asserted because the next line reads through the pointer.
    ASSERT_TRUE(screen->sharePop);
    EXPECT_EQ(screen->sharePop->shareTitle, text->title);

    // Toasts are counted among the window's direct subviews by their type. Each successful cast
    // adds 1.
    auto goldAlerts = [this] {
        std::size_t count = 0;
        for (const auto& view : window->subviews()) count += std::dynamic_pointer_cast<QJGlodAlert>(view) != nullptr;
        return count;
    };
    transport().setNetworkAvailable(false);
    nw::NetworkMonitor::shared().simulate(nw::NetworkConditions::offline());
    screen->showGlod("分享成功");
    EXPECT_EQ(goldAlerts(), 0u);
    // Just the monitor goes back online while the transport stays unavailable, so it is the
    // monitor's state that decides whether the toast appears.
    nw::NetworkMonitor::shared().simulate(nw::NetworkConditions::wifi());
    // The end of a share does three things at once: it shows the toast, lets go of the share sheet
    // and closes the win panel.
    screen->shareOver();
    advance(0.3);
    EXPECT_EQ(goldAlerts(), 1u);
    EXPECT_FALSE(screen->sharePop);
    EXPECT_TRUE(screen->lucklyView->hidden());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
