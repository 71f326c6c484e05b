#pragma once
// What the wallet and its records share: the records' title, the screen height from which the
// pages scale their measures, and the member the calls name.
#include <memory>
#include <string>

#include "api/session/member_session.hpp"
#include "platform/graphics/geometry.hpp"

namespace nw::wallet {

inline constexpr const char* kRecordsTitle = "收支明细";
// Screens this tall and taller scale the pages' measures.
inline constexpr CGFloat kLargeFrom = 736;

// The signed-in member's id; "" for a guest or a member without a stored record.
inline std::string memberId()
{
    auto user = TQUser::sharedUser();
    return user ? user->userid : std::string();
}

}  // namespace nw::wallet
