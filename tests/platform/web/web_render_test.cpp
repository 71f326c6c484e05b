#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/graphics/image_tools.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/graphics/text_work.hpp"
#include "platform/ui/render.hpp"
#include "tests/platform/web/web_test_support.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

struct Probe {
    CGFloat x, y;
    RGBA8 expected;
};

class WebRenderTest : public WebTest {
protected:
    std::shared_ptr<UIImage> draw() { return snapshotView(webView, 1); }

    static bool near(RGBA8 a, RGBA8 b)
    {
        auto close = [](int u, int v) { return std::abs(u - v) <= 8; };
        for (std::size_t i = 0; i < 4; ++i)
            if (!close(a[i], b[i])) return false;
        return true;
    }
    static void expectPixels(const std::shared_ptr<UIImage>& shot, const std::vector<Probe>& probes)
    {
        for (const auto& probe : probes) {
            RGBA8 seen = shot->pixelAt(static_cast<int>(probe.x), static_cast<int>(probe.y));
            EXPECT_TRUE(near(seen, probe.expected)) << "at " << probe.x << "," << probe.y << ": " << int(seen[0]) << " "
                                                    << int(seen[1]) << " " << int(seen[2]) << " " << int(seen[3]);
        }
    }
    // Pixels in the rectangle (view points, scale 1) that are nearly black.
    static int darkPixels(const std::shared_ptr<UIImage>& shot, CGRect rect)
    {
        int count = 0;
        for (int y = static_cast<int>(rect.origin.y); y < static_cast<int>(CGRectGetMaxY(rect)); ++y)
            for (int x = static_cast<int>(rect.origin.x); x < static_cast<int>(CGRectGetMaxX(rect)); ++x) {
                RGBA8 p = shot->pixelAt(x, y);
                if (p[3] > 200 && p[0] < 80 && p[1] < 80 && p[2] < 80) ++count;
            }
        return count;
    }
    CGRect boxOf(const std::string& id)
    {
        auto node = webView->document()->elementById(id);
        return node ? webView->pageLayout()->frameOf(*node) : CGRectZero;
    }
};

const RGBA8 kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 128, 0, 255},
    kClear{0, 0, 0, 0}, kGrey{230, 230, 230, 255};

TEST_F(WebRenderTest, DrawsBlocksTextAndPicturesOnTheCanvas)
{
    const auto dot = scratch() / "dot.png";
    std::ofstream(dot, std::ios::binary) << UIImagePNGRepresentation(imageWithColor(UIColor::blueColor(), {4, 4}));
    webView->setFrame(CGRectMake(0, 0, 320, 300));
    show("<body style='margin:0'>"
         "<div id='band' style='background-color: #f00'><p style='margin:0; font-size:30px; color:#fff'>Band</p></div>"
         "<p id='text' style='font-size:24px'>Evening news of the town</p>"
         "<img id='local' src='file://" + dot.string() + "' width='40' height='40'>"
         "<img id='remote' src='http://cdn.test/a.png' width='40' height='40'></body>");
    CGRect band = boxOf("band"), text = boxOf("text"), local = boxOf("local"), remote = boxOf("remote");
    ASSERT_GT(band.size.height, 20);
    EXPECT_EQ(band.size.width, 320);  // the block's width, not its text's
    ASSERT_GT(text.size.width, 100);

    auto shot = draw();
    expectPixels(shot, {
                           {310, CGRectGetMidY(band), kRed},                  // the band beyond its text
                           {CGRectGetMidX(local), CGRectGetMidY(local), kBlue},  // a picture from a file
                           {CGRectGetMidX(remote), CGRectGetMidY(remote), kGrey},  // one not fetched
                           {310, 290, kWhite},                                // the opaque canvas
                       });
    EXPECT_GT(darkPixels(shot, text), 100);
    EXPECT_EQ(darkPixels(shot, CGRectMake(0, CGRectGetMaxY(remote) + 2, 320, 20)), 0);

    // The page's own background; a clear view with a page that sets none lets the back show.
    show("<body style='background-color: rgb(0, 128, 0)'><p>x</p></body>");
    expectPixels(draw(), {{310, 290, kGreen}});
    webView->opaque = false;
    webView->setBackgroundColor(UIColor::clearColor());
    show("<body><p>x</p></body>");
    expectPixels(draw(), {{310, 290, kClear}});
    webView->setBackgroundColor(UIColor::blueColor());
    expectPixels(draw(), {{310, 290, kBlue}});
}

