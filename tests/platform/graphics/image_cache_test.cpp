#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/image.hpp"
#include "platform/graphics/image_cache.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/drawn_pictures.hpp"
#include "platform/ui/image_view.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// PNG (or JPEG) bytes of a w x h picture in four quarters: red, green (top), blue, yellow (bottom).
std::string quarters(int w, int h, bool jpeg = false)
{
    auto b = CGImage::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            b->setPixel(x, y, bottom ? (right ? RGBA8{255, 255, 0, 255} : RGBA8{0, 0, 255, 255})
                                     : (right ? RGBA8{0, 255, 0, 255} : RGBA8{255, 0, 0, 255}));
        }
    auto image = UIImage::imageWithCGImage(b);
    return jpeg ? UIImageJPEGRepresentation(image, 0.9) : UIImagePNGRepresentation(image);
}

void expectNear(RGBA8 seen, RGBA8 wanted)
{
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], wanted[i], 8) << "channel " << i;
}

class DecodedImageCacheTest : public PlatformTest {
protected:
    DecodedImageCache& cache() { return DecodedImageCache::shared(); }
};

TEST_F(DecodedImageCacheTest, APictureKeepsThePixelsItIsDrawnOnAndItsOwnSizeInPoints)
{
    struct Case {
        const char* what;
        int width, height;  // the picture's pixels
        CGSize points;      // where it is drawn, at 2 pixels a point
        int keptWidth, keptHeight;
    };
    const Case cases[] = {
        {"a photograph in a list row", 640, 480, {113, 80}, 226, 170},
        {"a tall view: its height decides", 640, 480, {40, 120}, 320, 240},
        {"drawn larger than it is: kept whole", 100, 50, {100, 100}, 100, 50},
        {"its view has no size yet: kept whole", 640, 480, {0, 0}, 640, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache().reset();
        auto image = cache().imageForData(c.what, quarters(c.width, c.height), c.points, 2);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->CGImage()->width(), c.keptWidth);
        EXPECT_EQ(image->CGImage()->height(), c.keptHeight);
        // Its size in points is the picture's: across exactly, down within what one kept pixel's
        // rounding makes of it.
        EXPECT_DOUBLE_EQ(image->size().width, c.width);
        EXPECT_NEAR(image->size().height, c.height, 0.5 * c.width / c.keptWidth);
        EXPECT_EQ(image->imageOrientation(), UIImageOrientationUp);
        // The quarters are where they were, in their colours.
        const int w = c.keptWidth, h = c.keptHeight;
        EXPECT_EQ(image->pixelAt(w / 4, h / 4), (RGBA8{255, 0, 0, 255}));
        EXPECT_EQ(image->pixelAt(3 * w / 4, h / 4), (RGBA8{0, 255, 0, 255}));
        EXPECT_EQ(image->pixelAt(w / 4, 3 * h / 4), (RGBA8{0, 0, 255, 255}));
        EXPECT_EQ(image->pixelAt(3 * w / 4, 3 * h / 4), (RGBA8{255, 255, 0, 255}));
    }
    EXPECT_FALSE(cache().imageForData("text", "not a picture", {10, 10}, 2));
    EXPECT_EQ(cache().count(), 1u);  // the last case's, not the failure

    // A view that draws the picture at its own size (centred) gets it whole; one that scales it,
    // at the view's size on the screen (2x by default).
    auto view = UIView::make<UIImageView>(CGRectMake(0, 0, 113, 80));
    view->contentMode = UIViewContentModeCenter;
    EXPECT_EQ(pictureForView(*view, "row", quarters(640, 480))->CGImage()->width(), 640);
    view->contentMode = UIViewContentModeScaleAspectFill;
    EXPECT_EQ(pictureForView(*view, "row", quarters(640, 480))->CGImage()->width(), 226);
}

