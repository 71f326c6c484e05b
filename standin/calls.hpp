#pragma once
// The table of every call the stand-in answers, and the gate each call passes before it is
// answered. A call not in the table is refused and gets no fixture answer.
//
// For each call: whether it reads or writes; who it acts for (a member named in one of
// kMemberFields, read by callMember; a write's member must be one the state or the fixtures gave,
// exactly as given); the objects it names (an order, a comment, a family...) which a write may act
// on only when the state holds them and the caller owns them (a fixture's only for the fixture
// member whose lists show it); and the most entries of its list fields. Every call's texts are
// bounded (kMostTextBytes a field), its JSON texts nest no deeper than kMostJsonDepth, and its page
// numbers and sizes are clamped (kMostPage, kMostPageSize) before anything reads them.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::standin {

enum class Access { kRead, kWrite };

// Who a call acts for.
enum class Acting {
    kGuest,     // a read: a member's, or a guest's that names none
    kMember,    // a write: a member the state or the fixtures gave, exactly as given
    kPhone,     // a phone's, not a member's (codes, registration, signing in, a password reset)
    kNoMember,  // the protocol names none (the news address delete, an article comment's delete)
};

// An object a call names: the fields naming it ("a|b": the first given) and its kind (see
// StandinState::holds).
struct CallObject {
    const char* fields;
    const char* kind;
};
// A list field and the most entries it may hold (a JSON list's objects, else comma-separated ids).
struct CallList {
    const char* field;
    std::size_t most;
};

struct CallRule {
    const char* api;
    const char* method;
    Access access;
    Acting acting;
    std::vector<CallObject> objects = {};
    std::vector<CallList> lists = {};
};

// The longest text a field may hold (a comment, a post, an order's entries).
inline constexpr std::size_t kMostTextBytes = 64 * 1024;
// The page fields every list call may carry, and their bounds.
inline constexpr const char* kPageFields[] = {"pageIndex", "pageindex", "PageIndex"};
inline constexpr const char* kPageSizeFields[] = {"pageSize", "pagesize", "PageSize"};
inline constexpr long long kMostPage = 100000;
inline constexpr long long kMostPageSize = 200;

const std::vector<CallRule>& callTable();
// The rule of a call; none for a call the stand-in does not answer.
const CallRule* callRule(const std::string& api, const std::string& method);
// The id a call names an object by (the first non-empty of its fields); empty when none.
std::string objectId(const CallObject& object, const Json& given);
// The entries a list field holds.
std::size_t listEntries(const std::string& text);

// The gate's judgement of a call from the call alone, before the server's lock: none lets the
// call on (its page fields clamped in `given`), else the reason it is refused and the reply. A
// call the table does not know (`rule` none) is judged on its texts and pages alone: its refusal
// (unknownCall) waits for the answers a test or a script set, which it may still get.
struct Refusal {
    std::string reason;
    std::string reply;
};
std::optional<Refusal> judgeCall(const CallRule* rule, Json& given);
Refusal unknownCall(const std::string& method);

}  // namespace nw::standin
