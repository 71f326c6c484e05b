/*
 * Drives the request calls against a scripted transport and checks both ends: the address, headers
 * and body that go out, and the (reply, error) pairs that come back. A test first scripts an
 * answer, then makes the call, then runs the loop with pump(), which lets the deliveries collect
 * in the fixture's list in order. The cache test also switches the simulated network and reads the
 * stored replies from their database. The upload tests compare multipart bodies byte for byte and
 * depend on the fixed test clock for file names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "api/caches/reply_database.hpp"
#include "api/requests/h_http_request.hpp"
#include "api/requests/w_http_request.hpp"
#include "foundation/models/network_probes.hpp"
#include "platform/data/database.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// One call of a request's block. A refused or failed request has an error set; its reply is null
// or an empty object, depending on the call.
struct Delivery {
    Json reply;
    std::optional<HttpError> error;
};

// Params of the indented text "{\n  \"a\": 1\n}" and of "{}" (openssl), their Signs (md5sum).
constexpr const char* kIndentedA1 = "D780C0CD0441CB676D49D4AD8C114E76";
// The Params are the same for both calls, but the call name is part of the signed text, so
// get.news.list and get.goods.list need different Signs.
constexpr const char* kNewsSignA1 = "F8808CD4A024711DA41EA51FCF234A4C";
constexpr const char* kMallSignA1 = "357E457E1309CC5906764FCD950A392D";

class HHTTPRequestTest : public ApiTest {
protected:
    // The returned block refers to the fixture and appends to its list, so one test can pass it to
    // several calls and tell them apart by position. It also checks that the answer arrives on the
    // main thread.
    HHTTPRequest::DataBlock collect()
    {
        return [this](const Json& reply, const std::optional<HttpError>& error) {
            EXPECT_TRUE(loop().isMainThread());
            deliveries.push_back({reply, error});
        };
    }
    std::vector<Delivery> deliveries;
};

TEST_F(HHTTPRequestTest, SignedFieldsGoInTheAddressAndPlainParametersBesideThem)
{
    // This one scripted answer serves all four requests; the tests that use once() script an
    // answer for a single request.
    transport().on("", "", Reply::json({{"data", Json::array()}}));
    HHTTPRequest::getParameters({{"a", 1}}, "get.news.list", collect());
    HHTTPRequest::postParameters({{"a", 1}}, "get.news.list", collect());
    WHTTPRequest::getParameters({{"a", 1}}, "get.goods.list", collect());
    WHTTPRequest::postParameters({{"a", 1}}, "get.goods.list", collect());
    pump();

    // The signed part is the same for GET and POST. GET repeats the parameters after it as "&a=1",
    // while POST leaves the address as it is and sends "a=1" as the form body.
    const std::string news =
        std::string(kNewsBase) + "Method=get.news.list&Params=" + kIndentedA1 + "&Sign=" + kNewsSignA1;
    const std::string mall =
        std::string(kMallBase) + "Method=get.goods.list&Params=" + kIndentedA1 + "&Sign=" + kMallSignA1;
    // The indexes below follow the order of the calls above: news GET, news POST, mall GET, mall
    // POST.
    auto sent = transport().requests();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].url, news + "&a=1");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].url, news);
    EXPECT_EQ(sent[1].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent[1].body, "a=1");
    EXPECT_EQ(sent[2].url, mall + "&a=1");
    EXPECT_EQ(sent[3].url, mall);
    EXPECT_EQ(sent[3].body, "a=1");
    // requestURL returns the signed address alone, without the plain parameters, so it equals the
    // POST address.
    EXPECT_EQ(HHTTPRequest::requestURL({{"a", 1}}, "get.news.list"), news);
    EXPECT_EQ(WHTTPRequest::requestURL({{"a", 1}}, "get.goods.list"), mall);
    ASSERT_EQ(deliveries.size(), 4u);
    for (const auto& d : deliveries) EXPECT_FALSE(d.error);

    // No parameters still send Params: the encryption of "{}".
    EXPECT_EQ(
        HHTTPRequest::requestURL(Json::object(), "get.news.list"),
        std::string(kNewsBase) + "Method=get.news.list&Params=42FCE317F9A884BA&Sign=37D9355B87C4419785F19763EDD79998");
}

TEST_F(HHTTPRequestTest, OnlyA2xxJSONReplyOfAnAcceptedTypeCounts)
{
    struct Case {
        Reply reply;
        bool accepted;
    };
    // The type is compared without its parameters, so "; charset=utf-8" does no harm. "text/plan"
    // is on the accepted list and "text/plain" is not. The status 500 row has an accepted type and
    // valid JSON and is still refused, and the "<html>" row has an accepted type but a body that
    // does not parse.
    const Case cases[] = {
        {Reply::text(R"({"data":[]})", "application/json"), true},
        {Reply::text(R"({"data":[]})", "text/plan"), true},
        {Reply::text(R"({"data":[]})", "text/html; charset=utf-8"), true},
        {Reply::text(R"({"data":[]})", "text/plain"), false},
        {Reply::text(R"({"data":[]})", "application/json", 500), false},
        {Reply::text("<html>", "text/html"), false},
        {Reply::failure(HttpError::TimedOut), false},
    };
    for (const auto& c : cases) {
        // Without this, index 0 would still be the delivery of the first case.
        deliveries.clear();
        transport().once("", "get.news.list", c.reply);
        HHTTPRequest::getParameters(Json::object(), "get.news.list", collect());
        pump();
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_EQ(!deliveries[0].error, c.accepted) << c.reply.contentType << " " << c.reply.status;
        // A refused reply is delivered as null even when its body was valid JSON, so a block can't
        // use it by mistake.
        EXPECT_EQ(deliveries[0].reply.is_null(), !c.accepted);
    }
}

TEST_F(HHTTPRequestTest, CacheKeySortsNamesIgnoringCase)
{
    // The key is the base address, the call name and the sorted pairs, with nothing between the
    // name and the first pair: "get.news.list" and "pageIndex=1" become
    // "get.news.listpageIndex=1". Stored replies are found by this exact text, so a change in its
    // form loses sight of the rows already stored.
    EXPECT_EQ(HHTTPRequest::saveURL("get.news.list", {{"pageSize", 10}, {"pageIndex", 1}}),
              "http://news.test/?get.news.listpageIndex=1&pageSize=10");
    // Values that are texts are written without quotes, just as numbers are.
    EXPECT_EQ(HHTTPRequest::saveURL("get.x.y", {{"b", "2"}, {"A", "1"}, {"c", "3"}}),
              "http://news.test/?get.x.yA=1&b=2&c=3");
    EXPECT_EQ(HHTTPRequest::saveURL("get.x.y", Json::object()), "http://news.test/?get.x.y");
    // Null parameters give the same key as an empty object.
    EXPECT_EQ(HHTTPRequest::saveURL("get.x.y", nullptr), "http://news.test/?get.x.y");
}

// The steps build on each other and must keep their order: page 1 is stored as [1], read back
// offline, replaced by [2], read back with the probe host down and replaced by [3].
TEST_F(HHTTPRequestTest, CachedGetAnswersTheStoredReplyFirstWhenOffline)
{
    const Json page1 = {{"pageIndex", 1}, {"pageSize", 10}};
    transport().once("", "get.news.list", Reply::json({{"data", Json::array({1})}}));
    HHTTPRequest::getCacheParameters(page1, "get.news.list", collect());
    pump();
    ASSERT_EQ(deliveries.size(), 1u);  // online: once

    // Stored as indented JSON under the key.
    const std::string key = "http://news.test/?get.news.listpageIndex=1&pageSize=10";
    EXPECT_EQ(HHTTPRequest::cachedDataWithUrl(key), "{\n  \"data\": [\n    1\n  ]\n}");

    // Offline with a stored reply: (stored, none) at once, then the failed GET's (null, error).
    deliveries.clear();
    // Two switches are needed. The monitor decides whether the stored reply is delivered first,
    // and the transport makes the request itself fail.
    NetworkMonitor::shared().simulate(NetworkConditions::offline());
    transport().setNetworkAvailable(false);
    HHTTPRequest::getCacheParameters(page1, "get.news.list", collect());
    // Counted before pump(), because the stored reply is delivered inside the call, without
    // waiting for the loop.
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].reply, Json::parse(R"({"data":[1]})"));
    EXPECT_FALSE(deliveries[0].error);
    pump();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_TRUE(deliveries[1].reply.is_null());
    EXPECT_TRUE(deliveries[1].error);
    // A failed request leaves the stored reply in place.
    EXPECT_EQ(HHTTPRequest::cachedDataWithUrl(key), "{\n  \"data\": [\n    1\n  ]\n}");

    // Offline without a stored reply (another page): only the failure.
    deliveries.clear();
    HHTTPRequest::getCacheParameters({{"pageIndex", 2}, {"pageSize", 10}}, "get.news.list", collect());
    pump();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].error);

    // Back online, a second success replaces the row instead of adding one.
    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    transport().setNetworkAvailable(true);
    transport().once("", "get.news.list", Reply::json({{"data", Json::array({2})}}));
    HHTTPRequest::getCacheParameters(page1, "get.news.list", collect());
    pump();
    EXPECT_EQ(HHTTPRequest::cachedDataWithUrl(key), "{\n  \"data\": [\n    2\n  ]\n}");

    // Offline means the fixed host of the network probe is out of reach, whatever the general
    // reachability says.
    NetworkConditions probeHostDown = NetworkConditions::wifi();
    // Just this host is down and the transport still works, so both the stored [2] and the fresh
    // [3] arrive.
    probeHostDown.hostOverrides[CheckNetwork::kProbeHost] = NotReachable;
    NetworkMonitor::shared().simulate(probeHostDown);
    deliveries.clear();
    transport().once("", "get.news.list", Reply::json({{"data", Json::array({3})}}));
    HHTTPRequest::getCacheParameters(page1, "get.news.list", collect());
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].reply, Json::parse(R"({"data":[2]})"));
    pump();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].reply, Json::parse(R"({"data":[3]})"));

    // Reads the same file through its own connection. Three successes for page 1 share one key,
    // and the failed page 2 stored nothing, so one row is left.
    Database database(api::replyDatabasePath());
    ASSERT_TRUE(database.open());
    EXPECT_EQ(database.executeQuery("SELECT url FROM MCData").size(), 1u);
    // The path lies under the test's scratch home, which keeps the rows out of the user's own
    // cache folder.
    EXPECT_EQ(api::replyDatabasePath(), (scratch() / "home" / "Library" / "Caches" / "Nearwell.sqlite").string());
}

TEST_F(HHTTPRequestTest, PictureTypeOneSendsItsOwnMultipartBody)
{
    // Status 500 would make an ordinary GET fail, as in the test of accepted replies; here it
    // proves that the status is ignored.
    transport().on("", "", Reply::text(R"({"data":[{"state":1}]})", "text/html", 500));
    HHTTPRequest::Picture picture;
    // The PNG function stays unset, so type 1 has to work with the JPEG one alone and ask for full
    // quality.
    picture.JPEGRepresentation = [](double quality) {
        EXPECT_DOUBLE_EQ(quality, 1.0);
        return std::string("\xFF\xD8jpeg");
    };
    HHTTPRequest::postPicture(picture, 1, collect());
    pump();

    const HttpRequest sent = transport().requests().at(0);
    // 2026-12-14 08:00:00 UTC is 16:00:00 in the test zone (China Standard Time).
    EXPECT_EQ(sent.url, HHTTPRequest::requestURL({{"picturename", "2026-12-14-16-00-00.png"}}, "set.picture.add"));
    // The boundary is a fixed text, and the body ends right after the closing boundary. The other
    // picture types end with a line break there, which would change Content-Length by 2.
    const std::string body =
        "--AaB03x\r\nContent-Disposition: form-data; name=\"imgs[]\"; filename=\"quimo.png\"\r\n"
        "Content-Type: image/png\r\n\r\n\xFF\xD8jpeg\r\n--AaB03x--";
    EXPECT_EQ(sent.body, body);
    EXPECT_EQ(sent.header("Content-Type"), "multipart/form-data; boundary=AaB03x");
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(body.size()));
    EXPECT_DOUBLE_EQ(sent.timeout, 10.0);
    // No status check: the body is the reply.
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].reply["data"][0]["state"], 1);
    EXPECT_FALSE(deliveries[0].error);
}

// For these types the PNG is first written to the image cache and then uploaded from there;
// success deletes the file.
TEST_F(HHTTPRequestTest, PictureOtherTypesSendThePngFileAndKeepItOnFailure)
{
    HHTTPRequest::Picture picture;
    picture.PNGRepresentation = [] { return std::string("\x89PNG"); };
    // The name comes from the test clock, so both posts below use the same file, and the second
    // one replaces and then removes what the first left behind.
    const auto file = scratch() / "home" / "Library" / "Caches" / "images" / "2026-12-14-16-00-00.png";

    transport().once("", "set.picture.add", Reply::failure(HttpError::NotConnectedToInternet));
    HHTTPRequest::postPicture(picture, 2, collect());
    pump();
    ASSERT_EQ(deliveries.size(), 1u);
    // A failed upload gives an empty object here, where a failed GET gives null. Code that looks
    // for failure must test the error, not the reply.
    EXPECT_EQ(deliveries[0].reply, Json::object());
    EXPECT_TRUE(deliveries[0].error);
    EXPECT_TRUE(std::filesystem::exists(file));

    transport().once("", "set.picture.add", Reply::json({{"data", Json::array()}}));
    HHTTPRequest::postPicture(picture, 2, collect());
    pump();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_FALSE(deliveries[1].error);
    EXPECT_FALSE(std::filesystem::exists(file));

    const HttpRequest sent = transport().requests().back();
    const std::string contentType = sent.header("Content-Type");
    ASSERT_EQ(contentType.rfind("multipart/form-data; boundary=", 0), 0u);
    // This boundary is not a known constant, so it is taken from the header and used to build the
    // expected body.
    const std::string boundary = contentType.substr(contentType.find('=') + 1);
    // The name field comes before the file part. In the file part "quimo.png" is the field name
    // and the dated name is the file name, the reverse of what type 1 suggests with its
    // "quimo.png" file name.
    EXPECT_EQ(sent.body,
              "--" + boundary +
                  "\r\nContent-Disposition: form-data; name=\"picturename\"\r\n\r\n"
                  "2026-12-14-16-00-00.png\r\n--" +
                  boundary +
                  "\r\nContent-Disposition: form-data; name=\"quimo.png\"; filename=\"2026-12-14-16-00-00.png\"\r\n"
                  "Content-Type: image/png\r\n\r\n\x89PNG\r\n--" +
                  boundary + "--\r\n");
}

TEST_F(HHTTPRequestTest, FileUploadsNameTheirPartAndReportFailures)
{
    const auto video = scratch() / "clip.mp4";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the upload reads them.
    std::ofstream(video, std::ios::binary) << "mp4-bytes";
    transport().once("", "set.video.add", Reply::json({{"data", {{{"state", 1}}}}}));
    HHTTPRequest::postVideoFileUrl(video.string(), collect());
    pump();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_FALSE(deliveries[0].error);
    const HttpRequest sent = transport().requests().back();
    // The address carries a name made from the clock, while the part below keeps the file's own
    // name, clip.mp4.
    EXPECT_EQ(sent.url, HHTTPRequest::requestURL({{"videoname", "2026-12-14-16-00-00.mp4"}}, "set.video.add"));
    EXPECT_NE(
        sent.body.find("name=\"quimo.mp4\"; filename=\"clip.mp4\"\r\nContent-Type: video/mp4\r\n\r\nmp4-bytes\r\n"),
        std::string::npos);

    // A failed upload and an unreadable file both reach the block with their error.
    transport().once("", "set.picture.add", Reply::failure(HttpError::TimedOut));
    // The first call uses up the scripted failure. The second one fails on its own because its
    // file does not exist.
    HHTTPRequest::postImageFileUrl(video.string(), collect());
    HHTTPRequest::postImageFileUrl((scratch() / "missing.png").string(), collect());
    pump();
    // The video's delivery is still at index 0, so the two failures are at 1 and 2.
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_TRUE(deliveries[1].error);
    EXPECT_TRUE(deliveries[2].error);
    EXPECT_TRUE(deliveries[2].reply.is_null());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
