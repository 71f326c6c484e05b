/*
 * Searches a book chapter by chapter on a thread of its own and turns a script's answers into
 * hits, records and row texts. The walk filters each chapter's source cheaply, hands a likely one
 * to the main loop through `loadChapter`, then sleeps until `chapterDone`, a timeout or `stop`
 * wakes it, so one chapter at a time is out. `mutex_` guards the state both threads touch, and
 * `counted_` tells whether the walk currently holds a unit of work in flight. A registry owns the
 * threads and joins them. The free functions keep no state.
 */
#include "reader/viewer/epub_search.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/dispatch.hpp"
#include "platform/core/work_in_flight.hpp"
#include "platform/core/log.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "reader/book/epub_parser.hpp"

namespace nw::reader {

namespace {

constexpr const char* kSearchRowTitle = "第 %1 页 -  第 %2 分页";
constexpr const char* kSearchCount = "已找到%1结果";

// Keeps empty parts: "a;;b" gives three, and an empty text gives one empty part, so the result is
// never empty.
std::vector<std::string_view> splitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// Replaces the first `mark` only; a text without it comes back unchanged.
std::string replaced(std::string text, std::string_view mark, const std::string& value)
{
    const auto at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

// One character that is no hex digit refuses the whole text. Callers pass two or four digits, so
// the value fits a UTF-16 unit.
std::optional<unsigned> hexValue(std::string_view digits)
{
    unsigned value = 0;
    for (char c : digits) {
        const int digit = nw::hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

}  // namespace

// Reads entries of three comma-separated fields, parted by ';'. An entry with another number of
// fields is dropped, which also removes the empty part after a closing ';'. The third field is
// kept as it came, with no unescaping here.
std::vector<SearchHit> parseSearchResults(std::string_view results)
{
    std::vector<SearchHit> hits;
    for (auto entry : splitAt(results, ';')) {
        const auto fields = splitAt(entry, ',');
        if (fields.size() != 3) continue;
        hits.push_back({nw::integerValue(fields[0]), nw::integerValue(fields[1]), std::string(fields[2])});
    }
    // Hits are put in order of their offset; those at the same offset follow their `order`.
    std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.order < b.order;
    });
    return hits;
}

// Turns "%u4E2D" into one UTF-16 unit and "%20" into a space. Units are gathered first and
// converted together at the end, so a surrogate pair written as two escapes becomes one character.
std::string unescapeScriptText(std::string_view text)
{
    std::u16string units;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '%' && i + 6 <= text.size() && (text[i + 1] == 'u' || text[i + 1] == 'U')) {
            // A malformed escape is not lost: it falls through to the two-digit form and then to
            // plain copying.
            if (auto unit = hexValue(text.substr(i + 2, 4))) {
                units.push_back(static_cast<char16_t>(*unit));
                i += 6;
                continue;
            }
        }
        if (text[i] == '%' && i + 3 <= text.size()) {
            if (auto byte = hexValue(text.substr(i + 1, 2))) {
                // The two digits are a code unit, not a UTF-8 byte: "%E9" gives é by itself.
                units.push_back(static_cast<char16_t>(*byte));
                i += 3;
                continue;
            }
        }
        // A character as it stands (the script's escape leaves only ASCII; anything else is kept whole).
        const auto next = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(i) + 1, text.end(), [](char c) { return c == '%'; });
        // The search for the next '%' starts one past `i`, so a stray '%' is copied too and the
        // loop always moves on.
        units += nw::utf16(text.substr(i, static_cast<std::size_t>(next - text.begin()) - i));
        i = static_cast<std::size_t>(next - text.begin());
    }
    return nw::utf8(units);
}

// The height loses its fraction before dividing: offset 1300 at height 600.5 gives 1300 / 600 =
// page 2, counted from 0. A height below 1 gives page 0 rather than a division by zero.
std::int64_t pageOfOffset(std::int64_t offset, CGFloat height)
{
    const auto whole = static_cast<std::int64_t>(height);
    if (whole <= 0) return 0;
    return offset / whole;
}

// Both indexes are stored as decimal strings and count from 0; `searchRowTitle` reads them back as
// integers.
Json searchRecord(std::int64_t chapter, std::int64_t page, const std::string& neighbouringText, const std::string& query)
{
    return {{"PageRefIndex", std::to_string(chapter)},
            {"OffYIndexInPage", std::to_string(page)},
            {"NeighboringText", neighbouringText},
            {"QueryText", query}};
}

// Shown numbers count from 1, so chapter "2" and page "0" give "第 3 页 -  第 1 分页".
std::string searchRowTitle(const Json& record)
{
    const auto chapter = nw::integerValueOfJson(record.contains("PageRefIndex") ? &record["PageRefIndex"] : nullptr);
    const auto page = nw::integerValueOfJson(record.contains("OffYIndexInPage") ? &record["OffYIndexInPage"] : nullptr);
    return replaced(replaced(kSearchRowTitle, "%1", std::to_string(chapter + 1)), "%2", std::to_string(page + 1));
}