TEST_F(WebRenderTest, TheScrollViewFollowsThePageAndScrollsWhatIsDrawn)
{
    class Heard : public UIScrollViewDelegate {
    public:
        int scrolls = 0;
        void scrollViewDidScroll(UIScrollView&) override { ++scrolls; }
    };
    webView->setFrame(CGRectMake(0, 0, 320, 200));
    std::string filler;
    for (int i = 0; i < 30; ++i) filler += "<p>The evening paper prints the news of the town.</p>";
    show("<body style='margin:0'><div id='top' style='background:#f00'><p style='margin:0'>top</p></div>" + filler +
         "<div id='end' style='background:#00f'><p style='margin:0'>end</p></div></body>");
    auto scrollView = webView->scrollView();
    const CGFloat height = webView->sizeThatFits(CGSizeZero).height;
    EXPECT_GT(height, 1000);
    EXPECT_EQ(scrollView->contentSize(), CGSizeMake(320, height));

    // The end block, once scrolled to the bottom, shows at the bottom of the view.
    const CGRect end = boxOf("end");
    const CGFloat bottom = std::floor(height - 200);
    const Probe endShown{310, end.origin.y - bottom + end.size.height / 2, kBlue};
    auto shot = draw();
    expectPixels(shot, {{310, CGRectGetMidY(boxOf("top")), kRed}});
    EXPECT_FALSE(near(shot->pixelAt(310, static_cast<int>(endShown.y)), kBlue));

    // A client's scroll view delegate hears the scrolls; the page and the drawing move with them.
    auto heard = std::make_shared<Heard>();
    scrollView->setDelegate(heard);
    scrollView->setContentOffset(CGPointMake(0, bottom));
    EXPECT_EQ(heard->scrolls, 1);
    EXPECT_EQ(js("window.pageYOffset"), std::to_string(static_cast<int>(bottom)));
    shot = draw();
    expectPixels(shot, {endShown});
    EXPECT_FALSE(near(shot->pixelAt(310, static_cast<int>(CGRectGetMidY(boxOf("top")))), kRed));

    // The page's own scrolling moves the scroll view.
    js("window.scroll(0, 0)");
    EXPECT_EQ(scrollView->contentOffset(), CGPointMake(0, 0));
    EXPECT_EQ(heard->scrolls, 2);

    // Scrolling turned off: the member's drag moves nothing.
    scrollView->setScrollEnabled(false);
    scrollView->beginDragging();
    scrollView->dragBy(CGPointMake(0, -50));
    scrollView->endDragging();
    EXPECT_EQ(scrollView->contentOffset(), CGPointMake(0, 0));
    EXPECT_EQ(heard->scrolls, 2);

    // A new page starts at the top and the content follows it.
    scrollView->setContentOffset(CGPointMake(0, 300));
    show("<p>short</p>");
    EXPECT_EQ(scrollView->contentOffset(), CGPointMake(0, 0));
    EXPECT_EQ(scrollView->contentSize(), CGSizeMake(320, 200));
}

