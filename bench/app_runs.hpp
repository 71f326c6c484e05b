#pragma once
// Running the app as a process of its own: the headless app against the stand-in this program
// serves, on a home that has seen the guide (process_bench.cpp), started by the launcher forked
// when the program began.
#include <memory>
#include <string>
#include <vector>

#include "standin/server.hpp"

namespace nw::bench {

// The first row of the headline channel, which the launch waits for.
inline constexpr const char* kFirstRowTitle = "晚报头条：塔恩威克地铁三号线今日全线贯通";

struct ProcessRun {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;  // user and system time
    double peakMegabytes = 0;
};

// Runs a program to its end (stdout and stderr dropped).
ProcessRun runProcess(const std::vector<std::string>& args);
// Writes `text` to the run's scratch folder as `name`; its path.
std::string writeFile(const std::string& name, const std::string& text);

// The stand-in, a home that has seen the guide, and the launch's script and requests, made once.
struct LaunchSetting {
    std::unique_ptr<standin::StandinServer> standin;
    std::string home, shots, launchScript, requestsFile;
    std::string error;

    // The app's command line for a headless run of `script`.
    std::vector<std::string> app(const std::string& script) const;
};
LaunchSetting& launchSetting();
// A script: the launch to the drawn news list, the local channel chosen, then `steps`.
std::string launchThen(const std::string& steps);

double median(std::vector<double> values);

}  // namespace nw::bench
