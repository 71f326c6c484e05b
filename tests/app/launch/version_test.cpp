/*
 * Checks how an announced version is compared, stored and offered. A launch decides from the
 * record the previous run left under "VERSION", while its own fetch replaces that record for the
 * next start; the offer appears 6.0 seconds after launch. "updateTime" holds the moment the user
 * chose not to be reminded and suppresses the offer for a while. Tests prepare the defaults or
 * script the reply, launch, and move the clock to the deadline.
 */
#include <gtest/gtest.h>

#include "app/launch/app_delegate.hpp"
#include "app/launch/rq_version_model.hpp"
#include "foundation/categories/date_categories.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/application.hpp"
#include "tests/app/app_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

// Builds a record in the shape used both as the server's reply and as the stored "VERSION" object,
// so tests can feed either side with it.
Json versionRecord(const std::string& versions, const std::string& url = "https://down.test/nearwell")
{
    return {{"versions", versions}, {"bewrite", "新版本：更快的新闻和更稳的直播"}, {"url", url},
            {"urltype", "1"}, {"isupdate", 1}, {"versionid", 7}, {"name", "Nearwell"}};
}

class VersionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        defaults().setBool(true, "firstLaunch");
    }
    // Picks the alert by its tag, so another alert on screen does not count as the version offer;
    // null when there is none.
    std::shared_ptr<OnScreenAlert> versionAlert()
    {
        for (const auto& alert : visibleAlerts())
            if (alert->alertTag() == AppDelegate::kVersionAlertTag) return alert;
        return nullptr;
    }
};

TEST(VersionCompare, VersionsComparePartByPartAsNumbers)
{
    struct Case {
        const char* running;
        const char* announced;
        bool older;
    };
    // Parts compare as numbers: 3.10 is newer than 3.9.1 because 10 > 9, though text order says
    // otherwise. A missing part counts as 0, so 3.1 equals 3.1.0 but is older than 3.1.1. An empty
    // announcement makes nothing older, and a letter after the digits is ignored: "1.0.0b" equals
    // 1.0.0.
    const std::vector<Case> cases{
        {"3.0.1", "3.1", true},   {"3.1", "3.1.1", true},  {"3.1", "3.1", false},  {"3.10", "3.9.1", false},
        {"3.9.1", "3.10", true},  {"3.1", "3.1.0", false}, {"1.0.0", "", false},   {"1.0.0", "2", true},
        {"2.0", "1.99.99", false}, {"1.0.0", "1.0.0b", false}, {"1.0.0", "1.0.1b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.running) + " vs " + c.announced);
        EXPECT_EQ(RQVersionModel::isOlder(c.running, c.announced), c.older);
    }
}

TEST_F(VersionTest, TheStoredRecordDecidesAndTheAlertComesSixSecondsAfterStart)
{
    // Launch 1 stores the announcement without an alert; launch 2 shows it after 6.0 s.
    transport().on("", "get.mobile.version", Reply::json(envelope(Json::array({versionRecord("1.2")}))));
    launch();
    // Goes well past the six seconds, so a missing alert means that none was planned, not that it
    // is late.
    advance(10);
    EXPECT_FALSE(versionAlert());
    EXPECT_EQ(defaults().objectForKey("VERSION")["versions"], "1.2");

    // Launch 2's own fetch lands first with the running version: the offer keeps the text and the
    // page of the record that decided (the stored one would read "already the newest").
    Json current = {{"versions", "1.0.0"}, {"bewrite", "当前已是最新版本。"}, {"url", "https://down.test/current"}};
    transport().on("", "get.mobile.version", Reply::json(envelope(Json::array({current}))));
    launch();
    advance(5.99);
    EXPECT_FALSE(versionAlert());
    // The stored record is already 1.0.0 before the alert shows, so the offer below must rest on
    // the 1.2 record read at launch.
    EXPECT_EQ(defaults().objectForKey("VERSION")["versions"], "1.0.0");
    // 5.99 + 0.01 lands exactly on the deadline, pinning the delay from both sides.
    advance(0.01);
    auto alert = versionAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "温馨提示");
    EXPECT_EQ(alert->alertMessage(), "新版本：更快的新闻和更稳的直播");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"暂不更新", "立即更新", "不再提醒"}));
    UIApplication::sharedApplication()->openedURLs.clear();
    // Buttons count from 0 in title order: 0 postpones, 1 opens the page, 2 silences.
    alert->pressButton(1);
    pump();
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs, std::vector<std::string>{"https://down.test/nearwell"});
}

