#include <gtest/gtest.h>

#include "foundation/tools/qj_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/graphics/image.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using PictureToolsTest = nw::test::UiTest;

constexpr RGBA8 kRed{255, 0, 0, 255};
constexpr RGBA8 kBlue{0, 0, 255, 255};
constexpr RGBA8 kGrey{128, 128, 128, 255};

// A w x h bitmap of grey with a red first pixel (top left) and a blue pixel at (x, y).
CGImageRef bitmap(int w, int h, int blueX = -1, int blueY = -1)
{
    auto image = CGImage::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->setPixel(x, y, kGrey);
    image->setPixel(0, 0, kRed);
    if (blueX >= 0) image->setPixel(blueX, blueY, kBlue);
    return image;
}

TEST_F(PictureToolsTest, PortraitPhotoComesBackUpright)
{
    // A camera bitmap 4 x 2 shown turned clockwise ("right", EXIF 6): its first row is the picture's
    // right-hand column, so the bitmap's top-left pixel is seen at the top right.
    auto photo = UIImage::imageWithCGImage(bitmap(4, 2), 2, UIImageOrientationRight);
    for (auto rotate : {&Unit::rotateImage, &QJTool::rotateImage}) {
        auto upright = rotate(photo);
        ASSERT_TRUE(upright);
        EXPECT_EQ(upright->imageOrientation(), UIImageOrientationUp);
        EXPECT_EQ(upright->scale(), 1);
        EXPECT_EQ(upright->size(), (CGSize{2, 4}));
        EXPECT_EQ(upright->pixelAt(1, 0), kRed);
        EXPECT_EQ(upright->pixelAt(0, 0), kGrey);
    }
    // Mirrored left to right: the red pixel moves to the top right, the size stays.
    auto mirrored = Unit::rotateImage(UIImage::imageWithCGImage(bitmap(4, 2), 1, UIImageOrientationUpMirrored));
    EXPECT_EQ(mirrored->size(), (CGSize{4, 2}));
    EXPECT_EQ(mirrored->pixelAt(3, 0), kRed);
    // An orientation outside the eight known ones is drawn as up.
    auto odd = Unit::rotateImage(UIImage::imageWithCGImage(bitmap(4, 2), 1, static_cast<UIImageOrientation>(9)));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->CGImage()->width(), 4);
    EXPECT_EQ(odd->pixelAt(0, 0), kRed);
    EXPECT_EQ(Unit::rotateImage(nullptr), nullptr);
}

TEST_F(PictureToolsTest, CropsToARatioAndSquares)
{
    struct Case {
        int w, h;
        CGFloat ratio;
        CGSize size;
        int blueX, blueY;  // a pixel at the crop's top-left corner
    };
    const Case cases[] = {
        {400, 300, 1, {300, 300}, 50, 0},
        {300, 400, 1, {300, 300}, 0, 50},
        {300, 700, 10.0 / 7, {300, 210}, 0, 245},  // narrower than the ratio: 300 / (10/7) tall
        {1000, 300, 2, {600, 300}, 200, 0},
    };
    for (const auto& c : cases) {
        auto image = UIImage::imageWithCGImage(bitmap(c.w, c.h, c.blueX, c.blueY));
        auto cropped = Unit::imageWithScale(c.ratio, image);
        ASSERT_TRUE(cropped);
        EXPECT_EQ(cropped->size(), c.size) << c.w << "x" << c.h << " at " << c.ratio;
        EXPECT_EQ(cropped->pixelAt(0, 0), kBlue) << c.w << "x" << c.h << " at " << c.ratio;
        if (c.ratio == 1) {
            EXPECT_EQ(QJTool::adjustImage(image)->size(), c.size);
        }
    }
}

TEST_F(PictureToolsTest, ScalesStretchesFillsAndRounds)
{
    auto photo = UIImage::imageWithCGImage(bitmap(640, 480));
    auto half = Unit::scaleImage(photo, 0.5f);
    EXPECT_EQ(half->size(), (CGSize{320, 240}));
    EXPECT_EQ(half->scale(), 1);
    EXPECT_EQ(QJTool::scaleImage(photo, 0.25)->size(), (CGSize{160, 120}));
    EXPECT_EQ(QJTool::imageOf(photo, CGSize{100, 100})->size(), (CGSize{100, 100}));

    // Filling 100 x 100 from 40 x 20 (red columns 0-9, grey 10-29, blue 30-39): scaled by 5 to
    // 200 x 100 at x -50, so both coloured bands fall outside and only grey is left.
    auto bands = CGImage::create(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) bands->setPixel(x, y, x < 10 ? kRed : x < 30 ? kGrey : kBlue);
    auto filled = QJTool::scaleImage(UIImage::imageWithCGImage(bands), CGSize{100, 100});
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->size(), (CGSize{100, 100}));
    EXPECT_EQ(filled->scale(), 1);
    for (int x : {2, 50, 97}) EXPECT_EQ(filled->pixelAt(x, 50), kGrey) << x;
    EXPECT_EQ(QJTool::scaleImage(nullptr, CGSize{100, 100}), nullptr);

    // A radius of half the side gives a circle: transparent corners, an opaque middle, at the
    // screen's scale (2 by default).
    auto round = QJTool::scaleImage(photo, CGSize{40, 40}, 20);
    ASSERT_TRUE(round);
    EXPECT_EQ(round->scale(), 2);
    EXPECT_EQ(round->pixelAt(0, 0)[3], 0);
    EXPECT_EQ(round->pixelAt(79, 79)[3], 0);
    EXPECT_EQ(round->pixelAt(40, 40), kGrey);

    auto dot = Unit::createImageWithColor(UIColor::colorWithRed(0, 0, 1, 1));
    EXPECT_EQ(dot->size(), (CGSize{1, 1}));
    EXPECT_EQ(dot->pixelAt(0, 0), kBlue);
    auto swatch = QJTool::imageWithColor(UIColor::colorWithRed(1, 0, 0, 1), CGSize{3, 2});
    EXPECT_EQ(swatch->size(), (CGSize{3, 2}));
    EXPECT_EQ(swatch->pixelAt(2, 1), kRed);
    EXPECT_EQ(QJTool::imageWithColor(UIColor::whiteColor())->size(), (CGSize{1, 1}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
