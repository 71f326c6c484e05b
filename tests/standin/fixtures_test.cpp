// Picking a call's fixture by its parameters, the end of paged lists, and the stand-in's address
// filled into what it sends.
#include <fstream>

#include "standin/fixtures.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class FixturesTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        folder = scratch() / "news";
        write("get.ad.list.json", "default ads");
        write("get.ad.list/adtype=welcomead.json", "welcome ad");
        write("get.ad.list/adtype=tanchuangad.json", "pop-up ad");
        write("get.news.list.json", "channel list page 1");
        write("get.news.list/channel=8.json", "channel 8 page 1");
        write("get.news.list/channel=8,pageIndex=2.json", "channel 8 page 2");
        write("get.news.list/keyword=%E6%99%9A%E6%8A%A5%2C%E5%A4%A9.json", "search 晚报,天");
        write("set.member.login.json", "wrong password");
        write("set.member.login/password=123456.json", "signed in");
        write("set.member.login/notes.txt", "not a rule");
        write("get.rules.only/type=1.json", "type 1");
    }
    void write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << text;
    }
    std::string pick(const std::string& method, const Json& parameters)
    {
        auto answer = standin::pickFixture(folder, method, parameters);
        return answer ? answer->body : "(none)";
    }

    std::filesystem::path folder;
};

TEST_F(FixturesTest, RuleWithTheMostMatchingPairsAnswersElseTheDefault)
{
    struct Row {
        std::string method;
        Json parameters;
        std::string answer;
    };
    const Row rows[] = {
        {"get.ad.list", {{"adtype", "welcomead"}}, "welcome ad"},
        {"get.ad.list", {{"adtype", "tanchuangad"}, {"other", 1}}, "pop-up ad"},
        {"get.ad.list", {{"adtype", "listad"}}, "default ads"},
        {"get.ad.list", Json::object(), "default ads"},
        // Numbers and texts compare by their text; the most specific rule wins.
        {"get.news.list", {{"channel", 8}, {"pageIndex", 1}}, "channel 8 page 1"},
        {"get.news.list", {{"channel", "8"}, {"pageIndex", "2"}}, "channel 8 page 2"},
        {"get.news.list", {{"channel", 9}, {"pageIndex", 1}}, "channel list page 1"},
        // Percent-encoded values: Chinese and a comma.
        {"get.news.list", {{"keyword", "晚报,天"}}, "search 晚报,天"},
        {"set.member.login", {{"phone", "13800000000"}, {"password", "123456"}}, "signed in"},
        {"set.member.login", {{"phone", "13800000000"}, {"password", "654321"}}, "wrong password"},
        {"set.member.login", {{"password", 123456}}, "signed in"},
        // Rules without a default: no match is no fixture.
        {"get.rules.only", {{"type", 1}}, "type 1"},
        {"get.rules.only", {{"type", 2}}, "(none)"},
        {"get.nothing.here", Json::object(), "(none)"},
        {"../news/get.ad.list", Json::object(), "(none)"},
    };
    for (const auto& row : rows) EXPECT_EQ(pick(row.method, row.parameters), row.answer) << row.method << " " << row.parameters;
}

TEST_F(FixturesTest, PagesPastTheFirstAnswerOnlyFromRulesNamingThePageElseAnEmptyList)
{
    const std::string empty = Json{{"data", Json::array()}}.dump();
    EXPECT_EQ(pick("get.news.list", {{"channel", 8}, {"pageIndex", 2}}), "channel 8 page 2");
    EXPECT_EQ(pick("get.news.list", {{"channel", 8}, {"pageIndex", 3}}), empty);
    EXPECT_EQ(pick("get.news.list", {{"channel", 9}, {"pageIndex", 2}}), empty);
    EXPECT_EQ(pick("get.ad.list", {{"adtype", "welcomead"}, {"pageindex", "2"}}), empty);
    EXPECT_EQ(pick("get.ad.list", {{"PageIndex", 5}}), empty);
    // A first page, or a page parameter that is no number, takes the ordinary answer.
    EXPECT_EQ(pick("get.ad.list", {{"pageIndex", 1}}), "default ads");
    EXPECT_EQ(pick("get.ad.list", {{"pageIndex", "x"}}), "default ads");
    auto end = standin::pickFixture(folder, "get.news.list", {{"pageIndex", 9}});
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->file.empty());
}

TEST_F(FixturesTest, BasePlaceholderBecomesTheAddressEverywhere)
{
    EXPECT_EQ(standin::fillBase(R"({"a":"{{base}}/pictures/x.png","b":"{{base}}{{base}}"})", "http://127.0.0.1:9"),
              R"({"a":"http://127.0.0.1:9/pictures/x.png","b":"http://127.0.0.1:9http://127.0.0.1:9"})");
    EXPECT_EQ(standin::fillBase("{{base", "x"), "{{base");
    // An address that itself holds the placeholder is not filled again.
    EXPECT_EQ(standin::fillBase("{{base}}", "{{base}}"), "{{base}}");
    // The second name of the same server: only the host differs.
    EXPECT_EQ(standin::fillBase("{{otherbase}}/static/a.html {{base}}", "http://127.0.0.1:9"),
              "http://localhost:9/static/a.html http://127.0.0.1:9");
}

// Flash-sale times in answers are written around the moment of asking, in the server's zone;
// anything that is not one of the three forms is left alone.
TEST_F(FixturesTest, TimePlaceholdersBecomeTimesAroundNow)
{
    // 2026-12-14 08:00:00 UTC is 16:00 in Shanghai (checked with `TZ=Asia/Shanghai date -d @1797235200`).
    const double now = 1797235200.0;
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {R"({"nowtime":"{{now}}"})", R"({"nowtime":"2026-12-14 16:00:00"})"},
        {"{{now+90061}} {{now-3600}}", "2026-12-15 17:01:01 2026-12-14 15:00:00"},
        {"{{now}}{{now}}", "2026-12-14 16:00:002026-12-14 16:00:00"},
        {"{{now+}} {{now+5 {{nowtime}} {{now", "{{now+}} {{now+5 {{nowtime}} {{now"},
        {"{{now-x}}{{now+1}}", "{{now-x}}2026-12-14 16:00:01"},
    };
    for (const auto& c : cases) EXPECT_EQ(standin::fillTimes(c.text, now, "Asia/Shanghai"), c.filled) << c.text;
    EXPECT_EQ(standin::fillTimes("{{now}}", now, "UTC"), "2026-12-14 08:00:00");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
