/*
 * Collects the time and counters of benchmark runs as Google Benchmark reports them, then sets a
 * fixed table of figures against their aims. ReportRuns appends samples to samples_, keyed by
 * benchmark name; writeTable looks each row's two measures up there, reduces them to a median with
 * its spread, and applies the row's own test. The two are joined by nothing but these name
 * strings, so a name in the table must match the registered one exactly. writeTable belongs after
 * the last run has been reported, because it reads whatever samples exist at that moment.
 */
#include "bench/table_reporter.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/core/json.hpp"

namespace nw::bench {

namespace {

// One measure of a benchmark: its time, or one of its counters.
struct Measure {
    // The key into samples_. Empty means the row has no such measure, as in rows whose floor is
    // written {}.
    std::string benchmark;
    std::string counter;  // empty: the time
    // A label for the output, also "%" for the decoding share. Nothing is converted by it: times
    // are stored in milliseconds and counters keep the value the benchmark gave them, so the label
    // has to agree with that.
    std::string unit;     // "ms" or "MB"
};

// One line of the table: a client measure set beside a floor measure. The floor may be the least
// the work can cost, or an earlier state to compare with, such as memory after 3 pages beside
// memory after 10. `aim` is text for the reader and `met` is the test really applied; nothing ties
// them together, so change both at once. A row with an empty floor needs a `met` that ignores its
// second argument, which is then 0.
struct Row {
    std::string figure;
    Measure client;
    Measure floor;
    std::string aim;
    // Whether the aim is met, from the client's and the floor's medians.
    std::function<bool(double client, double floor)> met;
};

// The table is built on the first call and shared by reference afterwards. Its order is the order
// of the printed lines and of the JSON figures. One benchmark may serve several rows, as Launch
// does for its time and its rss_mb. Where an aim has two parts both must hold: a launch of 140 ms
// over a floor of 60 ms passes 150 ms but not 2 x 60 = 120 ms, so it is not met.
const std::vector<Row>& rows()
{
    static const std::vector<Row> table = {
        {"process start to the first drawn news list",
         {"Launch", "", "ms"},
         {"LaunchFloor", "", "ms"},
         "<= 150 ms and <= 2x",
         [](double c, double f) { return c <= 150 && c <= 2 * f; }},
        {"lay out and draw the news list, one frame",
         {"NewsListHostFrames", "", "ms"},
         {"FrameFloor", "", "ms"},
         "<= 4 ms",
         [](double c, double) { return c <= 4; }},
        {"one frame while the news list is dragged",
         {"NewsListDragFrame", "", "ms"},
         {"NewsListStillFrame", "", "ms"},
         "<= 4 ms",
         [](double c, double) { return c <= 4; }},
        {"the slowest frame of that drag",
         {"NewsListDragFrame", "max_ms", "ms"},
         {"NewsListStillFrame", "max_ms", "ms"},
         "<= 16.7 ms",
         [](double c, double) { return c <= 16.7; }},
        {"a 200-item list reply to list records",
         {"NewsReply200", "", "ms"},
         {"NewsReply200Floor", "", "ms"},
         "<= 2x",
         [](double c, double f) { return c <= 2 * f; }},
        {"saving a first page (20 items) into the feed cache",
         {"FeedCacheSave", "", "ms"},
         {"FeedCacheSaveFloor", "", "ms"},
         "<= 1.5x",
         [](double c, double f) { return c <= 1.5 * f; }},
        {"page 1 from the feed cache, offline",
         {"OfflinePage1", "", "ms"},
         {"OfflinePage1Floor", "", "ms"},
         "<= 2x",
         [](double c, double f) { return c <= 2 * f; }},
        {"peak resident memory, launch to the news list drawn",
         {"Launch", "rss_mb", "MB"},
         {"MemoryEmptyWindow", "rss_mb", "MB"},
         "<= 60 MB",
         [](double c, double) { return c <= 60; }},
        {"peak resident memory after 10 pages scrolled (floor: after 3)",
         {"MemoryAfter10Pages", "rss_mb", "MB"},
         {"MemoryAfter3Pages", "rss_mb", "MB"},
         "no growth after page 3",
         [](double c, double f) { return c <= f + 1; }},
        // Measured inside the app's process (its step measures): wall time from the tap to the frame.
        {"opening an article until its body and first picture are drawn",
         {"StepArticle", "", "ms"},
         {"ArticleOpenFloor", "", "ms"},
         "<= 50 ms and <= 3x",
         [](double c, double f) { return c <= 50 && c <= 3 * f; }},
        {"resident memory opening that article adds to the peak",
         {"StepArticle", "added_mb", "MB"},
         {},
         "<= 5 MB",
         [](double c, double) { return c <= 5; }},
        {"peak resident memory, that article opened 20 times (floor: once)",
         {"ArticleCycles20", "rss_mb", "MB"},
         {"ArticleCycles1", "rss_mb", "MB"},
         "no growth (within 2 MB)",
         [](double c, double f) { return c <= f + 2; }},
        {"tab 政务: tap to its first page drawn with its pictures",
         {"StepGovernment", "", "ms"},
         {"StepGovernmentFloor", "", "ms"},
         "<= 100 ms and <= 3x",
         [](double c, double f) { return c <= 100 && c <= 3 * f; }},
        {"tab 广场: the same",
         {"StepSquare", "", "ms"},
         {"StepSquareFloor", "", "ms"},
         "<= 100 ms and <= 3x",
         [](double c, double f) { return c <= 100 && c <= 3 * f; }},
        {"tab 商城: the same",
         {"StepMall", "", "ms"},
         {"StepMallFloor", "", "ms"},
         "<= 100 ms and <= 3x",
         [](double c, double f) { return c <= 100 && c <= 3 * f; }},
        {"tab 我: the same",
         {"StepMe", "", "ms"},
         {"StepMeFloor", "", "ms"},
         "<= 100 ms and <= 3x",
         [](double c, double f) { return c <= 100 && c <= 3 * f; }},
        {"a goods page of the mall, tap to the page drawn",
         {"StepGoodsPage", "", "ms"},
         {"StepGoodsPageFloor", "", "ms"},
         "<= 100 ms and <= 3x",
         [](double c, double f) { return c <= 100 && c <= 3 * f; }},
        {"a live room, opened to its first video frame drawn",
         {"StepLiveRoom", "", "ms"},
         {"StepLiveRoomFloor", "", "ms"},
         "<= 300 ms and <= 2x",
         [](double c, double f) { return c <= 300 && c <= 2 * f; }},
        {"one frame while the square's discover page and the mall home are dragged",
         {"StepDragFrames", "", "ms"},
         {"NewsListStillFrame", "", "ms"},
         "<= 4 ms",
         [](double c, double) { return c <= 4; }},
        {"the slowest frame of those drags",
         {"StepDragFrames", "max_ms", "ms"},
         {"NewsListStillFrame", "max_ms", "ms"},
         "<= 16.7 ms",
         [](double c, double) { return c <= 16.7; }},
        {"peak resident memory after every tab, an article, a live room and a goods page (floor: the launch)",
         {"MemoryRound1", "rss_mb", "MB"},
         {"Launch", "rss_mb", "MB"},
         "<= 80 MB",
         [](double c, double) { return c <= 80; }},
        {"the same after ten rounds of that (floor: one)",
         {"MemoryRound10", "rss_mb", "MB"},
         {"MemoryRound1", "rss_mb", "MB"},
         "no growth (within 2 MB)",
         [](double c, double f) { return c <= f + 2; }},
        {"decoding a one-minute 640 x 360 clip, share of its length",
         {"VideoDecode640", "realtime_pct", "%"},
         {"VideoDecode640Floor", "realtime_pct", "%"},
         "<= 10 %",
         [](double c, double) { return c <= 10; }},
        // The client's pass also turns every picture into the screen's pixels, which the floor skips.
        // The floor: the same call with a body of the same size in one part.
        {"a 32,000-part upload to the stand-in, sent to answered", {"StandinUpload32000Parts", "", "ms"},
         {"StandinUpload32000PartsFloor", "", "ms"}, "<= 5x", [](double c, double f) { return c <= 5 * f; }},
        // The largest mall order the app sends (100 entries, 25 goods pages read once each), taken and
        // kept under the stand-in's one lock; the floor: an order of one entry.
        {"a 100-entry mall order to the stand-in, sent to answered", {"StandinOrder100Entries", "", "ms"},
         {"StandinOrder100EntriesFloor", "", "ms"}, "<= 100 ms", [](double c, double) { return c <= 100; }},
        {"decoding that clip for the player, whole clip", {"VideoDecode640", "", "ms"}, {"VideoDecode640Floor", "", "ms"},
         "<= 3x", [](double c, double f) { return c <= 3 * f; }},
        {"resident memory playing that clip to its end (floor: after 5 s)", {"VideoMemory60s", "rss_mb", "MB"},
         {"VideoMemory5s", "rss_mb", "MB"}, "no growth after 5 s (within 3 MB)",
         [](double c, double f) { return c <= f + 3; }},
        // The reader's search over one chapter, loaded and laid out as a page, marked and its hits read;
        // the floor only loads and lays it out. The marks are laid out too, a second layout of the
        // chapter: a search costs about twice its floor by its nature.
        {"searching a chapter of one 80,000-character paragraph (11,429 hits)", {"ReaderSearchLongParagraph", "", "ms"},
         {"ReaderSearchLongParagraphFloor", "", "ms"}, "<= 2.5x", [](double c, double f) { return c <= 2.5 * f; }},
        {"the longest step of that search the chapter's 10 s limit waits for",
         {"ReaderSearchLongParagraph", "longest_step_ms", "ms"}, {}, "<= 1 s", [](double c, double) { return c <= 1000; }},
        {"searching a chapter of 800 paragraphs (80,000 hits)", {"ReaderSearchParagraphs", "", "ms"},
         {"ReaderSearchParagraphsFloor", "", "ms"}, "<= 2.5x", [](double c, double f) { return c <= 2.5 * f; }},
        {"the longest step of that search", {"ReaderSearchParagraphs", "longest_step_ms", "ms"}, {}, "<= 1 s",
         [](double c, double) { return c <= 1000; }},
        // Hits that each run across two inline elements; the floor searches the same characters as
        // one plain paragraph.
        {"searching a paragraph of 24,000 inline elements whose hits span two", {"ReaderSearchSpanningHits24000", "", "ms"},
         {"ReaderSearchSpanningHits24000Floor", "", "ms"}, "<= 3x", [](double c, double f) { return c <= 3 * f; }},
        // A web page whose one paragraph holds many inline elements; the floor lays out its text alone.
        {"a paragraph of 20,000 coloured spans read and laid out",
         {"WebSpans20000", "", "ms"},
         {"WebSpans20000Floor", "", "ms"},
         "<= 3 s and <= 5x",
         [](double c, double f) { return c <= 3000 && c <= 5 * f; }},
        {"a paragraph of 3,000 coloured links read and laid out",
         {"WebLinks3000", "", "ms"},
         {"WebLinks3000Floor", "", "ms"},
         "<= 1 s and <= 5x",
         [](double c, double f) { return c <= 1000 && c <= 5 * f; }},
        // A tap's search for the element under the finger; the floor taps a plain paragraph.
        {"one tap on a paragraph of 3,000 inline elements (93,000 bytes)",
         {"WebTap3000", "", "ms"},
         {"WebTap3000Floor", "", "ms"},
         "<= 16 ms and <= 2x",
         [](double c, double f) { return c <= 16 && c <= 2 * f; }},
        {"one frame of the 20,000 spans' page, its first screen",
         {"WebSpans20000Frame", "", "ms"},
         {"FrameFloor", "", "ms"},
         "<= 500 ms",
         [](double c, double) { return c <= 500; }},
        // A page script that builds a 10,000-row list with += (quadratic: each join copies the whole
        // string); the floor joins the same rows once from an array. The aim is the time budget.
        {"the main loop held by a page script building 10,000 rows with +=",
         {"WebScriptRows10000", "", "ms"},
         {"WebScriptRows10000Floor", "", "ms"},
         "<= 1.1 s",
         [](double c, double) { return c <= 1100; }},
    };
    return table;
}

// The spread is shown for information; ratio and verdict use the median alone.
struct Summary {
    double median = 0, least = 0, most = 0;
};

// Takes the samples by value because it sorts them, which leaves the reporter's own vectors in the
// order they arrived. No samples gives nullopt, which also keeps front(), back() and the indexing
// below valid.
std::optional<Summary> summarise(std::vector<double> values)
{
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count has no middle element, so the two around the middle are averaged: 1, 2, 3, 4
    // gives (2 + 3) / 2 = 2.5, while 1, 3, 5 gives values[1] = 3.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return Summary{median, values.front(), values.back()};
}

// Fewer decimals as the value grows: 150.4 gives "150", 16.7 gives "16.70", 0.25 gives "0.250" and
// 0.00004 gives "4.00e-05". Zero takes the three-decimal branch through `value <= 0`, so it reads
// "0.000" and not an exponent. The result is for display; the JSON figures and the aims use the
// unrounded values.
std::string number(double value)
{
    char text[32];
    if (value >= 100) std::snprintf(text, sizeof text, "%.0f", value);
    else if (value >= 1) std::snprintf(text, sizeof text, "%.2f", value);
    else if (value >= 0.001 || value <= 0)
        std::snprintf(text, sizeof text, "%.3f", value);
    else
        std::snprintf(text, sizeof text, "%.2e", value);  // a tap's nanoseconds, not "0.000"
    return text;
}

// Describes the machine from Linux's /proc/cpuinfo and the count of processors online. If no line
// begins with "model name", the model part stays empty.
std::string machine()
{
    std::ifstream cpu("/proc/cpuinfo");
    std::string line, model;
    while (std::getline(cpu, line))
        if (line.rfind("model name", 0) == 0) {
            // The line has the form "model name : X"; adding 2 steps over the colon and the space
            // after it. The file repeats the entry for each processor, so the first one is enough.
            model = line.substr(line.find(':') + 2);
            break;
        }
    return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
}

}  // namespace

// Samples accumulate over calls, so it does not matter how the library groups its reports. A
// repetition that ended in error sets failed_, which stays set, and adds no samples; the good
// repetitions of the same benchmark still count.
void TableReporter::ReportRuns(const std::vector<Run>& reports)
{
    // The base class prints the usual console output first, for errors and aggregates too, since
    // the filter below applies to the samples alone.
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        if (run.error_occurred) failed_ = true;
        // With repetitions the library also reports aggregates such as mean and standard
        // deviation. Stored as samples they would distort the median and the spread. The check
        // stands before samples_ is indexed, so a benchmark that only failed gets no entry.
        if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
        // function_name leaves out arguments and repetition suffixes, so the repetitions of a
        // benchmark meet under one key. Variants of one benchmark with different arguments would
        // be mixed there as well.
        Samples& samples = samples_[run.run_name.function_name];
        // The adjusted time is per iteration in the run's own unit. Dividing by the unit's
        // multiplier gives seconds, and 1000 makes milliseconds: 2500 microseconds / 1,000,000 *
        // 1000 = 2.5.
        samples.milliseconds.push_back(run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000);
        for (const auto& [name, counter] : run.counters) samples.counters[name].push_back(counter.value);
    }
}

