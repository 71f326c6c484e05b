#include <gtest/gtest.h>

#include "api/requests/tq_http.hpp"
#include "platform/core/user_defaults.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using TQHTTPTest = ApiTest;

TEST_F(TQHTTPTest, StoresTheSignedSignOnAddressAndSendsNothing)
{
    const Json forum = {{"api_key", "k"}, {"api_secret", "s"}, {"user_name", "晚报读者"}, {"back_url", "http://bbs/x"}};
    // Params of {"api_key":"k","api_secret":"s","back_url":"http://bbs/x","user_name":"晚报读者"} (iconv,
    // openssl) and Sign of "set.user.login" over it (md5sum).
    const std::string expected =
        "http://bbs.test/services/resetUserServer.aspx?Method=set.user.login&Params="
        "CCC93512C23CF72333EF920E0C9F254E70A4D0BC1516648EF872A6655735B01694D1BB487945DF39D745ADCB14B00A3E99F6D9E6ABF858"
        "02"
        "B79DD288E3B9FD8E3811831C2D3640B73FCE0F7B018CB1EAAEAB3B024BA7294A&Sign=ADD7B34525B678FBD96D0F6EE5647B5D";

    EXPECT_EQ(TQHTTP::setUserLogin(forum), Json::object());
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("BBSURL"), expected);
    // Saved to the file at once: a fresh load sees it.
    NSUserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("BBSURL"), expected);
    // The same parameters always give the same address.
    TQHTTP::setUserLogin(forum);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("BBSURL"), expected);
    EXPECT_TRUE(transport().requests().empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