std::string searchRowSubtitle(const Json& record) { return "..." + record.value("NeighboringText", "") + "..."; }

// No hits give an empty text; 200 hits with `cut` set give "已找到200+结果".
std::string searchCountText(std::size_t count, bool cut)
{
    return count == 0 ? std::string() : replaced(kSearchCount, "%1", std::to_string(count) + (cut ? "+" : ""));
}

// Names the first three chapters, counted from 1, and adds the total only when there are more: {0,
// 4, 6, 9} gives "已跳过内容过大的第 1、5、7 页等 4 页".
std::string skippedChaptersText(const std::vector<std::int64_t>& chapters)
{
    constexpr std::size_t kNamed = 3;
    if (chapters.empty()) return "";
    std::string named;
    for (std::size_t i = 0; i < chapters.size() && i < kNamed; ++i)
        named += (i ? "、" : "") + std::to_string(chapters[i] + 1);
    std::string text = "已跳过内容过大的第 " + named + " 页";
    if (chapters.size() > kNamed) text += "等 " + std::to_string(chapters.size()) + " 页";
    return text;
}

bool containsIgnoringCase(std::string_view html, std::string_view text)
{
    // An empty text would be found at position 0 of anything, so it is refused first. Only ASCII
    // letters are matched without case.
    if (text.empty()) return false;
    return nw::asciiLowercase(html).find(nw::asciiLowercase(text)) != std::string::npos;
}

namespace {

// `text` with every "<...>" taken out and every run of ASCII blanks as one space.
std::string shownText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    bool inTag = false, blank = false;
    for (char c : text) {
        if (inTag) {
            inTag = c != '>';
        } else if (c == '<') {
            inTag = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            if (!blank) shown += ' ';
            // Tags leave `blank` alone, so blanks on both sides of a tag still make one space: "a
            // <b> c" becomes "a c".
            blank = true;
        } else {
            shown += c;
            blank = false;
        }
    }
    return shown;
}

}  // namespace

// A filter that spares laying out chapters without the query. The second test finds words the
// markup splits, such as "hel<b>lo</b>" for "hello", and blanks that differ in kind or number.
bool sourceMayHold(std::string_view html, std::string_view query)
{
    return containsIgnoringCase(html, query) || containsIgnoringCase(shownText(html), shownText(query));
}

// ---- the walks' threads

namespace {

// Every walk's thread, joined before the main queue goes: the registry is made after the main
// queue (its constructor asks for it first), so static destruction takes it down before the queue,
// and a walk still running when the app ends is stopped there instead of posting to a freed queue.
class SearchThreads {
public:
    static SearchThreads& shared()
    {
        static SearchThreads threads;
        return threads;
    }
    ~SearchThreads() { stopAll(); }

    // Each start first joins the threads that are over, so the list does not grow with every
    // search. The registry holds the search weakly; the thread's body is what keeps it alive.
    void start(const std::shared_ptr<ChapterSearch>& search, std::function<void()> body)
    {
        std::lock_guard lock(mutex_);
        reapFinished();
        auto finished = std::make_shared<std::atomic<bool>>(false);
        threads_.push_back({std::thread([body = std::move(body), finished] {
                                body();
                                *finished = true;
                            }),
                            search, finished});
    }
    void stopAll()
    {
        std::vector<Walk> walks;
        {
            std::lock_guard lock(mutex_);
            // The list is taken out under the lock and joined without it, so a long join does not
            // hold up `start`.
            walks.swap(threads_);
        }
        // All walks are told to stop before the first join, so they wind down side by side.
        for (auto& walk : walks)
            if (auto search = walk.search.lock()) search->stop();
        for (auto& walk : walks)
            if (walk.thread.joinable()) walk.thread.join();
    }

private:
    struct Walk {
        std::thread thread;
        std::weak_ptr<ChapterSearch> search;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    SearchThreads() { (void)dispatch_get_main_queue(); }
    // Joins the threads whose walk is over (the caller holds the lock).
    void reapFinished()
    {
        std::erase_if(threads_, [](Walk& walk) {
            if (!*walk.finished) return false;
            walk.thread.join();
            return true;
        });
    }

    std::mutex mutex_;
    std::vector<Walk> threads_;
};

}  // namespace

// Blocks until every walk's thread has ended; a chapter being read is finished first. It must not
// be called from a walk's own thread, which cannot join itself.
void stopChapterSearches() { SearchThreads::shared().stopAll(); }

// ---- ChapterSearch

void ChapterSearch::start()
{
    {
        std::lock_guard lock(mutex_);
        running_ = true;
        counted_ = true;
    }
    // Begun before the thread exists, because the walk may end this unit as soon as it waits.
    nw::beginWorkInFlight();
    // The walk blocks between chapters while the main loop lays each one out, so it has a thread of
    // its own rather than a turn of the background queue (which may run work inline).
    SearchThreads::shared().start(shared_from_this(), [self = shared_from_this()] { self->walk(); });
}

// Does not wait for the thread. `counted_` lets the unit of work be given back once, however often
// this is called.
void ChapterSearch::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (counted_) {
            counted_ = false;
            nw::endWorkInFlight();
        }
    }
    condition_.notify_all();
}

