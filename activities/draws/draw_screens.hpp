#pragma once

namespace nw::draws {
// Registers the draw screens by class name with their openers' values: the draw list
// ("ShakeTableViewController"), the oldest draw list ("TQShakeListViewController"), the shake screen ({"id", "over"}), the member's prizes, a prize
// ({"id"} or {"model": prize record}), its QR page ({"model"}), a draw's overview and winners
// ({"id"}); the older shake screen ({"prizeID", "prizeGone"}), overview ({"prizeID", "stateType"}),
// winners ({"prizeID"}), merchant ({"merShakeID"}), prizes, prize ({"awardID"}) and code page
// ({"dicContent"}), the QR scanner, the oldest shake screen ({"rule", "drawDic"}), winnings and
// claim form ({"dataDictionary"}), and red-envelope grabbing (activities/list).
void registerDrawScreens();
}  // namespace nw::draws
