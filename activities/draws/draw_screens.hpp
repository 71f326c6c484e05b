#pragma once

namespace nw::draws {
// Registers the draw screens by class name with their openers' values: the draw list
// ("ShakeTableViewController"), the oldest draw list ("TQShakeListViewController"), the shake screen ({"id", "over"}), the member's prizes, a prize
// ({"id"} or {"model": prize record}), its QR page ({"model"}), a draw's overview and winners
// ({"id"}).
void registerDrawScreens();
}  // namespace nw::draws
