/*
 * Answers a call from JSON files on disk: pickFixture compares the names of the rule files in the
 * call's folder with the parameters and returns the text of the most specific match, the default
 * file or an empty page. fillBase and fillTimes replace address and time markers in a text they
 * are given. StandinClock takes its time and zone from one process-wide setting behind a mutex, so
 * what one caller sets holds for later readings everywhere. The remaining functions scan the same
 * files, default and rules alike, for member ids, row ids and logins.
 */
#include "standin/fixtures.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <chrono>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/core/date_format.hpp"
#include "platform/net/url.hpp"

namespace nw::standin {

namespace fs = std::filesystem;

namespace {

// laterPage tries these in order, and the first one present decides, even when its value is no
// number.
const char* const kPageNames[] = {"pageIndex", "pageindex", "PageIndex"};

// A parameter's value as the rules compare it: texts as they are, numbers and booleans as written.
std::optional<std::string> valueText(const Json& parameters, const std::string& name)
{
    auto it = parameters.find(name);
    // A null counts as absent, so no rule can match it.
    if (it == parameters.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_float()) {
        // A whole float is written without its fraction, so 8.0 equals a rule's "8"; 8.5 goes on
        // to dump() and stays "8.5".
        double value = it->get<double>();
        if (value == static_cast<double>(static_cast<long long>(value))) return std::to_string(static_cast<long long>(value));
    }
    if (it->is_primitive()) return it->dump();
    return std::nullopt;
}

// One rule file and the conditions its name spells out. rulesOf lets no rule through without
// pairs, since matches() would accept every call for such a rule.
struct Rule {
    fs::path file;
    std::vector<std::pair<std::string, std::string>> pairs;
};

std::vector<Rule> rulesOf(const fs::path& folder)
{
    std::vector<Rule> rules;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return rules;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != ".json") continue;
        std::string stem = entry.path().stem().string();
        // The comma becomes "&" before parsing, so "channel=8,pageIndex=2" is read as the query
        // "channel=8&pageIndex=2". A "%2C" is still encoded at this point and therefore does not
        // split a value.
        std::replace(stem.begin(), stem.end(), ',', '&');
        Rule rule{entry.path(), parseQuery(stem, false)};
        bool wellFormed = !rule.pairs.empty() && std::all_of(rule.pairs.begin(), rule.pairs.end(), [](const auto& pair) {
            return !pair.first.empty();
        });
        // A stem without "=" is not a rule and is left out, as is one with an empty name in any
        // pair.
        if (wellFormed && stem.find('=') != std::string::npos) rules.push_back(std::move(rule));
    }
    // Directory order is unspecified; sorting makes the choice between equally specific rules the
    // same on every run.
    std::sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) { return a.file.filename() < b.file.filename(); });
    return rules;
}

bool matches(const Rule& rule, const Json& parameters)
{
    return std::all_of(rule.pairs.begin(), rule.pairs.end(), [&](const auto& pair) {
        auto value = valueText(parameters, pair.first);
        return value && *value == pair.second;
    });
}

