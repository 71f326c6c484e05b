#pragma once
// The full-text search apart from its screen: the search script's "results" text read into hits,
// the page of a hit, the texts of a result row and of the hit count, and the walk over the
// chapters on a thread of its own.
//
// The walk (`ChapterSearch`) reads each chapter as the reader's pages read it (inside the book
// folder, within the size cap, the book's scripts taken out); a chapter that is missing, unreadable
// or whose source cannot hold the query (sourceMayHold) is skipped, and one past the size cap is
// skipped and kept in the walk's list of chapters too big to search. A chapter that
// holds it is handed to the main loop (`loadChapter`), and the walk waits until the main loop says
// the chapter is done (`chapterDone`: processed or failed) or 10 s on the clock have passed since
// it was handed over, which counts as failed: from then on the chapter no longer counts as awaited,
// so a step of its work that comes after its time has run out does nothing. Exactly one chapter is
// out at a time. Once the last chapter is through, `finished` runs on the main loop. While the walk
// works between two chapters it counts as work in flight (platform/core/dispatch.hpp), so a
// headless run's "idle" waits for it.
// The walks' threads are joined, not left running: a walk still going when the app ends is stopped
// and waited for before the main queue is torn down.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/graphics/geometry.hpp"

namespace nw::reader {

// The text one step of a chapter's marking reads (SearchWebView.js counts each element as 64
// characters beside its text): a chapter's marking gives the main loop a turn, and its time limit a
// chance, at least this often.
inline constexpr std::size_t kMarkingStepCharacters = 20000;

// What the page of a chapter past the size cap says.
inline constexpr const char* kChapterTooBigText = "本章内容过大，无法显示";

// One entry of "results": field 0 orders entries with equal offsets, field 1 is the vertical
// offset (column × page height + top), field 2 the neighbouring text as the script's escape gives it.
struct SearchHit {
    std::int64_t order = 0;
    std::int64_t offset = 0;
    std::string escapedText;
    bool operator==(const SearchHit&) const = default;
};
// The entries of exactly three ","-separated fields, sorted by offset, then order.
std::vector<SearchHit> parseSearchResults(std::string_view results);
// The text the script's escape wrote: "%XX" a Latin-1 character, "%uXXXX" a UTF-16 unit (pairs
// joined); anything else as it stands.
std::string unescapeScriptText(std::string_view text);
// The page within its chapter of a hit at `offset` on pages `height` high (truncated; 0 for none).
std::int64_t pageOfOffset(std::int64_t offset, CGFloat height);
// A search result record.
Json searchRecord(std::int64_t chapter, std::int64_t page, const std::string& neighbouringText, const std::string& query);
// "第 1 页 -  第 1 分页" for a record (both counted from 1), and its subtitle "...text...".
std::string searchRowTitle(const Json& record);
std::string searchRowSubtitle(const Json& record);
// "已找到N结果", "已找到N+结果" when a chapter had more hits than were listed, or "" for none.
std::string searchCountText(std::size_t count, bool cut = false);
// What the search says of the chapters it skipped as too big (indexes from 0, in spine order):
// "已跳过内容过大的第 2、5 页" (counted from 1; past three, "...第 2、5、7 页等 12 页"), "" for none.
std::string skippedChaptersText(const std::vector<std::int64_t>& chapters);
// Whether `text` occurs in `html`, without regard to ASCII case.
bool containsIgnoringCase(std::string_view html, std::string_view text);
// Whether a chapter's source may hold `query` as its page shows it, without regard to ASCII case:
// in the source as written, or in its text with every tag taken out and every run of blanks read as
// one blank (a query that runs across an inline element or over a line break of the source).
bool sourceMayHold(std::string_view html, std::string_view query);

// Stops every walk still running and waits for their threads to end. Runs by itself when the app
// ends, before the main queue goes.
void stopChapterSearches();

class ChapterSearch : public std::enable_shared_from_this<ChapterSearch> {
public:
    static constexpr double kChapterTimeLimit = 10.0;

    // Per chapter, its file (none: missing).
    std::vector<std::optional<std::string>> chapterPaths;
    std::string query;
    // Reads a chapter with the given script in its head; none when it cannot be read.
    std::function<std::optional<std::string>(const std::string& path, const std::string& script)> readChapter;
    // The script the loaded chapters get.
    std::string jsContent;
    // On the main loop: load `html` of chapter `chapter` (its file `path` as base).
    std::function<void(std::int64_t chapter, const std::string& html, const std::string& path)> loadChapter;
    // On the main loop: a chapter ran out of time (the load may be stopped).
    std::function<void(std::int64_t chapter)> chapterTimedOut;
    // On the main loop, once: the walk is over.
    std::function<void()> finished;

    // Starts the walk on its own thread (main thread).
    void start();
    // Stops the walk: it reads no further chapter and posts nothing more to the main loop
    // (`finished` does not run). Any thread; the walk's thread ends soon after.
    void stop();
    // Whether `chapter` is the one out, not yet done, and within its time (main thread).
    bool awaits(std::int64_t chapter) const;
    // The chapter is done (processed or failed); the walk goes on. Nothing when it is not out.
    void chapterDone(std::int64_t chapter);
    bool running() const;
    // The chapters skipped as past the size cap so far, in spine order.
    std::vector<std::int64_t> tooBigChapters() const;

private:
    bool stopping() const;
    void walk();
    void handOver(std::int64_t chapter, std::string html, const std::string& path);

    mutable std::mutex mutex_;
    std::condition_variable condition_;
    std::int64_t out_ = -1;
    // When the chapter out runs out of time, on the main loop's clock.
    double deadline_ = 0;
    bool done_ = true;
    bool counted_ = false;
    bool running_ = false;
    bool stopping_ = false;
    unsigned handedOver_ = 0;
    std::vector<std::int64_t> tooBig_;
};

}  // namespace nw::reader
