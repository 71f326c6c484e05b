#pragma once
// The stand-in for the newspaper API and the mall API: an HTTP server on loopback that checks
// every signed call, decrypts its Params, records it, and answers it from fixture JSON.
//
//   /            the news API (base address "http://127.0.0.1:PORT/?")
//   /mall        the mall API (base address "http://127.0.0.1:PORT/mall?")
//   /static/...  files under <data>/static (pictures, HTML pages for web views)
//   /web/...     the paper's web pages under <data>/web, a folder's index.html for the folder:
//                the mall's pages ("/web/mall"), the mobile site ("/web/m"), the e-paper site
//                ("/web/epaper")
//   /_standin/calls            GET: the recorded calls as a JSON array; DELETE: forget them
//   /_standin/script?api=A&Method=M   POST a JSON body: the answer to that call from now on
//   /_standin/push             POST: the body goes, as one write, to every push-socket client
//
// A call's fields are taken from the query and from a form body alike. A Sign that does not
// match is answered with status 403 and {"error": ...}; a Params that cannot be read with 400.
// A call name without a fixture gets {"data": [], "error": "unknown call name ..."}.
// Fixtures: <data>/news/<Method>.json and <data>/mall/<Method>.json, sent as they are.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::standin {

// The request key: NEARWELL_REQUEST_KEY, else the configured default. It is never printed.
std::string requestKeyFromEnvironment();
// The fixtures that ship with the source.
std::filesystem::path defaultDataFolder();

class StandinServer {
public:
    struct Options {
        std::uint16_t port = 0;      // 0: a free port
        std::uint16_t pushPort = 0;  // 0: a free port
        std::filesystem::path dataFolder = defaultDataFolder();
        std::string requestKey = requestKeyFromEnvironment();
    };

    explicit StandinServer(Options options);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Binds both ports on 127.0.0.1 and serves on background threads. False when a port is taken.
    bool start();
    void stop();

    std::uint16_t port() const;
    std::uint16_t pushPort() const;
    // "http://127.0.0.1:PORT/"
    std::string address() const;

    std::vector<Json> calls() const;
    void clearCalls();
    // The answer to (api, call name) from now on; api is "news" or "mall".
    void script(const std::string& api, const std::string& callName, Json reply);
    std::size_t push(const std::string& bytes);
    std::vector<std::string> pushReceived() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nw::standin