// The page parameter's name when the call asks for a page past the first.
std::optional<std::string> laterPage(const Json& parameters)
{
    // The name is returned, not the number, because pickFixture must check that a rule names the
    // very spelling the call used. "2" counts as a later page; "1", "2x" and an empty text do not.
    for (const char* name : kPageNames) {
        auto value = valueText(parameters, name);
        if (!value) continue;
        char* end = nullptr;
        long page = std::strtol(value->c_str(), &end, 10);
        if (end && *end == '\0' && !value->empty() && page > 1) return std::string(name);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readFileText(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as stored. An empty file gives an empty string, which differs
    // from none.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// pickFixture joins the name to a folder path, so separators, a leading dot and ".." are refused
// here to keep the path inside that folder.
bool isPlainCallName(const std::string& name)
{
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    }
    return name.find("..") == std::string::npos;
}

std::optional<FixtureAnswer> pickFixture(const fs::path& apiFolder, const std::string& method, const Json& parameters)
{
    if (!isPlainCallName(method)) return std::nullopt;
    const Json none = Json::object();
    const Json& given = parameters.is_object() ? parameters : none;
    // Parameters that are no object were replaced by an empty one above, so the lookups below can
    // rely on an object.
    auto page = laterPage(given);

    const Rule* best = nullptr;
    std::vector<Rule> rules = rulesOf(apiFolder / method);
    for (const auto& rule : rules) {
        if (!matches(rule, given)) continue;
        // A rule such as "channel=8" would repeat its first page for page 2, so on later pages it
        // is passed over unless it names the page parameter too.
        if (page && std::none_of(rule.pairs.begin(), rule.pairs.end(), [&](const auto& p) { return p.first == *page; })) continue;
        // The strict comparison keeps the earlier file on a tie. `best` points into `rules`, which
        // must stay alive and unchanged until the file is read.
        if (!best || rule.pairs.size() > best->pairs.size()) best = &rule;
    }
    if (best) {
        if (auto body = readFileText(best->file)) return FixtureAnswer{*body, best->file};
    }
    fs::path fallback = apiFolder / (method + ".json");
    auto body = readFileText(fallback);
    // With neither a default nor a rule the call is unknown, which must be told apart from a known
    // list that has ended; hence this test comes before the page test.
    if (!body && rules.empty()) return std::nullopt;
    if (page) return FixtureAnswer{Json{{"data", Json::array()}}.dump(), {}};
    if (!body) return std::nullopt;
    return FixtureAnswer{*body, fallback};
}

std::string fillBase(std::string text, const std::string& base)
{
    static const std::string marker = "{{base}}";
    // The search resumes after the inserted text, so a marker inside `base` is not replaced again
    // and the loop ends.
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + base.size())) {
        text.replace(at, marker.size(), base);
    }
    // The same server under a second name, for addresses that must not count as the client's own.
    static const std::string other = "{{otherbase}}";
    std::string otherBase = base;
    if (auto host = otherBase.find("127.0.0.1"); host != std::string::npos) otherBase.replace(host, 9, "localhost");
    for (auto at = text.find(other); at != std::string::npos; at = text.find(other, at + otherBase.size())) {
        text.replace(at, other.size(), otherBase);
    }
    return text;
}

std::string fillTimes(std::string text, double now, const std::string& timeZone)
{
    static const std::string marker = "{{now";
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd HH:mm:ss";
    formatter.locale = "zh_CN";
    formatter.timeZone = timeZone;
    // For "{{now-60}}" the cursor starts at the sign, reads 60, negates it and must then stand on
    // "}}"; the whole marker gives way to the time a minute earlier.
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
        std::size_t cursor = at + marker.size();
        long long shift = 0;
        bool valid = true;
        if (cursor < text.size() && (text[cursor] == '+' || text[cursor] == '-')) {
            const bool negative = text[cursor++] == '-';
            const std::size_t digitsStart = cursor;
            // Twelve digits at most keep `shift` far from overflow. A thirteenth digit is left
            // unread, so the "}}" test fails and the marker stays as it is.
            while (cursor < text.size() && cursor - digitsStart < 12 &&
                   std::isdigit(static_cast<unsigned char>(text[cursor])))
                shift = shift * 10 + (text[cursor++] - '0');
            valid = cursor > digitsStart;
            if (negative) shift = -shift;
        }
        if (!valid || text.compare(cursor, 2, "}}") != 0) {
            // Stepping past a malformed marker is needed, or the next search would find it again
            // forever.
            at += marker.size();
            continue;
        }
        const std::string written =
            formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(now + static_cast<double>(shift)));
        text.replace(at, cursor + 2 - at, written);
        at += written.size();
    }
    return text;
}

