#include <gtest/gtest.h>

#include <thread>

#include "api/requests/request_support.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "platform/core/log.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using TQHTTPRequsetTest = ApiTest;

TEST_F(TQHTTPRequsetTest, PostsTheSignedFormUnderTheWrappersCallName)
{
    transport().on("news.test", "get.news.list", Reply::json({{"data", Json::array()}, {"total", 0}}));
    LogCapture log;
    // The caller's own "Method" is replaced by the wrapper's call name; Params is sent for no
    // parameters too (the encryption of "{}").
    Json result = TQHTTPRequset::getNewsList({{"Method", "set.member.login"}});

    ASSERT_EQ(transport().sent().size(), 1u);
    const auto sent = transport().sent()[0];
    EXPECT_TRUE(sent.synchronous);
    EXPECT_EQ(sent.request.method, "POST");
    EXPECT_EQ(sent.request.url, kNewsBase);
    EXPECT_EQ(sent.request.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(sent.request.body, "Method=get.news.list&Params=42FCE317F9A884BA&Sign=37D9355B87C4419785F19763EDD79998");
    EXPECT_DOUBLE_EQ(sent.request.timeout, 10.0);
    EXPECT_EQ(result, Json::parse(R"({"data": [], "total": 0})"));

    // The console names the address and the call, never the signed fields.
    EXPECT_TRUE(log.contains("地址：  http://news.test/? Method=get.news.list"));
    EXPECT_FALSE(log.contains("Params"));
    EXPECT_FALSE(log.contains("42FCE317F9A884BA"));
}

TEST_F(TQHTTPRequsetTest, WorksFromABackgroundThreadWithoutTheMainLoop)
{
    transport().on("", "", Reply::json({{"data", {{{"state", 1}}}}}));
    Json result;
    std::thread worker([&] { result = TQHTTPRequset::setMemberLogin({{"mobile", "13800000000"}}); });
    worker.join();
    EXPECT_EQ(result["data"][0]["state"], 1);
    EXPECT_FALSE(transport().sent().at(0).onMainThread);
}

TEST_F(TQHTTPRequsetTest, RepliesThatAreNoDictionaryGiveAnEmptyOne)
{
    for (const char* body : {"[1,2]", "<html>error</html>", ""}) {
        transport().once("", "get.ad.list", Reply::text(body, "text/html"));
        EXPECT_EQ(TQHTTPRequset::getAdList({{"pageIndex", 3}}), Json::object()) << body;
    }
}

TEST_F(TQHTTPRequsetTest, AStatusOtherThan200IsAFailureWhateverTheBody)
{
    // Guards the sign-in after a registration: a 500 whose body reads as a success signed the
    // member in; the body of another status used to be taken as the reply.
    const Json success = {{"data", {{{"state", 1}, {"userid", "7"}}}}};
    for (int status : {500, 502, 302, 201}) {
        transport().once("", "set.member.login", Reply::text(success.dump(), "application/json", status));
        EXPECT_EQ(TQHTTPRequset::setMemberLogin({{"mobile", "13800000000"}}), Json::object()) << status;
        transport().once("", "set.picture.add", Reply::text(success.dump(), "application/json", status));
        EXPECT_EQ(TQHTTPRequset::setPictureAdd({{"img", Json::binary({'J'})}}), Json::object()) << status;
    }
    // A first page of a read call answers its kept copy instead.
    transport().once("", "get.ad.list", Reply::text(R"({"data": [], "page": 1})", "application/json"));
    EXPECT_EQ(TQHTTPRequset::getAdList(Json::object())["page"], 1);
    transport().once("", "get.ad.list", Reply::text(R"({"data": [], "error": "busy"})", "application/json", 500));
    EXPECT_EQ(TQHTTPRequset::getAdList(Json::object())["page"], 1);
}

TEST_F(TQHTTPRequsetTest, FirstPagesOfReadCallsAnswerFailedCallsFromTheCache)
{
    transport().once("", "get.news.list", Reply::json({{"data", Json::array()}, {"page", 1}}));
    transport().once("", "get.news.list", Reply::json({{"data", Json::array()}, {"page", 2}}));
    transport().once("", "set.member.login", Reply::json({{"data", {{{"state", 1}}}}}));
    TQHTTPRequset::getNewsList({{"pageIndex", 1}});
    TQHTTPRequset::getNewsList({{"pageIndex", 2}});
    TQHTTPRequset::setMemberLogin({{"mobile", "1"}});

    transport().setNetworkAvailable(false);
    EXPECT_EQ(TQHTTPRequset::getNewsList({{"pageIndex", 1}})["page"], 1);
    EXPECT_EQ(TQHTTPRequset::getNewsList({{"pageIndex", 2}}), Json::object());
    EXPECT_EQ(TQHTTPRequset::setMemberLogin({{"mobile", "1"}}), Json::object());
    // A non-UTF-8 reply of a first page reads the cache as well.
    transport().setNetworkAvailable(true);
    transport().once("", "get.news.list", Reply::text("\xC3\x28", "text/html"));
    EXPECT_EQ(TQHTTPRequset::getNewsList({{"pageIndex", 1}})["page"], 1);
    // An empty reply is a reply: it answers an empty dictionary, not the older page, and is what
    // the cache keeps from then on.
    transport().once("", "get.news.list", Reply::text("", "application/json"));
    EXPECT_EQ(TQHTTPRequset::getNewsList({{"pageIndex", 1}}), Json::object());
    transport().setNetworkAvailable(false);
    EXPECT_EQ(TQHTTPRequset::getNewsList({{"pageIndex", 1}}), Json::object());
}

TEST_F(TQHTTPRequsetTest, PaymentParametersNeverEnterOrComeFromTheCache)
{
    // Guards the orders: an earlier order's parameters (and merchant key) must never answer a
    // later call, nor be kept on disk; nor may an earlier draw's outcome pass for a new draw.
    for (const char* call : {"get.reporter.alipayurl", "get.reporter.wxpayurl", "get.order.payuri", "get.order.pay",
                             "get.onlineshop.orderpay", "get.draw.lucky"}) {
        EXPECT_FALSE(api::isReadCall(call)) << call;
        transport().setNetworkAvailable(true);
        transport().once("", call, Reply::json({{"data", {{{"privateKey", "secret"}}}}}));
        EXPECT_EQ(TQHTTPRequset::requestForPostWithbodyDictionary({{"Method", call}, {"pageIndex", 1}}, true,
                                                                  true)["data"][0]["privateKey"],
                  "secret");
        transport().setNetworkAvailable(false);
        EXPECT_EQ(TQHTTPRequset::requestForPostWithbodyDictionary({{"Method", call}, {"pageIndex", 1}}, true, true),
                  Json::object())
            << call;
    }
    EXPECT_TRUE(api::isReadCall("get.news.list"));
    EXPECT_TRUE(api::isReadCall("get.payurl.list"));
    EXPECT_TRUE(api::isReadCall("get.order.paylist"));
}

TEST_F(TQHTTPRequsetTest, ConsumptionCodeCheckNeverComesFromTheCache)
{
    // Guards the merchants' check: a kept "valid" would pass a code used since.
    EXPECT_FALSE(api::isReadCall("get.coupon.check"));
    transport().setNetworkAvailable(true);
    transport().once("", "get.coupon.check", Reply::json({{"data", {{{"state", 1}}}}}));
    EXPECT_EQ(TQHTTPRequset::getCouponCheck({{"sn", "61882102"}})["data"][0]["state"], 1);
    transport().setNetworkAvailable(false);
    EXPECT_EQ(TQHTTPRequset::getCouponCheck({{"sn", "61882102"}}), Json::object());
}

TEST_F(TQHTTPRequsetTest, UploadsGoToTheirHostWithTheSameSignedFields)
{
    transport().on("", "", Reply::json({{"data", {{{"state", 1}}}}}));
    const Json parameters = {{"img", Json::binary({'J', 'P', 'G'})}};
    TQHTTPRequset::setPictureAdd(parameters);
    TQHTTPRequset::setMallPictureAdd(parameters);

    auto sent = transport().requests();
    ASSERT_EQ(sent.size(), 2u);
    // openssl / md5sum: Params of "{}", Sign of set.picture.add over it.
    const std::string fields =
        "Method=set.picture.add&Params=42FCE317F9A884BA&Sign=" + std::string("CF2E22A879566DBA47C4F3D56D5CDE87");
    EXPECT_EQ(sent[0].url, std::string(kNewsBase) + fields);
    EXPECT_EQ(sent[1].url, std::string(kMallBase) + fields);
    const std::string body =
        "--AABBCC\r\nContent-Disposition: form-data; name=\"imgFile\"; filename=\"quimo.png\"\r\n"
        "Content-Type: image/png\r\n\r\nJPG\r\n--AABBCC--";
    for (const auto& request : sent) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.body, body);
        EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=AABBCC");
        EXPECT_EQ(request.header("Content-Length"), std::to_string(body.size()));
        EXPECT_DOUBLE_EQ(request.timeout, 60.0);
    }
    // The mall variant without a file posts to the news API like the core.
    TQHTTPRequset::requestForMallPostWithbodyDictionary({{"Method", "get.goods.list"}}, true, true);
    EXPECT_EQ(transport().requests().back().url, kNewsBase);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
