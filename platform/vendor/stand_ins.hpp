#pragma once
// Puts every vendor-kit stand-in back to its starting state: nothing registered, scripted or
// recorded; the social apps and WeChat installed. The test harness calls it before each test.
namespace nw {
void resetVendorStandIns();
}  // namespace nw
