// The addresses of the vote and survey pages: where the member's token goes, and that a shared
// address never carries one.
#include <gtest/gtest.h>

#include "activities/votes/vote_rules.hpp"
#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "app-kit/share/share_text.hpp"
#include "platform/core/user_defaults.hpp"
#include "tests/api/api_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;
using nw::votes::memberPageAddress;
using nw::votes::olderPageAddress;
using nw::votes::withoutMemberId;

// The expected tokens are computed with the app's own cipher and the configured request key, so
// the tables below hold no ciphertext. Comparing whole addresses relies on the same id and key
// giving the same text each time.
std::string token(const std::string& id) { return TQ3DESEncrypt::encrypt(id, nw::api::requestKey()); }

class VoteRulesTest : public ApiTest {
protected:
    // Writes the member in three places: the id inside "infoDic", the plain "userid" and the
    // "isLogin" flag. The tests turn a member into a guest by clearing the flag alone, which
    // leaves both ids stored.
    static void signIn(const std::string& id)
    {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(Json{{"userid", id}}, "infoDic");
        defaults.setObject(id, "userid");
        defaults.setBool(true, "isLogin");
    }
};

TEST_F(VoteRulesTest, WebPageAddressesCarryTheTokenOnlyForAMemberOnAnOwnHost)
{
    struct Case {
        const char* member;  // "" for a guest
        std::string given, loaded;
    };
    const std::vector<Case> cases{
        {"", "http://m.test/vote?id=3", "http://m.test/vote?id=3"},
        {"", "http://m.test/vote", "http://m.test/vote"},
        {"34", "http://m.test/vote?id=3", "http://m.test/vote?id=3&uid=" + token("34")},
        {"34", "http://m.test/vote", "http://m.test/vote?uid=" + token("34")},
        // An address ending in "&" keeps it: the token follows a second "&".
        {"34", "http://m.test/vote?id=3&", "http://m.test/vote?id=3&&uid=" + token("34")},
        {"34", "http://elsewhere.example/vote?id=3", "http://elsewhere.example/vote?id=3"},
    };
    // Every row sets its own login state first, because the defaults keep what the row before
    // wrote. The first character of `member` is the terminating zero for a guest.
    for (const auto& c : cases) {
        if (*c.member) signIn(c.member);
        else NSUserDefaults::standardUserDefaults().setBool(false, "isLogin");
        EXPECT_EQ(memberPageAddress(c.given), c.loaded) << c.member << " " << c.given;
    }
}

TEST_F(VoteRulesTest, OlderPagesPutTheTokenInPlaceOfThePlainId)
{
    signIn("34");
    struct Case {
        std::string url, loaded;
    };
    // The first three rows must end with one "uid", not two: "uid=34" becomes "uid=" and the
    // token, while the parameters before it keep their place.
    const std::vector<Case> cases{
        {"http://m.test/v?id=5&uid=34", "http://m.test/v?id=5&uid=" + token("34")},
        {"http://m.test/v?uid=34", "http://m.test/v?uid=" + token("34")},
        {"http://m.test/s?sid=3&uid=34", "http://m.test/s?sid=3&uid=" + token("34")},
        // Without "uid=": the member's own token, as on the web pages.
        {"http://m.test/v?id=5", "http://m.test/v?id=5&uid=" + token("34")},
        // Another host gets no token at all.
        {"http://elsewhere.example/v?id=5&uid=34", "http://elsewhere.example/v?id=5&uid=34"},
    };
    for (const auto& c : cases) EXPECT_EQ(olderPageAddress(c.url), c.loaded) << c.url;
    // The stored ids still say 34 here, so the address comes back unchanged because of the flag
    // and not for want of an id.
    NSUserDefaults::standardUserDefaults().setBool(false, "isLogin");
    EXPECT_EQ(olderPageAddress("http://m.test/v?id=5"), "http://m.test/v?id=5");
}

TEST_F(VoteRulesTest, SharedAddressesNeverCarryTheMember)
{
    // The parameter goes together with one separator. As the last it takes its "&", as the only
    // one its "?", and as the first it leaves the "?" to the next: "?uid=ABC&id=5" becomes
    // "?id=5". A "#top" behind it stays, and so does "userid", which is another name.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"http://m.test/v?id=5&uid=ABC", "http://m.test/v?id=5"},
        {"http://m.test/v?uid=ABC", "http://m.test/v"},
        {"http://m.test/v?uid=ABC&id=5", "http://m.test/v?id=5"},
        {"http://m.test/v?id=5&uid=ABC#top", "http://m.test/v?id=5#top"},
        {"http://m.test/v?id=5&userid=7", "http://m.test/v?id=5&userid=7"},
        {"http://m.test/v", "http://m.test/v"},
    };
    for (const auto& [given, shared] : cases) EXPECT_EQ(withoutMemberId(given), shared) << given;
    signIn("34");
    // Runs the two rules one after the other as a share does: the token goes in, then the
    // parameter comes out. Neither address has "uid" anywhere else, so a plain search is enough.
    for (const std::string page : {"http://m.test/v?id=5&uid=34", "http://m.test/v?uid=34"})
        EXPECT_EQ(withoutMemberId(olderPageAddress(page)).find("uid"), std::string::npos) << page;
    EXPECT_EQ(withoutMemberId(memberPageAddress("http://m.test/vote?id=3")), "http://m.test/vote?id=3");
}

TEST_F(VoteRulesTest, TextsOfTheSharesDatesAndAnswers)
{
    EXPECT_EQ(nw::votes::surveyShareText("abc"), "abc\n（来自：Tarnwick客户端" + nw::share::downloadPage() + "）");
    EXPECT_EQ(nw::votes::dateLine(Json{{"organisers", "晚报"}, {"votedate", "12-14"}}, "votedate"), "晚报  12-14");
    // Organisers that are not text are left out along with the two spaces behind them, so the line
    // starts with the date. The second argument names the key the date is read from.
    EXPECT_EQ(nw::votes::dateLine(Json{{"organisers", 3}, {"votedate", "12-14"}}, "votedate"), "12-14");
    EXPECT_EQ(nw::votes::dateLine(Json{{"themedate", "12-14"}}, "themedate"), "12-14");
    // No choice still gives a whole answer object with an empty value; several choices are joined
    // by a comma without a space.
    EXPECT_EQ(nw::votes::surveyAnswer({}), "{'id':'10093','value':''}");
    EXPECT_EQ(nw::votes::surveyAnswer({"每天", "偶尔"}), "{'id':'10093','value':'每天,偶尔'}");
    // Heights: a short page still scrolls 20 points; a long one ends at its bottom.
    EXPECT_EQ(nw::votes::olderContentHeight(300, 568), 524);
    // With 568 as the second argument, a height of 300 is raised to 524, while 900 is already more
    // and is returned as it is.
    EXPECT_EQ(nw::votes::olderContentHeight(900, 568), 900);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
