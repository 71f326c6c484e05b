/*
 * Reads loosely typed JSON fields and builds the replies that carry records. fieldText is the
 * base: it turns strings, numbers and booleans into text, and the member and whole-number readers
 * work on its result, so 7 and "7" mean the same to them. Replies are built up from stateReply
 * through recordReply to recordsReply, and firstRecord and accepted read that same shape back.
 */
#include "standin/fields.hpp"

#include <algorithm>
#include <cmath>

namespace nw::standin {

// Missing, null, list and object values come back as empty text, so callers cannot tell them
// apart.
std::string fieldText(const Json& record, const char* name)
{
    if (!record.is_object()) return {};
    const auto it = record.find(name);
    if (it == record.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    if (it->is_number()) return it->dump();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    return {};
}

long long fieldInteger(const Json& record, const char* name)
{
    const std::string value = fieldText(record, name);
    try {
        std::size_t used = 0;
        const long long parsed = std::stoll(value, &used);
        // The whole text must be a number: "12ab" gives 0, as do an empty text and an overflow
        // through the catch.
        return used == value.size() ? parsed : 0;
    } catch (...) {
        return 0;
    }
}

long long leadingNumber(const Json& record, const char* name)
{
    const std::string value = fieldText(record, name);
    std::size_t at = value.find_first_of("0123456789");
    if (at == std::string::npos) return 0;
    const bool negative = at > 0 && value[at - 1] == '-';
    long long parsed = 0;
    // Stopping once the value reaches 10^12 keeps it below 10^13, so it cannot overflow.
    for (; at < value.size() && value[at] >= '0' && value[at] <= '9' && parsed < 1000000000000LL; ++at)
        parsed = parsed * 10 + (value[at] - '0');
    return negative ? -parsed : parsed;
}

std::string callMember(const Json& given)
{
    for (const char* name : {"userid", "UserID", "userId", "uid", "memberid"}) {
        std::string value = fieldText(given, name);
        if (!value.empty()) return value;
    }
    return {};
}

std::optional<long long> fieldCents(const Json& record, const char* name)
{
    if (!record.is_object()) return std::nullopt;
    const auto it = record.find(name);
    if (it == record.end()) return std::nullopt;
    double yuan = 0;
    if (it->is_number()) {
        yuan = it->get<double>();
    } else if (it->is_string()) {
        const std::string value = it->get<std::string>();
        try {
            std::size_t used = 0;
            yuan = std::stod(value, &used);
            if (used != value.size()) return std::nullopt;
        } catch (...) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(yuan) || std::fabs(yuan) > 1e12) return std::nullopt;
    // Rounds because 19.99 * 100 is slightly below 1999 in a double, and a plain cast would give
    // 1998.
    return static_cast<long long>(std::llround(yuan * 100));
}

Json partsOf(const std::string& joined)
{
    Json parts = Json::array();
    std::size_t at = 0;
    while (at < joined.size()) {
        const std::size_t comma = std::min(joined.find(',', at), joined.size());
        // Empty parts are dropped: "a,,b" gives "a" and "b".
        if (comma > at) parts.push_back(joined.substr(at, comma - at));
        at = comma + 1;
    }
    return parts;
}

const Json* firstRecord(const Json& reply)
{
    if (!reply.is_object()) return nullptr;
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_array() || data->empty() || !(*data)[0].is_object()) return nullptr;
    return &(*data)[0];
}

Json* firstRecord(Json& reply) { return const_cast<Json*>(firstRecord(static_cast<const Json&>(reply))); }

bool accepted(const Json& reply)
{
    const Json* first = firstRecord(reply);
    // A positive state is required; "verification" may be absent, but if present must be 1.
    if (!first || leadingNumber(*first, "state") <= 0) return false;
    return !reply.contains("verification") || fieldInteger(reply, "verification") == 1;
}

Json recordsReply(Json records)
{
    // Counted before the move below empties `records`.
    const auto total = static_cast<long long>(records.size());
    return Json{{"data", std::move(records)}, {"total", total}, {"verification", 1}};
}

Json recordReply(Json record) { return recordsReply(Json::array({std::move(record)})); }

long long pageField(const Json& given, std::initializer_list<const char*> names, long long otherwise)
{
    for (const char* name : names) {
        // The first name present decides, even when its value is unreadable, which gives 1 and not
        // `otherwise`.
        if (given.contains(name)) return std::max(1LL, fieldInteger(given, name));
    }
    return otherwise;
}

Json stateReply(int state, const std::string& message) { return recordReply(Json{{"state", state}, {"msg", message}}); }

}  // namespace nw::standin
