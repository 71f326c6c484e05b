#pragma once
// The stand-in for the newspaper API and the mall API: an HTTP server on loopback that checks
// every signed call, decrypts its Params, records it, and answers it from fixture JSON.
//
//   /              the news API (base address "http://127.0.0.1:PORT/?")
//   /mall          the mall API (base address "http://127.0.0.1:PORT/mall?")
//   /static/...    files under <data>/static (HTML pages and pictures for web views); the vote,
//                  survey and sign-up pages among them are made per member and take a POST of
//                  their forms (activity_pages.hpp)
//   /pictures/...  files under <data>/pictures (the pictures the replies name)
//   /media/...     sound and video clips for the players: files under <data>/media, else the
//                  clips made at build time (scripts/make-media-clips)
//   /media/live.m3u8  a live stream's playlist that moves on with the stand-in's real time
//   /web/...       the paper's web pages under <data>/web, a folder's index.html for the folder:
//                  the mall's pages ("/web/mall"), the mobile site ("/web/m"), the e-paper site
//                  ("/web/epaper")
//   /v1/public/yql the public weather service's forecasts (see weather.hpp)
//   /_standin/calls            GET: the recorded calls as a JSON array (the latest 2,000, each value
//                              cut to 1 KB and a call to some 8 KB, passwords as "***"; a refused
//                              call without its unsigned fields); DELETE: forget them
//   /_standin/sms?mobile=M     GET: {"code": ...}, the latest SMS code sent to M while it answers
//                              its request (404 when none)
//   /_standin/state            GET: every table of what the state keeps, as JSON
//   /_standin/script?api=A&Method=M   POST a JSON body: the answer to that call from now on
//   /_standin/answer?Method=M[&api=A] POST a JSON body: the answer to the next such call only
//   /_standin/push             POST: the body goes, as one write, to every push-socket client
//   /_standin/push/drop        POST: every push-socket client is dropped
//
// A call's fields are taken from the query and from a form body alike (a body of up to 16 MB; a
// larger one is answered 413 with a JSON refusal). A request must arrive whole within
// Options::requestDeadline of its first byte (else its connection is closed), and the connections
// are served by at least 32 workers (four for each core), so a few clients that send slowly hold
// no call up. A Sign that does not match is answered with status 403 and {"error": ...}; a Params
// that cannot be read with 400.
// An accepted call passes the gate of the calls' table (calls.hpp): a call the table does not
// know, one whose texts or lists are longer or deeper than the app sends, or a write that names no
// member, names another member's or an unknown object, is refused with the paper's words (and
// logged with the reason, "refused"); page numbers and sizes are clamped before anything reads them.
// It is then answered by a one-off answer, else a scripted answer, else the state's own
// answer (a member's login, see state.hpp), else, for a keyword search, the fixtures' rows that hold
// its words (see search.hpp), else its fixture (picked by call name and parameters, see
// fixtures.hpp), and what the state remembers is added to the answer; a call name without any gets
// {"data": [], "error": "unknown call name ..."}. "{{base}}" in what is sent becomes the
// stand-in's root address.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::standin {

// The request key: NEARWELL_REQUEST_KEY, else the configured default. It is never printed.
std::string requestKeyFromEnvironment();
std::string forumSettingFromEnvironment(const char* variable);
// The fixtures that ship with the source.
std::filesystem::path defaultDataFolder();
// The clips made at build time.
std::filesystem::path defaultMediaFolder();

class StandinServer {
public:
    struct Options {
        std::uint16_t port = 0;      // 0: a free port
        std::uint16_t pushPort = 0;  // 0: a free port
        std::filesystem::path dataFolder = defaultDataFolder();
        std::filesystem::path mediaFolder = defaultMediaFolder();
        std::string requestKey = requestKeyFromEnvironment();
        // What the forum's sign-on accepts (NEARWELL_FORUM_API_KEY / _SECRET, else the configured).
        std::string forumApiKey = forumSettingFromEnvironment("NEARWELL_FORUM_API_KEY");
        std::string forumApiSecret = forumSettingFromEnvironment("NEARWELL_FORUM_API_SECRET");
        // Where what the members do is kept (see state.hpp); empty: in memory, gone when it stops.
        std::filesystem::path stateFile;
        // The stand-in's clock (see StandinClock in fixtures.hpp): the moment it starts from
        // (seconds since 1970; none: the machine's time) and its zone (empty: the machine's).
        std::optional<double> clockStart;
        std::string timeZone;
        // Every SMS code this one (for a script that types it); none: each request its own random code.
        std::optional<std::string> smsCode;
        // Seconds a request may take to arrive whole, from its first byte.
        double requestDeadline = 10;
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
    // "http://127.0.0.1:PORT", what "{{base}}" becomes.
    std::string base() const;

    std::vector<Json> calls() const;
    void clearCalls();
    // The latest 2,000 requests as they came (the control paths under "/_standin" left out): each
    // one's method, target (path and query), content type and body, so that a client's traffic can
    // be sent again; a body over 64 KB, and a multipart body with its files, is kept by its size
    // alone ("bodySize").
    std::vector<Json> requests() const;
    void clearRequests();
    // The answer to (api, call name) from now on; api is "news" or "mall".
    void script(const std::string& api, const std::string& callName, Json reply);
    // The answer to the next call of that name only; api "" for either API.
    void answerOnce(const std::string& api, const std::string& callName, Json reply);
    std::size_t push(const std::string& bytes);
    // Drops every push-socket client; returns how many there were.
    std::size_t dropPushClients();
    std::vector<std::string> pushReceived() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nw::standin
