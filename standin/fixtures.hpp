#pragma once
// How the stand-in picks the fixture that answers a call, and how it fills its own address in.
//
// In an API's folder (<data>/news, <data>/mall):
//   <Method>.json                  the default answer of that call
//   <Method>/<rule>.json           the answer when the call's parameters match the rule
// A rule is one or more NAME=VALUE pairs joined by "," ("adtype=welcomead",
// "channel=8,pageIndex=2"); names and values are percent-decoded, so "%2C" stands for a comma.
// The call's parameters are its decrypted Params together with its plain fields (Params first);
// numbers and texts compare by their text ("8" matches 8). The rule naming the most pairs that
// all match wins (ties: the first file name in byte order); without one, the default answers.
//
// Paged lists end: a call whose page parameter ("pageIndex", "pageindex" or "PageIndex") is past 1
// is answered only by a rule that names that parameter; otherwise by {"data": []}.
//
// Texts the stand-in sends (answers, and pages and other text files it serves) have "{{base}}"
// replaced by its own root address, "http://127.0.0.1:PORT", so a picture address in a fixture
// reads "{{base}}/pictures/cover.jpg" whatever port the stand-in took.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/core/json.hpp"

namespace nw::standin {

// A file's bytes; none when it cannot be read.
std::optional<std::string> readFileText(const std::filesystem::path& path);

struct FixtureAnswer {
    std::string body;
    // The fixture file that answered; empty for the end of a paged list.
    std::filesystem::path file;
};

// The answer to `method` with these parameters from an API's folder; none when the call has no
// fixture at all (nor a rule that matches).
std::optional<FixtureAnswer> pickFixture(const std::filesystem::path& apiFolder, const std::string& method,
                                         const Json& parameters);

// Replaces every "{{base}}" in `text` by `base`, and every "{{otherbase}}" by `base` with the host
// "localhost" in place of "127.0.0.1" (the same server under a name that is not one of the client's).
std::string fillBase(std::string text, const std::string& base);

// Replaces every "{{now}}", "{{now+N}}" and "{{now-N}}" (N whole seconds) in `text` by the time
// `now` (seconds since 1970) moved by N, written "yyyy-MM-dd HH:mm:ss" in `timeZone`, as the
// server writes its times: a flash sale's start and end stay around the moment they are asked
// for. A marker that is not one of these forms stays as it is.
std::string fillTimes(std::string text, double now, const std::string& timeZone);
// The paper's own zone, in which its server writes; the stand-in writes in its clock's zone
// (StandinClock::timeZone()), which is the machine's unless a run sets another.
inline constexpr const char* kServerTimeZone = "Asia/Shanghai";

// The stand-in's clock: what it stamps and what it calls "today". It follows the machine's clock
// and time zone, as the app does; a run (a test, the tour) may set the moment it starts from and
// the zone. One setting for the process: a stand-in started with its options sets it.
class StandinClock {
public:
    // Seconds since 1970: the machine's clock, moved to the start a run set.
    static double now();
    // The zone its times are written in: the one a run set, else the machine's.
    static std::string timeZone();
    // Now as the server writes its times, "yyyy-MM-dd HH:mm:ss".
    static std::string timeNow();
    // Today, "yyyy-MM-dd".
    static std::string today();
    // From this call on the clock reads `start` (seconds since 1970) and moves on with the
    // machine's; none: the machine's own time. `zone` empty: the machine's zone.
    static void set(std::optional<double> start, const std::string& zone);
};

// A call name is three or so dot-separated words; anything else never names a fixture file.
bool isPlainCallName(const std::string& name);

// The ids of the members the fixtures answer for: those their logins ("set.member.login") and
// member records ("get.member.information") name, in the news API's folder `newsFolder`.
std::set<std::string> fixtureMemberIds(const std::filesystem::path& newsFolder);
// The values of `field` in every record of a call's fixture answers (its default and its rules'),
// at any depth: the ids of the rows its lists show.
std::set<std::string> fixtureRowIds(const std::filesystem::path& apiFolder, const std::string& method,
                                    const std::string& field);
// The fixtures' successful logins ("set.member.login" answers whose record has "state" 1) by the
// phone their record names ("usermobile"), in the news API's folder `newsFolder`.
std::map<std::string, Json> fixtureLogins(const std::filesystem::path& newsFolder);

}  // namespace nw::standin
