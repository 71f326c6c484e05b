// Signed calls against the stand-in server on loopback, over the real HTTP transport: the server
// checks each signature and decrypts Params before it answers.
#include <gtest/gtest.h>

#include "api/news/dovuza_data.hpp"
#include "api/requests/h_http_request.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "news/home/news_records.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/requests/w_http_request.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class StandinEndToEndTest : public StandinFixture<ApiTest> {};

TEST_F(StandinEndToEndTest, SignedCallsAreAcceptedAndAnswered)
{
    // This call returns its reply directly, so nothing is pumped; the mall call below answers
    // through a callback.
    Json news = TQHTTPRequset::getNewsList({{"pageIndex", 1}, {"pageSize", 10}, {"channel", "晚报"}});
    EXPECT_EQ(news["data"][0]["tlilte"], "本地新闻：社区食堂开到家门口");

    server->script("mall", "get.goods.list", {{"data", {{{"goodsid", "9"}}}}});
    bool done = false;
    Json mall;
    WHTTPRequest::getParameters({{"pageIndex", 1}}, "get.goods.list",
                                [&](const Json& reply, const std::optional<HttpError>& error) {
                                    EXPECT_FALSE(error);
                                    mall = reply;
                                    done = true;
                                });
    // The callback writes into the locals by reference, so mall may be read only once done is set.
    ASSERT_TRUE(pumpUntil([&] { return done; }, 10.0));
    EXPECT_EQ(mall["data"][0]["goodsid"], "9");

    auto calls = server->calls();
    // The size is asserted because the lines below index both entries, which stand in the order
    // the calls were made.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0]["accepted"]);
    EXPECT_EQ(calls[0]["params"], Json::parse(R"({"pageIndex": 1, "pageSize": 10, "channel": "晚报"})"));
    EXPECT_TRUE(calls[1]["accepted"]);
    EXPECT_EQ(calls[1]["api"], "mall");
    EXPECT_EQ(calls[1]["params"], Json::parse(R"({"pageIndex": 1})"));
    EXPECT_EQ(calls[1]["plain"], Json::parse(R"({"pageIndex": "1"})"));
}

TEST_F(StandinEndToEndTest, AWrongKeyIsRefused)
{
    // The last argument 1 makes setenv replace a value that is already set. The call below asks
    // for page 2, which is not kept for failures, so no older reply can hide the refusal.
    setenv("NEARWELL_REQUEST_KEY", "wrongkey", 1);
    // The stand-in answers 403; a refused call is a failure, not a reply to read.
    EXPECT_EQ(TQHTTPRequset::getNewsList({{"pageIndex", 2}}), Json::object());
    // The request did arrive and was recorded, so the empty result comes from the refusal and not
    // from a lost connection.
    ASSERT_EQ(server->calls().size(), 1u);
    EXPECT_FALSE(server->calls()[0]["accepted"]);
}

TEST_F(StandinEndToEndTest, ChannelsAndAFirstPageLoadAndAreKeptForOfflineUse)
{
    // Registration comes before the loads, whose records are expected below as DOVuzaCategory and
    // DOVuza objects.
    app::registerModelClasses();
    std::optional<DOVuzaData::Records> channels, page;
    bool channelsDone = false, pageDone = false;
    DOVuzaData::channels([&](auto records) {
        channels = std::move(records);
        channelsDone = true;
    });
    DOVuzaData::newsWithCid(8, 1, [&](auto records) {
        page = std::move(records);
        pageDone = true;
    });
    // Both loads are started before either is awaited, so each has its own flag and the wait needs
    // both.
    ASSERT_TRUE(pumpUntil([&] { return channelsDone && pageDone; }, 10.0));
    // The flags tell only that the callbacks ran; the records are optional and must be present
    // before they are dereferenced.
    ASSERT_TRUE(channels && page);
    ASSERT_EQ(channels->size(), 10u);
    EXPECT_EQ(std::dynamic_pointer_cast<DOVuzaCategory>(channels->front())->mobilecolumnname, "头条");
    ASSERT_EQ(page->size(), 10u);
    EXPECT_EQ(std::dynamic_pointer_cast<DOVuza>(page->front())->tlilte, "晚报头条：塔恩威克地铁三号线今日全线贯通");
    for (const auto& call : server->calls()) EXPECT_TRUE(call["accepted"]) << call;

    // Without a network both come from the feed cache.
    server->stop();
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    // Clearing the first result and its flag ensures that the checks below see what the second
    // load delivered, not what the first one left behind.
    page.reset();
    pageDone = false;
    DOVuzaData::newsWithCid(8, 1, [&](auto records) {
        page = std::move(records);
        pageDone = true;
    });
    // No reply from a server is awaited here, so running the loop until it is idle must be enough
    // for the callback to have run.
    loop().runUntilIdle();
    ASSERT_TRUE(pageDone);
    ASSERT_EQ(page->size(), 10u);
    EXPECT_EQ(std::dynamic_pointer_cast<DOVuza>(page->front())->newsid, 101);
}

TEST_F(StandinEndToEndTest, TheSMSCodeAndTheDailySignIn)
{
    // signIn takes nothing but a callback, so the member's id is stored before it is called.
    RQUser::saveUserInfo({{"userid", "10086"}});
    std::optional<std::string> code, score;
    bool codeDone = false, codeSent = false, signedIn = false;
    RQUser::getSMSCode({{"mobile", "13800000000"}, {"type", "0"}}, [&](bool sent, std::optional<std::string> c) {
        codeSent = sent;
        code = c;
        codeDone = true;
    });
    RQUser::signIn([&](std::optional<std::string> s, bool) {
        score = s;
        signedIn = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return codeDone && signedIn; }, 10.0));
    // Sent, and the reply keeps it: the code reaches the phone alone, six digits of its own.
    EXPECT_TRUE(codeSent);
    EXPECT_FALSE(code);
    const std::string texted = standinSmsCodeAt(server->address(), "13800000000");
    EXPECT_EQ(texted.size(), 6u);
    EXPECT_EQ(texted.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(score, "5");
    auto calls = server->calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) EXPECT_TRUE(call["accepted"]) << call;
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
