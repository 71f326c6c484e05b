/*
 * Checks the layer that turns parameters into requests and replies into JSON or errors. Requests
 * go to the scripted transport, so tests read back the exact URL, headers and body. A reply must
 * pass the status check, the content-type check and JSON parsing before the success callback runs;
 * otherwise the failure callback gets a code. Completions need the loop to be pumped, and large
 * replies need a run of the background queue as well.
 */
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/net/session_manager.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class SessionManagerTest : public PlatformTest {
protected:
    // Runs one GET of `url` and returns "ok <reply>" or "error <code>".
    std::string outcome(const std::shared_ptr<SessionManager>& manager, const std::string& url)
    {
        // Both callbacks write to this local, so they must run during the pump below. An empty
        // string is returned if neither does.
        std::string result;
        manager->GET(
            url, Json::object(), [&](const HttpResponse&, const Json& reply) { result = "ok " + reply.dump(); },
            [&](const std::optional<HttpResponse>&, const HttpError& error) {
                result = "error " + std::to_string(error.code);
            });
        EXPECT_EQ(result, "");  // completions come on a later turn
        pump();
        return result;
    }
};

TEST_F(SessionManagerTest, ParametersGoInTheQueryOfAGetAndTheFormBodyOfAPost)
{
    transport().on("", "", ScriptedTransport::Reply::json({{"data", Json::array()}}));
    auto manager = SessionManager::manager();
    // Written with pageIndex first, but expected in key order. The UTF-8 bytes are percent-encoded
    // and the space becomes %20, not "+".
    Json params = {{"pageIndex", 1}, {"keyword", "晚 报"}};
    // This URL already has a query, so the parameters join it with "&". The POST leaves its URL
    // untouched, and empty parameters add no "?" at all.
    manager->GET("http://api.test/?Method=get.news.list&Params=AA&Sign=BB", params, nullptr, nullptr);
    manager->POST("http://api.test/?Method=set.comment.add&Params=AA&Sign=BB", params, nullptr, nullptr);
    manager->GET("http://api.test/list", Json::object(), nullptr, nullptr);
    auto sent = transport().requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].url,
              "http://api.test/?Method=get.news.list&Params=AA&Sign=BB&keyword=%E6%99%9A%20%E6%8A%A5&pageIndex=1");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].url, "http://api.test/?Method=set.comment.add&Params=AA&Sign=BB");
    EXPECT_EQ(sent[1].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent[1].body, "keyword=%E6%99%9A%20%E6%8A%A5&pageIndex=1");
    EXPECT_EQ(sent[2].url, "http://api.test/list");
}

TEST_F(SessionManagerTest, OnlySuccessfulRepliesOfAnAcceptedTypeSucceed)
{
    using Reply = ScriptedTransport::Reply;
    transport().onURL("http://t/json", Reply::text("{\"a\":1}", "application/json; charset=utf-8"));
    transport().onURL("http://t/plan", Reply::text("{\"a\":2}", "text/plan"));
    transport().onURL("http://t/plain", Reply::text("{\"a\":3}", "text/plain"));
    transport().onURL("http://t/html", Reply::text("{\"a\":4}", "text/html"));
    transport().onURL("http://t/500", Reply::text("{\"a\":5}", "application/json", 500));
    transport().onURL("http://t/notjson", Reply::text("<html>", "text/html"));
    transport().onURL("http://t/empty", Reply::text("", "application/json"));
    transport().onURL("http://t/down", Reply::failure(HttpError::NotConnectedToInternet));

    auto manager = SessionManager::manager();
    // "text/plan" is listed as spelled and "text/plain" is not, so /plain fails although its body
    // is valid JSON. Parameters such as "; charset=utf-8" play no part in the match.
    manager->acceptableContentTypes = {"application/json", "text/json", "text/javascript", "text/plan", "text/html"};
    struct Row {
        const char* url;
        std::string expected;
    };
    // An empty body counts as success with a null reply, while "<html>" passes the type check and
    // fails only at parsing.
    const Row rows[] = {
        {"http://t/json", "ok {\"a\":1}"},
        {"http://t/plan", "ok {\"a\":2}"},
        {"http://t/plain", "error " + std::to_string(HttpError::UnacceptableReply)},
        {"http://t/html", "ok {\"a\":4}"},
        {"http://t/500", "error " + std::to_string(HttpError::BadServerResponse)},
        {"http://t/notjson", "error " + std::to_string(HttpError::UnacceptableReply)},
        {"http://t/empty", "ok null"},
        {"http://t/down", "error " + std::to_string(HttpError::NotConnectedToInternet)},
    };
    for (const auto& row : rows) EXPECT_EQ(outcome(manager, row.url), row.expected) << row.url;

    // Raw decoding takes any content type, but still not a failed status.
    manager->replyDecoding = SessionManager::ReplyDecoding::Raw;
    EXPECT_EQ(outcome(manager, "http://t/plain"), "ok null");
    EXPECT_EQ(outcome(manager, "http://t/500"), "error " + std::to_string(HttpError::BadServerResponse));
}

