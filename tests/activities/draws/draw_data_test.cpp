// The draw facade: what each call sends, how replies become records, one completion per call.
#include "activities/draws/qj_shake_data.hpp"
#include "tests/activities/draws/draws_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

// The device id source is set through a static call on QJShakeData, so it outlasts the test that
// set it. This fixture adds only its cleanup to what DrawsTest provides.
class DrawDataTest : public DrawsTest {
protected:
    void TearDown() override
    {
        // Without this reset a later test in the same process would still send this test's id. It
        // runs before the base teardown, so the override is gone before the shared fixture state
        // is taken down.
        QJShakeData::setDeviceIdSource({});
        DrawsTest::TearDown();
    }
};

// Makes the seven calls as a member, pumps once, then looks each request up by call name, so the
// order in which they go out doesn't matter.
TEST_F(DrawDataTest, EachCallSendsItsKeysAsSpelt)
{
    // Guards the parameter keys: the server reads them case by case, numbers as JSON integers.
    transport().on("", "", Reply::json(drawEnvelope({})));
    QJShakeData::setDeviceIdSource([] { return std::string("DEV-UUID"); });
    signIn(kPhoneMember);
    // Generic, because the completions receive different record types. The replies don't matter to
    // this test.
    auto ignore = [](auto) {};
    QJShakeData::getPrizesListWithPageIndex(2, 20, ignore);
    QJShakeData::getPrizeListWithPageIndex(3, 10, ignore);
    QJShakeData::getPrizeDetailWithId(41, ignore);
    QJShakeData::setPrizeLuckWithId(12, ignore);
    QJShakeData::getPrizeLuckDetailWithId(12, ignore);
    QJShakeData::getPrizeShopDetailWithId(9, ignore);
    QJShakeData::getPrizeLucklyUserWithId(12, ignore);
    pump();
    const struct {
        const char* call;
        Json parameters;
    } cases[] = {
        {"get.draw.list", {{"pageindex", 2}, {"pagesize", 20}}},
        {"get.draw.userlist", {{"uid", "57"}, {"pageindex", 3}, {"pagesize", 10}}},
        {"get.draw.awarddetail", {{"awardid", 41}}},
        {"get.draw.lucky", {{"userid", "57"}, {"drawid", 12}, {"UUID", "DEV-UUID"}}},
        {"get.draw.detail", {{"DrawId", 12}}},
        {"get.draw.shopdetail", {{"MerchantID", 9}}},
        {"get.draw.winner", {{"DrawId", 12}}},
    };
    // The size is asserted first because sent[0] on an empty list would be undefined. The
    // comparison takes the whole object, so an extra key, "drawid" in place of "DrawId", or "41"
    // in place of 41 fails.
    for (const auto& c : cases) {
        auto sent = sentParameters(transport(), c.call);
        ASSERT_EQ(sent.size(), 1u) << c.call;
        EXPECT_EQ(sent[0], c.parameters) << c.call;
    }

    // A guest draws and lists with an empty member id; a device without an id sends "".
    signOut();
    // Signing out leaves the device source as it was, so the empty id needs a source of its own.
    QJShakeData::setDeviceIdSource([] { return std::string(); });
    QJShakeData::setPrizeLuckWithId(12, ignore);
    QJShakeData::getPrizeListWithPageIndex(1, 10, ignore);
    pump();
    // The member's earlier draw is still on record under this name, so back() picks the guest's
    // request.
    EXPECT_EQ(sentParameters(transport(), "get.draw.lucky").back(),
              (Json{{"userid", ""}, {"drawid", 12}, {"UUID", ""}}));
    EXPECT_EQ(sentParameters(transport(), "get.draw.userlist").back()["uid"], "");
}

