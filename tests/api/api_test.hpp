#pragma once
// The fixture of the API tests: the platform fixture (scripted transport, Wi-Fi) with the request
// key "abcd1234" and test hosts for the news API, the mall API, the forum, the reading channel and
// the paper's web pages; the own hosts are those of these addresses.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include <string>
#include <utility>
#include <vector>

#include "api/cipher/request_signing.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/net/http.hpp"
#include "platform/net/scripted_transport.hpp"
#include "platform/net/url.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/view_controller.hpp"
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

// The decrypted Params in the query of an address, or null where it carries none.
inline Json queryParameters(const std::string& address)
{
    if (auto url = NSURL::URLWithString(address))
        for (const auto& [name, value] : url->queryItems())
            if (name == "Params") return Json::parse(*api::decryptParams(value, "abcd1234"));
    return nullptr;
}

// The decrypted parameters of every call of that name the transport saw, in order, whether they
// travelled in the address or in the form.
inline std::vector<Json> sentParameters(const ScriptedTransport& transport, const std::string& callName)
{
    std::vector<Json> all;
    for (const auto& request : transport.requestsNamed(callName))
        for (const auto& address : {request.url, "http://form.test/?" + request.body})
            if (Json params = queryParameters(address); !params.is_null()) all.push_back(params);
    return all;
}

// The decrypted Params a request carries in its address, or null.
inline Json addressParameters(const HttpRequest& request) { return queryParameters(request.url); }

// The decrypted Params a request carries in its address, or else in its form body, or null.
inline Json requestParameters(const HttpRequest& request)
{
    Json found = queryParameters(request.url);
    return found.is_null() ? queryParameters("http://form.test/?" + request.body) : found;
}

// The Params of the last call of that name, from its address or else its form body, or null.
inline Json lastRequestParameters(const ScriptedTransport& transport, const std::string& callName)
{
    const auto sent = transport.requestsNamed(callName);
    return sent.empty() ? Json() : requestParameters(sent.back());
}

// The address Params of the index-th call of that name the transport saw (the last call for
// kLastCall), or null where no such call was sent.
inline constexpr std::size_t kLastCall = SIZE_MAX;
inline Json callParameters(const ScriptedTransport& transport, const std::string& callName,
                           std::size_t index = kLastCall)
{
    const auto sent = transport.requestsNamed(callName);
    if (sent.empty() || (index != kLastCall && index >= sent.size())) return nullptr;
    return addressParameters(index == kLastCall ? sent.back() : sent[index]);
}

// The address Params of every call of that name, in order (calls without them left out).
inline std::vector<Json> addressParametersOf(const ScriptedTransport& transport, const std::string& callName)
{
    std::vector<Json> all;
    for (const auto& request : transport.requestsNamed(callName))
        if (Json params = addressParameters(request); !params.is_null()) all.push_back(params);
    return all;
}

// Makes the login screen a plain page that counts in `count` each time one is made.
inline void registerCountingLogin(int& count)
{
    ScreenRegistry::registerScreen("LoginViewController", [&count](const Json&) {
        ++count;
        return UIViewController::make<UIViewController>();
    });
}

// Makes each named screen a plain page that notes in `opened` what it was made with
// ({"screen": name, "arguments": ...}).
inline void registerNotingScreens(std::initializer_list<const char*> names, std::vector<Json>& opened)
{
    for (const char* name : names)
        ScreenRegistry::registerScreen(name, [&opened, name](const Json& arguments) {
            opened.push_back({{"screen", name}, {"arguments", arguments}});
            return UIViewController::make<UIViewController>();
        });
}

// The same, noting each as its name and arguments.
inline void registerNotingScreens(std::initializer_list<const char*> names,
                                  std::vector<std::pair<std::string, Json>>& opened)
{
    for (const char* name : names)
        ScreenRegistry::registerScreen(name, [&opened, name](const Json& arguments) {
            opened.emplace_back(name, arguments);
            return UIViewController::make<UIViewController>();
        });
}

// The same, noting each as its name and its arguments' JSON text in one line.
inline void registerNotingScreens(std::initializer_list<const char*> names, std::vector<std::string>& opened)
{
    for (const char* name : names)
        ScreenRegistry::registerScreen(name, [&opened, name = std::string(name)](const Json& arguments) {
            opened.push_back(name + " " + arguments.dump());
            return UIViewController::make<UIViewController>();
        });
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
