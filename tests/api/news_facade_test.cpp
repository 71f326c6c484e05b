/*
 * Drives the news facade and its tool against scripted server replies, and checks the outcome from
 * three sides: what the completion receives, which rows the status database holds afterwards, and
 * which parameters were sent. A test scripts the reply first, starts the operation through the
 * fixture's collector, and then pumps so that queued work and replies run; reading the outcome
 * earlier shows whether an answer was immediate. Transport, database, reachability monitor and
 * user record are reached through shared objects, so what one call leaves behind is the starting
 * point of the next call in the same test. Much of the checking is about that carry-over: when a
 * kept list answers, when a reply replaces it, and when it must survive.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/news/dovuza_data.hpp"
#include "api/news/dovuza_tool.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/ads/list_ads.hpp"
#include "app/launch/app_models.hpp"
#include "comments/models/dovuza_comment.hpp"
#include "foundation/stores/qj_status_database.hpp"
#include "news/article/article_records.hpp"
#include "news/home/news_records.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/url.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using Records = DOVuzaData::Records;

// Both ends are included: rows("newsid", 1, 3) gives ids 1, 2 and 3 as numbers, with titles 第1条 to
// 第3条. A start above the end gives an empty list that is still a valid envelope.
Json rows(const char* idKey, int from, int to)
{
    Json data = Json::array();
    for (int id = from; id <= to; ++id) data.push_back({{idKey, id}, {"tlilte", "第" + std::to_string(id) + "条"}});
    return {{"data", data}};
}

// Channel rows carry the name the channel bar shows; a nameless one is left out.
Json channelRows(int from, int to)
{
    Json data = Json::array();
    for (int id = from; id <= to; ++id)
        data.push_back({{"mobilecolumnid", id}, {"mobilecolumnname", "频道" + std::to_string(id)}});
    return {{"data", data}};
}

class NewsFacadeTest : public ApiTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The model classes are registered before the test body,
        // which goes on to cast the returned records to their concrete types.
        ApiTest::SetUp();
        app::registerModelClasses();
    }

    // Calls the operation and collects what its completion got: nothing yet, none, or records.
    struct Outcome {
        // Needed because an empty optional is ambiguous: false with no records means still
        // pending, true with no records means the call ended with none, and true with an empty
        // list means it succeeded without rows.
        bool called = false;
        std::optional<Records> records;
    };
    // The completion holds its own share of the outcome, so a caller may drop the returned
    // pointer, as many tests do, and a late completion still writes to live memory.
    std::shared_ptr<Outcome> collect(const std::function<void(DOVuzaData::Completion)>& operation)
    {
        auto outcome = std::make_shared<Outcome>();
        operation([outcome](std::optional<Records> records) {
            // A non-fatal check: a second completion fails the test, yet its records still
            // overwrite the first ones.
            EXPECT_FALSE(outcome->called) << "completion called twice";
            outcome->called = true;
            outcome->records = std::move(records);
        });
        return outcome;
    }

    // Acts on the shared monitor, and no test here goes back online afterwards, so online requests
    // have to come before this call within a test.
    static void goOffline()
    {
        NetworkMonitor::shared().simulate(NetworkConditions::offline());
    }

    // Keeps the order of the records, so comparisons also check the sequence. The field must read
    // as a number; picture ids are text and are compared without this helper.
    static std::vector<std::int64_t> ids(const Records& records, const char* key)
    {
        std::vector<std::int64_t> values;
        for (const auto& record : records) values.push_back(record->valueForKey(key).get<std::int64_t>());
        return values;
    }

    // Reads the database directly, past the facade, so a test can tell what was stored from what
    // was handed to the completion. The kind of list travels in access_token: cached("news", "5")
    // looks for kind "news" under channel "5".
    static std::vector<Json> cached(const std::string& kind, const std::string& channel)
    {
        QJStatusParam param;
        param.access_token = kind;
        param.channel = channel;
        return QJStatusDatabase::sharedDatabase().cachedStatusesWithParam(param);
    }

    // The signed parameters of the last request of that call, read back.
    Json sentParams(const std::string& callName) { return callParameters(transport(), callName); }
};

TEST_F(NewsFacadeTest, ChannelsAreAnsweredFromTheCacheAndTheServerRewritesItForTheNextCall)
{
    // Three rounds show the one-call lag. With nothing kept, the first call waits for the server
    // and gets 1 to 3; the second gets 1 to 3 again while 8 and 9 are being stored; the third gets
    // 8 and 9.
    transport().once("", "get.nextcolumn.list", Reply::json(channelRows(1, 3)));
    auto first = collect(DOVuzaData::channels);
    pump();
    ASSERT_TRUE(first->records);
    EXPECT_EQ(ids(*first->records, "mobilecolumnid"), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(dynamic_cast<DOVuzaCategory*>(first->records->front().get())->mobilecolumnid, 1);
    EXPECT_EQ(cached("newschannel", "newschannel").size(), 3u);
    // The id goes out as text, and the comparison is strict about that: the number 1 would not
    // match.
    EXPECT_EQ(sentParams("get.nextcolumn.list"), Json::parse(R"({"mobilecolumnid": "1"})"));

    transport().once("", "get.nextcolumn.list", Reply::json(channelRows(8, 9)));
    auto second = collect(DOVuzaData::channels);
    pump();
    ASSERT_TRUE(second->records);
    EXPECT_EQ(ids(*second->records, "mobilecolumnid"), (std::vector<std::int64_t>{1, 2, 3}));
    // Two requests for two calls: an answer from the cache does not save the request, which is
    // what keeps the list fresh.
    EXPECT_EQ(transport().requestsNamed("get.nextcolumn.list").size(), 2u);

    // A failed refresh keeps the cache; the next call sees the server's last list.
    transport().once("", "get.nextcolumn.list", Reply::failure(HttpError::TimedOut));
    auto third = collect(DOVuzaData::channels);
    pump();
    EXPECT_EQ(ids(*third->records, "mobilecolumnid"), (std::vector<std::int64_t>{8, 9}));
    EXPECT_EQ(cached("newschannel", "newschannel").size(), 2u);
}

TEST_F(NewsFacadeTest, ChannelsWithoutANameAreLeftOutAndNeverReplaceTheKeptList)
{
    // Guards the channel bar: nameless rows were kept and handed on, and a reply of nothing else
    // took the place of the kept list.
    LogCapture log;
    // Covers the ways a name can be absent: empty (17), blank (18), no field at all (19) and null
    // (20). Of the six rows, 8 and 84 remain.
    transport().once("", "get.nextcolumn.list", Reply::json(Json::parse(R"({"data": [
        {"mobilecolumnid": 8, "mobilecolumnname": "头条"}, {"mobilecolumnid": 17, "mobilecolumnname": ""},
        {"mobilecolumnid": 18, "mobilecolumnname": " "}, {"mobilecolumnid": 19},
        {"mobilecolumnid": 20, "mobilecolumnname": null}, {"mobilecolumnid": 84, "mobilecolumnname": "图集"}]})")));
    auto first = collect(DOVuzaData::channels);
    pump();
    ASSERT_TRUE(first->records);
    EXPECT_EQ(ids(*first->records, "mobilecolumnid"), (std::vector<std::int64_t>{8, 84}));
    EXPECT_EQ(cached("newschannel", "newschannel").size(), 2u);
    EXPECT_TRUE(log.contains("channel 17 has no name"));

    transport().once("", "get.nextcolumn.list", Reply::json(Json::parse(R"({"data": [{"mobilecolumnid": 30}]})")));
    // This call is answered from the kept list, so its own outcome would prove nothing about the
    // new reply. A further call is needed to see what the reply left in the cache.
    collect(DOVuzaData::channels);
    pump();
    auto again = collect(DOVuzaData::channels);
    pump();
    EXPECT_EQ(ids(*again->records, "mobilecolumnid"), (std::vector<std::int64_t>{8, 84}));
}

TEST_F(NewsFacadeTest, ChannelsWithAnEmptyCacheAndNoServerGiveNone)
{
    // Cuts the transport, not the reachability monitor that goOffline changes, so this is the path
    // where a request is attempted and fails.
    transport().setNetworkAvailable(false);
    auto outcome = collect(DOVuzaData::channels);
    pump();
    EXPECT_TRUE(outcome->called);
    EXPECT_FALSE(outcome->records);
}

TEST_F(NewsFacadeTest, PageOneIsKeptAndAnsweredOfflineAndOtherPagesNever)
{
    // Five rows more than the page size of 10, so that the rows handed on (15) and the rows kept
    // (10) can be told apart.
    transport().once("", "get.news.list", Reply::json(rows("newsid", 1, 15)));
    auto online1 = collect([](auto c) { DOVuzaData::newsWithCid(5, 1, c); });
    pump();
    EXPECT_EQ(online1->records->size(), 15u);

    // Page two brings five rows. Had it been stored, the count of 10 below would have become 5 or
    // 15, depending on whether it replaced or joined the first page.
    transport().once("", "get.news.list", Reply::json(rows("newsid", 16, 20)));
    auto online2 = collect([](auto c) { DOVuzaData::newsWithCid(5, 2, c); });
    pump();
    EXPECT_EQ(ids(*online2->records, "newsid"), (std::vector<std::int64_t>{16, 17, 18, 19, 20}));
    EXPECT_EQ(cached("news", "5").size(), 10u);  // the page size asked for, whatever came

    goOffline();
    // Forgets the online requests, so the check at the end of the test speaks for the offline
    // calls alone.
    transport().clearRecord();
    auto offline1 = collect([](auto c) { DOVuzaData::newsWithCid(5, 1, c); });
    EXPECT_FALSE(offline1->called);  // answered from a queued block
    pump();
    ASSERT_TRUE(offline1->records);
    EXPECT_EQ(ids(*offline1->records, "newsid"), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(dynamic_cast<DOVuza*>(offline1->records->front().get())->tlilte, "第1条");

    // Checked before any pump: a page that is never kept has nothing to wait for, so none arrives
    // within the call itself, unlike page one, which goes through the queue.
    auto offline2 = collect([](auto c) { DOVuzaData::newsWithCid(5, 2, c); });
    EXPECT_TRUE(offline2->called);  // at once
    EXPECT_FALSE(offline2->records);

    // A first page that was never stored still succeeds offline, with an empty list and not with
    // none. Callers must not read an empty list as proof that the server has no news.
    auto otherChannel = collect([](auto c) { DOVuzaData::newsWithCid(6, 1, c); });
    pump();
    ASSERT_TRUE(otherChannel->records);
    EXPECT_TRUE(otherChannel->records->empty());
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(NewsFacadeTest, EachListKeepsItsFirstPageUnderItsKindAndIdKey)
{
    // Replies set with on stay in place for repeated requests, while those set with once are used
    // up by a single request.
    transport().on("", "get.atlas.list", Reply::json(rows("albumId", 1, 2)));
    transport().on("", "get.live.online", Reply::json(rows("LiveID", 3, 4)));
    transport().on("", "get.video.list", Reply::json(rows("videoid", 5, 6)));
    // One scripted reply feeds two lists, because focus pictures and top notices use the same
    // server call. They stay apart in the cache through their kind and channel.
    transport().on("", "get.news.picture", Reply::json(Json::parse(R"({"data": [{"newsid": "7"}, {"title": "无编号"}]})")));
    collect([](auto c) { DOVuzaData::visualWithCid(84, 1, c); });
    collect([](auto c) { DOVuzaData::liveWithCid(97, 1, c); });
    collect([](auto c) { DOVuzaData::videoWithPageSize(20, 1, c); });
    collect([](auto c) { DOVuzaData::imagesWithCid(3, c); });
    collect([](auto c) { DOVuzaData::topWithCid(8, c); });
    pump();
    EXPECT_EQ(cached("visual", "84").size(), 2u);
    EXPECT_EQ(cached("live", "97").size(), 2u);
    // The video list belongs to no channel, so its rows are kept under "0". The 20 passed above is
    // the page size and plays no part in the key.
    EXPECT_EQ(cached("video", "0").size(), 2u);
    EXPECT_EQ(cached("focusfigure", "3").size(), 1u);  // the picture without an id is not kept
    EXPECT_EQ(cached("topnotice", "8").size(), 1u);
    EXPECT_EQ(sentParams("get.video.list"), Json::parse(R"({"pageSize": 20, "pageIndex": 1})"));
    // The whole object is compared, which shows that channel 84 is not sent at all; for this list
    // it appears in the cache key.
    EXPECT_EQ(sentParams("get.atlas.list"), Json::parse(R"({"gallery": 2, "pageSize": 10, "pageIndex": 1})"));

    goOffline();
    auto pictures = collect([](auto c) { DOVuzaData::imagesWithCid(3, c); });
    auto lives = collect([](auto c) { DOVuzaData::liveWithCid(97, 1, c); });
    pump();
    ASSERT_EQ(pictures->records->size(), 1u);
    // The id was sent as the text "7" and comes back from the cache as text.
    EXPECT_EQ(dynamic_cast<DOVuzaPicture*>(pictures->records->front().get())->newsid, "7");
    EXPECT_EQ(ids(*lives->records, "LiveID"), (std::vector<std::int64_t>{3, 4}));
}

TEST_F(NewsFacadeTest, TheFeedCacheKeepsAPageWorthOfRowsHoweverManyCome)
{
    // Both replies overshoot on purpose: 50 videos for a requested page of 20, and 752 pictures
    // for a call that names no page size.
    transport().on("", "get.video.list", Reply::json(rows("videoid", 1, 50)));
    transport().on("", "get.news.picture", Reply::json(rows("newsid", 1, 752)));
    auto videos = collect([](auto c) { DOVuzaData::videoWithPageSize(20, 1, c); });
    auto pictures = collect([](auto c) { DOVuzaData::imagesWithCid(3, c); });
    pump();
    EXPECT_EQ(videos->records->size(), 50u);  // the screen still gets the whole reply
    EXPECT_EQ(pictures->records->size(), 752u);
    EXPECT_EQ(cached("video", "0").size(), 20u);
    const auto kept = cached("focusfigure", "3");
    ASSERT_EQ(kept.size(), 100u);  // no page size asked: the fixed bound
    // The rows are cut from the end, so the server's first hundred survive in order. The reply
    // held numbers, yet the stored ids are text, because the rows reflect the picture record's
    // field type; news ids stay numbers.
    EXPECT_EQ(kept.front()["newsid"], "1");
    EXPECT_EQ(kept.back()["newsid"], "100");
}

TEST_F(NewsFacadeTest, OnlyARefreshThatBringsRecordsReplacesTheKeptPage)
{
    // Guards the offline copy: a refresh answered with anything but records (valid JSON that is no
    // list envelope above all, or rows without ids) deleted the headline's first page, and the
    // next offline launch showed the reload view.
    transport().once("", "get.news.list", Reply::json(rows("newsid", 1, 3)));
    // The three lists get different sizes (3 news, 2 pictures, 4 channels), so the counts checked
    // in the loop cannot match by accident if one list were stored in place of another.
    transport().once("", "get.news.picture", Reply::json(rows("newsid", 1, 2)));
    transport().once("", "get.nextcolumn.list", Reply::json(channelRows(1, 4)));
    collect([](auto c) { DOVuzaData::newsWithCid(8, 1, c); });
    collect([](auto c) { DOVuzaData::imagesWithCid(8, c); });
    collect(DOVuzaData::channels);
    pump();
    struct Case {
        const char* name;
        Reply reply;
        bool records;  // the completion gets records (an empty list), not none
    };
    // What divides the cases is whether the reply is an object whose "data" is an array. The last
    // two meet that and succeed with records; the others end with none. In neither group may the
    // kept rows change.
    const std::vector<Case> cases{
        {"time-out", Reply::failure(HttpError::TimedOut), false},
        {"data null", Reply::json(Json::parse(R"({"data": null})")), false},
        {"data a dictionary", Reply::json(Json::parse(R"({"data": {}})")), false},
        {"no data", Reply::json(Json::object()), false},
        {"a bare text", Reply::json(Json("正文")), false},
        {"an array", Reply::json(Json::parse(R"([{"newsid": 9}])")), false},
        {"a page of HTML", Reply::text("<html>维护中</html>", "text/html"), false},
        {"an empty page", Reply::json({{"data", Json::array()}}), true},
        // Rows without an id read as rows of id 0: none of them is kept.
        {"rows without an id", Reply::json(Json::parse(R"({"data": [{}, {}, {}]})")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One reply for each of the three calls made in this round, so that none is left over to
        // answer the next case.
        transport().once("", "get.news.list", c.reply);
        transport().once("", "get.news.picture", c.reply);
        transport().once("", "get.nextcolumn.list", c.reply);
        // Inside the lambda, c is the completion and hides the case of the same name.
        auto news = collect([](auto c) { DOVuzaData::newsWithCid(8, 1, c); });
        auto pictures = collect([](auto c) { DOVuzaData::imagesWithCid(8, c); });
        collect(DOVuzaData::channels);  // answered from the cache; the reply only rewrites it
        pump();
        ASSERT_TRUE(news->called);
        EXPECT_EQ(news->records.has_value(), c.records);
        EXPECT_EQ(pictures->records.has_value(), c.records);
        // The counts seeded before the loop must hold after each case. As the cases run on the
        // same cache, rows lost in one round would also fail the rounds after it.
        EXPECT_EQ(cached("news", "8").size(), 3u);
        EXPECT_EQ(cached("focusfigure", "8").size(), 2u);
        EXPECT_EQ(cached("newschannel", "newschannel").size(), 4u);
    }
    // Records replace the page.
    transport().once("", "get.news.list", Reply::json(rows("newsid", 7, 7)));
    // One row takes the place of three. The count becomes 1 and not 4, so a good first page
    // replaces the old one and is not merged into it.
    collect([](auto c) { DOVuzaData::newsWithCid(8, 1, c); });
    pump();
    ASSERT_EQ(cached("news", "8").size(), 1u);
    EXPECT_EQ(cached("news", "8")[0]["newsid"], 7);
}

TEST_F(NewsFacadeTest, TheHeadlineChannelAsksWithItsOwnPlaces)
{
    transport().on("", "", Reply::json({{"data", Json::array()}}));
    // Channel 8 is the special one. Its news request carries column type 0 and place 103, whereas
    // an ordinary channel sends its own number and place 0, as channel 5 shows further down.
    collect([](auto c) { DOVuzaData::newsWithCid(8, 1, c); });
    collect([](auto c) { DOVuzaData::imagesWithCid(8, c); });
    pump();
    EXPECT_EQ(sentParams("get.news.list"), Json::parse(R"({"gallery": 2, "coulmntype": 0, "articletype": 0,
        "place": 103, "istop": 0, "iscommend": 0, "pageSize": 10, "pageIndex": 1})"));
    EXPECT_EQ(sentParams("get.news.picture"), Json::parse(R"({"gallery": 2, "coulmntype": "", "place": 102})"));

    collect([](auto c) { DOVuzaData::newsWithCid(5, 3, c); });
    collect([](auto c) { DOVuzaData::imagesWithCid(5, c); });
    // Must start after the pictures call: both use get.news.picture, and the helper reads back the
    // last request of that name, so the parameters checked below are those of the notices.
    collect([](auto c) { DOVuzaData::topWithCid(8, c); });
    pump();
    EXPECT_EQ(sentParams("get.news.list")["coulmntype"], 5);
    EXPECT_EQ(sentParams("get.news.list")["place"], 0);
    EXPECT_EQ(sentParams("get.news.picture"), Json::parse(R"({"gallery": 2, "place": 101, "topnum": 3})"));

    transport().clearRecord();
    // Notices exist for the headline channel; for channel 5 the call ends with none before any
    // pump. The pump afterwards gives a wrongly queued request the chance to show up in the
    // record.
    auto notices = collect([](auto c) { DOVuzaData::topWithCid(5, c); });
    EXPECT_TRUE(notices->called);
    EXPECT_FALSE(notices->records);
    pump();
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(NewsFacadeTest, ListAdsComeAsOneRecordWithAdRecords)
{
    // The reply mixes in an unknown key ("other") and a number written as text ("newscateshow":
    // "2"); the first must do no harm and the second must arrive as the number 2.
    transport().once("", "get.newsad.list", Reply::json(Json::parse(R"({"data": [{"total": 2,
        "adlist": [{"pid": 1, "url": "http://ad/1", "imgurl": "a.png", "newscateshow": "2", "other": 1}],
        "lunbolist": [{"pid": 2, "adshowstyle": 1}, {"pid": 3, "isshowhead": 1}]}]})")));
    auto ads = collect([](auto c) { DOVuzaData::newsAdvWithChannelId(5, c); });
    pump();
    ASSERT_TRUE(ads->records);
    // Both kinds of ad sit inside a single record, so the size here is 1 although three ads came:
    // one in adlist and two in lunbolist.
    ASSERT_EQ(ads->records->size(), 1u);
    auto list = std::dynamic_pointer_cast<DOVuzaListAdv>(ads->records->front());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->total, 2);
    ASSERT_EQ(list->adlist.size(), 1u);
    auto ad = std::dynamic_pointer_cast<DOVuzaAdv>(list->adlist[0]);
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->url, "http://ad/1");
    EXPECT_EQ(ad->newscateshow, 2);
    ASSERT_EQ(list->lunbolist.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<DOVuzaAdv>(list->lunbolist[1])->isshowhead, 1);
    EXPECT_EQ(sentParams("get.newsad.list"), Json::parse(R"({"adcolumnid": 5})"));

    // An empty list counts as no ads at all and gives none, in contrast to the news list, where
    // the same envelope gives an empty list of records.
    transport().once("", "get.newsad.list", Reply::json({{"data", Json::array()}}));
    auto none = collect([](auto c) { DOVuzaData::newsAdvWithChannelId(5, c); });
    pump();
    EXPECT_TRUE(none->called);
    EXPECT_FALSE(none->records);
}

TEST_F(NewsFacadeTest, ArticleBodiesFollowThePictureSetting)
{
    const std::string body = R"(<p>a</p><img src="http://p/1.png"><img src="http://p/2.png"><img src="http://p/3.png">)";
    // Served twice, so the same body is rendered under both values of the setting and the
    // difference comes from the setting alone.
    transport().on("", "get.news.detial", Reply::json({{"data", {{{"newsid", 1}, {"bodys", body}}}}}));

    auto links = collect([](auto c) { DOVuzaData::newsDetailWithNewsId(1, c); });
    pump();
    ASSERT_TRUE(links->records);
    const std::string linked = dynamic_cast<DOVuzaDetail*>(links->records->front().get())->bodys;
    // Before the test sets isHavePicture, each picture source has to turn up as the target of a
    // link.
    for (const char* source : {"http://p/1.png", "http://p/2.png", "http://p/3.png"})
        EXPECT_NE(linked.find(std::string("href=\"") + source), std::string::npos) << linked;

    // Go by the effect and not by the key's name: with true, the remote pictures disappear from
    // the body. Local file addresses stand in their place, and the links are gone too.
    NSUserDefaults::standardUserDefaults().setBool(true, "isHavePicture");
    auto plain = collect([](auto c) { DOVuzaData::newsDetailWithNewsId(1, c); });
    pump();
    const std::string placeholders = dynamic_cast<DOVuzaDetail*>(plain->records->front().get())->bodys;
    EXPECT_EQ(placeholders.find("http://p/"), std::string::npos) << placeholders;
    EXPECT_EQ(placeholders.find("<a"), std::string::npos) << placeholders;
    std::size_t pictures = 0;
    // Counts the placeholders, restarting one character past each hit so that the search moves on.
    // Three pictures in the body must give exactly three.
    for (auto at = placeholders.find("file://"); at != std::string::npos; at = placeholders.find("file://", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 3u) << placeholders;

    goOffline();
    // The article was fetched twice while online, yet offline the answer is an empty list: bodies
    // are not kept the way first pages are.
    auto offline = collect([](auto c) { DOVuzaData::newsDetailWithNewsId(1, c); });
    pump();
    ASSERT_TRUE(offline->records);
    EXPECT_TRUE(offline->records->empty());
}

TEST_F(NewsFacadeTest, CommentsCarryTheirParentsAndGuestsPostAsGuests)
{
    // Comment 9 answers 8, which in turn answers 7. The depth is there to show where the reading
    // stops: 8 is attached to 9, and 7 is dropped.
    transport().once("", "get.discuss.list", Reply::json(Json::parse(R"({"data": [{"commentid": 9,
        "parentcomment": [{"commentid": 8, "parentcomment": [{"commentid": 7}]}]}, {"commentid": 10}]})")));
    auto comments = collect([](auto c) { DOVuzaData::newsCommentWithNewsId(1, true, 20, 1, c); });
    pump();
    ASSERT_EQ(comments->records->size(), 2u);
    auto first = std::dynamic_pointer_cast<DOVuzaComment>(comments->records->at(0));
    ASSERT_EQ(first->parentcomment.size(), 1u);
    auto parent = std::dynamic_pointer_cast<DOVuzaComment>(first->parentcomment[0]);
    EXPECT_EQ(parent->commentid, 8);
    EXPECT_TRUE(parent->parentcomment.empty());  // one level only
    EXPECT_TRUE(std::dynamic_pointer_cast<DOVuzaComment>(comments->records->at(1))->parentcomment.empty());
    EXPECT_EQ(sentParams("get.discuss.list"),
              Json::parse(R"({"newsid": 1, "ishot": true, "pageSize": 20, "pageIndex": 1})"));

    transport().on("", "set.discuss.list", Reply::json(Json::parse(R"({"data": [{"state": 1}], "verification": 1})")));
    // The expected ids are Json values because their type matters: a signed-out guest is sent as
    // the number -1, while a saved record without an id gives the text "-1".
    struct Case {
        std::optional<Json> record;  // none: signed out
        Json userid;
        Json username;
    };
    const Case cases[] = {
        {std::nullopt, -1, "游客"},
        {Json{{"userid", "7"}, {"userName", "甲"}}, "7", "甲"},
        {Json{{"userid", "7"}}, "7", "游客"},
        {Json::object(), "-1", "游客"},
    };
    for (const auto& c : cases) {
        // Clears the record saved by the previous case; without this, a case could inherit an id
        // or a name that it is meant to lack.
        RQUser::logout();
        if (c.record) RQUser::saveUserInfo(*c.record);
        auto posted = collect([](auto done) { DOVuzaData::commentReplyWithNewsId(1, 9, "同意", done); });
        pump();
        EXPECT_EQ(dynamic_cast<DOVuzaSupport*>(posted->records->front().get())->state, 1);
        Json sent = sentParams("set.discuss.list");
        EXPECT_EQ(sent["userid"], c.userid);
        EXPECT_EQ(sent["username"], c.username);
        EXPECT_EQ(sent["comment"], "同意");
        EXPECT_EQ(sent["headid"], 9);
    }

    // The envelope says whether the server took the post: "verification" 1 (number or text) keeps
    // the new comment's id; 0 or none turns the answer into a refusal that keeps its message.
    const struct {
        // A null here means that the field is left out of the reply, not that it is sent as null.
        Json verification;
        std::int64_t state;
    } verdicts[] = {{1, 5001}, {"1", 5001}, {0, 0}, {Json(), 0}, {"是", 0}};
    for (const auto& v : verdicts) {
        Json reply = {{"data", Json::array({{{"state", 5001}, {"msg", "评论过于频繁"}}})}};
        if (!v.verification.is_null()) reply["verification"] = v.verification;
        // The standing reply set earlier for this call is still there, but a once reply goes
        // first. Otherwise state would be 1 in each round and not 5001 or 0.
        transport().once("", "set.discuss.list", Reply::json(reply));
        auto posted = collect([](auto done) { DOVuzaData::commentReplyWithNewsId(1, 0, "同意", done); });
        pump();
        ASSERT_TRUE(posted->records && !posted->records->empty()) << reply.dump();
        auto first = std::dynamic_pointer_cast<DOVuzaSupport>(posted->records->front());
        ASSERT_TRUE(first);
        // On acceptance state carries the new comment's id, so 5001 passes through. On refusal it
        // is forced to 0 although the server sent 5001, and text other than "1", such as 是, counts
        // as a refusal.
        EXPECT_EQ(first->state, v.state) << reply.dump();
        EXPECT_EQ(first->msg, "评论过于频繁");
    }
}

TEST_F(NewsFacadeTest, DeletingAndReportingHandTheirRecords)
{
    // Guards the report's answer: the form tells "state" 1 from a refusal with its "msg", so the
    // records must reach it.
    transport().once("", "set.discuss.del", Reply::json(Json::parse(R"({"data": [{"state": 1}]})")));
    // Two replies queue up for the same call and are used in order: the first report times out and
    // the second is refused.
    transport().once("", "set.discussreport.add", Reply::failure(HttpError::TimedOut));
    transport().once("", "set.discussreport.add",
                     Reply::json(Json::parse(R"({"data": [{"state": 0, "msg": "请勿重复举报"}]})")));
    auto deleted = collect([](auto c) { DOVuzaData::commentDeleteWithCommentId(9, c); });
    auto reported = collect([](auto c) { DOVuzaData::commentReportUserWithCommentId(9, 2, "广告", c); });
    pump();
    // Started after the pump, so the first report has already used up the time-out and this one
    // meets the refusal.
    auto refused = collect([](auto c) { DOVuzaData::commentReportUserWithCommentId(9, 2, "广告", c); });
    pump();
    ASSERT_TRUE(deleted->records);
    ASSERT_EQ(deleted->records->size(), 1u);
    // The fallback is chosen to differ from the expected value, so a missing "state" fails the
    // check. The refusal below expects 0 and therefore falls back to 1.
    EXPECT_EQ(deleted->records->front()->dictionary().value("state", 0), 1);
    EXPECT_TRUE(reported->called);
    EXPECT_FALSE(reported->records);
    ASSERT_TRUE(refused->records);
    ASSERT_EQ(refused->records->size(), 1u);
    EXPECT_EQ(refused->records->front()->dictionary().value("state", 1), 0);
    EXPECT_EQ(refused->records->front()->dictionary().value("msg", ""), "请勿重复举报");
}

TEST_F(NewsFacadeTest, FavouritesAndSharesNameWhereTheyComeFrom)
{
    RQUser::saveUserInfo({{"userid", "7"}});
    // Favourites and shares go through the same server call, so one standing reply serves all
    // three requests; ShareCollectType tells them apart, 2 for a favourite and 1 for a share.
    transport().on("", "set.member.collection", Reply::json(Json::parse(R"({"data": [{"state": 1, "gift": "2"}]})")));
    // The longer overload takes the related news id (40) and the other type (2) between the item's
    // id and its name.
    collect([](auto c) { DOVuzaData::userCollectWithCollectId(5, 40, 2, "相册", "a.png", c); });
    pump();
    EXPECT_EQ(sentParams("set.member.collection"), Json::parse(R"({"userid": "7", "connectid": 5, "connectname": "相册",
        "breviaryimges": "a.png", "connecttype": 1, "othertype": 2, "aboutnewsid": 40, "ShareCollectType": 2})"));
    // The shorter overload has no related news id to pass and still sends the field, as 0. A share
    // leaves the field out entirely.
    collect([](auto c) { DOVuzaData::userCollectWithCollectId(5, 1, "文章", "b.png", c); });
    pump();
    EXPECT_EQ(sentParams("set.member.collection")["aboutnewsid"], 0);
    auto shared = collect([](auto c) { DOVuzaData::userShareWithCollectId(5, 1, "文章", "b.png", c); });
    pump();
    Json share = sentParams("set.member.collection");
    EXPECT_EQ(share["ShareCollectType"], 1);
    EXPECT_FALSE(share.contains("aboutnewsid"));
    EXPECT_EQ(shared->records->front()->valueForKey("gift"), "2");
}

TEST_F(NewsFacadeTest, TopicsAndRelatedNewsAreKeptAndAnsweredLateOffline)
{
    transport().once("", "get.project.detial", Reply::json(Json::parse(R"({"data": [{"projectid": 3, "projectname": "专题",
        "column": [{"columnname": "一", "news": [{"newsid": 1, "cellphonetlilte": "甲"}, {"newsid": 2}]}]}]})")));
    transport().once("", "get.aboutnews.list", Reply::json(rows("newsid", 4, 5)));
    auto topic = collect([](auto c) { DOVuzaData::topicWithCollectId(3, c); });
    collect([](auto c) { DOVuzaData::newsAboutWithNewsId(1, 5, c); });
    pump();
    // Run on the online answer and again on the offline one, to show that the nested columns and
    // news items survive storage. A failed ASSERT leaves this lambda, not the test that called it.
    auto check = [](const Records& records) {
        ASSERT_EQ(records.size(), 1u);
        auto t = std::dynamic_pointer_cast<QJTopic>(records[0]);
        ASSERT_EQ(t->column.size(), 1u);
        auto column = std::dynamic_pointer_cast<QJTopicColumn>(t->column[0]);
        EXPECT_EQ(column->columnname, "一");
        ASSERT_EQ(column->news.size(), 2u);
        EXPECT_EQ(std::dynamic_pointer_cast<QJTopicNewsItem>(column->news[0])->cellphonetlilte, "甲");
    };
    check(*topic->records);
    EXPECT_EQ(sentParams("get.aboutnews.list"), Json::parse(R"({"newsid": 1, "rowsnumber": 5})"));

    // An empty or failed reply gives none and leaves the kept topic (an empty one used to wipe it).
    for (const auto& reply : {Reply::json(Json::parse(R"({"data": []})")), Reply::json(Json::parse(R"({"data": null})")),
                              Reply::failure(HttpError::TimedOut)}) {
        // While online, a bad reply is reported as none even though a kept topic exists; the kept
        // copy answers offline. The count after each round shows that it is still there.
        transport().once("", "get.project.detial", reply);
        auto again = collect([](auto c) { DOVuzaData::topicWithCollectId(3, c); });
        pump();
        EXPECT_TRUE(again->called);
        EXPECT_FALSE(again->records);
        EXPECT_EQ(cached("topic", "3").size(), 1u);
    }

    goOffline();
    auto offlineTopic = collect([](auto c) { DOVuzaData::topicWithCollectId(3, c); });
    auto offlineAbout = collect([](auto c) { DOVuzaData::newsAboutWithNewsId(1, 5, c); });
    // Topic 4 was never fetched. With nothing kept, none arrives in the first pump, without the
    // delay that kept topics and related news go through.
    auto missingTopic = collect([](auto c) { DOVuzaData::topicWithCollectId(4, c); });
    pump();
    EXPECT_FALSE(offlineTopic->called);
    EXPECT_FALSE(offlineAbout->called);
    EXPECT_TRUE(missingTopic->called);
    EXPECT_FALSE(missingTopic->records);
    // Moves the test's time on by half a second, which releases both kept answers; pumping alone
    // did not.
    advance(0.5);
    ASSERT_TRUE(offlineTopic->called);
    check(*offlineTopic->records);
    EXPECT_EQ(ids(*offlineAbout->records, "newsid"), (std::vector<std::int64_t>{4, 5}));
}

TEST_F(NewsFacadeTest, TheToolMapsRecordsAndNothingForTheNullClass)
{
    struct Case {
        Json reply;
        // Counts the rows in "data" and not the reply's "total": the first case has one row and a
        // total of 4, and expects 1.
        std::optional<std::size_t> records;  // none: the failure block runs
    };
    const Case cases[] = {
        {Json::parse(R"({"data": [{"state": 1, "unknown": 2}], "total": 4})"), 1},
        {Json::parse(R"({"data": [], "total": 4})"), 0},
        {Json::parse(R"({"total": 4})"), std::nullopt},
        {Json::parse(R"({"data": "x"})"), std::nullopt},
        {Json::parse(R"([1, 2])"), std::nullopt},
    };
    for (const auto& c : cases) {
        // The same reply is given to two different calls, so that both are held to the same rule
        // for what counts as an envelope.
        transport().once("", "set.news.support", Reply::json(c.reply));
        transport().once("", "set.discuss.del", Reply::json(c.reply));
        // Declared inside the loop, so a result from an earlier case cannot pass for one of this
        // case.
        std::shared_ptr<QJModel> supported, deleted;
        int failures = 0;
        auto failed = [&](const HttpError&) { ++failures; };
        DOVuzaTool::setNewsSupportWithParam({}, [&](auto envelope) { supported = envelope; }, failed);
        DOVuzaTool::delNewsCommentWithParam({}, [&](auto envelope) { deleted = envelope; }, failed);
        pump();
        // When "data" is not an array, neither success block may run, and the shared counter must
        // reach 2, one failure from each call.
        if (!c.records) {
            EXPECT_FALSE(supported || deleted) << c.reply;
            EXPECT_EQ(failures, 2) << c.reply;
            continue;
        }
        ASSERT_TRUE(supported && deleted);
        EXPECT_EQ(supported->data.size(), *c.records) << c.reply;
        EXPECT_EQ(deleted->data.size(), *c.records) << c.reply;
    }
    std::optional<HttpError> failure;
    transport().once("", "get.keyword.list", Reply::failure(HttpError::TimedOut));
    // The success block is null here; a failed request must still reach the failure block.
    DOVuzaTool::getSearchKeyWithParam({}, nullptr, [&](const HttpError& error) { failure = error; });
    pump();
    EXPECT_TRUE(failure);

    // 2026-12-14 08:00:00 UTC on the test clock, in China Standard Time.
    EXPECT_EQ(DOVuzaTool::dateStr(std::nullopt), "2026-12-14 16:00:00");
    // A given pattern replaces the default layout used above. Eight hours on from 08:00 UTC is
    // 16:00, so the date remains the 14th.
    EXPECT_EQ(DOVuzaTool::dateStr("yyyy/MM/dd"), "2026/12/14");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
