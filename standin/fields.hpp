#pragma once
// The stand-in's readers of the fields of a call and of a reply, one set for every part of it:
// what a client sends arrives as text or as a number, and each part reads it the same way.
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace nw::standin {

// A field as text: texts as they are, numbers and booleans written out; empty for anything else
// (and for a record that is no object).
std::string fieldText(const Json& record, const char* name);
// A field that is a whole number, as a number or as text ("12"); 0 for anything else ("12.5",
// "12 件", absent).
long long fieldInteger(const Json& record, const char* name);
// The first of the named fields a call carries, as a page number or size (1 at least);
// `otherwise` when it carries none.
long long pageField(const Json& given, std::initializer_list<const char*> names, long long otherwise);
// The leading whole number of a field ("35.50" is 35, "+5金币" is 5, "-3" is -3); 0 when it has
// none.
long long leadingNumber(const Json& record, const char* name);
// The member a call names: the first non-empty of its fields "userid", "UserID", "userId", "uid"
// and "memberid", as text exactly as it came (not trimmed or read as a number, so that " 60001"
// or "60001.0" name no member); empty when it names none.
std::string callMember(const Json& given);
// An amount in yuan ("35.50", 35.5) in cents; none for a field that is absent or no amount.
std::optional<long long> fieldCents(const Json& record, const char* name);

// "a,b,c" as the list of its parts (empty parts left out).
Json partsOf(const std::string& joined);

// The first record of a reply's "data", or null.
const Json* firstRecord(const Json& reply);
Json* firstRecord(Json& reply);
// Whether a write's answer took it: its first record's "state" is positive (some calls answer a
// code such as 5001 for a comment taken), and the envelope does not say otherwise.
bool accepted(const Json& reply);
// The paper's envelope around records, and around one record.
Json recordsReply(Json records);
Json recordReply(Json record);
// A refusal (or another outcome) as the paper's server words one: {"state", "msg"}.
Json stateReply(int state, const std::string& message);

}  // namespace nw::standin