// The table goes to standard output whether or not the file can be written. The result speaks of
// the file alone: unmet aims and failed benchmarks do not change it.
bool TableReporter::writeTable(const std::string& path) const
{
    // Gives nullopt for an unnamed measure, a benchmark without samples or a counter it did not
    // report. It uses find and not operator[], which would insert an entry and cannot be called on
    // a const map.
    auto summaryOf = [this](const Measure& measure) -> std::optional<Summary> {
        auto it = samples_.find(measure.benchmark);
        if (measure.benchmark.empty() || it == samples_.end()) return std::nullopt;
        if (measure.counter.empty()) return summarise(it->second.milliseconds);
        auto counter = it->second.counters.find(measure.counter);
        return counter == it->second.counters.end() ? std::nullopt : summarise(counter->second);
    };
    Json out = Json::array();
    std::printf("\n| figure | client: median (least-most) | floor | ratio | aim | met |\n|---|---|---|---|---|---|\n");
    for (const Row& row : rows()) {
        const auto client = summaryOf(row.client);
        const auto floor = summaryOf(row.floor);
        // These three keys are present for each row; client, floor, ratio and met are added below
        // only when they are known, so a reader of the JSON must allow for their absence.
        Json entry = {{"figure", row.figure}, {"unit", row.client.unit}, {"aim", row.aim}};
        std::string clientText = "-", floorText = "-", ratioText = "-", metText = "-";
        if (client) {
            clientText = number(client->median) + " " + row.client.unit + " (" + number(client->least) + "-" +
                         number(client->most) + ")";
            entry["client"] = {{"median", client->median}, {"least", client->least}, {"most", client->most}};
        }
        if (floor) {
            floorText = number(floor->median) + " " + row.floor.unit;
            entry["floor"] = {{"median", floor->median}, {"least", floor->least}, {"most", floor->most}};
        }
        // A verdict needs the client's figure and, where the row names a floor, the floor's too.
        // If a named floor did not run, the row stays undecided instead of being judged against 0.
        if (client && (floor || row.floor.benchmark.empty())) {
            // A floor of 0 would mean dividing by zero, so the ratio is left out, though the aim
            // is still tested.
            if (floor && floor->median > 0) {
                ratioText = number(client->median / floor->median) + "x";
                entry["ratio"] = client->median / floor->median;
            }
            // Tested on the unrounded medians, so the printed line can look closer than it is:
            // 150.3 against "<= 150 ms" prints as "150" and is not met.
            const bool met = row.met(client->median, floor ? floor->median : 0);
            metText = met ? "yes" : "no";
            entry["met"] = met;
        }
        // The row's texts are passed as arguments and not as the format, so the "%" in an aim such
        // as "<= 10 %" prints as it stands. A "|" in a text would split its table cell.
        std::printf("| %s | %s | %s | %s | %s | %s |\n", row.figure.c_str(), clientText.c_str(), floorText.c_str(),
                    ratioText.c_str(), row.aim.c_str(), metText.c_str());
        out.push_back(std::move(entry));
    }
    // The date is in UTC, so near midnight it may differ from the local one.
    const std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
    std::printf("\nMeasured on %s, %s.\n", machine().c_str(), date);
    // Earlier results at the path are replaced. If the file does not open, the stream is already
    // in a failed state, the write below does nothing, and the return value is false.
    std::ofstream file(path, std::ios::trunc);
    file << Json{{"machine", machine()}, {"date", date}, {"figures", out}}.dump(2) << "\n";
    return static_cast<bool>(file);
}

}  // namespace nw::bench
