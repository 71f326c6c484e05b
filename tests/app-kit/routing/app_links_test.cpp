/*
 * Checks two pure translations from outside input into navigation: an app address becomes a type
 * and id jump, and a push payload becomes a screen. Each test runs a table of inputs, where some
 * rows must produce nothing. The push test reads the name and arguments recorded for the returned
 * screen and shows nothing.
 */
#include <gtest/gtest.h>

#include "app-kit/routing/app_links.hpp"
#include "tests/app/app_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using AppLinksTest = AppTest;

TEST_F(AppLinksTest, AppAddressesReadOnlyTheFirstAndTheLastPair)
{
    // Guards the app address's reading, kept as the app always read it.
    struct Case {
        const char* url;
        // nullopt means the address is no jump at all, which differs from a jump whose type and id
        // are both empty.
        std::optional<Json> jump;
    };
    // Key names don't count: the first pair's value is the type and the last pair's the id. So
    // "type=drawdetail&id=12&state=1" gives id "1", and a single pair such as "type=goodslist"
    // fills both fields.
    const std::vector<Case> cases{
        {"tqvb://open?type=newsdetail&id=123", Json{{"type", "newsdetail"}, {"id", "123"}}},
        {"tqvb://a?type=goodslist", Json{{"type", "goodslist"}, {"id", "goodslist"}}},
        {"tqvb://a?x=votedetail&y=1&id=88", Json{{"type", "votedetail"}, {"id", "88"}}},
        {"tqvb://a?newsdetail", Json{{"type", "newsdetail"}, {"id", "newsdetail"}}},
        {"tqvb://open?type=drawdetail&id=12&state=1", Json{{"type", "drawdetail"}, {"id", "1"}}},
        {"tqvb://a?b=c?type=livedetail&id=9", Json{{"type", "livedetail"}, {"id", "9"}}},
        {"tqvb:x?", Json{{"type", ""}, {"id", ""}}},
        {"tqvb://open", std::nullopt},
        {"http://open?type=newsdetail&id=1", std::nullopt},
        {"TQVB://open?type=newsdetail&id=1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(app::jumpFromAppAddress(c.url), c.jump);
    }
}

TEST_F(AppLinksTest, APushOpensItsScreenByType)
{
    // Guards the push table: 5, 10, 11 (also as text), any other type, and payloads that open
    // nothing.
    struct Case {
        Json payload;
        std::string className;
        Json arguments;
    };
    // Both type and newsid must be present and non-null. Type 7 has no row of its own and falls to
    // the news detail, while newsid keeps its form: 12 stays a number and "40" stays text.
    const std::vector<Case> cases{
        {{{"type", 5}, {"newsid", 12}}, "TQInterviewViewController", {{"stuioDictionary", {{"LiveID", 12}}}}},
        {{{"type", 10}, {"newsid", "40"}}, "TQAtlasDetailViewController", {{"dataDictionary", {{"albumId", "40"}}}}},
        {{{"type", 11}, {"newsid", 3}}, "TQNewsSpecialTopicViewController1", {{"dataDictionary", {{"connectid", 3}}}}},
        {{{"type", "11"}, {"newsid", 3}}, "TQNewsSpecialTopicViewController1", {{"dataDictionary", {{"connectid", 3}}}}},
        {{{"type", 7}, {"newsid", 99}}, "NVRNewsDetailViewController", {{"newsDictionary", {{"newsid", 99}}}}},
        {{{"newsid", 99}}, "", nullptr},
        {{{"type", 5}}, "", nullptr},
        {{{"type", nullptr}, {"newsid", 1}}, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.dump());
        auto screen = recorded(app::screenForPush(c.payload));
        EXPECT_EQ(screen ? screen->className : "", c.className);
        if (screen) {
            EXPECT_EQ(screen->arguments, c.arguments);
        }
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
