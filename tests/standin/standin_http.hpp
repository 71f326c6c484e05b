#pragma once
// A stand-in server of the real fixtures on a state file of the test's own, spoken to as a client
// would over HTTP: signed calls of either API, a restart of the server on the same file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "api/cipher/request_signing.hpp"
#include "platform/net/http.hpp"
#include "standin/server.hpp"
#include "tests/support/platform_test.hpp"
#include "tests/support/standin_session.hpp"

namespace nw::test {

// A socket connected to the stand-in on loopback, as a raw client opens one; -1 when it could not
// connect.
inline int connectLoopback(std::uint16_t port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return socket;
    if (socket >= 0) ::close(socket);
    return -1;
}

class StandinHttpTest : public PlatformTest {
public:
    // The request key the stand-in is started with, and the fixtures' member.
    static constexpr const char* kKey = "abcd1234";
    static constexpr const char* kFixtureMember = "10086";

protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        setHttpTransport(makeCurlTransport());
        start();
    }
    void TearDown() override
    {
        server->stop();
        setHttpTransport(nullptr);
        PlatformTest::TearDown();
    }
    // `clockStart`: the stand-in's clock from that moment (none: the machine's).
    void start(std::optional<double> clockStart = std::nullopt)
    {
        standin::StandinServer::Options options;
        options.requestKey = kKey;
        options.stateFile = scratch() / "state.sqlite";
        options.clockStart = clockStart;
        configure(options);
        server = std::make_unique<standin::StandinServer>(options);
        ASSERT_TRUE(server->start());
    }
    // A test's own options of the stand-in, before it starts.
    virtual void configure(standin::StandinServer::Options&) {}
    // The server stopped and started again on the same state file.
    void restart(std::optional<double> clockStart = std::nullopt)
    {
        server->stop();
        server.reset();
        start(clockStart);
    }

    HttpResult send(HttpRequest request)
    {
        request.timeout = 10;
        return sendSynchronousRequest(request);
    }
    // What the stand-in serves at an address a reply names ("{{base}}/…"); "(none)" when nothing.
    std::string fetch(const std::string& address)
    {
        HttpRequest request;
        request.method = "GET";
        request.url = server->base() + address.substr(std::string("{{base}}").size());
        const HttpResult result = send(request);
        return result.response && result.response->status == 200 ? result.response->body : std::string("(none)");
    }
    // An honest reader's call (the news list) made while slow clients hold on, with its timeout.
    HttpResult honestCall(double timeout)
    {
        HttpRequest request;
        request.method = "GET";
        request.url = server->address() + query("get.news.list", {{"mobilecolumnid", "8"}});
        request.timeout = timeout;
        return sendSynchronousRequest(request);
    }
    // The signed query of a call.
    static std::string query(const std::string& method, const Json& parameters)
    {
        auto params = api::encryptParams(parameters.dump(), kKey);
        return "?Method=" + method + "&Params=" + escapeQueryValue(*params) +
               "&Sign=" + api::signature(kKey, method, params);
    }
    static std::string escapeQueryValue(const std::string& value)
    {
        std::string escaped;
        for (const unsigned char c : value) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
                escaped += static_cast<char>(c);
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                escaped += hex;
            }
        }
        return escaped;
    }
    // A signed call of the news API (or the mall's) and its reply, with the stand-in's address
    // written as "{{base}}" again. Safe to make from several threads at once.
    Json call(const std::string& method, const Json& parameters, const std::string& api = "news")
    {
        return callAt(server->address(), method, parameters, api);
    }
    // The same, of the stand-in whose root is `root` ("http://127.0.0.1:PORT/").
    Json callAt(const std::string& root, const std::string& method, const Json& parameters,
                const std::string& api = "news")
    {
        HttpRequest request;
        request.method = "GET";
        request.url = root + (api == "mall" ? "mall" : "") + query(method, parameters);
        return reply(send(request), root.substr(0, root.size() - 1));
    }
    Json reply(const HttpResult& result) { return reply(result, server->base()); }
    Json reply(const HttpResult& result, const std::string& base)
    {
        if (!result.response) return Json();
        std::string body = result.response->body;
        for (std::size_t at = body.find(base); at != std::string::npos; at = body.find(base, at))
            body.replace(at, base.size(), "{{base}}");
        return Json::parse(body, nullptr, false);
    }
    static Json first(const Json& reply)
    {
        return reply.is_object() && reply.contains("data") && !reply["data"].empty() ? reply["data"][0] : Json();
    }
    // The latest SMS code the stand-in sent to the phone, as a script reads it; empty when none.
    std::string smsCode(const std::string& mobile) { return standinSmsCodeAt(server->address(), mobile); }
    // A new member, registered with the code the stand-in sent; its id as text.
    std::string registerMember(const std::string& mobile, const std::string& password = "pw2026")
    {
        call("set.sms.sendcode", {{"mobile", mobile}, {"type", "0"}});
        const Json made =
            first(call("set.member.register", {{"mobile", mobile}, {"code", smsCode(mobile)}, {"password", password}}));
        EXPECT_EQ(made["state"], 1);
        return made.value("userid", Json()).dump();
    }

    std::unique_ptr<standin::StandinServer> server;
};

}  // namespace nw::test
