/*
 * Runs the QJShmData calls against a scripted transport and checks the parameters they send, the
 * records they hand to their completion, and what they answer once the network is simulated as
 * down. A typical test queues a reply under a call name, starts the operation, lets pump() deliver
 * the reply, and then reads the result. collect() stores what the completion received in a shared
 * Outcome, which lets a test tell "not answered yet" from "answered without records". Order
 * matters: replies are queued before the call that consumes them, and goOffline() follows the
 * online calls whose saved pages are read back later.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "foundation/stores/qj_status_database.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/url.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// The reply envelope: the list of records goes under "data", beside a "verification" of 1.
Json page(const Json& records) { return {{"data", records}, {"verification", 1}}; }

// Builds a page with one small post per id, in the order given: posts({1, 2}) yields sourceid 1
// with "第1条", then sourceid 2 with "第2条".
Json posts(std::initializer_list<int> ids)
{
    // An explicit array keeps "data" a list even for no ids; a default Json would be null.
    Json rows = Json::array();
    for (int id : ids) rows.push_back({{"sourceid", id}, {"details", "第" + std::to_string(id) + "条"}});
    return page(rows);
}

// Holds what one completion delivered. There are three states to tell apart: not called, called
// without records (no answer could be given), and called with a list, which may be empty.
template <class T> struct Outcome {
    bool called = false;
    // Empty both before the completion ran and after it ran without records, so called has to be
    // checked first.
    std::optional<QJShmData::List<T>> records;
};

// Starts the operation and returns at once; the outcome may be filled only during a later pump().
// T must be named at the call, as in collect<QJShmShowme>, because it can't be deduced from a
// lambda.
template <class T> std::shared_ptr<Outcome<T>> collect(const std::function<void(QJShmData::Answer<T>)>& operation)
{
    auto outcome = std::make_shared<Outcome<T>>();
    // The completion holds its own share of the outcome, so a late answer still has somewhere to
    // write after collect() has returned.
    operation([outcome](std::optional<QJShmData::List<T>> records) {
        // EXPECT reports a second call but doesn't stop it, so the later records then replace the
        // earlier ones.
        EXPECT_FALSE(outcome->called) << "completion called twice";
        outcome->called = true;
        outcome->records = std::move(records);
    });
    return outcome;
}

// Keeps the list's order, so comparing the result checks the order of the posts as well as which
// ones are there.
std::vector<std::int64_t> postIds(const QJShmData::List<QJShmShowme>& list)
{
    std::vector<std::int64_t> ids;
    for (const auto& post : list) ids.push_back(post->sourceid);
    return ids;
}

class ShowDataTest : public ApiTest {
protected:
    // The base set-up runs first; the model classes and the post screens are then registered
    // before a test body starts.
    void SetUp() override
    {
        ApiTest::SetUp();
        app::registerModelClasses();
        posts::registerPostScreens();
    }

    // Changes the shared monitor, and nothing here switches it back, so within a test the online
    // steps come first.
    static void goOffline() { NetworkMonitor::shared().simulate(NetworkConditions::offline()); }

    // Without an index this reads the latest request of that name, which matters when a test sends
    // the same call several times.
    Json sentParams(const std::string& callName, std::size_t index = kLastCall)
    {
        return callParameters(transport(), callName, index);
    }
};

TEST_F(ShowDataTest, RecordsFillByExactKeysAndSurviveTheCache)
{
    // Guards the record: a lower-case "sourcetype" must not fill sourceType, numeric texts must,
    // and the topics and pictures must come back from the feed cache as they went in.
    const Json reply = {
        {"sourceid", "77"},
        {"sourcetype", 9},
        {"praisecount", "12"},
        {"userid", -1},
        {"topics", Json::parse(R"([{"topicid": "3", "topicname": "地铁"}, {"topicid": 8, "topicname": "暖城"}])")},
        {"image", Json::array({"a.jpg", "b.jpg"})},
        {"settop", 1}};
    // The ids and counts come as texts on purpose: "77" and "12" must end up as the integers 77
    // and 12.
    auto post = QJModel::modelOfDictionary<QJShmShowme>(reply);
    EXPECT_EQ(post->sourceid, 77);
    EXPECT_EQ(post->sourceType, 0);
    // The same field does fill once the key has its capital T, which shows that the 0 above comes
    // from the spelling and not from a field that is never read.
    EXPECT_EQ(QJModel::modelOfDictionary<QJShmShowme>({{"sourceType", 4}})->sourceType, 4);
    EXPECT_EQ(post->praisecount, 12);
    // The reply has no key for isparised, so the field keeps its 0.
    EXPECT_EQ(post->isparised, 0);
    // Stops here on a wrong size, since the next lines index into the list. One topicid is the
    // text "3" and the other the number 8; both must come out as integers.
    ASSERT_EQ(post->topicLinks().size(), 2u);
    EXPECT_EQ(post->topicLinks()[0].id, 3);
    EXPECT_EQ(post->topicLinks()[1].id, 8);

    // Writes the post straight into the store instead of fetching it. The offline read below finds
    // it only if these names match the ones the feed call itself uses.
    QJStatusDatabase::sharedDatabase().saveStatusDictArray(std::vector{post}, "shmshome", "shmshome0", "sourceid");
    goOffline();
    auto offline = collect<QJShmShowme>([](auto c) { QJShmData::shmShowmeWithPageIndex(1, 10, c); });
    pump();
    ASSERT_TRUE(offline->records);
    ASSERT_EQ(offline->records->size(), 1u);
    // A reference into the list held by offline, so it stays valid for the rest of the test.
    const auto& back = *offline->records->front();
    EXPECT_EQ(back.sourceid, 77);
    EXPECT_EQ(back.settop, 1);
    // The negative id must keep its sign through the store.
    EXPECT_EQ(back.userid, -1);
    EXPECT_EQ(back.topics, post->topics);
    EXPECT_EQ(back.pictures(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

// Runs one table of calls and compares the whole parameter object each time, so an extra, missing
// or differently typed parameter fails as well as a wrong value: 5 doesn't equal "5".
TEST_F(ShowDataTest, EachOperationSendsItsParametersForMembersAndGuests)
{
    // Guards the calls' parameters: ids go as numbers, a guest reads with "" and acts as "-1" / "游客".
    transport().setFallback(Reply::json(page(Json::array())));
    // member picks the session the call runs under; expected is the complete set of parameters,
    // not a selection.
    struct Case {
        const char* name;
        bool member;
        std::function<void()> call;
        const char* callName;
        Json expected;
    };
    // Call names are matched exactly as written, "detialv1" included. Two details are easy to
    // miss: a guest's like goes with an empty userid, unlike the guest's add, delete and comment
    // with "-1", and topicid is a number when reading the feed but a text such as "3,8" when
    // adding a post.
    const std::vector<Case> cases = {
        {"posts, guest",
         false,
         [] { QJShmData::shmShowmeWithPageIndex(2, 10, 5, std::string("地铁"), nullptr); },
         "get.interact.list",
         {{"pageIndex", 2},
          {"pageSize", 10},
          {"sourcetype", 4},
          {"userid", ""},
          {"topicid", 5},
          {"searchkey", "地铁"}}},
        {"posts, member",
         true,
         [] { QJShmData::shmShowmeWithPageIndex(1, 10, nullptr); },
         "get.interact.list",
         {{"pageIndex", 1},
          {"pageSize", 10},
          {"sourcetype", 4},
          {"userid", "10086"},
          {"topicid", 0},
          {"searchkey", ""}}},
        {"detail",
         false,
         [] { QJShmData::shmShowmeDetailWithId(501, nullptr); },
         "get.interact.detialv1",
         {{"sourceid", 501}, {"userid", ""}, {"picwidth", 640}, {"picheight", 320}}},
        {"add, guest",
         false,
         [] { QJShmData::shmShowmeAddWithTitle("", "文字", "3,8", "p1,p2", nullptr); },
         "set.interact.add",
         {{"sourcetype", 4},
          {"sourceway", 1},
          {"userid", "-1"},
          {"username", "游客"},
          {"title", ""},
          {"details", "文字"},
          {"topicid", "3,8"},
          {"images", "p1,p2"}}},
        {"add, member",
         true,
         [] { QJShmData::shmShowmeAddWithTitle("", "文字", "", "", nullptr); },
         "set.interact.add",
         {{"sourcetype", 4},
          {"sourceway", 1},
          {"userid", "10086"},
          {"username", "晚报读者"},
          {"title", ""},
          {"details", "文字"},
          {"topicid", ""},
          {"images", ""}}},
        {"delete",
         false,
         [] { QJShmData::shmShowmeDeleteWithId(501, nullptr); },
         "set.interact.list",
         {{"sourceid", 501}, {"releaseuid", "-1"}}},
        {"pin",
         true,
         [] { QJShmData::shmShowmeSettopWithId(501, nullptr); },
         "set.interact.detial",
         {{"sourceid", 501}, {"userid", "10086"}}},
        {"like, guest",
         false,
         [] { QJShmData::shmShowmeSupportWithId(501, nullptr); },
         "set.source.sharepraise",
         {{"clueid", 501}, {"operationtype", 2}, {"userid", ""}}},
        {"likers",
         false,
         [] { QJShmData::shmShowmeSupportListWithId(501, 2, 6, nullptr); },
         "get.source.praiselist",
         {{"clueid", 501}, {"pageIndex", 2}, {"pageSize", 6}}},
        {"comment, guest",
         false,
         [] { QJShmData::shmShowmeCommentWithId(501, 7001, "", nullptr); },
         "set.interact.commentadd",
         {{"clueid", 501}, {"headid", 7001}, {"comment", ""}, {"userid", "-1"}, {"username", "游客"}}},
        {"comments",
         false,
         [] { QJShmData::shmShowmeCommentListWithId(501, 1, 10, nullptr); },
         "get.interact.commentlistv1",
         {{"sourceid", 501}, {"pageIndex", 1}, {"pageSize", 10}}},
        {"comment delete",
         true,
         [] { QJShmData::shmShowmeCommentDeleteWithId(7003, nullptr); },
         "set.interact.commentdelete",
         {{"commentid", 7003}, {"userid", "10086"}}},
        {"topics",
         false,
         [] { QJShmData::shmHottopic(nullptr); },
         "get.interact.topiclist",
         {{"pageIndex", 1}, {"pageSize", 3}}},
        {"topic list",
         false,
         [] { QJShmData::shmHottopicWithPageIndex(1, 10, nullptr); },
         "get.interact.topiclist",
         {{"pageIndex", 1}, {"pageSize", 10}, {"searchkey", ""}}},
        {"topic", false, [] { QJShmData::shmHottopicWithId(8, nullptr); }, "get.interact.topicdetail", {{"id", 8}}},
        {"words", false, [] { QJShmData::searchKey(nullptr); }, "get.keyword.list", {{"isRecommend", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The session outlives a case, so each one sets it anew; otherwise a guest case after a
        // member case would send "10086".
        if (c.member)
            RQUser::saveUserInfo({{"userid", "10086"}, {"userName", "晚报读者"}});
        else
            RQUser::logout();
        // The calls in the table pass no completion, so they must also cope with a null one when
        // the reply arrives.
        c.call();
        pump();
        // Taking the last request is what separates cases that share a name: "get.interact.list"
        // is sent first by the guest for page 2 and then by the member for page 1.
        EXPECT_EQ(sentParams(c.callName), c.expected);
        // Every show call goes as a GET.
        EXPECT_EQ(transport().requestsNamed(c.callName).back().method, "GET");
    }
}

// Fetches a first page, a search and a second page online, each with different ids, then asks
// again offline. The ids tell which of the three replies was kept.
TEST_F(ShowDataTest, TheCacheKeepsFirstPagesWithoutAWordAndAnswersLaterOnly)
{
    // Guards the offline rules: a search must not replace or be answered by the feed's first page,
    // a later page never answers offline, and the answer comes after the call returned.
    transport().once("", "get.interact.list", Reply::json(posts({1, 2})));
    // Each call is pumped before the next reply is queued, so the reply reaches the call it was
    // meant for and its page is handled before the next one starts.
    QJShmData::shmShowmeWithPageIndex(1, 10, nullptr);
    pump();
    // Post 9 marks the search: it would turn up under "page 1" below if the search had overwritten
    // the feed's first page.
    transport().once("", "get.interact.list", Reply::json(posts({9})));
    QJShmData::shmShowmeWithPageIndex(1, 10, std::string("地铁"), nullptr);
    pump();
    // Post 3 marks the second page in the same way.
    transport().once("", "get.interact.list", Reply::json(posts({3})));
    QJShmData::shmShowmeWithPageIndex(2, 10, nullptr);
    pump();

    goOffline();
    // atOnce says whether the completion runs before the call returns. For ids, nullopt means an
    // answer without records, while an empty vector means a list with nothing in it.
    struct Case {
        const char* name;
        std::function<void(QJShmData::Answer<QJShmShowme>)> call;
        bool atOnce;
        std::optional<std::vector<std::int64_t>> ids;
    };
    // Page 2 is refused during the call itself. The search and the other topic are looked up and
    // answered later with an empty list, because nothing was kept for them.
    const std::vector<Case> cases = {
        {"page 1", [](auto c) { QJShmData::shmShowmeWithPageIndex(1, 10, c); }, false, std::vector<std::int64_t>{1, 2}},
        {"page 2", [](auto c) { QJShmData::shmShowmeWithPageIndex(2, 10, c); }, true, std::nullopt},
        {"search", [](auto c) { QJShmData::shmShowmeWithPageIndex(1, 10, std::string("地铁"), c); }, false,
         std::vector<std::int64_t>{}},
        {"another topic", [](auto c) { QJShmData::shmShowmeWithPageIndexTopic(1, 10, 8, c); }, false,
         std::vector<std::int64_t>{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = collect<QJShmShowme>(c.call);
        // Has to be checked before pump(), which would deliver the deferred answers and hide the
        // difference.
        EXPECT_EQ(outcome->called, c.atOnce);
        pump();
        ASSERT_TRUE(outcome->called);
        // Stops on a mismatch, because the comparison below dereferences the records.
        ASSERT_EQ(outcome->records.has_value(), c.ids.has_value());
        if (c.ids) {
            EXPECT_EQ(postIds(*outcome->records), *c.ids);
        }
    }
}

// Saves one post's detail and its first page of likers online, then asks offline for the same
// data, for another post and for a second page of likers.
TEST_F(ShowDataTest, OfflineDetailAndLikersAnswerOnlyWhatWasSavedForThem)
{
    // Guards the single detail slot: offline, another post's id must not show the last post seen.
    transport().once("", "get.interact.detialv1", Reply::json(posts({501})));
    QJShmData::shmShowmeDetailWithId(501, nullptr);
    transport().once(
        "", "get.source.praiselist",
        Reply::json(page(Json::parse(
            R"([{"support": 2, "supportlist": [{"userid": 21, "userName": "李"}, {"userid": "22", "userName": "张"}]}])"))));
    auto likers = collect<QJShmSupportItem>([](auto c) { QJShmData::shmShowmeSupportListWithId(501, 1, 6, c); });
    pump();
    ASSERT_TRUE(likers->records);
    ASSERT_EQ(likers->records->size(), 2u);
    // The two records are the entries of the nested "supportlist", not the single record around
    // them, and the text "22" is read as the number 22.
    EXPECT_EQ(likers->records->at(1)->userid, 22);

    goOffline();
    auto same = collect<QJShmShowme>([](auto c) { QJShmData::shmShowmeDetailWithId(501, c); });
    auto other = collect<QJShmShowme>([](auto c) { QJShmData::shmShowmeDetailWithId(502, c); });
    auto likers1 = collect<QJShmSupportItem>([](auto c) { QJShmData::shmShowmeSupportListWithId(501, 1, 6, c); });
    auto likers2 = collect<QJShmSupportItem>([](auto c) { QJShmData::shmShowmeSupportListWithId(501, 2, 6, c); });
    // The second page of likers answers during the call, without records; the other three wait for
    // pump().
    EXPECT_TRUE(likers2->called);
    EXPECT_FALSE(likers2->records);
    pump();
    ASSERT_TRUE(same->records && other->records && likers1->records);
    EXPECT_EQ(postIds(*same->records), std::vector<std::int64_t>{501});
    // Another post's id gives an empty list rather than a missing one: the lookup was answered,
    // but found nothing saved for 502.
    EXPECT_TRUE(other->records->empty());
    EXPECT_EQ(likers1->records->size(), 2u);
}

// The reply has one comment with a quoted comment and one without, to cover both shapes.
TEST_F(ShowDataTest, CommentsCarryTheirQuotedCommentsAsRecords)
{
    transport().once(
        "", "get.interact.commentlistv1",
        Reply::json(page(Json::parse(
            R"([{"commentid": 2, "parentcomment": [{"commentid": 1, "username": "甲"}]}, {"commentid": 3}])"))));
    auto outcome = collect<DOVuzaComment>([](auto c) { QJShmData::shmShowmeCommentListWithId(501, 1, 10, c); });
    pump();
    ASSERT_TRUE(outcome->records);
    ASSERT_EQ(outcome->records->size(), 2u);
    ASSERT_EQ(outcome->records->at(0)->parentcomment.size(), 1u);
    // The quoted entries are held through a more general pointer, so username is reachable only
    // after the cast, which yields null for any other type.
    EXPECT_EQ(std::dynamic_pointer_cast<DOVuzaComment>(outcome->records->at(0)->parentcomment[0])->username, "甲");
    // A comment without the "parentcomment" key gets an empty list.
    EXPECT_TRUE(outcome->records->at(1)->parentcomment.empty());
}

TEST_F(ShowDataTest, UploadsKeepPictureOrderAndFailAsAWhole)
{
    // Guards publishing: replies out of order must not reorder the pictures, and one failed or
    // pathless upload must fail the round so that nothing half-uploaded is published.
    auto picture = [](const std::string& bytes) {
        HHTTPRequest::Picture p;
        // Both encoders return the given bytes whatever quality is asked. The bytes are captured
        // by value, as the argument is gone once picture() returns.
        p.JPEGRepresentation = [bytes](double) { return bytes; };
        p.PNGRepresentation = [bytes] { return bytes; };
        return p;
    };
    // Builds an upload reply with a single record, whose spath is the path with ".s" added.
    auto uploaded = [](const char* path) {
        return page(Json::array({{{"state", 1}, {"path", path}, {"spath", std::string(path) + ".s"}}}));
    };
    // The replies are queued in picture order; paths is nullopt where the whole round must fail.
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        std::optional<std::vector<std::string>> paths;
    };
    // In the first case the reply for picture one takes 2.0 seconds and the one for picture two
    // 0.5, so the second arrives first, yet the paths must still be 1, 2.
    const std::vector<Case> cases = {
        {"out of order",
         {Reply::json(uploaded("/p/1.jpg"), 2.0), Reply::json(uploaded("/p/2.jpg"), 0.5)},
         std::vector<std::string>{"/p/1.jpg", "/p/2.jpg"}},
        {"one fails", {Reply::json(uploaded("/p/1.jpg")), Reply::failure(HttpError::TimedOut)}, std::nullopt},
        {"no path",
         {Reply::json(uploaded("/p/1.jpg")), Reply::json(page(Json::array({{{"state", 1}}})))},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& reply : c.replies) transport().once("", "set.picture.add", reply);
        auto outcome = collect<QJImageResponse>([&](auto done) {
            QJShmData::uploadImage({picture("one"), picture("two")}, done);
        });
        // Goes past the longest delay in the table, 2.0 seconds, so both replies are in before the
        // outcome is read.
        advance(3.0);
        pump();
        ASSERT_TRUE(outcome->called);
        ASSERT_EQ(outcome->records.has_value(), c.paths.has_value());
        if (!c.paths) continue;
        std::vector<std::string> paths;
        for (const auto& record : *outcome->records) paths.push_back(record->path);
        EXPECT_EQ(paths, *c.paths);
    }
    // With no pictures there is nothing to wait for: the completion runs during the call and gets
    // an empty list, which counts as success and not as a failed round.
    auto none = collect<QJImageResponse>([](auto done) { QJShmData::uploadImage({}, done); });
    EXPECT_TRUE(none->called);
    ASSERT_TRUE(none->records);
    EXPECT_TRUE(none->records->empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