// Replies are registered per call name before any call is made, and one pump then delivers them
// all.
TEST_F(DrawDataTest, RepliesBecomeRecordsInOrderAndEachCallCompletesOnce)
{
    // Guards the mapping: exact keys, extra keys ignored, missing ones empty, nested lists in order.
    transport().on("", "get.draw.detail",
                   Reply::json(drawEnvelope({{{"drawid", "12"},
                                              {"drawname", "读者节"},
                                              {"totalCount", 10},
                                              {"extra", "ignored"},
                                              {"AwardInfo",
                                               {{{"awardId", 1}, {"awardName", "耳机"}, {"grade", 1}},
                                                {{"awardId", 2}, {"awardName", "马克杯"}, {"grade", "2"}}}}}})));
    transport().on(
        "", "get.draw.winner",
        Reply::json(drawEnvelope(
            {{{"MerchantName", "湖畔茶社"},
              {"awardlist", {{{"username", "小王"}, {"winnerid", 1}}, {{"username", "李女士"}, {"winnerid", 2}}}}}})));
    // Two draws are sent on purpose: an empty result below then can't come from an empty reply.
    transport().on("", "get.draw.list", Reply::json(drawEnvelope({{{"drawid", 1}}, {{"drawid", 2}}})));
    // A failure must reach the completion as a null result, while the empty envelope on the next
    // line must arrive as a list with no entries.
    transport().on("", "get.draw.userlist", Reply::failure(nw::HttpError::NotConnectedToInternet));
    transport().on("", "get.draw.awarddetail", Reply::json(drawEnvelope({})));

    // An expectation inside a completion that never runs can't fail, so each completion counts its
    // runs and the counts are checked after the pump.
    int detailCalls = 0, winnerCalls = 0, listCalls = 0, prizeCalls = 0, awardCalls = 0;
    QJShakeData::getPrizeLuckDetailWithId(12, [&](auto details) {
        ++detailCalls;
        // ASSERT inside a lambda leaves only the lambda, which is enough to keep front() from
        // being reached on a null or empty list.
        ASSERT_TRUE(details && details->size() == 1u);
        const auto& detail = *details->front();
        // The reply holds the string "12" and the record the number 12; likewise the second
        // award's grade "2" becomes 2 below.
        EXPECT_EQ(detail.drawid, 12);
        EXPECT_EQ(detail.drawname, "读者节");
        EXPECT_EQ(detail.useCount, 0);  // missing
        EXPECT_FALSE(detail.detailimages.has_value());
        ASSERT_EQ(detail.AwardInfo.size(), 2u);
        EXPECT_EQ(detail.AwardInfo[0]->awardName, "耳机");
        EXPECT_EQ(detail.AwardInfo[1]->grade, 2);
    });
    QJShakeData::getPrizeLucklyUserWithId(12, [&](auto winners) {
        ++winnerCalls;
        ASSERT_TRUE(winners && winners->size() == 1u);
        ASSERT_EQ(winners->front()->awardlist.size(), 2u);
        EXPECT_EQ(winners->front()->awardlist[1]->username, "李女士");
    });
    // The facade's list call answers no draws whatever the server sends.
    QJShakeData::getPrizesListWithPageIndex(1, 20, [&](auto draws) {
        ++listCalls;
        ASSERT_TRUE(draws);
        EXPECT_TRUE(draws->empty());
    });
    QJShakeData::getPrizeListWithPageIndex(1, 10, [&](auto prizes) {
        ++prizeCalls;
        EXPECT_FALSE(prizes);
    });
    QJShakeData::getPrizeDetailWithId(1, [&](auto prizes) {
        ++awardCalls;
        ASSERT_TRUE(prizes);
        EXPECT_TRUE(prizes->empty());
    });
    // A nil completion is allowed: the call goes out and nothing is called.
    QJShakeData::setPrizeLuckWithId(12, {});
    pump();
    // A 0 here means a completion was dropped, a 2 that it ran twice.
    EXPECT_EQ(std::vector<int>({detailCalls, winnerCalls, listCalls, prizeCalls, awardCalls}),
              std::vector<int>({1, 1, 1, 1, 1}));
    EXPECT_EQ(transport().requestsNamed("get.draw.lucky").size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