TEST_F(VersionTest, AFailedOrEmptyFetchKeepsTheStoredRecord)
{
    defaults().setObject(versionRecord("1.2"), "VERSION");
    // Three ways to get no usable record: a transport error, an empty list, and "data" holding
    // text instead of a list.
    for (const Reply& reply : {Reply::failure(HttpError::NotConnectedToInternet), Reply::json(envelope(Json::array())),
                               Reply::json({{"data", "x"}})}) {
        transport().once("", "get.mobile.version", reply);
        // Without this flag a callback that is not called would pass unnoticed. It is captured by
        // reference, so the reply has to arrive within advance(1), while the variable still lives.
        bool called = false;
        RQVersionModel::getMobileVerson([&](std::shared_ptr<RQVersionModel> model) {
            called = true;
            EXPECT_FALSE(model);
        });
        advance(1);
        EXPECT_TRUE(called);
        EXPECT_EQ(defaults().objectForKey("VERSION")["versions"], "1.2");
    }
}

TEST_F(VersionTest, TheThreeAnswers)
{
    struct Case {
        std::size_t button;
        std::string url;
        std::vector<std::string> opened;
        bool silenced;
    };
    // The same button gives different results by address: the https page opens, while the
    // itms-services and javascript addresses open nothing. None of these counts as silencing.
    const std::vector<Case> cases{
        {0, "https://down.test/nearwell", {}, false},
        {1, "https://down.test/nearwell", {"https://down.test/nearwell"}, false},
        {1, "itms-services://?action=download", {}, false},
        {1, "javascript:alert(1)", {}, false},
        {2, "https://down.test/nearwell", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " " + c.url);
        defaults().setObject(versionRecord("9.0", c.url), "VERSION");
        // A stamp left by an earlier case would suppress the alert that the next one needs.
        defaults().removeObjectForKey("updateTime");
        UIApplication::sharedApplication()->openedURLs.clear();
        launch();
        advance(6.0);
        auto alert = versionAlert();
        ASSERT_TRUE(alert);
        alert->pressButton(c.button);
        pump();
        EXPECT_EQ(UIApplication::sharedApplication()->openedURLs, c.opened);
        EXPECT_EQ(defaults().objectForKey("updateTime").is_null(), !c.silenced);
        if (c.silenced) {
            // The stamp is text with whole seconds, the same format that the silencing test below
            // writes back.
            EXPECT_EQ(defaults().stringForKey("updateTime"),
                      NSDate_Extension::stringWithDate(NSDate::date(), "yyyy-MM-dd HH:mm:ss"));
        }
    }
}

TEST_F(VersionTest, SilencingHoldsForSixWholeDays)
{
    struct Case {
        const char* name;
        Json updateTime;  // null: none
        bool alert;
    };
    // Turns days into seconds before now: 6.99 days are 603936 s, 864 s short of the seven-day
    // mark of 604800 s.
    auto daysAgo = [](double days) {
        return NSDate_Extension::stringWithDate(NSDate::date().dateByAddingTimeInterval(-days * 86400),
                                                "yyyy-MM-dd HH:mm:ss");
    };
    // Whole elapsed days count: 6.99 is still six and stays silent, 7 brings the offer back. A
    // stamp that cannot be parsed is treated like no stamp, so the offer shows.
    const std::vector<Case> cases{
        {"never", nullptr, true},
        {"six days ago", daysAgo(6), false},
        {"almost seven days ago", daysAgo(6.99), false},
        {"seven days ago", daysAgo(7), true},
        {"unreadable", "last week", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves its alert open; without the reset the next case, which expects
        // none, would find it.
        resetAlerts();
        defaults().setObject(versionRecord("9.0"), "VERSION");
        defaults().setObject(c.updateTime, "updateTime");
        launch();
        advance(6.0);
        EXPECT_EQ(versionAlert() != nullptr, c.alert);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
