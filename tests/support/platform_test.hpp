#pragma once
// The base fixture of every test: a fresh main run loop on a virtual clock, background work run
// inline, and a scratch folder of its own that is removed afterwards. In the scratch folder each
// test has its own app home ("home") and resource folder ("bundle"), fresh user defaults and a
// notification centre without observers. The network is scripted: requests go to a
// ScriptedTransport, reachability reports Wi-Fi, the web image cache lives in the home's caches
// and the cookie store starts empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/dispatch.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/net/scripted_transport.hpp"
#include "tests/support/build_paths.hpp"

namespace nw::test {

// 2026-12-14 08:00:00 UTC: the virtual clock's start in every test.
constexpr double kTestEpoch = 1797235200.0;
// The bundle identifier of the test runs (the user defaults' domain name).
constexpr const char* kTestBundleIdentifier = "com.tarnwick.nearwell.tests";

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    RunLoop& loop() { return RunLoop::main(); }
    void advance(double seconds) { loop().advance(seconds); }
    void pump() { loop().runUntilIdle(); }
    // Serves the loop, then moves the clock by `seconds`, `rounds` times over.
    void pumpAndAdvance(int rounds, double seconds)
    {
        for (int i = 0; i < rounds; ++i) {
            pump();
            advance(seconds);
        }
    }
    // Switches background work to an executor the test drives by hand.
    ManualExecutor& manualBackground();
    const std::filesystem::path& scratch() const { return scratch_; }
    // The scripted transport every request of the test goes through.
    ScriptedTransport& transport() { return *transport_; }
    // For tests that talk to a real loopback peer: serves the main loop until `done` holds or
    // `realSeconds` of wall time have passed; returns whether `done` holds.
    bool pumpUntil(const std::function<bool()>& done, double realSeconds = 5.0);
    // Measures text with the fixed metric until the test ends (see text_layout.hpp).
    void useFixedTextMetric();

private:
    std::filesystem::path scratch_;
    std::shared_ptr<ManualExecutor> manual_;
    std::shared_ptr<ScriptedTransport> transport_;
};

}  // namespace nw::test
