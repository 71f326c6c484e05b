#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "platform/graphics/image_tools.hpp"
#include "platform/ui/render.hpp"
#include "tests/platform/web/web_test_support.hpp"

namespace nw::test {
namespace {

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

}  // namespace
}  // namespace nw::test
