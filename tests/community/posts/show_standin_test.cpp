// The show calls against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include "api/session/member_session.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "platform/core/values.hpp"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "standin/fixtures.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ShowStandinTest : public StandinFixture<ApiTest> {
protected:
    void SetUp() override
    {
        StandinFixture::SetUp();
        app::registerModelClasses();
        posts::registerPostScreens();
    }

    // Makes a callback call look synchronous: it hands operation a callback that stores the
    // records, then pumps until that has run, for at most 10 seconds. With no answer in time the
    // expectation fails without stopping the test and the result is empty, so callers have to
    // check it before reading.
    template <class T>
    std::optional<QJShmData::List<T>> wait(const std::function<void(QJShmData::Answer<T>)>& operation)
    {
        bool done = false;
        std::optional<QJShmData::List<T>> result;
        operation([&](auto records) {
            result = std::move(records);
            done = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return done; }, 10.0));
        return result;
    }
};

TEST_F(ShowStandinTest, APostWithTwoPicturesIsPublishedLikedCommentedPinnedAndDeleted)
{
    RQUser::saveUserInfo({{"userid", "10086"}, {"userName", "王女士"}});
    // Takes the place of a real image: both encoders return the given bytes whatever the quality.
    // They hold their own copy, as they run after this lambda's argument is gone.
    auto picture = [](const std::string& bytes) {
        HHTTPRequest::Picture p;
        p.JPEGRepresentation = [bytes](double) { return bytes; };
        p.PNGRepresentation = [bytes] { return bytes; };
        return p;
    };
    // Two answers are queued for the same call, with different paths, so a lost or repeated answer
    // shows up in the set below.
    server->answerOnce("news", "set.picture.add",
                       {{"data", {{{"state", 1}, {"path", "/upload/show/a.jpg"}, {"spath", "/s/a.jpg"}}}}});
    server->answerOnce("news", "set.picture.add",
                       {{"data", {{{"state", 1}, {"path", "/upload/show/b.jpg"}, {"spath", "/s/b.jpg"}}}}});
    auto uploads = wait<QJImageResponse>([&](auto done) {
        QJShmData::uploadImage({picture("picture-one"), picture("picture-two")}, done);
    });
    ASSERT_TRUE(uploads);
    ASSERT_EQ(uploads->size(), 2u);
    // Both pictures went up (which answer each got depends on the arrival order; the order of the
    // results is the pictures' order, which the scripted tests check).
    std::set<std::string> paths = {uploads->at(0)->path, uploads->at(1)->path};
    EXPECT_EQ(paths, (std::set<std::string>{"/upload/show/a.jpg", "/upload/show/b.jpg"}));
    // The set shows which answers came back, not how many requests were sent, so those are counted
    // too.
    std::size_t uploadRequests = 0;
    for (const auto& request : server->requests())
        if (request.value("target", "").find("set.picture.add") != std::string::npos) ++uploadRequests;
    EXPECT_EQ(uploadRequests, 2u);

    // Joined in result order with a comma; the add call must pass this on unchanged as its images
    // parameter.
    const std::string images = uploads->at(0)->path + "," + uploads->at(1)->path;
    auto added = wait<QJResponse>([&](auto done) { QJShmData::shmShowmeAddWithTitle("", "新帖", "3", images, done); });
    ASSERT_TRUE(added && !added->empty());
    EXPECT_EQ(added->front()->state, 1);
    // The calls run one by one, as wait() returns before the next starts. This gives the recorded
    // call names below a fixed order.
    auto liked = wait<QJResponse>([](auto done) { QJShmData::shmShowmeSupportWithId(501, done); });
    auto commented = wait<QJResponse>([](auto done) { QJShmData::shmShowmeCommentWithId(501, 0, "说得好", done); });
    auto pinned = wait<QJResponse>([](auto done) { QJShmData::shmShowmeSettopWithId(501, done); });
    auto deleted = wait<QJResponse>([](auto done) { QJShmData::shmShowmeDeleteWithId(501, done); });
    for (const auto& answer : {liked, pinned, deleted}) {
        ASSERT_TRUE(answer && !answer->empty());
        EXPECT_EQ(answer->front()->state, 1);
    }
    // A comment's answer carries the new comment's id as "state", and the gold the member earned.
    ASSERT_TRUE(commented && !commented->empty());
    EXPECT_GT(commented->front()->state, 1);
    EXPECT_EQ(commented->front()->gift, "+5金币");

    std::vector<std::string> names;
    Json addParams;
    for (const auto& call : server->calls()) {
        EXPECT_TRUE(call.value("accepted", false));
        names.push_back(call.value("Method", ""));
        if (names.back() != "set.picture.add") {
            EXPECT_EQ(call.value("httpMethod", ""), "GET");
        }
        if (names.back() == "set.interact.add") addParams = call["params"];
    }
    // The names do not tell what a call does: going by the order above, the pin goes out as
    // set.interact.detial and the delete as set.interact.list.
    EXPECT_EQ(names, (std::vector<std::string>{"set.picture.add", "set.picture.add", "set.interact.add",
                                               "set.source.sharepraise", "set.interact.commentadd",
                                               "set.interact.detial", "set.interact.list"}));
    EXPECT_EQ(addParams["images"], images);
    EXPECT_EQ(addParams["userid"], "10086");
}