TEST_F(DecodedImageCacheTest, AJpegDrawnSmallIsReadAtAReducedSizeAndTurnedUpright)
{
    auto image = cache().imageForData("photo", quarters(640, 480, true), {113, 80}, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->CGImage()->width(), 226);
    EXPECT_EQ(image->CGImage()->height(), 170);
    EXPECT_DOUBLE_EQ(image->size().width, 640);
    expectNear(image->pixelAt(56, 42), {255, 0, 0, 255});
    expectNear(image->pixelAt(170, 42), {0, 255, 0, 255});
    expectNear(image->pixelAt(56, 128), {0, 0, 255, 255});
    expectNear(image->pixelAt(170, 128), {255, 255, 0, 255});

    // Stored sideways (480 x 640 with an EXIF orientation of 6): seen 640 x 480, turned clockwise,
    // so the stored left column is the seen top row.
    std::string sideways = quarters(480, 640, true);
    sideways.insert(2, std::string("\xFF\xE1\x00\x22"
                                   "Exif\0\0"
                                   "MM\x00\x2A\x00\x00\x00\x08"
                                   "\x00\x01"
                                   "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                                   "\x00\x00\x00\x00",
                                   36));
    auto turned = cache().imageForData("camera", sideways, {113, 80}, 2);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->imageOrientation(), UIImageOrientationUp);
    EXPECT_EQ(turned->CGImage()->width(), 226);
    EXPECT_EQ(turned->CGImage()->height(), 170);
    EXPECT_DOUBLE_EQ(turned->size().width, 640);
    expectNear(turned->pixelAt(56, 42), {0, 0, 255, 255});
    expectNear(turned->pixelAt(170, 42), {255, 0, 0, 255});
    expectNear(turned->pixelAt(56, 128), {255, 255, 0, 255});
    expectNear(turned->pixelAt(170, 128), {0, 255, 0, 255});
    // Kept whole when nothing is drawn yet: the decoder's own picture in its orientation.
    EXPECT_EQ(cache().imageForData("camera", sideways, {}, 2)->imageOrientation(), UIImageOrientationRight);
}

TEST_F(DecodedImageCacheTest, ThePictureIsDecodedOncePerSourceAndDrawnSize)
{
    const std::string bytes = quarters(640, 480);
    auto first = cache().imageForData("http://img.test/a.png", bytes, {113, 80}, 2);
    EXPECT_EQ(cache().imageForData("http://img.test/a.png", bytes, {113, 80}, 2), first);
    EXPECT_EQ(cache().cachedImage("http://img.test/a.png", {113, 80}, 2), first);
    EXPECT_EQ(cache().count(), 1u);
    EXPECT_EQ(cache().cost(), 226u * 170 * 4);

    // Another size, and another source with the same bytes, are pictures of their own.
    auto larger = cache().imageForData("http://img.test/a.png", bytes, {160, 120}, 2);
    EXPECT_NE(larger, first);
    EXPECT_EQ(larger->CGImage()->width(), 320);
    EXPECT_NE(cache().imageForData("http://img.test/b.png", bytes, {113, 80}, 2), first);
    EXPECT_EQ(cache().count(), 3u);
    EXPECT_EQ(cache().cachedImage("http://img.test/a.png", {113, 81}, 2), nullptr);

    // New bytes under the same source replace the kept picture.
    auto other = cache().imageForData("http://img.test/a.png", quarters(320, 240), {113, 80}, 2);
    EXPECT_NE(other, first);
    EXPECT_EQ(cache().cachedImage("http://img.test/a.png", {113, 80}, 2), other);
    EXPECT_EQ(cache().count(), 3u);
}

TEST_F(DecodedImageCacheTest, TheBudgetDropsTheLeastRecentlyUsedAndAMemoryWarningEmptiesIt)
{
    const std::string bytes = quarters(100, 100);  // 40,000 bytes decoded
    cache().setBudget(100'000);
    for (const char* name : {"a", "b"}) cache().imageForData(name, bytes, {}, 1);
    EXPECT_TRUE(cache().cachedImage("a", {}, 1));  // a is now the more recently used
    cache().imageForData("c", bytes, {}, 1);
    EXPECT_TRUE(cache().cachedImage("a", {}, 1));
    EXPECT_FALSE(cache().cachedImage("b", {}, 1));
    EXPECT_TRUE(cache().cachedImage("c", {}, 1));
    EXPECT_EQ(cache().cost(), 80'000u);

    // A picture larger than the whole budget is handed out but not kept.
    EXPECT_TRUE(cache().imageForData("big", quarters(200, 200), {}, 1));
    EXPECT_FALSE(cache().cachedImage("big", {}, 1));
    // A smaller budget drops the oldest at once.
    cache().setBudget(50'000);
    EXPECT_FALSE(cache().cachedImage("a", {}, 1));
    EXPECT_TRUE(cache().cachedImage("c", {}, 1));

    UIApplication::sharedApplication()->receiveMemoryWarning();
    EXPECT_EQ(cache().count(), 0u);
    EXPECT_EQ(cache().cost(), 0u);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
