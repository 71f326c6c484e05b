// A web page whose one paragraph holds thousands of inline elements, as hostile pages and some
// government pages send, read and laid out at the phone's width with the real text engine, beside
// the text engine alone laying out the same characters as one plain text.
//
//   WebSpans20000        one paragraph of 20,000 spans of alternating colour: parsed and laid out
//   WebSpans20000Floor   its characters as one plain text laid out at the body's width
//   WebLinks3000         one paragraph of 3,000 coloured links between plain commas
//   WebLinks3000Floor    its characters likewise
//   WebSpans20000Frame   the 20,000 spans' page loaded in a 320 x 568 web view: one frame of its
//                        first screen drawn at 2x (beside FrameFloor, the least a frame costs)
//   WebTap3000           one tap on a laid-out page whose one paragraph of 93,000 bytes holds
//                        3,000 <em>: the element under the finger found, as a tap finds it
//   WebTap3000Floor      the same tap on the same characters as one plain paragraph
//   WebScriptRows10000   a page whose script builds a list of 10,000 rows into one string with +=,
//                        loaded: the time its load holds the main loop (each join copies the whole
//                        string, so it costs the square of the length, and it is stopped at its
//                        time budget); counter "finished": 1 when it ran to its end, 0 when stopped
//   WebScriptRows10000Floor  the same page with the rows joined once from an array
#include <string>

#include "bench/bench_support.hpp"
#include "platform/core/run_loop.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/web/html_document.hpp"
#include "platform/ui/render.hpp"
#include "platform/web/page_layout.hpp"
#include "platform/web/web_view.hpp"

