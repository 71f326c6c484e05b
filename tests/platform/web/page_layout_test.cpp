/*
 * Checks how HTML text is turned into a document tree and how a web view lays that tree out. The
 * first two tests use HtmlDocument alone; the LayoutTest ones load a page into the fixture's view,
 * then read sizes back through js(), whose results are strings, and compare them with the scroll
 * view and the layout boxes. The view's frame, the page's added style rules and the scroll
 * position carry over from step to step within a test, so many expectations hold only in the order
 * written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/graphics/text_work.hpp"
#include "platform/web/html_document.hpp"
#include "tests/platform/web/web_test_support.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Filler whose length is set by the count alone, so two pages built with it differ only in how
// much text they hold. It mixes Latin words with Chinese to put both in the lines being broken.
std::string paragraphs(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += "<p>The evening paper prints the news of the town and the hills around it. 晚报。</p>";
    return out;
}

// Parsing has no failure result to test for: even empty input must yield html, head and body
// elements, which the later steps dereference.
TEST(HtmlDocumentTest, ReadsWhatTheParserMakesOfAnyInput)
{
    struct Case {
        std::string html;
        std::string title;
        std::string body;
    };
    const Case cases[] = {
        {"", "", ""},
        {"<title> A  b </title><p>x<br>y</p>", "A b", "x y"},
        {"plain text & more", "", "plain text & more"},
        {"<p>unclosed <b>bold <i>both</p><div>after", "", "unclosed bold both after"},
        {std::string("\xff\xfe<p>\x80 bad bytes</p>", 15), "", ""},
        {"<html><head><title>新闻</title><style>p{}</style><script>var x = '<p>';</script></head><body>正文</body></html>", "新闻", "正文"},
        // Elements after "</html>" and a second doctype: the page still has one html element
        // with a head and a body, which holds them.
        {"<html><body>#<!DOCTYPE html><div><div>#<!DOCTYPE html><div><div><div>p<san:></div>k</html><div><div><div>p<san:></div>k</div>d<div><span:deep</span></div></div></YPE html><div><div><div><span:deep</span></div>-</div>divv>div></body></html>", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        auto document = HtmlDocument::parse(c.html, "http://paper.test/a/b.html");
        ASSERT_TRUE(document->documentElement());
        ASSERT_TRUE(document->head());
        ASSERT_TRUE(document->body());
        EXPECT_EQ(document->title(), c.title);
        // An empty body in the table means "not compared", not "the page has no text". Those rows
        // check only the three elements and the title.
        if (!c.body.empty()) {
            EXPECT_EQ(document->bodyText(), c.body);
        }
    }
}

TEST(HtmlDocumentTest, ResolvesAddressesAndSerialises)
{
    auto document = HtmlDocument::parse(
        "<body><img src='../i/1.jpg'><img src='http://cdn.test/2.png'><img><a href='?p=2'>p</a>"
        "<p id='x' class='a b' data-v='1 &amp; &quot;2&quot;'>t &lt; u</p></body>",
        "http://paper.test/a/b.html?p=1");
    // The base is /a/b.html, so "../i/1.jpg" climbs out of /a/ to /i/1.jpg. The absolute address
    // passes unchanged, and the img without a src adds no entry.
    EXPECT_EQ(document->imageURLs(), (std::vector<std::string>{"http://paper.test/i/1.jpg", "http://cdn.test/2.png"}));
    // A reference that is only a query keeps the base's path and replaces its query: p=1 becomes
    // p=2.
    EXPECT_EQ(document->linkURLs(), (std::vector<std::string>{"http://paper.test/a/b.html?p=2"}));
    auto p = document->elementById("x");
    ASSERT_TRUE(p);
    // Entities are decoded in the tree and encoded again on output. The attribute came in single
    // quotes but is written in double ones, so the quotes inside it must be escaped.
    EXPECT_EQ(HtmlDocument::outerHTML(*p), "<p id=\"x\" class=\"a b\" data-v=\"1 &amp; &quot;2&quot;\">t &lt; u</p>");
    document->setInnerHTML(*p, "<b>new</b> text");
    EXPECT_EQ(HtmlDocument::innerHTML(*p), "<b>new</b> text");
    EXPECT_EQ(document->elementsByTagName("b").size(), 1u);
    auto text = p->children.back();
    // The last child is the text " text". Splitting at 3 leaves " te" in the original node and
    // returns a new node with "xt". The paragraph still reads "new text", so the new node must
    // have been put into the tree right after the old one.
    auto rest = document->splitText(*text, 3);
    EXPECT_EQ(text->data, " te");
    EXPECT_EQ(rest->data, "xt");
    EXPECT_EQ(p->textContent(), "new text");
}

class LayoutTest : public WebTest {
protected:
    void SetUp() override
    {
        WebTest::SetUp();
        // Chosen before any test body shows a page, so all the heights and page counts compared
        // within a test come from the same metric.
        useFixedTextMetric();
    }
};

TEST_F(LayoutTest, PageHeightGrowsWithTextAndWithNarrowerWidth)
{
    show("<body>" + paragraphs(2) + "</body>");
    int short2 = std::stoi(js("document.body.offsetHeight"));
    show("<body>" + paragraphs(8) + "</body>");
    int long8 = std::stoi(js("document.body.offsetHeight"));
    EXPECT_GT(long8, short2);
    // The body's default margins; offsetHeight drops the fraction of a point.
    EXPECT_NEAR(webView->sizeThatFits(CGSizeZero).height, long8 + 16.5, 0.5);
    EXPECT_NEAR(webView->scrollView()->contentSize().height, long8 + 16.5, 0.5);

    // This width stays in force for the picture checks below: 160 less the body's margin of 8 on
    // each side leaves 144 for content.
    webView->setFrame(CGRectMake(0, 0, 160, 480));
    int narrow = std::stoi(js("document.body.offsetHeight"));
    EXPECT_GT(narrow, long8);

    // A picture takes its height, held within the width by max-width.
    show("<style type=\"text/css\">img{max-width:100%;height:auto;} </style><img src='a.png' width='288' height='100'>");
    // height:auto overrides the height attribute, so the ratio decides: 288 x 100 held to 144
    // gives a height of 50.
    EXPECT_EQ(js("document.body.offsetHeight"), "50");
    // One as wide as the body's content, whatever its own width: 144 x 50.
    show("<style type=\"text/css\">img{width:100%;height:auto;} </style><img src='a.png' width='72' height='25'>");
    EXPECT_EQ(js("document.body.offsetHeight"), "50");
    // Half of 144 is 72, at which the picture's own ratio would give a height of 25. Getting 30
    // shows that the style's fixed height wins over the ratio.
    show("<style>img{width:50%;height:30px}</style><img src='a.png' width='72' height='25'>");
    EXPECT_EQ(js("document.body.offsetHeight"), "30");

    EXPECT_EQ(webView->scrollView()->contentSize().height, 480);  // never less than the view
    std::vector<CGSize> changes;
    webView->scrollView()->addObserverForKeyPath("contentSize", [&](UIScrollView& s) { changes.push_back(s.contentSize()); });
    // The override stands in for the measured height everywhere it is read, with no margins added:
    // the body's offsetHeight, the fitted size and the scroll view's content.
    webView->setContentHeightOverride(900);
    EXPECT_EQ(js("document.body.offsetHeight"), "900");
    EXPECT_EQ(webView->sizeThatFits(CGSizeZero).height, 900);
    // One override gives one notification, from 480 to 900; reading the sizes in between must not
    // raise another.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].height, 900);
}

// Builds the head content that cuts a chapter into pages. The style element has to come first,
// because the script adds its rules to document.styleSheets[0]. The html element gets the page's
// height and a column width equal to the page's width with no gap, so overflowing text runs on
// into columns to the right and page n, counted from 0, starts at n * width.
std::string paginationScript(double width, double height, int size)
{
    auto number = [](double v) {
        std::string text = std::to_string(v);
        // std::to_string writes six decimals. The trim stops at the point, so 280 goes from
        // "280.000000" to "280." and then "280", keeping its own zero, while 280.5 stays "280.5".
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    return std::string("<style>img {  max-width:100% ; }</style>\n") + "\n" +
           "<script>\nvar mySheet = document.styleSheets[0];\nfunction addCSSRule(selector, newRule){\nif (mySheet.addRule){\n"
           "mySheet.addRule(selector, newRule);\n} else {\nruleIndex = mySheet.cssRules.length;\n"
           "mySheet.insertRule(selector + '{' + newRule + ';}', ruleIndex);\n}\n}\n"
           "addCSSRule('p', 'text-align: justify;');\naddCSSRule('highlight', 'background-color: yellow;');\n"
           "addCSSRule('body', ' font-size:" + std::to_string(size) + "px;');\naddCSSRule('body', ' font-family:\"Helvetica\";');\n"
           "addCSSRule('body', ' margin:0 0 0 0;');\naddCSSRule('html', 'padding: 0px; height: " + number(height) +
           "px; -webkit-column-gap: 0px; -webkit-column-width: " + number(width) + "px;');\n</script>";
}

TEST_F(LayoutTest, ChaptersAreCutIntoColumnPages)
{
    // Must match the size passed to paginationScript, or a column would not fill exactly one
    // screen.
    webView->setFrame(CGRectMake(0, 0, 280, 508));
    auto chapter = scratch() / "OEBPS" / "chapter1.xhtml";
    std::string html = "<html><head>\n" + paginationScript(280, 508, 18) + "</head><body>" + paragraphs(20) +
                       "<p>end</p><img src='images/p%201.png' width='560' height='200'></body></html>";
    webView->loadHTMLString(html, NSURL::fileURLWithPath(chapter.string()));
    pump();
    // Calls a function the page itself defined, after loading, so the new rule has to reach a page
    // that is already laid out.
    js("addCSSRule('p', ' font-size:18px;')");

    int width = std::stoi(js("document.documentElement.scrollWidth"));
    // The page count below is a division by 280, which means something only if the width is a
    // whole number of columns.
    ASSERT_EQ(width % 280, 0);
    int pages = width / 280;
    EXPECT_GE(pages, 3);
    EXPECT_EQ(webView->scrollView()->contentSize().width, width);

    // Larger text makes more pages.
    js("addCSSRule('body', ' font-size:30px;'); addCSSRule('p', ' font-size:30px;')");
    int larger = std::stoi(js("document.documentElement.scrollWidth")) / 280;
    EXPECT_GT(larger, pages);

    // The picture sits on the last page, scaled to the column width.
    js(" function pageScroll(xOffset){ window.scroll(xOffset,0); } ");
    js("pageScroll(" + std::to_string((larger - 1) * 280) + ")");
    EXPECT_EQ(js("window.pageXOffset"), std::to_string((larger - 1) * 280));
    EXPECT_EQ(webView->scrollView()->contentOffset().x, (larger - 1) * 280);
    const PageLayout* layout = webView->pageLayout();
    ASSERT_TRUE(layout);
    CGRect picture = CGRectZero;
    for (const auto& box : layout->boxes)
        if (box.kind == LayoutBox::Kind::Image) picture = box.rect;
    EXPECT_EQ(picture.size.width, 280);
    // Only max-width is set here, yet the height follows the width: 560 x 200 becomes 280 x 100.
    EXPECT_EQ(picture.size.height, 100);
    EXPECT_EQ(static_cast<int>(picture.origin.x) / 280, larger - 1);
    // Box rectangles are measured across all the columns, while elementFromPoint counts from the
    // visible corner. The scrolled distance is therefore taken off, and 10 is added to land inside
    // the picture.
    std::string x = std::to_string(picture.origin.x - (larger - 1) * 280 + 10), y = std::to_string(picture.origin.y + 10);
    EXPECT_EQ(js("document.elementFromPoint(" + x + ", " + y + ").tagName"), "IMG");
    EXPECT_EQ(js("document.elementFromPoint(" + x + ", " + y + ").src"),
              NSURL::fileURLWithPath((scratch() / "OEBPS" / "images" / "p 1.png").string()).absoluteString());
    // The last page still begins with paragraph text, so the picture shares it.
    EXPECT_EQ(js("document.elementFromPoint(5, 1).tagName"), "P");

    webView->setSelectedText("选中的文字");
    EXPECT_EQ(js("window.getSelection().toString()"), "选中的文字");
}

// A search script of the kind the reader ships: it marks every occurrence with a span and reports
// where each one is.
const char* const kSearchScript = R"(
var MyApp_SearchResultCount = 0;
var results = '';
function MyApp_HighlightAllOccurencesOfStringForElement(element, keyword) {
    if (element.nodeType == 3) {
        while (true) {
            var value = element.nodeValue;
            var idx = value.toLowerCase().indexOf(keyword);
            if (idx < 0) break;
            var span = document.createElement('highlight');
            var text = document.createTextNode(value.substr(idx, keyword.length));
            span.appendChild(text);
            span.setAttribute('class', 'MyAppHighlight');
            var after = element.splitText(idx);
            after.nodeValue = after.nodeValue.substr(keyword.length);
            element.parentNode.insertBefore(span, after);
            MyApp_SearchResultCount++;
            results += MyApp_SearchResultCount + ',' + span.offsetTop + ',' + escape(value.substr(idx, 6)) + ';';
            element = after;
        }
    } else if (element.nodeType == 1 && element.nodeName.toLowerCase() != 'script') {
        for (var i = element.childNodes.length - 1; i >= 0; i--)
            MyApp_HighlightAllOccurencesOfStringForElement(element.childNodes[i], keyword);
    }
}
function MyApp_HighlightAllOccurencesOfString(keyword) {
    MyApp_SearchResultCount = 0;
    results = '';
    MyApp_HighlightAllOccurencesOfStringForElement(document.body, keyword.toLowerCase());
}
)";

TEST_F(LayoutTest, SearchScriptsMarkTextAndReportOffsets)
{
    auto script = scratch() / "bundle" / "SearchWebView.js";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // view reads it.
    std::ofstream(script) << kSearchScript;
    show("<body><p>雪山 first</p>" + paragraphs(8) + "<p>last 雪山 and 雪山</p></body>");
    // Marking splits text nodes and wraps the matches but must not change what the page says.
    std::string before = webView->document()->bodyText();
    webView->evaluateScriptResource(script.string());
    js("MyApp_HighlightAllOccurencesOfString('雪山');");
    EXPECT_EQ(js("MyApp_SearchResultCount;"), "3");
    EXPECT_EQ(webView->document()->bodyText(), before);
    EXPECT_EQ(webView->document()->elementsByTagName("highlight").size(), 3u);

    std::vector<std::vector<std::string>> entries;
    std::string results = js("results");
    // Every entry ends in a semicolon, so the loop is done when none is left. The script's
    // escape() also encodes commas and semicolons, so neither can occur inside the text field.
    for (std::size_t start = 0, end; (end = results.find(';', start)) != std::string::npos; start = end + 1) {
        std::vector<std::string> fields;
        std::string entry = results.substr(start, end - start);
        // Running up to and including the size keeps an empty last field. Without a further comma,
        // the end of the entry closes the field and the loop.
        for (std::size_t at = 0, comma; at <= entry.size(); at = comma + 1) {
            comma = entry.find(',', at);
            if (comma == std::string::npos) comma = entry.size();
            fields.push_back(entry.substr(at, comma - at));
        }
        entries.push_back(fields);
    }
    ASSERT_EQ(entries.size(), 3u);
    // Walked from the end: the two in the last paragraph share a line far below the first.
    EXPECT_EQ(entries[0][1], entries[1][1]);
    EXPECT_GT(std::stoi(entries[0][1]), std::stoi(entries[2][1]) + 100);
    // The script takes six characters from the match on: two Chinese ones, a space and "fir".
    EXPECT_EQ(js("unescape('" + entries[2][2] + "')"), "雪山 fir");
    EXPECT_EQ(webView->evaluateScriptResource((scratch() / "missing.js").string()), "");
}

// One paragraph of thousands of inline elements, as hostile pages and some government pages send:
// its styled text is built in one pass, so the runs copied grow with the elements (appending each
// element re-merged every run before it: 2,000 spans copied two million runs).
TEST_F(LayoutTest, AParagraphOfManyInlineElementsIsBuiltInOnePass)
{
    struct Case {
        const char* name;
        std::string element;  // two elements of alternating colour
        int pairs;
        // Two spans side by side make 2 colour runs; two links, each followed by an uncoloured
        // comma, make 4.
        std::size_t runsPerPair;
    };
    const Case cases[] = {
        {"spans", "<span style='color:#c0392b'>夜市</span><span style='color:#1f5fbf'>灯火</span>", 1000, 2},
        {"links",
         "<a href='/n/1.html' style='color:#1a5fb4'>通知</a>，<a href='/n/2.html' style='color:#0a7'>公告</a>，", 1500,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string html = "<body><p>";
        for (int i = 0; i < c.pairs; ++i) html += c.element;
        // The counter is cumulative, so only the difference across this page's layout counts.
        const std::uint64_t before = attributedRunsCopied();
        show(html + "</p></body>");
        const LayoutBox* box = nullptr;
        for (const auto& laid : webView->pageLayout()->boxes)
            if (laid.kind == LayoutBox::Kind::Text) box = &laid;
        ASSERT_TRUE(box);
        const NSAttributedString text = attributedTextOf(*box);
        // The allowance grows in step with the elements: 4 * 2 * 1000 = 8,000 runs for the spans
        // and 4 * 4 * 1500 = 24,000 for the links.
        EXPECT_LT(attributedRunsCopied() - before, 4u * c.runsPerPair * c.pairs) << "laid out and built again";
        // Each element keeps its own colour.
        std::size_t runs = 0;
        text.enumerateAttribute(NSForegroundColorAttributeName, {0, text.length()},
                                [&](const std::optional<NSAttributeValue>&, NSRange, bool*) { ++runs; });
        // Neighbours merged into one colour would lower this count, and needless splits would
        // raise it.
        EXPECT_EQ(runs, c.runsPerPair * c.pairs);
        EXPECT_GT(std::stoi(js("document.body.offsetHeight")), 100);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
