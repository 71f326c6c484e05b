// The reader's full-text search over a chapter of many hits, inside this process: the chapter
// loaded into the reader's page web view at a page's size (300 x 500 points, text at 18), laid out
// as a page, marked in the steps the search screen takes and its hits read, as the search screen
// does it; beside the floor of the same chapter loaded and laid out as a page, unmarked.
//
//   ReaderSearchLongParagraph   one paragraph of 80,000 characters holding "夜" 11,429 times
//   ReaderSearchParagraphs      800 paragraphs of 100 "夜" each (80,000 hits)
//   ...Floor                    the same chapter loaded and laid out as a page
//   ReaderSearchSpanningHits24000       one paragraph of 24,000 <em> of two characters, "夜色"
//                                       across each pair of them (12,000 hits, each in two elements)
//   ReaderSearchSpanningHits24000Floor  its 48,000 characters as one plain paragraph, searched alike
//
// Counters: steps (the marking's turns of the main loop) and longest_step_ms (the longest of them
// and of the reading of the hits, over the repetition's iterations: what the chapter's 10 s limit
// may have to wait for).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "bench/bench_support.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/net/url.hpp"
#include "reader/book/book_files.hpp"
#include "reader/viewer/epub_page_web_view.hpp"
#include "reader/viewer/epub_paging.hpp"
#include "reader/viewer/epub_search.hpp"

namespace nw::bench {

namespace {

constexpr int kTextSize = 18;
const CGRect kPage = CGRectMake(0, 0, 300, 500);

// A chapter as the book script writes it, with the reader's script in its head, in a file of the
// run's scratch folder (the page's address).
struct Chapter {
    std::string html;
    std::string path;
};

Chapter chapterOf(const std::string& name, const std::string& body)
{
    const auto folder = scratch() / "reader";
    std::filesystem::create_directories(folder);
    const std::string source =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
        "<head><title>夜</title></head>\n<body>\n" +
        body + "\n</body>\n</html>\n";
    const auto path = folder / (name + ".xhtml");
    std::ofstream(path, std::ios::binary) << source;
    const std::string script = nw::reader::paginationScript(kPage, kTextSize, "Helvetica", "");
    return {nw::reader::chapterWithScript(source, script, folder, folder), path.string()};
}

const Chapter& longParagraph()
{
    static const Chapter chapter = [] {
        // "夜" every seventh character: 11,429 of them in 80,000 characters.
        const std::string pattern = "夜色沉沉江水静";
        std::string paragraph;
        for (int i = 0; i < 80000 / 7 + 1; ++i) paragraph += pattern;
        paragraph.resize(80000 * 3);
        return chapterOf("long", "<p>" + paragraph + "</p>");
    }();
    return chapter;
}

const Chapter& paragraphs()
{
    static const Chapter chapter = [] {
        std::string paragraph = "<p>";
        for (int i = 0; i < 100; ++i) paragraph += "夜";
        paragraph += "</p>\n";
        std::string body;
        for (int i = 0; i < 800; ++i) body += paragraph;
        return chapterOf("many", body);
    }();
    return chapter;
}

// 12,000 times "江夜" and "色沉", each pair in two <em> or all plain.
const Chapter& spanningHits(bool inElements)
{
    static const Chapter marked = chapterOf("spanning", [] {
        std::string paragraph = "<p>";
        for (int i = 0; i < 12000; ++i) paragraph += "<em>江夜</em><em>色沉</em>";
        return paragraph + "</p>";
    }());
    static const Chapter plain = chapterOf("spanningplain", [] {
        std::string paragraph = "<p>";
        for (int i = 0; i < 12000; ++i) paragraph += "江夜色沉";
        return paragraph + "</p>";
    }());
    return inElements ? marked : plain;
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class Loaded : public UIWebViewDelegate {
public:
    bool done = false;
    // The chapter's scripts run (the search needs them) but may not take the view elsewhere.
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest&, UIWebViewNavigationType) override
    {
        return !webView.navigationStartedByPage();
    }
    void webViewDidFinishLoad(UIWebView&) override { done = true; }
    void didFailLoadWithError(UIWebView&, const nw::HttpError&) override { done = true; }
};

// One search of `query` in `chapter`, or only its layout as a page (`mark` off).
void searchChapter(benchmark::State& state, const Chapter& chapter, bool mark, const std::string& query = "夜")
{
    const auto bundle = NSBundle::mainBundle().resourcePath();
    NSBundle::mainBundle().setResourcePath(std::filesystem::path(build::kSourceDir) / "resources" / "bundle");
    double steps = 0, longest = 0;
    for (auto _ : state) {
        auto view = UIView::make<EPUBPageWebView>(kPage);
        auto loaded = std::make_shared<Loaded>();
        view->setDelegate(loaded);
        view->loadHTMLString(chapter.html, NSURL::fileURLWithPath(chapter.path));
        while (!loaded->done) RunLoop::main().runUntilIdle();
        nw::reader::layOutAsPage(*view, kTextSize);
        view->stringByEvaluatingJavaScriptFromString("document.documentElement.scrollWidth");
        if (mark) {
            steps = 0;
            view->beginHighlights(query);
            for (bool over = false; !over;) {
                const auto start = std::chrono::steady_clock::now();
                over = view->markSomeHighlights(nw::reader::kMarkingStepCharacters);
                longest = std::max(longest, millisecondsSince(start));
                ++steps;
            }
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(view->collectResults(query));
            longest = std::max(longest, millisecondsSince(start));
            if (view->markedCount() <= 0) state.SkipWithError("the chapter's hits were not found");
        }
        view->setDelegate(nullptr);
    }
    if (mark) {
        state.counters["steps"] = steps;
        state.counters["longest_step_ms"] = longest;
    }
    NSBundle::mainBundle().setResourcePath(bundle);
}

}  // namespace

void registerReaderBenchmarks()
{
    const int iterations = runOnce() ? 1 : 3;
    const std::pair<const char*, const Chapter& (*)()> chapters[] = {{"ReaderSearchLongParagraph", longParagraph},
                                                                     {"ReaderSearchParagraphs", paragraphs}};
    for (const auto& [name, chapter] : chapters) {
        add(name, [chapter](benchmark::State& s) { searchChapter(s, chapter(), true); })->Iterations(iterations);
        add(std::string(name) + "Floor", [chapter](benchmark::State& s) {
            searchChapter(s, chapter(), false);
        })->Iterations(iterations);
    }
    add("ReaderSearchSpanningHits24000", [](benchmark::State& s) {
        searchChapter(s, spanningHits(true), true, "夜色");
    })->Iterations(iterations);
    add("ReaderSearchSpanningHits24000Floor", [](benchmark::State& s) {
        searchChapter(s, spanningHits(false), true, "夜色");
    })->Iterations(iterations);
}

}  // namespace nw::bench
