#pragma once
// Puts every device stand-in back to its starting state: no scripted answers, nothing recorded,
// permissions granted and services available. The test harness calls it before each test.
namespace nw {
void resetDeviceStandIns();
}  // namespace nw
