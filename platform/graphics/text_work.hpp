#pragma once
// What the styled texts cost, counted, so that a test can hold a piece of work to the size of what
// it builds (and catch one that grows with the square of it) without timing anything.
#include <cstdint>

namespace nw {

// Runs of attributes that styled texts have copied or moved since the process began: made,
// split, merged, inserted or appended.
std::uint64_t attributedRunsCopied();
// Runs of styled text that the real text engine has laid out to draw (with their colours), since
// the process began.
std::uint64_t textRunsLaidOutToDraw();

}  // namespace nw
