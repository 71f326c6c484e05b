#pragma once
// What the member centre offers, without views: its rows by section for a member (or guest), which
// taps need a member, and what each shortcut and row opens. The screen asks these at every tap,
// so a login or logout made on a pushed screen counts at once.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::me {

struct MeRow {
    std::string icon;
    std::string title;
    bool needsMember = false;
};

// Three sections: the member's own pages; the merchant's voucher check (present only for a member
// whose "type" is "1"); settings and the contact number.
std::vector<std::vector<MeRow>> meRows(bool merchant);
// The height of a section's top gap: 10, except section 1 without its row.
double meSectionGap(long section, bool merchant);

// A screen to open by class name with its arguments.
struct MeTarget {
    std::string className;
    Json arguments = Json::object();
};

// The row's screen; none for the contact row (it dials) and for cells that are not rows.
std::optional<MeTarget> rowTarget(long section, long row);
// The shortcut's screen (tags 50 to 53); the family shortcut by the member's family fields:
// a member of a family account (`isMemberOfHomeAccount` a non-zero number) gets its page with
// `homeid`, anyone else the entry page. None for other tags.
std::optional<MeTarget> shortcutTarget(long tag, const std::string& isMemberOfHomeAccount, const std::string& homeid);

// The dot on "消息通知" after a check: shown for a positive "NewMessage" of the reply's first
// record, hidden for 0, a negative count or none; unchanged (nullopt) for a reply the envelope
// check refuses or without a first record.
std::optional<bool> newMessageDot(const Json& reply);

}  // namespace nw::me