namespace nw::bench {

namespace {

constexpr CGFloat kViewport = 320;
// The body's default margins of 8 on each side.
constexpr CGFloat kBodyWidth = kViewport - 16;
constexpr CGFloat kDefaultFontSize = 16;

const char* const kWords[] = {"夜市", "灯火", "河滨", "步行街", "延长", "营业", "至零点", "市民"};

struct Page {
    std::string html;
    std::string text;  // the characters the paragraph shows
};

Page spans(int count)
{
    Page page{"<html><body><p>", ""};
    for (int i = 0; i < count; ++i) {
        const char* word = kWords[i % 8];
        page.html += std::string("<span style=\"color:") + (i % 2 ? "#1f5fbf" : "#c0392b") + "\">" + word + "</span>";
        page.text += word;
    }
    page.html += "</p></body></html>";
    return page;
}

Page links(int count)
{
    Page page{"<html><body><p>", ""};
    for (int i = 0; i < count; ++i) {
        const std::string word = std::string(kWords[i % 8]) + "通知";
        page.html += "<a href=\"/notice/" + std::to_string(i) + ".html\" style=\"color:#1a5fb4\">" + word + "</a>，";
        page.text += word + "，";
    }
    page.html += "</p></body></html>";
    return page;
}

void layPage(benchmark::State& state, const Page& page)
{
    LayoutEnvironment environment;
    environment.viewportWidth = kViewport;
    for (auto _ : state) {
        auto document = HtmlDocument::parse(page.html, "http://paper.test/notice.html");
        PageLayout layout = layoutPage(*document, {StyleSheet{}}, environment);
        benchmark::DoNotOptimize(layout.contentHeight);
    }
}

void layText(benchmark::State& state, const Page& page)
{
    const NSAttributedString text(page.text, {{NSFontAttributeName, UIFont::systemFontOfSize(kDefaultFontSize)}});
    TextLayoutOptions options;
    options.width = kBodyWidth;
    options.font = UIFont::systemFontOfSize(kDefaultFontSize);
    for (auto _ : state) benchmark::DoNotOptimize(realTextEngine().layout(text, options));
}

void drawPage(benchmark::State& state, const Page& page)
{
    auto webView = UIView::make<UIWebView>(CGRectMake(0, 0, kViewport, 568));
    webView->pageScriptsEnabled = false;  // the page is only drawn: nothing in it runs or navigates
    webView->loadHTMLString(page.html, std::nullopt);
    RunLoop::main().runUntilIdle();
    for (auto _ : state) benchmark::DoNotOptimize(snapshotView(webView, 2));
}

// 3,000 <em> of four characters, each followed by six plain ones (93,000 bytes of text), or the
// same characters with no element.
std::string emphasised(bool marked)
{
    std::string html = "<html><body><p>";
    for (int i = 0; i < 3000; ++i)
        html += std::string(marked ? "<em>" : "") + kWords[i % 8] + "灯火" + (marked ? "</em>" : "") + "延长至零点，";
    return html + "</p></body></html>";
}

// One tap in the middle of the paragraph, on the page laid out before.
void tapParagraph(benchmark::State& state, const std::string& html)
{
    LayoutEnvironment environment;
    environment.viewportWidth = kViewport;
    auto document = HtmlDocument::parse(html, "http://paper.test/notice.html");
    const PageLayout layout = layoutPage(*document, {StyleSheet{}}, environment);
    CGPoint point = CGPointZero;
    for (const auto& box : layout.boxes)
        if (box.kind == LayoutBox::Kind::Text) point = CGPointMake(box.wrapX + 40, CGRectGetMidY(box.rect));
    for (auto _ : state) benchmark::DoNotOptimize(layout.elementAt(point));
}

const char* const kRowsAdded =
    "var s = ''; for (var i = 0; i < 10000; i++) s += '<li class=\"row\">第' + i + '条 夜市灯火延长至零点</li>';";
const char* const kRowsJoined =
    "var a = []; for (var i = 0; i < 10000; i++) a.push('<li class=\"row\">第' + i + '条 夜市灯火延长至零点</li>');"
    "var s = a.join('');";

// The page's own script, run as the page loads.
void runScript(benchmark::State& state, const char* script)
{
    auto webView = UIView::make<UIWebView>(CGRectMake(0, 0, kViewport, 568));
    const std::string html = std::string("<html><body><ul id='list'></ul><script>") + script +
                             "document.title = String(s.length);</script></body></html>";
    bool finished = true;
    for (auto _ : state) {
        webView->loadHTMLString(html, std::nullopt);
        RunLoop::main().runUntilIdle();
        finished = finished && !webView->document()->title().empty();
    }
    state.counters["finished"] = finished ? 1 : 0;
}

}  // namespace

void registerWebBenchmarks()
{
    static const Page manySpans = spans(20000);
    static const Page manyLinks = links(3000);
    add("WebSpans20000", [](benchmark::State& state) { layPage(state, manySpans); })->Unit(benchmark::kMillisecond);
    add("WebSpans20000Floor", [](benchmark::State& state) {
        layText(state, manySpans);
    })->Unit(benchmark::kMillisecond);
    add("WebLinks3000", [](benchmark::State& state) { layPage(state, manyLinks); })->Unit(benchmark::kMillisecond);
    add("WebLinks3000Floor", [](benchmark::State& state) { layText(state, manyLinks); })->Unit(benchmark::kMillisecond);
    static const std::string tapped = emphasised(true), plain = emphasised(false);
    add("WebTap3000", [](benchmark::State& state) { tapParagraph(state, tapped); })->Unit(benchmark::kMillisecond);
    add("WebTap3000Floor", [](benchmark::State& state) { tapParagraph(state, plain); })->Unit(benchmark::kMillisecond);
    add("WebSpans20000Frame", [](benchmark::State& state) {
        drawPage(state, manySpans);
    })->Unit(benchmark::kMillisecond);
    add("WebScriptRows10000", [](benchmark::State& state) {
        runScript(state, kRowsAdded);
    })->Unit(benchmark::kMillisecond);
    add("WebScriptRows10000Floor", [](benchmark::State& state) {
        runScript(state, kRowsJoined);
    })->Unit(benchmark::kMillisecond);
}

}  // namespace nw::bench
