#pragma once
// A measured step of a headless run: what a reader waits for, inside the one process. A script's
// `measure NAME` starts it before the next step; its `drawn` draws one frame as the window would
// and ends it. The measure gives, in milliseconds, the main thread's CPU time ("cpu_ms"), the
// process's ("process_cpu_ms", the network's and the video's threads included) and the wall time
// ("wall_ms"); in megabytes the resident memory at the start ("rss_mb"), the peak while it ran
// ("peak_mb", the process's high-water mark reset at the start where the system allows) and what
// the step added to it ("added_mb"). A drag inside a measure draws a frame after every move of the
// finger: "frames", and the main thread's CPU time per frame ("frame_ms", mean, and
// "max_frame_ms"). "start_s" and "end_s" place the step on the monotonic clock (perf record -k
// CLOCK_MONOTONIC, then perf report --time START,END shows where its time went).
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::shell {

class StepMeasure {
public:
    explicit StepMeasure(std::string name);

    const std::string& name() const { return name_; }
    // Brackets one frame of a drag.
    void startFrame();
    void endFrame();
    // The figures, from the start to now.
    Json finish();

    // The main thread's CPU time, in seconds.
    static double threadCpuSeconds();

private:
    std::string name_;
    double cpuStart_ = 0;
    double processCpuStart_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    double rssStart_ = 0;
    bool peakReset_ = false;
    double frameStart_ = 0;
    std::vector<double> frames_;
};

}  // namespace nw::shell
