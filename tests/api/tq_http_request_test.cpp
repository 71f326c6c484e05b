/*
 * Runs TQHTTPRequest against a scripted transport and checks both the request that goes out and
 * the reply or error that comes back. The tests script replies, send mostly through the fixture's
 * post, which pumps the loop and gathers what the callback received, and then compare. First pages
 * of read calls also involve the reply cache, whose copy can stand in for a failed, empty or
 * unreadable answer. Replies queued with once for the same call are used up in order, so the order
 * of scripting must match the order of posting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "api/caches/tq_file_cache.hpp"
#include "api/requests/tq_http_request.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Params and Sign from openssl and md5sum (see cipher_test.cpp).
constexpr const char* kFirstPageForm =
    "Method=get.news.list&Params=55E53DB2EC1338E33539CAD54E21799F8DD4B8F2AE0AA6ECE3761CAD4E2A8A73"
    "&Sign=DF982048383E311B34E82B6551524822";

// One run of the callback, copied so that it can be checked after the loop has been pumped. A
// reply and an error can come together: a kept first page is handed over along with the error that
// made it necessary.
struct Delivery {
    Json reply;
    std::optional<HttpError> error;
};

class TQHTTPRequestTest : public ApiTest {
protected:
    // Sends one call and returns all deliveries made while the loop is pumped. Returning a list
    // lets the tests assert a size of 1, which catches a callback that never ran as well as one
    // that ran twice. "Method" is the form field that carries the call name.
    std::vector<Delivery> post(const Json& parameters, const std::string& callName)
    {
        std::vector<Delivery> deliveries;
        TQHTTPRequest::post(parameters, callName, "Method",
                            [&](const Json& reply, const std::optional<HttpError>& error) {
                                EXPECT_TRUE(loop().isMainThread());
                                deliveries.push_back({reply, error});
                            });
        // The callback fills a local by reference, so the loop has to run before the function
        // returns it.
        pump();
        return deliveries;
    }
};

TEST_F(TQHTTPRequestTest, PostsTheSignedFormAndGivesTheReplyWithoutError)
{
    // The nested braces build {"data": [{"newsid": "1"}]}: the innermost pair becomes an object,
    // and the braces around it an array.
    transport().on("news.test", "get.news.list", Reply::json({{"data", {{{"newsid", "1"}}}}}));
    auto deliveries = post({{"pageIndex", 1}, {"pageSize", 10}}, "get.news.list");

    ASSERT_EQ(transport().requests().size(), 1u);
    const HttpRequest sent = transport().requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, kNewsBase);
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    // The same parameters and key give the same cipher text and digest on each run, so the whole
    // body can be compared with a constant.
    EXPECT_EQ(sent.body, kFirstPageForm);
    EXPECT_DOUBLE_EQ(sent.timeout, 6.0);
    EXPECT_TRUE(sent.ignoreLocalCache);
    EXPECT_FALSE(transport().sent()[0].synchronous);

    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].reply["data"][0]["newsid"], "1");
    EXPECT_FALSE(deliveries[0].error);
}

TEST_F(TQHTTPRequestTest, ACallWithoutBusinessParametersSendsNoParams)
{
    transport().on("", "", Reply::json({{"data", Json::array()}}));
    // Null leaves the Params field out altogether, so the digest covers only the name and value of
    // Method between the two abcd1234.
    post(nullptr, "get.news.list");
    // md5sum of "abcd1234Methodget.news.listabcd1234".
    EXPECT_EQ(transport().requests().at(0).body, "Method=get.news.list&Sign=3B7E1C19051DBF7A6A7C3D8EC4641405");
}

TEST_F(TQHTTPRequestTest, AJoinedTextBeginningWithSignIsSentAsAGet)
{
    transport().on("", "", Reply::json({{"data", Json::array()}}));
    int calls = 0;
    // Text and error are ignored, since this test only needs to know that each request is answered
    // once.
    auto count = [&](const std::optional<std::string>&, const std::optional<HttpError>&) { ++calls; };
    // Both texts hold the same two fields, and only their order differs. With Sign in front the
    // text becomes the query of a GET with an empty body; with Method in front it is the body of a
    // POST to the bare address.
    TQHTTPRequest::requestForPostWithURLString_bodyString_withStore_withBlock(kNewsBase, "Sign=AB&Method=get.x.y",
                                                                              false, count);
    TQHTTPRequest::requestForPostWithURLString_bodyString_withStore_withBlock(kNewsBase, "Method=get.x.y&Sign=AB",
                                                                              false, count);
    pump();
    auto sent = transport().requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].url, "http://news.test/?Sign=AB&Method=get.x.y");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].url, kNewsBase);
    EXPECT_EQ(sent[1].body, "Method=get.x.y&Sign=AB");
    EXPECT_EQ(calls, 2);
}

TEST_F(TQHTTPRequestTest, OnlyFirstPagesOfReadCallsAreKeptAndAnsweredOffline)
{
    struct Case {
        const char* callName;
        Json parameters;
        bool kept;
    };
    // A page counts as first when pageIndex is missing or at most 1, and text is read like a
    // number: "1", 0 and -1 are kept, "2" and 7 are not. The set and update calls are not kept
    // although they carry no pageIndex.
    const Case cases[] = {
        {"get.news.list", {{"pageIndex", "1"}}, true},
        {"get.news.list", {{"pageIndex", 0}}, true},
        {"get.news.list", {{"pageIndex", -1}}, true},
        {"get.news.list", {{"channel", "8"}}, true},
        {"get.news.list", {{"pageIndex", "2"}}, false},
        {"get.news.list", {{"pageIndex", 7}}, false},
        {"get.news.list", {{"pageindex", "3"}}, true},  // not "pageIndex": counts as a first page
        {"set.member.login", {{"mobile", "13800000000"}}, false},
        {"update.member.friend", Json::object(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.callName) + " " + c.parameters.dump());
        // The previous case left the network switched off.
        transport().setNetworkAvailable(true);
        transport().once("", c.callName, Reply::json({{"data", {{{"state", 1}}}}, {"run", "online"}}));
        auto online = post(c.parameters, c.callName);
        ASSERT_EQ(online.size(), 1u);
        EXPECT_FALSE(online[0].error);

        transport().setNetworkAvailable(false);
        // The same call is repeated with the same parameters, so a copy kept from the online round
        // can answer it. Copies from the earlier get.news.list cases are still there and must not
        // answer for page "2" or 7.
        auto offline = post(c.parameters, c.callName);
        ASSERT_EQ(offline.size(), 1u);
        // The error is expected in kept cases too; it is how a caller can tell an older copy from
        // a fresh reply.
        ASSERT_TRUE(offline[0].error);
        EXPECT_EQ(offline[0].error->code, HttpError::NotConnectedToInternet);
        if (c.kept) {
            EXPECT_EQ(offline[0].reply.value("run", ""), "online");
        } else {
            EXPECT_TRUE(offline[0].reply.is_null());
        }
    }
}

TEST_F(TQHTTPRequestTest, AnEmptyOrNonUTF8ReplyIsReplacedByTheKeptOneWithoutError)
{
    // The three news replies are used in this order: the post before the loop receives and keeps
    // "first", then the two rounds of the loop meet the empty text and the bytes FF FE, which are
    // not valid UTF-8. The set.news.like reply waits under its own call name.
    transport().once("", "get.news.list", Reply::json({{"data", Json::array()}, {"run", "first"}}));
    transport().once("", "get.news.list", Reply::text("", "text/html"));
    transport().once("", "get.news.list", Reply::text("\xff\xfe", "text/html"));
    transport().once("", "set.news.like", Reply::text("", "text/html"));
    post({{"pageIndex", 1}}, "get.news.list");
    for (int i = 0; i < 2; ++i) {
        auto deliveries = post({{"pageIndex", 1}}, "get.news.list");
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_EQ(deliveries[0].reply.value("run", ""), "first");
        // Unlike a call made offline, a replaced reply carries no error, so the caller cannot tell
        // that it is an older one.
        EXPECT_FALSE(deliveries[0].error);
    }
    // An action has no earlier reply to fall back on: nothing came, which is a failure.
    auto action = post({{"newsid", "1"}}, "set.news.like");
    ASSERT_EQ(action.size(), 1u);
    EXPECT_TRUE(action[0].reply.is_null());
    ASSERT_TRUE(action[0].error);
    EXPECT_EQ(action[0].error->code, HttpError::UnacceptableReply);
}

TEST_F(TQHTTPRequestTest, ADictionaryArrivesAsItIsAndAnyOtherBodyIsAFailure)
{
    // Guards the callers that read "no error and no envelope" as the server's refusal: a page of
    // HTML used to arrive without an error (and signed the member out at launch).
    struct Case {
        const char* body;
        bool failed;
    };
    // Each body is sent as text/html, so the content type does not decide; only a body that parses
    // to a dictionary passes. The array, the string and the number are valid JSON and still count
    // as failures.
    const Case cases[] = {
        {R"({"data": {}, "msg": "x"})", false},  // the server's own answer, for the caller to judge
        {R"({"error": "用户不存在"})", false},
        {"<html>502 Bad Gateway</html>", true},
        {R"([{"state": 1}])", true},
        {R"("ok")", true},
        {"1", true},
    };
    for (const auto& c : cases) {
        transport().once("", "set.news.like", Reply::text(c.body, "text/html"));
        auto deliveries = post({{"newsid", "1"}}, "set.news.like");
        ASSERT_EQ(deliveries.size(), 1u) << c.body;
        // A failure still hands over whatever could be parsed: [{"state": 1}] arrives as that
        // array together with an error, while the HTML page arrives as null. The false argument
        // makes parse return a discarded value instead of throwing, so the second parse only sees
        // valid JSON.
        EXPECT_EQ(deliveries[0].reply, Json::parse(c.body, nullptr, false).is_discarded() ? Json()
                                                                                          : Json::parse(c.body))
            << c.body;
        EXPECT_EQ(deliveries[0].error.has_value(), c.failed) << c.body;
        if (c.failed) {
            EXPECT_EQ(deliveries[0].error->code, HttpError::UnacceptableReply) << c.body;
        }
    }
}

TEST_F(TQHTTPRequestTest, AStatusOtherThan200IsAFailureWhateverTheBody)
{
    // Guards the sign-in: a 500 whose body reads as a success signed the member in.
    const std::string success = R"({"data": [{"state": 1, "msg": "登录成功", "userid": "7"}]})";
    // 201 and 204 are success codes in HTTP, yet they are refused like the rest: 200 alone is
    // accepted.
    for (int status : {500, 502, 404, 302, 201, 204}) {
        SCOPED_TRACE(status);
        transport().once("", "set.member.login", Reply::text(success, "application/json", status));
        auto login = post({{"username", "13800000000"}, {"password", "x"}}, "set.member.login");
        ASSERT_EQ(login.size(), 1u);
        EXPECT_TRUE(login[0].reply.is_null());
        ASSERT_TRUE(login[0].error);
        EXPECT_EQ(login[0].error->code, HttpError::BadServerResponse);
    }
    // A first page read fails the same way and answers its kept copy with the error.
    transport().once("", "get.news.list", Reply::json({{"data", Json::array()}, {"run", "kept"}}));
    // This body is a well-formed dictionary whose run is "500", so finding "kept" below shows that
    // the failed answer's own body was not delivered.
    transport().once("", "get.news.list", Reply::text(R"({"data": [], "run": "500"})", "application/json", 500));
    post({{"pageIndex", 1}}, "get.news.list");
    auto failed = post({{"pageIndex", 1}}, "get.news.list");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].reply.value("run", ""), "kept");
    ASSERT_TRUE(failed[0].error);
    // An upload too.
    transport().once("", "set.picture.add", Reply::text(success, "application/json", 500));
    // An img parameter holding bytes turns the call into an upload, which takes a different
    // request form but must judge the status in the same way.
    auto upload = post({{"img", Json::binary({1, 2})}}, "set.picture.add");
    ASSERT_EQ(upload.size(), 1u);
    EXPECT_TRUE(upload[0].reply.is_null());
    ASSERT_TRUE(upload[0].error);
    EXPECT_EQ(upload[0].error->code, HttpError::BadServerResponse);
}

TEST_F(TQHTTPRequestTest, APictureGoesAsTheMultipartBodyWithTheSignedFieldsInTheQuery)
{
    transport().on("", "", Reply::json({{"data", {{{"state", 1}}}}}));
    Json parameters = {{"img", Json::binary({0xFF, 0xD8, 0x00, 0x0D})}, {"audioname", "123456.wav"}};
    auto deliveries = post(parameters, "set.picture.add");

    ASSERT_EQ(transport().requests().size(), 1u);
    const HttpRequest sent = transport().requests()[0];
    // Params of {"audioname":"123456.wav"}: the other parameters travel only inside it.
    EXPECT_EQ(sent.url,
              "http://news.test/"
              "?Method=set.picture.add&Params=A5CD68AFA806CE71982E763A4384ACED75D1DF80381160CA5D1C201467C0AF39"
              "&Sign=86B3C633749FE627ABD0886C5BA5CA83");
    EXPECT_EQ(sent.method, "POST");
    // Uploads get a longer timeout than the 6.0 of a signed form.
    EXPECT_DOUBLE_EQ(sent.timeout, 10.0);
    // The explicit length 4 matters: built from the literal alone, the string would end at the 00
    // byte and hold only FF D8. The picture must arrive whole, zero byte included.
    const std::string body = std::string(
                                 "--AABBCC\r\n"
                                 "Content-Disposition: form-data; name=\"imgFile\"; filename=\"quimo.png\"\r\n"
                                 "Content-Type: image/png\r\n\r\n") +
                             std::string("\xFF\xD8\x00\x0D", 4) + "\r\n--AABBCC--";
    EXPECT_EQ(sent.body, body);
    EXPECT_EQ(sent.header("Content-Type"), "multipart/form-data; boundary=AABBCC");
    // The length covers the whole multipart text with its boundaries and part headers, not just
    // the 4 bytes of the picture.
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(body.size()));
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].reply["data"][0]["state"], 1);
    EXPECT_FALSE(deliveries[0].error);

    // Uploads never touch the reply file cache.
    transport().setNetworkAvailable(false);
    // The same upload succeeded above, so a stored copy would show up here instead of null.
    auto offline = post(parameters, "set.picture.add");
    ASSERT_EQ(offline.size(), 1u);
    EXPECT_TRUE(offline[0].reply.is_null());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
