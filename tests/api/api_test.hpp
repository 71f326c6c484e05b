#pragma once
// The fixture of the API tests: the platform fixture (scripted transport, Wi-Fi) with the request
// key "abcd1234" and test hosts for the news API, the mall API, the forum, the reading channel and
// the paper's web pages; the own hosts are those of these addresses.
#include <cstdlib>

#include <string>
#include <vector>

#include "api/cipher/request_signing.hpp"
#include "platform/net/http.hpp"
#include "platform/net/scripted_transport.hpp"
#include "platform/net/url.hpp"
#include "platform/net/reachability.hpp"
#include "tests/support/platform_test.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {

inline constexpr const char* kNewsBase = "http://news.test/?";
inline constexpr const char* kMallBase = "http://mall.test?";

inline void useTestHosts()
{
    setenv("NEARWELL_REQUEST_KEY", "abcd1234", 1);
    setenv("NEARWELL_NEWS_API", "http://news.test", 1);
    setenv("NEARWELL_MALL_API", "mall.test/", 1);
    setenv("NEARWELL_FORUM_HOST", "http://bbs.test", 1);
    setenv("NEARWELL_READING_HOST", "http://read.test", 1);
    setenv("NEARWELL_MALL_WEB", "http://shop.test", 1);
    setenv("NEARWELL_MOBILE_SITE", "http://m.test", 1);
    setenv("NEARWELL_EPAPER_HOST", "http://epaper.test", 1);
    unsetenv("NEARWELL_OWN_HOSTS");
}

// The decrypted parameters of every call of that name the transport saw, in order, whether they
// travelled in the address or in the form.
inline std::vector<Json> sentParameters(const ScriptedTransport& transport, const std::string& callName)
{
    std::vector<Json> all;
    for (const auto& request : transport.requestsNamed(callName))
        for (const auto& address : {request.url, "http://form.test/?" + request.body})
            if (auto url = NSURL::URLWithString(address))
                for (const auto& [name, value] : url->queryItems())
                    if (name == "Params") all.push_back(Json::parse(*api::decryptParams(value, "abcd1234")));
    return all;
}

class ApiTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        useTestHosts();
    }
};

// The same with a key window, for calls that tell the member something.
class ApiUiTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useTestHosts();
    }
};

}  // namespace nw::test