bool ChapterSearch::stopping() const
{
    std::lock_guard lock(mutex_);
    return stopping_;
}

bool ChapterSearch::awaits(std::int64_t chapter) const
{
    const double now = RunLoop::main().now();
    std::lock_guard lock(mutex_);
    // The deadline is infinite while the chapter is still queued, so a chapter not yet taken by
    // the main loop counts as awaited.
    return !done_ && out_ == chapter && now < deadline_;
}

bool ChapterSearch::running() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

std::vector<std::int64_t> ChapterSearch::tooBigChapters() const
{
    std::lock_guard lock(mutex_);
    return tooBig_;
}

void ChapterSearch::chapterDone(std::int64_t chapter)
{
    {
        std::lock_guard lock(mutex_);
        // Late and repeated answers end here: if chapter 4 timed out and 5 is out, an answer for 4
        // must not release 5.
        if (done_ || out_ != chapter || stopping_) return;
        done_ = true;
        // The walk works again from here: counted until it waits for the next chapter.
        if (!counted_) {
            counted_ = true;
            nw::beginWorkInFlight();
        }
    }
    condition_.notify_all();
}

void ChapterSearch::walk()
{
    for (std::size_t i = 0; i < chapterPaths.size(); ++i) {
        if (stopping()) return;
        const auto& path = chapterPaths[i];
        // Chapters without a path or file are passed over silently; only those too big are
        // remembered for `tooBigChapters`.
        if (!path || !EPUBParser::isFileExist(*path) || !readChapter) continue;
        if (EPUBParser::isChapterTooBig(*path)) {
            std::lock_guard lock(mutex_);
            tooBig_.push_back(static_cast<std::int64_t>(i));
            continue;
        }
        // This first read passes an empty script, so the filter judges the chapter without
        // `jsContent`; the second read passes the script for the chapter that is laid out.
        auto source = readChapter(*path, "");
        if (!source || !sourceMayHold(*source, query)) continue;
        auto html = readChapter(*path, jsContent);
        if (!html) continue;
        handOver(static_cast<std::int64_t>(i), std::move(*html), *path);
        std::unique_lock lock(mutex_);
        // The condition is tested before waiting, so an answer that came before this lock was
        // taken is not missed, and a spurious wake-up just waits again.
        while (!done_ && !stopping_) {
            if (counted_) {
                counted_ = false;
                nw::endWorkInFlight();
            }
            condition_.wait(lock);
        }
        if (stopping_) return;
    }
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    dispatch_async(dispatch_get_main_queue(), [self = shared_from_this()] {
        bool counted = false;
        {
            std::lock_guard lock(self->mutex_);
            self->running_ = false;
            // Taking the flag under the lock keeps a `stop` called from `finished` from ending the
            // same unit twice; the unit ends last, so `finished` still runs as counted work.
            counted = std::exchange(self->counted_, false);
        }
        if (self->finished) self->finished();
        // Dropping the callbacks releases whatever they captured, even if the search itself is
        // kept.
        self->loadChapter = nullptr;
        self->chapterTimedOut = nullptr;
        self->finished = nullptr;
        if (counted) nw::endWorkInFlight();
    });
}

void ChapterSearch::handOver(std::int64_t chapter, std::string html, const std::string& path)
{
    // Posted under the lock: once stop() has returned, nothing more reaches the main queue.
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    out_ = chapter;
    done_ = false;
    // Its time starts when the main loop takes it.
    deadline_ = std::numeric_limits<double>::infinity();
    // The turn number ties the block and its timer to this hand-over; a timer from turn 3 that
    // fires during turn 4 does nothing.
    const unsigned turn = ++handedOver_;
    dispatch_async(dispatch_get_main_queue(), [self = shared_from_this(), chapter, html = std::move(html), path, turn] {
        const double deadline = RunLoop::main().now() + kChapterTimeLimit;
        {
            std::lock_guard lock(self->mutex_);
            if (self->handedOver_ == turn) self->deadline_ = deadline;
        }
        // Held weakly, so a pending timer does not keep a dropped search alive.
        std::weak_ptr<ChapterSearch> weak = self;
        dispatch_after(kChapterTimeLimit, dispatch_get_main_queue(), [weak, chapter, turn] {
            auto search = weak.lock();
            if (!search) return;
            {
                std::lock_guard lock(search->mutex_);
                if (search->handedOver_ != turn || search->done_) return;
            }
            NSLog("search: chapter %lld took longer than %g s; skipped", static_cast<long long>(chapter), kChapterTimeLimit);
            // Runs before `chapterDone`, while the walk still waits, so the next chapter cannot be
            // handed over in between.
            if (search->chapterTimedOut) search->chapterTimedOut(chapter);
            search->chapterDone(chapter);
        });
        // Called without the lock, so the callback may call `chapterDone` directly.
        if (self->loadChapter) self->loadChapter(chapter, html, path);
    });
}

}  // namespace nw::reader