TEST_F(SessionManagerTest, RepliesNestedPastAnyRealOneFailAndLargeOnesAreReadOffTheMainLoop)
{
    using Reply = ScriptedTransport::Reply;
    // nested(3) gives "[[[]]]", valid JSON whose only difficulty is its depth.
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    transport().onURL("http://t/deep", Reply::text(nested(100000), "application/json"));
    // Exactly at the limit and still accepted; the limit is inclusive.
    transport().onURL("http://t/deepest", Reply::text(nested(kMaxJsonDepth), "application/json"));
    auto manager = SessionManager::manager();
    // Has to exist before the request so that the message logged on refusal is caught.
    LogCapture log;
    EXPECT_EQ(outcome(manager, "http://t/deep"), "error " + std::to_string(HttpError::UnacceptableReply));
    EXPECT_TRUE(log.contains("nests deeper than 512 levels"));
    EXPECT_EQ(outcome(manager, "http://t/deepest"), "ok " + nested(kMaxJsonDepth));

    // A large reply is read on a background queue; the completion still runs on the main loop.
    std::string large = "[";
    while (large.size() < 300 * 1024) large += "{\"newsid\":\"1\",\"tlilte\":\"晚报头条\"},";
    large.back() = ']';
    transport().onURL("http://t/large", Reply::text(large, "application/json"));
    // A complete array followed by a stray character, so the error appears only at the very end of
    // the background parsing.
    transport().onURL("http://t/large-bad", Reply::text(large + "x", "application/json"));
    // This queue runs its jobs only when told to, which lets the test look at the state between
    // the reply's arrival and its parsing.
    auto& background = manualBackground();
    std::size_t records = 0;
    std::optional<int> failed;
    manager->GET(
        "http://t/large", Json::object(), [&](const HttpResponse&, const Json& reply) { records = reply.size(); },
        nullptr);
    manager->GET("http://t/large-bad", Json::object(), nullptr,
                 [&](const std::optional<HttpResponse>& response, const HttpError& error) {
                     // The reply did arrive and only its content was bad, so the failure callback
                     // is given the response too.
                     EXPECT_TRUE(response);
                     failed = error.code;
                 });
    // Delivers both replies and queues their parsing, one job each. No record is counted until
    // runAll has done the jobs and a second pump has run the completions.
    pump();
    EXPECT_EQ(records, 0u);
    EXPECT_EQ(background.runAll(), 2u);
    pump();
    EXPECT_GT(records, 1000u);
    EXPECT_EQ(failed, HttpError::UnacceptableReply);
}

TEST_F(SessionManagerTest, MultipartFromFieldsAndAFile)
{
    transport().on("", "", ScriptedTransport::Reply::json({}));
    auto file = scratch() / "2026-12-14-08-00-00.png";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the form reads it.
    std::ofstream(file, std::ios::binary) << "PNGDATA";
    auto manager = SessionManager::manager();
    bool appended = false;
    // The form callback runs inside POST, since `appended` is tested before any pump. Parts added
    // there follow the plain fields.
    manager->POST("http://api.test/?Method=set.picture.add", {{"picturename", "2026-12-14-08-00-00.png"}},
                  [&](MultipartFormData& form) { appended = form.appendFileAtPath("quimo.png", file.string()); },
                  nullptr, nullptr);
    ASSERT_TRUE(appended);
    HttpRequest sent = transport().requests().at(0);
    std::string type = sent.header("Content-Type");
    ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u);
    // 30 is the length of "multipart/form-data; boundary=". The boundary is chosen by the manager,
    // so the expected body is built from the one it announced.
    std::string b = type.substr(30);
    // The first argument of appendFileAtPath becomes the field name, while the file name comes
    // from the path. The type follows the extension, as "PNGDATA" is no real image. The manager
    // sends the form with the final CRLF.
    EXPECT_EQ(sent.body, "--" + b + "\r\nContent-Disposition: form-data; name=\"picturename\"\r\n\r\n" +
                             "2026-12-14-08-00-00.png\r\n" + "--" + b +
                             "\r\nContent-Disposition: form-data; name=\"quimo.png\"; "
                             "filename=\"2026-12-14-08-00-00.png\"\r\nContent-Type: image/png\r\n\r\nPNGDATA\r\n--" +
                             b + "--\r\n");
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(sent.body.size()));

    MultipartFormData none("X");
    // A file that cannot be read adds no part, so the form stays empty and consists of the closing
    // boundary alone.
    EXPECT_FALSE(none.appendFileAtPath("f", (scratch() / "missing.mp4").string()));
    EXPECT_EQ(none.body(), "--X--");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