TEST_F(ShowStandinTest, EveryListedPostAndTopicOpensItsOwnDetail)
{
    // Guards the fixtures: a post or topic a list offers must have a detail answer of its own,
    // with the same text, or the detail page would show another post or a refusal.
    namespace fs = std::filesystem;
    const fs::path news = standin::defaultDataFolder() / "news";
    // Parses without exceptions: a file that is absent or broken gives a discarded value, which is
    // no object, so detailOf turns it into null.
    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), nullptr,
                           false);
    };
    // A detail answer counts only if its data holds exactly one record; otherwise the result is
    // null.
    auto detailOf = [&](const std::string& file) {
        const Json reply = read(news / file);
        return reply.is_object() && reply.value("data", Json::array()).size() == 1 ? reply["data"][0] : Json();
    };
    std::size_t posts = 0, topics = 0;
    // The walk is recursive and matches the start of the relative path, so a list may be a single
    // file or a folder of files. "get.interact.topiclist" does not begin with "get.interact.list",
    // so no file counts as both.
    for (const auto& entry : fs::recursive_directory_iterator(news)) {
        const std::string relative = entry.path().lexically_relative(news).string();
        const bool postList = relative.rfind("get.interact.list", 0) == 0;
        const bool topicList = relative.rfind("get.interact.topiclist", 0) == 0;
        if (!entry.is_regular_file() || (!postList && !topicList)) continue;
        for (const auto& record : read(entry.path()).value("data", Json::array())) {
            SCOPED_TRACE(relative);
            if (topicList) {
                ++topics;
                // The id is dumped straight into the file name, so it has to be a number: 3 gives
                // id=3.json, while a text would bring its quotes along.
                EXPECT_EQ(detailOf("get.interact.topicdetail/id=" + record["id"].dump() + ".json").value("title", ""),
                          record["title"]);
                continue;
            }
            ++posts;
            // The fallback "?" keeps a detail without a text from matching a post whose text is
            // empty.
            EXPECT_EQ(
                detailOf("get.interact.detialv1/sourceid=" + record["sourceid"].dump() + ".json").value("details", "?"),
                record["details"]);
            // For the topics a post names, a detail answer only has to exist; the title is not
            // compared here.
            for (const auto& topic : record["topics"])
                EXPECT_FALSE(detailOf("get.interact.topicdetail/id=" +
                                      std::to_string(nw::integerValue(topic["topicid"])) + ".json")
                                 .is_null());
        }
    }
    // Lower bounds, so that the test cannot pass by finding no lists at all.
    EXPECT_GT(posts, 10u);
    EXPECT_GT(topics, 5u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
