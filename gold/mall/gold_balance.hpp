#pragma once
// Reading the server's gold records, and the member's gold as the server counts it. "get.member.information" {"userid": the stored member}
// is asked and an accepted record's "priceNum" (own gold) and "HomeGold" (family gold) are written
// into the stored member record as numbers; the block then gets that record (none when the call
// failed or brought none, in which case nothing is written). Nothing on the phone adds or takes
// gold itself: after a sign-in or an exchange the balance is read again from here.
#include <functional>
#include <string>

#include "platform/core/json.hpp"

namespace nw::gold {

// A record's value as text (numbers in decimal); "" when missing or null.
std::string recordText(const Json& record, const char* key);
// The first record of a reply's "data"; none when there is none.
const Json* firstDataRecord(const Json& reply);

void reloadMemberGold(std::function<void(const Json* record)> done);

}  // namespace nw::gold