// Columns of dark pixels in a band of rows: the first and the last (view points, scale 1).
std::pair<int, int> inkColumns(const std::shared_ptr<UIImage>& shot, int top, int bottom)
{
    int first = -1, last = -1;
    for (int x = 0; x < static_cast<int>(shot->size().width); ++x)
        for (int y = top; y < bottom; ++y) {
            RGBA8 p = shot->pixelAt(x, y);
            if (p[0] < 120 && p[1] < 120 && p[2] < 120) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

// Rows that hold dark pixels within a rectangle, as bands [top, bottom].
std::vector<std::pair<int, int>> inkBands(const std::shared_ptr<UIImage>& shot, CGRect rect)
{
    std::vector<std::pair<int, int>> bands;
    for (int y = static_cast<int>(rect.origin.y); y < static_cast<int>(CGRectGetMaxY(rect)); ++y) {
        bool inked = false;
        for (int x = static_cast<int>(rect.origin.x); x < static_cast<int>(CGRectGetMaxX(rect)) && !inked; ++x) {
            RGBA8 p = shot->pixelAt(x, y);
            inked = p[0] < 120 && p[1] < 120 && p[2] < 120;
        }
        if (!inked) continue;
        if (!bands.empty() && bands.back().second >= y - 2) bands.back().second = y;
        else bands.emplace_back(y, y);
    }
    return bands;
}

TEST_F(WebRenderTest, ArticleStylesShapeTheText)
{
    const std::string story = "本报讯 记者从市交通部门获悉，本市今日起对多条公交线路进行调整，市民出行前请留意站牌上的最新信息，"
                              "并可通过晚报客户端查询实时到站情况。";
    webView->setFrame(CGRectMake(0, 0, 320, 900));
    show("<body style='margin:0; padding:20px; font-size:16px'>"
         "<h2 id='bold'>晚报头条</h2><p id='plain' style='font-size:24px; margin:0'>晚报头条</p>"
         "<p id='indent' style='text-indent:2em'>" + story + "</p>"
         "<p id='centre' style='text-align:center'>短讯一则</p>"
         "<p style='text-align:center'><img id='picture' src='a.png' width='100' height='20'></p>"
         "<p id='spaced' style='line-height:2'>" + story + "</p>"
         "<p id='left'>The evening paper prints the news of the town every day of the week.</p>"
         "<p id='justify' style='text-align:justify'>The evening paper prints the news of the town every day of the week.</p>"
         "</body>");
    auto shot = draw();
    // Kept in the test's working folder (the build's tests folder) for a person to open.
    std::ofstream(std::filesystem::current_path() / "web_render_article.png", std::ios::binary) << UIImagePNGRepresentation(shot);

    // The body's padding keeps the text off both edges.
    EXPECT_EQ(darkPixels(shot, CGRectMake(0, 0, 19, 900)), 0);
    EXPECT_EQ(darkPixels(shot, CGRectMake(301, 0, 19, 900)), 0);
    EXPECT_GT(boxOf("bold").origin.y, 19);

    // A heading: 1.5 em, bold (more ink than the same size plain), its own margins.
    const CGRect bold = boxOf("bold"), plain = boxOf("plain");
    EXPECT_NEAR(bold.size.height, 24 * kSystemLineHeightFactor, 0.5);
    EXPECT_GT(darkPixels(shot, bold), darkPixels(shot, plain) * 1.2);
    EXPECT_NEAR(plain.origin.y - CGRectGetMaxY(bold), 0.83 * 24, 0.5);

    // The first line starts two characters in; the next at the edge.
    const CGRect indent = boxOf("indent");
    const auto lines = inkBands(shot, indent);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NEAR(inkColumns(shot, lines[0].first, lines[0].second + 1).first, 20 + 32, 3);
    EXPECT_NEAR(inkColumns(shot, lines[1].first, lines[1].second + 1).first, 20, 3);

    // Centred: as much room on the left as on the right.
    const CGRect centre = boxOf("centre");
    const auto [from, to] = inkColumns(shot, static_cast<int>(centre.origin.y), static_cast<int>(CGRectGetMaxY(centre)));
    EXPECT_NEAR(from - 20, 300 - to, 3);
    EXPECT_NEAR(boxOf("picture").origin.x, 20 + (280 - 100) / 2, 0.01) << "a picture set in a centred line";

    // Lines of twice the font size.
    const CGRect spaced = boxOf("spaced");
    const auto spacedLines = inkBands(shot, spaced);
    ASSERT_GE(spacedLines.size(), 2u);
    EXPECT_NEAR(std::fmod(spaced.size.height, 32), 0, 0.01);
    EXPECT_NEAR(spacedLines[1].first - spacedLines[0].first, 32, 1.5);
    EXPECT_GT(spacedLines[0].first - spaced.origin.y, 6) << "the room shared above and below";

    // Justified: the first line reaches the right edge, where the left-aligned one stops short.
    const auto leftLine = inkBands(shot, boxOf("left")).front(), justLine = inkBands(shot, boxOf("justify")).front();
    const int leftEnd = inkColumns(shot, leftLine.first, leftLine.second + 1).second;
    const int justEnd = inkColumns(shot, justLine.first, justLine.second + 1).second;
    EXPECT_NEAR(justEnd, 299, 2);
    EXPECT_LT(leftEnd, justEnd - 4);

    // A paragraph's default margins are an em of its own size.
    show("<style>p { font-size: 20px; }</style><body style='margin:0'><p id='one'>一</p><p id='two'>二</p></body>");
    EXPECT_NEAR(boxOf("one").origin.y, 20, 0.01);
    EXPECT_NEAR(boxOf("two").origin.y - CGRectGetMaxY(boxOf("one")), 20, 0.01);
}

TEST_F(WebRenderTest, RemotePicturesArriveThroughTheImageLoader)
{
    transport().onURL("http://127.0.0.1/pictures/red.png",
                      ScriptedTransport::Reply::text(UIImagePNGRepresentation(imageWithColor(UIColor::redColor(), {8, 8})),
                                                     "image/png"));
    webView->setFrame(CGRectMake(0, 0, 320, 200));
    show("<body style='margin:0'><img id='red' src='http://127.0.0.1/pictures/red.png' width='40' height='40'>"
         "<img id='missing' src='https://127.0.0.1/pictures/none.png' width='40' height='40'></body>");
    const CGRect red = boxOf("red"), missing = boxOf("missing");
    // Asked for when the page was laid out: the first drawing already has it.
    pump();
    expectPixels(draw(), {{CGRectGetMidX(red), CGRectGetMidY(red), kRed}, {CGRectGetMidX(missing), CGRectGetMidY(missing), kGrey}});
}

// Before: a paragraph of many colours went to the text engine whole for every frame, and Pango
// applies the colours to each run of each line from the start of their list: a paragraph of
// 20,000 spans took seconds a frame. A long text box hands it only the lines of the part drawn,
// and the screen shows the same pixels as the whole text drawn in its place.
TEST_F(WebRenderTest, ALongParagraphOfManyColoursDrawsOnlyTheLinesOnScreen)
{
    std::string html = "<body><p style='text-indent:2em; text-align:justify'>";
    for (int i = 0; i < 2000; ++i) html += "<span style='color:#f00'>夜市</span><span style='color:#00f'>灯火</span>";
    show(html + "</p></body>");
    const CGFloat height = webView->scrollView()->contentSize().height;
    ASSERT_GT(height, 2000);
    const LayoutBox* paragraph = nullptr;
    for (const auto& box : webView->pageLayout()->boxes)
        if (box.kind == LayoutBox::Kind::Text) paragraph = &box;
    ASSERT_TRUE(paragraph);
    ASSERT_GT(attributedTextOf(*paragraph).length(), 4000u) << "long enough to be drawn a part at a time";
    // The whole text drawn once where the page draws it, the page's full height.
    const CGSize screen = webView->bounds().size;
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(screen.width, std::ceil(height)), true, 1);
    {
        CGContextRef context = UIGraphicsGetCurrentContext();
        context->setFillColor(UIColor::whiteColor());
        context->fillRect(CGRectMake(0, 0, screen.width, std::ceil(height)));
        const LayoutBox& box = *paragraph;
        TextLayoutOptions options;
        options.font = box.font;
        options.width = std::max<CGFloat>(1, box.wrapWidth);
        const CGFloat natural = realTextEngine().metrics(box.font).lineHeight;
        const CGFloat lift = box.lineHeight > natural ? (box.lineHeight - natural) / 2 : 0;
        context->clipToRect(CGRectMake(box.wrapX - 1, box.rect.origin.y, options.width + 2, box.rect.size.height));
        drawText(*context, attributedTextOf(box),
                 CGRectMake(box.wrapX, box.rect.origin.y - lift, options.width, lift + box.rect.size.height + 1),
                 options);
    }
    const auto whole = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    for (const CGFloat y : {CGFloat(0), std::floor(height / 2) + CGFloat(7), std::floor(height - screen.height)}) {
        SCOPED_TRACE(y);
        webView->scrollView()->setContentOffset({0, y});
        const std::uint64_t before = textRunsLaidOutToDraw();
        const auto shot = draw();
        EXPECT_LT(textRunsLaidOutToDraw() - before, 400u)
            << "the runs of the lines on screen, not the paragraph's 4,000";
        const int width = shot->CGImage()->width(), rows = shot->CGImage()->height();
        ASSERT_EQ(width, static_cast<int>(screen.width));
        ASSERT_EQ(rows, static_cast<int>(screen.height));
        int differing = 0, inked = 0;
        for (int py = 0; py < rows; ++py)
            for (int px = 0; px < width; ++px) {
                const RGBA8 a = shot->pixelAt(px, py), b = whole->pixelAt(px, py + static_cast<int>(y));
                if (!near(a, b)) ++differing;
                if (!near(b, kWhite)) ++inked;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 10000) << "the screen holds text";
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
