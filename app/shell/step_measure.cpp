/*
 * Takes readings of CPU time, wall time and memory when constructed, takes them again in finish,
 * and reports the differences as JSON. Between the two, startFrame and endFrame are called in
 * pairs and collect one duration per frame. The thread clock belongs to whichever thread calls, so
 * construction, frames and finish have to happen on the same thread.
 */
#include "app/shell/step_measure.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <numeric>

namespace nw::shell {

namespace {

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A "Vm..." line of /proc/self/status, in megabytes; 0 where there is none.
double statusMegabytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // A line such as "VmRSS:   20480 kB" gives 20: stod skips the blanks and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

// Sets the process's resident high-water mark back to what it holds now (Linux 4.0 on).
bool resetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    // Pushes the write out now, so that the stream's state tells whether the system took it.
    refs.flush();
    return static_cast<bool>(refs);
}

}  // namespace

double StepMeasure::threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

StepMeasure::StepMeasure(std::string name) : name_(std::move(name))
{
    // The order matters: the peak is reset before memory is read, and the clocks start last, so
    // the work on the /proc files is not charged to the step.
    peakReset_ = resetPeak();
    rssStart_ = statusMegabytes("VmRSS");
    wallStart_ = std::chrono::steady_clock::now();
    processCpuStart_ = processCpuSeconds();
    cpuStart_ = threadCpuSeconds();
}

void StepMeasure::startFrame() { frameStart_ = threadCpuSeconds(); }

void StepMeasure::endFrame() { frames_.push_back((threadCpuSeconds() - frameStart_) * 1000); }

Json StepMeasure::finish()
{
    // The clocks are read before the memory figure, which keeps the reading of /proc out of the
    // times.
    const double cpu = (threadCpuSeconds() - cpuStart_) * 1000;
    const double processCpu = (processCpuSeconds() - processCpuStart_) * 1000;
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_).count();
    const double peak = statusMegabytes("VmHWM");
    // The step's span on the monotonic clock, to cut a profile of the run (perf's --time) to it.
    auto monotonic = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double>(t.time_since_epoch()).count();
    };
    // A start of 150 and a peak of 180 give 30 added. Where the reset failed, the peak may be
    // older than the step; "peak_reset" tells the reader so.
    Json out = {{"name", name_},           {"cpu_ms", cpu},    {"process_cpu_ms", processCpu},
                {"wall_ms", wall},         {"rss_mb", rssStart_}, {"peak_mb", peak},
                {"added_mb", std::max(0.0, peak - rssStart_)}, {"peak_reset", peakReset_},
                {"start_s", monotonic(wallStart_)}, {"end_s", monotonic(std::chrono::steady_clock::now())}};
    // Without frames the mean would divide by zero and max_element would have nothing to point at,
    // so the three keys are left out.
    if (!frames_.empty()) {
        out["frames"] = frames_.size();
        out["frame_ms"] = std::accumulate(frames_.begin(), frames_.end(), 0.0) / double(frames_.size());
        out["max_frame_ms"] = *std::max_element(frames_.begin(), frames_.end());
    }
    return out;
}

}  // namespace nw::shell