namespace {

// The mutex guards both the offset and the zone, since any thread may read the clock while another
// sets it.
struct ClockSetting {
    std::mutex mutex;
    // What the clock adds to the machine's time; 0 unless a run set a start.
    double offset = 0;
    std::string zone;
};

ClockSetting& clockSetting()
{
    static ClockSetting setting;
    return setting;
}

double machineNow()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

double StandinClock::now()
{
    auto& setting = clockSetting();
    std::lock_guard lock(setting.mutex);
    return machineNow() + setting.offset;
}

std::string StandinClock::timeZone()
{
    auto& setting = clockSetting();
    {
        std::lock_guard lock(setting.mutex);
        if (!setting.zone.empty()) return setting.zone;
    }
    // The lock is released by now; it covers only the shared setting, not the query of the device.
    return deviceTimeZone();
}

// now() and timeZone() each take the non-recursive mutex in turn, so this function must not hold
// it while calling them.
std::string StandinClock::timeNow() { return fillTimes("{{now}}", now(), timeZone()); }

// The first ten characters of "yyyy-MM-dd HH:mm:ss" are the date, so the day changes at midnight
// in the clock's zone.
std::string StandinClock::today() { return timeNow().substr(0, 10); }

void StandinClock::set(std::optional<double> start, const std::string& zone)
{
    auto& setting = clockSetting();
    std::lock_guard lock(setting.mutex);
    // Only the difference is kept: a start of 1000 set when the machine reads 5000 gives -4000,
    // and ten seconds later now() returns 1010.
    setting.offset = start ? *start - machineNow() : 0;
    setting.zone = zone;
}

namespace {

// Each answer of a call in the news folder (its default and every rule's) that is an envelope.
std::vector<Json> fixtureReplies(const fs::path& newsFolder, const std::string& method)
{
    std::vector<fs::path> files = {newsFolder / (method + ".json")};
    for (const auto& rule : rulesOf(newsFolder / method)) files.push_back(rule.file);
    std::vector<Json> replies;
    for (const auto& file : files) {
        const auto text = readFileText(file);
        // Parsing without exceptions turns malformed text into a discarded value, which fails the
        // object test and is skipped like a missing file.
        Json reply = text ? Json::parse(*text, nullptr, false) : Json();
        if (reply.is_object() && reply.contains("data") && reply["data"].is_array())
            replies.push_back(std::move(reply));
    }
    return replies;
}

}  // namespace

std::set<std::string> fixtureMemberIds(const fs::path& newsFolder)
{
    std::set<std::string> ids;
    for (const char* method : {"set.member.login", "get.member.information"}) {
        for (const auto& reply : fixtureReplies(newsFolder, method)) {
            for (const auto& record : reply["data"]) {
                const auto id = record.is_object() ? valueText(record, "userid") : std::nullopt;
                // Ids that are not digits throughout are left out; the set absorbs members named
                // in several answers.
                if (id && !id->empty() && id->find_first_not_of("0123456789") == std::string::npos) ids.insert(*id);
            }
        }
    }
    return ids;
}

std::set<std::string> fixtureRowIds(const fs::path& apiFolder, const std::string& method, const std::string& field)
{
    std::set<std::string> ids;
    std::vector<fs::path> files = {apiFolder / (method + ".json")};
    for (const auto& rule : rulesOf(apiFolder / method)) files.push_back(rule.file);
    // Walked with a list of its own (the fixtures are the stand-in's, but no depth is trusted).
    for (const auto& file : files) {
        const auto text = readFileText(file);
        // Unlike fixtureReplies, this needs no "data" envelope: it starts from the root value,
        // whatever its shape.
        std::vector<Json> left = {text ? Json::parse(*text, nullptr, false) : Json()};
        while (!left.empty()) {
            const Json value = std::move(left.back());
            left.pop_back();
            if (value.is_object()) {
                if (const auto id = valueText(value, field); id && !id->empty()) ids.insert(*id);
            }
            if (value.is_structured()) {
                for (const auto& inner : value) {
                    // Scalars are not queued because a field is read from the object that holds
                    // it; this keeps the list to objects and arrays.
                    if (inner.is_structured()) left.push_back(inner);
                }
            }
        }
    }
    return ids;
}

std::map<std::string, Json> fixtureLogins(const fs::path& newsFolder)
{
    std::map<std::string, Json> logins;
    for (auto& reply : fixtureReplies(newsFolder, "set.member.login")) {
        const Json record = reply["data"].empty() ? Json() : reply["data"][0];
        const auto state = record.is_object() ? valueText(record, "state") : std::nullopt;
        const auto mobile = record.is_object() ? valueText(record, "usermobile") : std::nullopt;
        // emplace keeps the first reply for a phone, so the default file wins over rules and
        // earlier rule names over later ones. `record` is a copy, so moving the reply away leaves
        // the phone intact.
        if (state == "1" && mobile && !mobile->empty()) logins.emplace(*mobile, std::move(reply));
    }
    return logins;
}

}  // namespace nw::standin
