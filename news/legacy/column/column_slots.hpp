#pragma once
// The rules of the column page's position slots and outside-link tiles, apart from its views:
// the slot texts a column record carries, the compact layout's title colours, the screen a slot's
// link opens, and the signed partner link that takes a signed-in member with a bound phone into
// the partner's web shop.
#include <optional>
#include <string>
#include <vector>

#include "news/legacy/legacy_lists.hpp"
#include "platform/core/json.hpp"

namespace nw::news::legacy {

// Slot tags: 2014 for slot 1 up to 2017 for slot 4.
inline constexpr long kFirstSlotTag = 2014;

// Titles, icons, subtitles and styles of slots 1 to 4, each as text ("" for a missing key).
struct ColumnSlots {
    std::vector<std::string> titles, icons, subtitles, styles;
};
ColumnSlots readColumnSlots(const Json& column);

// The "#rrggbb" a style value holds at offset 6; none when the value is shorter than 13 units or
// holds no colour there.
std::optional<std::string> slotStyleColour(const std::string& style);
// The compact layout's three title colours: the styles' own when slots 1 to 3 all give one, else
// #800080, #33CCCC and #99CC00.
std::vector<std::string> compactSlotColours(const std::vector<std::string>& styles);

// The column record's link key of a slot tag: "positionurl", "positionurl2" ... "positionurl4".
std::string slotLinkKey(long tag);
// What the slot's link opens: a JSON object link by its "type" and "id", any other text as a web
// address. None when the record has no link under the slot's key, or when an object link's "type"
// is not one of the four or its "id" is missing or no whole number (a console line says so).
std::optional<JumpTarget> slotLinkTarget(const Json& column, long tag);

// The outside-link tile's way: the login alert, the bind-phone alert, or the address to open.
struct OutsideLinkStep {
    enum class Kind { AskLogin, AskPhone, Open } kind = Kind::AskLogin;
    std::string address;
};
// `outlink` is the tile's own address; the member is read from the stored session.
OutsideLinkStep outsideLinkStep(const std::string& outlink);

// The partner account-binding link of a member (id, nickname as stored, phone).
std::string partnerPassword(const std::string& userid);
std::string partnerLink(const std::string& userid, const std::string& nickname, const std::string& phone);

}  // namespace nw::news::legacy
