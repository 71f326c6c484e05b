#pragma once

namespace nw::votes {
// Registers the vote and survey screens by class name with their openers' values: the lists
// ("CastVoteViewController", and the older "VoteViewController"), the web pages ({"jumpUrl"}) and
// the older pages ({"str"} or {"dicContent"}).
void registerVoteScreens();
}  // namespace nw::votes
