/*
 * Checks a view that plays GIF data and a card that frames a picture. The GIF tests build their
 * own data with one plain colour per frame, so the frame on show can be told from a single pixel
 * as time advances. Data reaches the player directly, from a scratch file or from a scripted
 * reply, and the frames are expected as soon as the view is built. The card loads its picture
 * later, so its test pumps before looking.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/graphics/image.hpp"
#include "platform/graphics/resources.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {
namespace NW_UNITY_ID {

using ImageViewsTest = nw::test::UiTest;

// A GIF89a of 1 x 1 frames: frame i shows palette entry i (red, green, blue, white) for
// delays[i] hundredths of a second. Each frame's picture data is the shortest LZW stream of
// 3-bit codes: clear (4), the pixel, end (5).
std::string gifOfFrames(const std::vector<int>& delays)
{
    std::string g = "GIF89a";
    // The lengths are given because these strings hold zero bytes, at which a plain C string would
    // end.
    g += std::string("\x01\x00\x01\x00\x81\x00\x00", 7);  // 1 x 1, a global table of 4 colours
    g += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
    for (std::size_t i = 0; i < delays.size(); ++i) {
        // The palette has four entries, so a fifth frame would be red again.
        const char pixel = static_cast<char>(i % 4);
        g += std::string("\x21\xF9\x04\x00", 4);
        // The delay is stored low byte first: 300 becomes 0x2C, 0x01. It has to fit in 16 bits.
        g += static_cast<char>(delays[i] & 0xFF);
        g += static_cast<char>(delays[i] >> 8);
        g += std::string("\x00\x00", 2);
        g += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02", 12);
        // The three codes are packed from the lowest bit up: 4 in bits 0 to 2, the pixel in bits 3
        // to 5, and 5 from bit 6 on. The top bit of the 5 spills into the next byte, the 0x01
        // below. Pixel 1 gives 0x4C, 0x01.
        g += static_cast<char>(0x44 | (pixel << 3));
        g += std::string("\x01\x00", 2);
    }
    g += ';';
    return g;
}

// Which of the test GIF's frames the view shows now: 0 red, 1 green, 2 blue, 3 white.
int shownFrame(const UIImageView& view)
{
    const auto image = view.displayedImage();
    // -1 means that no picture is shown and -2 that its colour is none of the four, so a failed
    // comparison tells the two apart.
    if (!image) return -1;
    const RGBA8 p = image->pixelAt(0, 0);
    if (p == RGBA8{255, 0, 0, 255}) return 0;
    if (p == RGBA8{0, 255, 0, 255}) return 1;
    if (p == RGBA8{0, 0, 255, 255}) return 2;
    if (p == RGBA8{255, 255, 255, 255}) return 3;
    return -2;
}

TEST_F(ImageViewsTest, GifPlaysAtEqualIntervalsOverTheSumOfItsDelays)
{
    auto view = QJImageView::withData(gifOfFrames({10, 20, 30}));
    EXPECT_EQ(view->frame(), CGRectZero);
    ASSERT_EQ(view->animationImages.size(), 3u);
    // 10 + 20 + 30 hundredths make 0.6 s, and three equal shares are 0.2 s each.
    EXPECT_NEAR(view->animationDuration, 0.6, 1e-9);
    EXPECT_TRUE(view->didSetAnimationImages);
    EXPECT_TRUE(view->didSetAnimationDuration);
    EXPECT_TRUE(view->isAnimating());

    // Each frame shows 0.2 s whatever its own delay, and the cycle repeats.
    std::vector<int> seen;
    for (int step = 0; step < 8; ++step) {
        // The frame is read before time moves, so the samples fall at 0, 0.1, 0.2 s and so on.
        // Each frame is met twice, and the sample at 0.6 s is the first one of the second cycle.
        seen.push_back(shownFrame(*view));
        advance(0.1);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0}));

    // Frames and cycle time are locked.
    view->setAnimationImages({});
    view->setAnimationDuration(5);
    EXPECT_EQ(view->animationImages.size(), 3u);
    EXPECT_NEAR(view->animationDuration, 0.6, 1e-9);
}

TEST_F(ImageViewsTest, FileAndAddressReadTheSameFrames)
{
    const std::string gif = gifOfFrames({10, 10, 10, 10});
    const auto path = scratch() / "four.gif";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a view reads it.
    std::ofstream(path, std::ios::binary) << gif;
    // The reply has to be in place before the views are built, because their frames are checked
    // without a pump in between.
    transport().onURL("http://pics.example/four.gif", nw::ScriptedTransport::Reply::text(gif, "image/gif"));

    const CGRect frame = CGRectMake(5, 6, 40, 40);
    for (const auto& view : {QJImageView::withFile(path.string()), QJImageView::withURL("http://pics.example/four.gif"),
                             QJImageView::withFrameFilePath(frame, path.string()),
                             QJImageView::withFrameURL(frame, "http://pics.example/four.gif")}) {
        EXPECT_EQ(view->animationImages.size(), 4u);
        EXPECT_NEAR(view->animationDuration, 0.4, 1e-9);
    }
    EXPECT_EQ(QJImageView::withFrameFilePath(frame, path.string())->frame(), frame);

    // The bundled loading picture plays as well.
    const auto bundled = nw::Resources::shared().dataForResource("loading_news", "gif");
    ASSERT_TRUE(bundled);
    auto loading = QJImageView::withData(*bundled);
    EXPECT_FALSE(loading->animationImages.empty());
    EXPECT_GT(loading->animationDuration, 0);
    EXPECT_TRUE(loading->isAnimating());
}

TEST_F(ImageViewsTest, BytesThatAreNoGifLeaveTheViewEmptyAndLocked)
{
    // A PNG is a valid picture, which shows that the view turns away other formats and not just
    // broken data.
    const std::string png = UIImagePNGRepresentation(UIImage::imageNamed("banner_circle_red"));
    ASSERT_FALSE(png.empty());
    struct Case {
        std::string data;
        std::string message;
    };
    for (const Case& c : {Case{png, "Image is not GIF format\n"}, Case{"", "Image source is NULL\n"},
                          Case{"no picture", "Image is not GIF format\n"}}) {
        // Capturing starts before the view is built, since the message is written during
        // construction.
        testing::internal::CaptureStderr();
        auto view = QJImageView::withData(c.data);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_TRUE(view->animationImages.empty());
        EXPECT_FALSE(view->isAnimating());
        EXPECT_EQ(view->displayedImage(), nullptr);
        view->setAnimationImages({UIImage::imageNamed("banner_circle_red")});
        EXPECT_TRUE(view->animationImages.empty()) << "later pictures are ignored too";
    }
    // A missing file and an address with no scripted reply must also give a view without frames.
    // What they print is swallowed here and not compared.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(QJImageView::withFile((scratch() / "missing.gif").string())->animationImages.empty());
    EXPECT_TRUE(QJImageView::withURL("http://pics.example/missing.gif")->animationImages.empty());
    testing::internal::GetCapturedStderr();
}

TEST_F(ImageViewsTest, CardKeepsItsImageViewInset)
{
    auto card = UIView::make<TQImageView>(CGRectMake(10, 20, 100, 80));
    // The inset is 3 points on each side: 100 - 6 = 94 and 80 - 6 = 74.
    EXPECT_EQ(card->imageView->frame(), CGRectMake(3, 3, 94, 74));
    EXPECT_EQ(card->imageView->superview(), card);
    EXPECT_EQ(card->backgroundColor(), UIColor::whiteColor());
    EXPECT_EQ(card->layer()->borderColor, UIColor::whiteColor());
    EXPECT_EQ(card->layer()->borderWidth, 1);
    EXPECT_EQ(card->layer()->cornerRadius, 3);
    // No layout pass follows, so setFrame has to resize the inner view itself.
    card->setFrame(CGRectMake(0, 0, 50, 40));
    EXPECT_EQ(card->imageView->frame(), CGRectMake(3, 3, 44, 34));

    const std::string png = UIImagePNGRepresentation(UIImage::imageNamed("banner_circle_red"));
    transport().onURL("http://pics.example/card.png", nw::ScriptedTransport::Reply::text(png, "image/png"));
    auto loaded = TQImageView::withFrameImageURL(CGRectMake(0, 0, 60, 60), "http://pics.example/card.png");
    auto empty = TQImageView::withFrameImageURL(CGRectMake(0, 0, 60, 60), "");
    // Lets the load finish; the picture is not expected before this.
    pump();
    ASSERT_NE(loaded->imageView->image(), nullptr);
    EXPECT_EQ(loaded->imageView->image()->pixelAt(10, 10), UIImage::imageNamed("banner_circle_red")->pixelAt(10, 10));
    EXPECT_EQ(empty->imageView->image(), nullptr);
    EXPECT_EQ(transport().requestedURLs().size(), 1u);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
