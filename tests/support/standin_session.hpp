#pragma once
// A stand-in on loopback for an end-to-end test: started with its own fixtures, the news and mall
// API hosts pointed at it, requests over the real HTTP transport. For test programs that link the
// stand-in.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/json.hpp"
#include "platform/net/http.hpp"
#include "platform/net/url.hpp"
#include "standin/server.hpp"

namespace nw::test {

// The started stand-in, or none when it could not start.
inline std::unique_ptr<standin::StandinServer> startStandinSession()
{
    auto server = std::make_unique<standin::StandinServer>(standin::StandinServer::Options{});
    if (!server->start()) return nullptr;
    const std::string root = "http://127.0.0.1:" + std::to_string(server->port());
    setenv("NEARWELL_NEWS_API", root.c_str(), 1);
    setenv("NEARWELL_MALL_API", (root + "/mall").c_str(), 1);
    setHttpTransport(makeCurlTransport());
    return server;
}

// The calls of that name the stand-in received, oldest first.
inline std::vector<Json> standinCallsNamed(const standin::StandinServer& server, const std::string& name)
{
    std::vector<Json> found;
    for (const auto& call : server.calls())
        if (call.value("Method", "") == name) found.push_back(call);
    return found;
}

// The latest SMS code the stand-in at `root` ("http://127.0.0.1:PORT/") sent to the phone, read as a
// script reads it ("/_standin/sms"); empty when none. No reply of a call carries it.
inline std::string standinSmsCodeAt(const std::string& root, const std::string& mobile)
{
    HttpRequest request;
    request.method = "GET";
    request.url = root + "_standin/sms?mobile=" + percentEncode(mobile);
    request.timeout = 10;
    const HttpResult result = sendSynchronousRequest(request);
    const Json answer = result.response ? Json::parse(result.response->body, nullptr, false) : Json();
    return answer.is_object() && answer.contains("code") && answer["code"].is_string()
               ? answer["code"].get<std::string>()
               : std::string();
}

// The addresses of the pictures the stand-in kept that `text` names, in their order: each
// "BASE/uploads/picture-" with a random name of 32 hex digits and its type's ending (".png",
// ".jpg" or ".gif").
inline std::vector<std::string> keptPictures(const standin::StandinServer& server, const std::string& text)
{
    std::vector<std::string> found;
    const std::string head = server.base() + "/uploads/picture-";
    for (auto at = text.find(head); at != std::string::npos; at = text.find(head, at + head.size())) {
        const auto name = at + head.size();
        const auto dot = text.find('.', name);
        if (dot != name + 32 || text.find_first_not_of("0123456789abcdef", name) != dot) continue;
        const std::string ending = text.substr(dot, 4);
        if (ending != ".png" && ending != ".jpg" && ending != ".gif") continue;
        found.push_back(text.substr(at, dot + 4 - at));
    }
    return found;
}

// A fixture on `Base` with a stand-in session for each test: started after the base's set-up (the
// test fails at once where it cannot start), stopped before the base's tear-down.
template <class Base> class StandinFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        server = startStandinSession();
        ASSERT_TRUE(server);
    }
    void TearDown() override
    {
        // A failed test names the calls the stand-in refused, and why.
        if (server && ::testing::Test::HasFailure()) {
            for (const auto& call : server->calls())
                if (call.contains("refused"))
                    ADD_FAILURE() << "the stand-in refused " << call.value("Method", "") << " ("
                                  << call["refused"].dump() << "): " << call.value("params", Json()).dump();
        }
        if (server) server->stop();
        Base::TearDown();
    }

    // The calls of that name the stand-in received, oldest first.
    std::vector<Json> callsNamed(const std::string& name) const { return standinCallsNamed(*server, name); }

    std::unique_ptr<standin::StandinServer> server;
};

}  // namespace nw::test
