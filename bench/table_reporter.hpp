#pragma once
// The table of figures: each figure's median (with the least and most of its repetitions) beside
// its floor, the ratio and the aim, printed after Google Benchmark's own output and written as
// JSON. A figure whose benchmark did not run (filtered out, or skipped with an error) shows "-".
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace nw::bench {

class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override;
    // Prints the table and writes it to `path`; false when the file cannot be written.
    bool writeTable(const std::string& path) const;

    // The repetitions of one benchmark: its times in milliseconds and its counters.
    struct Samples {
        std::vector<double> milliseconds;
        std::map<std::string, std::vector<double>> counters;
    };

    // Whether a benchmark stopped with an error (the program then ends in failure).
    bool failed() const { return failed_; }

private:
    std::map<std::string, Samples> samples_;
    bool failed_ = false;
};

}  // namespace nw::bench
