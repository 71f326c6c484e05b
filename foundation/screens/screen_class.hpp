#pragma once
// The phone's screen class, from the main screen's current display mode in pixels: large at
// 1125 x 2001 or 1242 x 2208, medium at 750 x 1334, small otherwise (also without a mode). Views
// choose larger fonts on larger phones.

namespace nw {

enum class ScreenClass { small, medium, large };
ScreenClass screenClass();

}  // namespace nw
