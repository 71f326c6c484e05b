#pragma once
// What the two older member centres offer, without views: their rows, the family row's choice,
// the widths of their level strips and the new-item flags of the message check.
#include <optional>
#include <string>
#include <vector>

#include "me/centre/me_rows.hpp"
#include "platform/core/json.hpp"

namespace nw::me {

struct OlderRow {
    std::string title;
    std::string icon;
};

// AdminViewController: seven account rows, "设置", then (signed in) the merchant state row and,
// for a member whose "type" is 1, "订单管理" and "验证消费". The state row's title follows
// "appshopstate" (a missing state counts as 0).
std::vector<std::vector<OlderRow>> adminRows(bool signedIn, const Json& memberRecord);
// RQUserCenterVC: six account rows, "设置", then (signed in) the three merchant rows for a member
// whose "type" is 1, none for any other member.
std::vector<std::vector<OlderRow>> userCenterRows(bool signedIn, const Json& memberRecord);

// The older centre's family row: a family with relations ("numRow" not empty and not 0) opens
// `FamilyViewController` with the family id, `ISSmall` unless the member's own entry is the
// master ("isowner" 1); no relations (or none known yet) open `FamilyNewViewController` with
// `ISTwoPop`.
MeTarget adminFamilyTarget(const std::string& numRow, double isowner, const std::string& familyId);
// The family id: `createhomeid` when its integer value is not 0, else `homeid`.
std::string familyIdOf(const std::string& createhomeid, const std::string& homeid);
// The parameters of "get.homerelation.list": none when neither id is a non-zero number.
Json homeRelationParameters(const std::string& createhomeid, const std::string& homeid, const std::string& userid);

// AdminViewController's level strip: L mod 5 × 24 + 37 points, or 157 when L mod 5 is 0.
double adminLevelStripWidth(long level);
// RQUserView's badge: n × 24 + 36, n the level mod 5 except that a non-zero multiple of 5 gives 5.
double userCenterBadgeWidth(long level);

// The four flags of "get.member.messagecheck" ("NewPraise", "NewComment", "NewNotify",
// "NewMessage") of an accepted reply's first record, a missing flag as 0; none for a refused reply.
std::optional<std::vector<long>> messageFlags(const Json& reply);

}  // namespace nw::me
