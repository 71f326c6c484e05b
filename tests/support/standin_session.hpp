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
        if (server) server->stop();
        Base::TearDown();
    }

    // The calls of that name the stand-in received, oldest first.
    std::vector<Json> callsNamed(const std::string& name) const { return standinCallsNamed(*server, name); }

    std::unique_ptr<standin::StandinServer> server;
};

}  // namespace nw::test
