#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "platform/graphics/context.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/image_cache.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/graphics/quick_png.hpp"
#include "platform/graphics/resources.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/drawn_pictures.hpp"
#include "platform/ui/image_view.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// ImageMagick, the independent tool the codecs are checked against.
std::string tool(const std::string& name)
{
    const std::string full = "/usr/bin/" + name;
    return std::ifstream(full).good() ? full : name;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A w x h bitmap with a colour of its own in each corner, grey elsewhere.
CGImageRef cornerBitmap(int w, int h)
{
    auto b = CGImage::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel(x, y, {128, 128, 128, 255});
    b->setPixel(0, 0, {255, 0, 0, 255});          // top left: red
    b->setPixel(w - 1, 0, {0, 255, 0, 255});      // top right: green
    b->setPixel(0, h - 1, {0, 0, 255, 255});      // bottom left: blue
    b->setPixel(w - 1, h - 1, {255, 255, 0, 255});  // bottom right: yellow
    return b;
}

class ImageTest : public PlatformTest {};

TEST_F(ImageTest, PngEncodesForOtherToolsAndDecodesTheirs)
{
    auto image = UIImage::imageWithCGImage(cornerBitmap(5, 3), 2);
    const std::string png = UIImagePNGRepresentation(image);
    writeFile(scratch() / "ours.png", png);
    EXPECT_EQ(runCommand(tool("identify") + " -format '%m %w %h' " + (scratch() / "ours.png").string()).output, "PNG 5 3");
    EXPECT_EQ(runCommand(tool("convert") + " " + (scratch() / "ours.png").string() + " -format '%[pixel:p{4,2}]' info:").output,
              "srgba(255,255,0,1)");

    // ImageMagick's picture: a red 4 x 2 with one half-transparent blue pixel.
    const auto theirs = scratch() / "theirs.png";
    runCommand(tool("convert") + " -size 4x2 xc:red -fill 'rgba(0,0,255,0.5)' -draw 'color 3,1 point' PNG32:" +
        theirs.string());
    auto decoded = UIImage::imageWithContentsOfFile(theirs.string());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), CGSizeMake(4, 2));
    EXPECT_EQ(decoded->pixelAt(0, 0), (RGBA8{255, 0, 0, 255}));
    const RGBA8 blue = decoded->pixelAt(3, 1);
    EXPECT_EQ(blue[2], 255);
    EXPECT_NEAR(blue[3], 128, 1);

    EXPECT_FALSE(UIImage::imageWithData("not a picture"));
    EXPECT_FALSE(UIImage::imageWithData(png.substr(0, png.size() / 2)));  // cut short
    EXPECT_FALSE(UIImage::imageWithData(""));
}

// Every kind of PNG ImageMagick writes (palette, grey of 1 and 8 bits, grey with alpha, 8 and 16
// bits a channel, interlaced; those without alpha with a transparency key) decodes to the pixels
// ImageMagick reads from the same file, 16-bit channels cut to their high byte.
TEST_F(ImageTest, EveryKindOfPngDecodesToThePixelsImageMagickReads)
{
    const auto source = scratch() / "source.png";
    runCommand(tool("convert") + " -size 7x5 gradient:'rgb(250,20,10)-rgb(10,40,240)' -alpha set -fill 'rgba(0,200,0,0.5)' "
                                 "-draw 'rectangle 0,0 2,1' -fill none -draw 'color 6,4 point' " + source.string());
    // Written without gamma or colour chunks, which ImageMagick would apply when reading and the
    // client does not.
    const std::string plain = " -define png:exclude-chunks=gAMA,cHRM,sRGB,iCCP,bKGD ";
    const std::pair<const char*, const char*> kinds[] = {
        {"palette", "PNG8:"},
        {"grey, 1 bit", "-monochrome -define png:bit-depth=1 -define png:color-type=0 PNG:"},
        {"grey, 8 bits", "-colorspace gray -define png:bit-depth=8 -define png:color-type=0 PNG:"},
        {"grey with alpha", "-colorspace gray -define png:color-type=4 PNG:"},
        {"RGB", "PNG24:"},
        {"RGBA", "PNG32:"},
        {"RGB, 16 bits", "PNG48:"},
        {"RGBA, 16 bits", "PNG64:"},
        {"RGBA, interlaced", "-interlace PNG PNG32:"},
    };
    for (const auto& [name, how] : kinds) {
        SCOPED_TRACE(name);
        const auto file = scratch() / "kind.png";
        const std::string written = std::string(how);
        const auto split = written.rfind(' ');
        const std::string options = split == std::string::npos ? "" : written.substr(0, split);
        const std::string prefix = split == std::string::npos ? written : written.substr(split + 1);
        ASSERT_EQ(runCommand(tool("convert") + " " + source.string() + " " + options + plain + prefix + file.string()).exitCode, 0);
        // ImageMagick's own reading, 16 bits a channel (high byte first), cut to the high byte.
        const std::string wide = runCommand(tool("convert") + " " + file.string() + " -depth 16 -endian MSB rgba:-").output;
        ASSERT_EQ(wide.size(), 7u * 5 * 4 * 2);
        std::vector<std::uint8_t> straight(wide.size() / 2);
        for (std::size_t i = 0; i < straight.size(); ++i) straight[i] = static_cast<std::uint8_t>(wide[2 * i]);
        const auto expected = CGImage::fromRGBA(straight.data(), 7, 5);

        auto decoded = UIImage::imageWithData(readFile(file));
        ASSERT_TRUE(decoded);
        const auto& ours = *decoded->CGImage();
        ASSERT_EQ(ours.width(), 7);
        ASSERT_EQ(ours.height(), 5);
        EXPECT_TRUE(std::equal(ours.data(), ours.data() + 35, expected->data()));
    }
}

TEST_F(ImageTest, QuickPngHoldsThePixelsOfTheSmallOneUprightForOtherTools)
{
    auto bitmap = cornerBitmap(5, 3);
    bitmap->setPixel(2, 1, {0, 0, 255, 128});  // half-transparent blue in the middle
    auto image = UIImage::imageWithCGImage(bitmap, 2, UIImageOrientationRight);
    const auto quick = scratch() / "quick.png";
    ASSERT_TRUE(writeQuickPNG(image, quick));
    writeFile(scratch() / "small.png", UIImagePNGRepresentation(image));
    EXPECT_EQ(runCommand(tool("identify") + " -format '%m %w %h' " + quick.string()).output, "PNG 3 5");
    // Every pixel, alpha included, as ImageMagick reads both files.
    EXPECT_EQ(runCommand(tool("compare") + " -metric AE " + quick.string() + " " + (scratch() / "small.png").string() +
                         " null: 2>&1")
                  .output,
              "0");
    EXPECT_EQ(runCommand(tool("convert") + " " + quick.string() + " -format '%[pixel:p{0,0}]' info:").output,
              "srgba(0,0,255,1)");  // the bottom left corner, turned to the top

    EXPECT_FALSE(writeQuickPNG(image, scratch() / "no such folder" / "quick.png"));
    EXPECT_FALSE(writeQuickPNG(nullptr, scratch() / "none.png"));
}

TEST_F(ImageTest, JpegRoundTripKeepsTheSizeAndReadsExifOrientation)
{
    auto image = UIImage::imageWithCGImage(cornerBitmap(64, 48));
    const std::string best = UIImageJPEGRepresentation(image, 1.0);
    const std::string rough = UIImageJPEGRepresentation(image, 0.6);
    writeFile(scratch() / "q.jpg", rough);
    EXPECT_EQ(runCommand(tool("identify") + " -format '%m %w %h' " + (scratch() / "q.jpg").string()).output, "JPEG 64 48");
    EXPECT_LT(rough.size(), best.size());
    auto back = UIImage::imageWithData(best);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), CGSizeMake(64, 48));
    EXPECT_NEAR(back->pixelAt(32, 24)[0], 128, 4);

    // A camera picture stored sideways: an EXIF orientation of 6 (the first row is the right side).
    const auto sideways = scratch() / "side.jpg";
    runCommand(tool("convert") + " -size 60x40 xc:white " + sideways.string());
    std::string jpeg = readFile(sideways);
    const std::string exif("\xFF\xE1\x00\x22"
                           "Exif\0\0"
                           "MM\x00\x2A\x00\x00\x00\x08"
                           "\x00\x01"
                           "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                           "\x00\x00\x00\x00",
                           36);
    writeFile(sideways, jpeg.insert(2, exif));
    ASSERT_EQ(runCommand(tool("identify") + " -format '%[orientation]' " + sideways.string()).output, "RightTop");
    auto photo = UIImage::imageWithContentsOfFile(sideways.string());
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->imageOrientation(), UIImageOrientationRight);
    EXPECT_EQ(photo->size(), CGSizeMake(40, 60));
    auto upright = uprightImage(photo);
    EXPECT_EQ(upright->imageOrientation(), UIImageOrientationUp);
    EXPECT_EQ(upright->size(), CGSizeMake(40, 60));
    // Written out upright.
    writeFile(scratch() / "up.png", UIImagePNGRepresentation(photo));
    EXPECT_EQ(runCommand(tool("identify") + " -format '%w %h' " + (scratch() / "up.png").string()).output, "40 60");
}

TEST_F(ImageTest, GifGivesEveryFrameWithItsDelay)
{
    const auto path = scratch() / "anim.gif";
    runCommand(tool("convert") + " -size 6x4 -delay 10 xc:red -delay 20 xc:lime -delay 30 xc:blue -delay 0 xc:white +dither -colors 8 " +
        path.string());
    const std::string bytes = readFile(path);
    auto source = CGImageSourceCreateWithData(bytes);
    ASSERT_TRUE(source);
    EXPECT_EQ(CGImageSourceGetType(source), kUTTypeGIF);
    ASSERT_EQ(CGImageSourceGetCount(source), 4u);
    const double delays[] = {0.1, 0.2, 0.3, 0.1};  // a zero delay plays as 0.1 s
    const RGBA8 colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (std::size_t i = 0; i < 4; ++i) {
        auto props = CGImageSourceCopyPropertiesAtIndex(source, i);
        ASSERT_TRUE(props);
        EXPECT_NEAR(props->gifDelayTime, delays[i], 1e-9) << i;
        auto frame = CGImageSourceCreateImageAtIndex(source, i);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->width(), 6);
        EXPECT_EQ(frame->pixelAt(5, 3), colours[i]) << i;
    }
    EXPECT_NEAR(CGImageSourceCopyPropertiesAtIndex(source, 3)->gifUnclampedDelayTime, 0, 1e-9);

    // Cut inside the last frame's data: the frames before it stay, the broken one has no picture
    // but keeps its delay.
    auto cut = CGImageSourceCreateWithData(bytes.substr(0, bytes.size() - 4));
    ASSERT_EQ(CGImageSourceGetCount(cut), 4u);
    EXPECT_TRUE(CGImageSourceCreateImageAtIndex(cut, 2));
    EXPECT_FALSE(CGImageSourceCreateImageAtIndex(cut, 3));
    EXPECT_NEAR(CGImageSourceCopyPropertiesAtIndex(cut, 3)->gifDelayTime, 0.1, 1e-9);

    // A tiny file that claims a huge picture is refused instead of decoded.
    const std::string huge("GIF89a\x80\x3E\x80\x3E\x80\x00\x00"
                           "\x00\x00\x00\xFF\xFF\xFF"
                           "\x2C\x00\x00\x00\x00\x80\x3E\x80\x3E\x00"
                           "\x02\x02\x44\x01\x00\x3B",
                           35);
    auto refused = CGImageSourceCreateWithData(huge);
    EXPECT_EQ(CGImageSourceGetType(refused), kUTTypeGIF);
    EXPECT_FALSE(CGImageSourceCreateImageAtIndex(refused, 0));
    EXPECT_FALSE(UIImage::imageWithData(huge));

    auto animated = animatedImageWithGIFData(bytes);
    ASSERT_TRUE(animated);
    EXPECT_EQ(animated->images().size(), 4u);
    EXPECT_NEAR(animated->duration(), 0.7, 1e-9);

    // Other data: a PNG names its own type; bytes of no picture give no type and no frames.
    EXPECT_EQ(CGImageSourceGetType(CGImageSourceCreateWithData(UIImagePNGRepresentation(animated))), kUTTypePNG);
    auto junk = CGImageSourceCreateWithData("GIF89a\x01");
    EXPECT_EQ(CGImageSourceGetCount(junk), 0u);
    EXPECT_FALSE(CGImageSourceCreateWithData(""));
}

// A GIF of `frames` frames of one black pixel each at (x, 0), on a screen of width x height.
std::string gifOfPixels(int width, int height, int frames, int x = 0)
{
    auto le = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
    std::string bytes = "GIF89a" + le(width) + le(height) + std::string("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9);
    for (int i = 0; i < frames; ++i)
        bytes += "\x2C" + le(x) + le(0) + le(1) + le(1) + std::string("\x00\x02\x02\x44\x01\x00", 6);
    return bytes + "\x3B";
}

TEST_F(ImageTest, AGifIsBoundedByAllItsFramesTogether)
{
    // 80 bytes: a 4096 x 12288 screen and four 1 x 1 frames would take 200 MB a frame.
    const std::string sparse = gifOfPixels(4096, 12288, 4);
    auto refused = CGImageSourceCreateWithData(sparse);
    EXPECT_EQ(CGImageSourceGetType(refused), kUTTypeGIF);
    EXPECT_EQ(CGImageSourceGetCount(refused), 0u);
    EXPECT_FALSE(UIImage::imageWithData(sparse));
    EXPECT_FALSE(animatedImageWithGIFData(sparse));

    // So is one such frame on that screen (112 bytes would decode to 200 MB), and one outside it.
    EXPECT_EQ(CGImageSourceGetCount(CGImageSourceCreateWithData(gifOfPixels(4096, 12288, 1))), 0u);
    EXPECT_EQ(CGImageSourceGetCount(CGImageSourceCreateWithData(gifOfPixels(4096, 12288, 1, 16384))), 0u);
    // A sparse screen of at most 1 M pixels is still a picture.
    auto single = CGImageSourceCreateWithData(gifOfPixels(1024, 1024, 1, 1023));
    ASSERT_EQ(CGImageSourceGetCount(single), 1u);
    auto frame = CGImageSourceCreateImageAtIndex(single, 0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixelAt(1023, 0), (RGBA8{0, 0, 0, 255}));  // colour 0 of the table
    EXPECT_EQ(frame->pixelAt(0, 0), (RGBA8{0, 0, 0, 0}));

    // Past the bound of all frames together, later frames have no picture; the first ones do.
    const std::size_t many = 16385;
    auto flood = CGImageSourceCreateWithData(gifOfPixels(1, 1, static_cast<int>(many)));
    ASSERT_EQ(CGImageSourceGetCount(flood), many);
    EXPECT_TRUE(CGImageSourceCreateImageAtIndex(flood, 0));
    EXPECT_TRUE(CGImageSourceCreateImageAtIndex(flood, many - 2));
    EXPECT_FALSE(CGImageSourceCreateImageAtIndex(flood, many - 1));
}

TEST_F(ImageTest, EightOrientationsTurnUprightByDrawingAndByTheCoreGraphicsRecipe)
{
    // A 3 x 2 bitmap seen in each orientation: the seen size and the colours seen in the corners
    // (top left, top right, bottom left, bottom right), R G B Y as stored.
    const RGBA8 R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, Y{255, 255, 0, 255};
    struct Case {
        UIImageOrientation o;
        CGSize size;
        RGBA8 corners[4];
    } cases[] = {
        {UIImageOrientationUp, {3, 2}, {R, G, B, Y}},
        {UIImageOrientationDown, {3, 2}, {Y, B, G, R}},
        {UIImageOrientationLeft, {2, 3}, {G, Y, R, B}},
        {UIImageOrientationRight, {2, 3}, {B, R, Y, G}},
        {UIImageOrientationUpMirrored, {3, 2}, {G, R, Y, B}},
        {UIImageOrientationDownMirrored, {3, 2}, {B, Y, R, G}},
        {UIImageOrientationLeftMirrored, {2, 3}, {R, B, G, Y}},
        {UIImageOrientationRightMirrored, {2, 3}, {Y, G, B, R}},
    };
    const CGImageRef bitmap = cornerBitmap(3, 2);
    const CGFloat w = 3, h = 2, pi = std::numbers::pi;
    for (const auto& c : cases) {
        auto image = UIImage::imageWithCGImage(bitmap, 1, c.o);
        EXPECT_EQ(image->size(), c.size) << c.o;
        auto upright = uprightImage(image);
        const int W = static_cast<int>(c.size.width), H = static_cast<int>(c.size.height);
        const RGBA8 seen[4] = {upright->pixelAt(0, 0), upright->pixelAt(W - 1, 0), upright->pixelAt(0, H - 1),
                               upright->pixelAt(W - 1, H - 1)};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(seen[k], c.corners[k]) << "orientation " << c.o << " corner " << k;

        // The usual upright redraw written against Core Graphics: flip, turn, draw the bitmap. Its
        // entries for the two mirrored sideways orientations mirror along the other diagonal than
        // the EXIF meaning above, so only the other six are compared.
        if (c.o == UIImageOrientationLeftMirrored || c.o == UIImageOrientationRightMirrored) continue;
        UIGraphicsBeginImageContextWithOptions(c.size, false, 1);
        CGContextRef ctx = UIGraphicsGetCurrentContext();
        const bool sideways = c.size.width != w;
        if (sideways) {
            CGContextScaleCTM(ctx, -1, 1);
            CGContextTranslateCTM(ctx, -h, 0);
        } else {
            CGContextScaleCTM(ctx, 1, -1);
            CGContextTranslateCTM(ctx, 0, -h);
        }
        CGAffineTransform t = CGAffineTransformIdentity;
        switch (c.o) {
        case UIImageOrientationUp: break;
        case UIImageOrientationDown: t = CGAffineTransformRotate(CGAffineTransformMakeTranslation(w, h), pi); break;
        case UIImageOrientationLeft: t = CGAffineTransformRotate(CGAffineTransformMakeTranslation(0, w), 3 * pi / 2); break;
        case UIImageOrientationRight: t = CGAffineTransformRotate(CGAffineTransformMakeTranslation(h, 0), pi / 2); break;
        case UIImageOrientationUpMirrored: t = CGAffineTransformScale(CGAffineTransformMakeTranslation(w, 0), -1, 1); break;
        case UIImageOrientationDownMirrored: t = CGAffineTransformScale(CGAffineTransformMakeTranslation(0, h), 1, -1); break;
        case UIImageOrientationLeftMirrored:
            t = CGAffineTransformRotate(CGAffineTransformScale(CGAffineTransformMakeTranslation(h, w), -1, 1), 3 * pi / 2);
            break;
        case UIImageOrientationRightMirrored:
            t = CGAffineTransformRotate(CGAffineTransformMakeScale(-1, 1), pi / 2);
            break;
        }
        CGContextConcatCTM(ctx, t);
        CGContextDrawImage(ctx, CGRectMake(0, 0, w, h), bitmap);
        auto redrawn = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        ASSERT_TRUE(redrawn);
        EXPECT_EQ(redrawn->size(), c.size);
        const RGBA8 drawn[4] = {redrawn->pixelAt(0, 0), redrawn->pixelAt(W - 1, 0), redrawn->pixelAt(0, H - 1),
                                redrawn->pixelAt(W - 1, H - 1)};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(drawn[k], c.corners[k]) << "recipe, orientation " << c.o << " corner " << k;
    }
}

TEST_F(ImageTest, ToolsScaleCropRoundTintAndStretch)
{
    auto photo = UIImage::imageWithCGImage(cornerBitmap(640, 480), 2);
    auto half = imageScaledByFactor(photo, 0.5);
    EXPECT_EQ(half->size(), CGSizeMake(160, 120));  // 320 x 240 points at 2x, halved, at scale 1
    EXPECT_EQ(half->scale(), 1);

    auto wide = UIImage::imageWithCGImage(cornerBitmap(400, 300));
    auto square = imageCroppedToRatio(wide, 1);
    EXPECT_EQ(square->size(), CGSizeMake(300, 300));
    EXPECT_EQ(square->pixelAt(0, 0), (RGBA8{128, 128, 128, 255}));  // the red corner was cut off
    EXPECT_EQ(imageCroppedToRatio(UIImage::imageWithCGImage(cornerBitmap(300, 400)), 1)->size(), CGSizeMake(300, 300));
    EXPECT_EQ(imageCroppedToRect(wide, CGRectMake(390, 290, 50, 50))->size(), CGSizeMake(10, 10));
    EXPECT_FALSE(imageCroppedToRect(wide, CGRectMake(500, 0, 10, 10)));

    auto avatar = roundedImage(imageWithColor(UIColor::redColor()), {30, 30}, 15, 2);
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->size(), CGSizeMake(30, 30));
    EXPECT_EQ(avatar->pixelAt(0, 0)[3], 0);    // a corner is transparent
    EXPECT_EQ(avatar->pixelAt(30, 30), (RGBA8{255, 0, 0, 255}));

    // Tint: the colour where the picture is opaque, transparent where it is not.
    auto shape = CGImage::create(4, 4);
    shape->setPixel(1, 1, {10, 20, 30, 255});
    auto tinted = tintedImage(UIImage::imageWithCGImage(shape), UIColor::blueColor(), 1);
    EXPECT_EQ(tinted->pixelAt(1, 1), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(tinted->pixelAt(2, 2)[3], 0);

    EXPECT_EQ(imageWithColor(UIColor::colorWithRed(1, 0.5, 0, 1))->pixelAt(0, 0), (RGBA8{255, 128, 0, 255}));

    // Stretchable caps keep the ends and stretch the middle.
    auto bar = CGImage::create(5, 1);
    bar->setPixel(0, 0, {255, 0, 0, 255});
    bar->setPixel(1, 0, {255, 0, 0, 255});
    bar->setPixel(2, 0, {0, 255, 0, 255});
    bar->setPixel(3, 0, {0, 0, 255, 255});
    bar->setPixel(4, 0, {0, 0, 255, 255});
    auto caps = UIImage::imageWithCGImage(bar)->stretchableImageWithLeftCapWidth(2, 0);
    EXPECT_EQ(caps->capInsets(), UIEdgeInsetsMake(0, 2, 0, 2));
    auto stretched = imageScaledToSize(caps, {20, 1}, 1);
    EXPECT_EQ(stretched->pixelAt(1, 0), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(stretched->pixelAt(10, 0), (RGBA8{0, 255, 0, 255}));
    EXPECT_EQ(stretched->pixelAt(18, 0), (RGBA8{0, 0, 255, 255}));
}

TEST_F(ImageTest, ImageNamedFindsArtworkByTheNamesTheClientWrites)
{
    auto logo = UIImage::imageNamed("velnor_new");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size(), CGSizeMake(72, 28));
    EXPECT_EQ(logo->scale(), 2);
    EXPECT_EQ(UIImage::imageNamed("velnor_new"), logo);  // kept
    for (const std::string name : {"banner_circle_red@2x.png", "banner_circle_red@2x", "banner_circle_red.png"}) {
        auto dot = UIImage::imageNamed(name);
        ASSERT_TRUE(dot) << name;
        EXPECT_EQ(dot->size(), CGSizeMake(10, 10)) << name;
    }
    EXPECT_TRUE(UIImage::imageNamed("bg_my gift"));
    EXPECT_FALSE(UIImage::imageNamed("no_such_picture"));
    EXPECT_FALSE(UIImage::imageNamed(""));
    EXPECT_FALSE(UIImage::imageNamed("../resources/velnor_new"));

    auto gif = Resources::shared().dataForResource("loading_news", "gif");
    ASSERT_TRUE(gif);
    EXPECT_EQ(CGImageSourceGetCount(CGImageSourceCreateWithData(*gif)), 8u);

    // Another root, for a run or a test.
    std::filesystem::create_directories(scratch() / "res");
    writeFile(scratch() / "res" / "dot@3x.png",
              UIImagePNGRepresentation(UIImage::imageWithCGImage(cornerBitmap(6, 6))));
    const auto saved = Resources::shared().root();
    Resources::shared().setRoot(scratch() / "res");
    auto dot = UIImage::imageNamed("dot");
    Resources::shared().setRoot(saved);
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->scale(), 3);
    EXPECT_EQ(dot->size(), CGSizeMake(2, 2));
}

TEST_F(ImageTest, ALargeNamedPictureIsKeptOnlyWhileSomethingHoldsIt)
{
    // 512 x 512 decodes to exactly the large size; 511 x 512 stays below it.
    std::filesystem::create_directories(scratch() / "big");
    writeFile(scratch() / "big" / "launch.png",
              UIImagePNGRepresentation(UIImage::imageWithCGImage(cornerBitmap(512, 512))));
    writeFile(scratch() / "big" / "icon.png",
              UIImagePNGRepresentation(UIImage::imageWithCGImage(cornerBitmap(511, 512))));
    const auto saved = Resources::shared().root();
    Resources::shared().setRoot(scratch() / "big");
    auto launch = UIImage::imageNamed("launch");
    ASSERT_TRUE(launch);
    EXPECT_EQ(UIImage::imageNamed("launch"), launch);  // the same picture while it is held
    std::weak_ptr<UIImage> launchLet = launch;
    launch.reset();
    EXPECT_TRUE(launchLet.expired());        // nothing else keeps its pixels
    launch = UIImage::imageNamed("launch");  // decoded again
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->pixelAt(0, 0), (RGBA8{255, 0, 0, 255}));

    std::weak_ptr<UIImage> icon = UIImage::imageNamed("icon");
    EXPECT_FALSE(icon.expired());  // a smaller one stays kept
    Resources::shared().setRoot(saved);
}

// ---- pictures decoded at their drawn size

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

TEST_F(DecodedImageCacheTest, APictureForAViewWithoutASizeWaitsForItsSize)
{
    // A row's picture that comes in before the row is laid out is decoded at the size the row then
    // gives its view, not whole; a view that draws it unscaled takes it whole at once.
    const std::string bytes = quarters(640, 480);
    const auto placeholder = UIImage::imageWithCGImage(CGImage::create(4, 4));
    struct Case {
        const char* what;
        UIViewContentMode mode;
        CGRect frame;       // the view's frame when the picture comes in
        bool shownAtOnce;   // then the picture whole
    };
    const Case cases[] = {
        {"no size yet, scaled", UIViewContentModeScaleAspectFill, CGRectZero, false},
        {"no height yet, scaled", UIViewContentModeScaleToFill, CGRectMake(0, 0, 113, 0), false},
        {"no size yet, drawn as it is", UIViewContentModeCenter, CGRectZero, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache().reset();
        auto view = UIView::make<UIImageView>(c.frame);
        view->contentMode = c.mode;
        view->setImage(placeholder);
        int reshaped = 0;
        showPictureInView(view, "row", bytes, [&](const std::shared_ptr<UIImage>& picture) {
            ++reshaped;
            return picture;
        });
        if (c.shownAtOnce) {
            EXPECT_EQ(view->image()->CGImage()->width(), 640);
            continue;
        }
        EXPECT_EQ(view->image(), placeholder);
        EXPECT_EQ(reshaped, 0);
        view->setFrame(CGRectMake(0, 0, 113, 80));
        ASSERT_NE(view->image(), placeholder);
        EXPECT_EQ(view->image()->CGImage()->width(), 226);
        EXPECT_EQ(reshaped, 1);
        // Once shown, a new size does not bring it again.
        view->setFrame(CGRectMake(0, 0, 200, 150));
        EXPECT_EQ(view->image()->CGImage()->width(), 226);
        EXPECT_EQ(reshaped, 1);
    }

    // A new picture on its way drops the one waiting; bytes that are no picture leave the view.
    auto view = UIView::make<UIImageView>(CGRectZero);
    view->setImage(placeholder);
    showPictureInView(view, "old", bytes);
    dropPictureAwaitingSize(*view);
    showPictureInView(view, "text", "not a picture");
    view->setFrame(CGRectMake(0, 0, 113, 80));
    EXPECT_EQ(view->image(), placeholder);
    // A view gone before its size came leaves nothing behind that a later view at its place meets.
    showPictureInView(view, "gone", bytes);
    view.reset();
    auto next = UIView::make<UIImageView>(CGRectZero);
    showPictureInView(next, "next", bytes);
    next->setFrame(CGRectMake(0, 0, 40, 30));
    EXPECT_EQ(next->image()->CGImage()->width(), 80);
}

TEST_F(DecodedImageCacheTest, AKeptPixelIsTheAverageOfThePixelsItCoversByTheShareItCovers)
{
    // The wanted pixels are ImageMagick's (`convert IN -scale WxH`, its area average).
    const RGBA8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    const RGBA8 white{255, 255, 255, 255}, black{0, 0, 0, 255}, clear{0, 0, 0, 0};
    auto columns = CGImage::create(3, 3);    // red, green and blue columns
    auto checker = CGImage::create(5, 5);    // white where x + y is even
    auto halfClear = CGImage::create(2, 2);  // a white column and a clear one
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            columns->setPixel(x, y, x == 0 ? red : x == 1 ? green : blue);
            checker->setPixel(x, y, (x + y) % 2 == 0 ? white : black);
            halfClear->setPixel(x, y, x == 0 ? white : clear);
        }
    struct Case {
        const char* what;
        CGImageRef picture;
        CGSize points;      // at 2 pixels a point
        RGBA8 left, right;  // every row's first and last kept pixel
    };
    const Case cases[] = {
        // A kept pixel covers one column and half the next: two thirds of one, a third of the other.
        {"three columns into two", columns, {1, 1}, {170, 85, 0, 255}, {0, 85, 170, 255}},
        // 2.5 x 2.5 pixels each, 3.25 of their 6.25 white.
        {"a checkerboard by 2.5", checker, {1, 1}, {133, 133, 133, 255}, {133, 133, 133, 255}},
        // Half covered: half as opaque, still white (no dark fringe from the clear pixels).
        {"half clear", halfClear, {0.5, 0.5}, {255, 255, 255, 128}, {255, 255, 255, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache().reset();
        auto image =
            cache().imageForData(c.what, UIImagePNGRepresentation(UIImage::imageWithCGImage(c.picture)), c.points, 2);
        ASSERT_TRUE(image);
        const int w = image->CGImage()->width(), h = image->CGImage()->height();
        ASSERT_EQ(w, static_cast<int>(c.points.width * 2));
        ASSERT_EQ(h, static_cast<int>(c.points.height * 2));
        for (int y = 0; y < h; ++y) {
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(image->pixelAt(0, y)[i], c.left[i], 1) << "left, row " << y << ", channel " << i;
                EXPECT_NEAR(image->pixelAt(w - 1, y)[i], c.right[i], 1) << "right, row " << y << ", channel " << i;
            }
        }
    }
}

TEST_F(DecodedImageCacheTest, AJpegDrawnSmallIsReadAtTheFewestEighthsThatCoverItAndTurnedUpright)
{
    // A 640 x 480 photograph. The reduced sizes are libjpeg's (`djpeg -scale N/8`: each side
    // ceil(side x N / 8)); one within a sixteenth of the drawn pixels is kept as read, a larger one
    // is brought down to them.
    struct Case {
        const char* what;
        CGSize points;  // at 2 pixels a point
        int keptWidth, keptHeight;
    };
    const Case cases[] = {
        {"three eighths, 3 % over", {117, 87}, 240, 180},
        {"whole, 3 % over", {310, 232.5}, 640, 480},
        {"an eighth exactly", {40, 30}, 80, 60},
        {"whole, 7 % over: brought down", {300, 225}, 600, 450},
        {"three eighths, 20 % over: brought down", {100, 75}, 200, 150},
        {"below an eighth: brought down", {20, 15}, 40, 30},
    };
    const std::string photo = quarters(640, 480, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache().reset();
        auto image = cache().imageForData("photo", photo, c.points, 2);
        ASSERT_TRUE(image);
        const int w = image->CGImage()->width(), h = image->CGImage()->height();
        EXPECT_EQ(w, c.keptWidth);
        EXPECT_EQ(h, c.keptHeight);
        EXPECT_DOUBLE_EQ(image->size().width, 640);
        expectNear(image->pixelAt(w / 4, h / 4), {255, 0, 0, 255});
        expectNear(image->pixelAt(3 * w / 4, h / 4), {0, 255, 0, 255});
        expectNear(image->pixelAt(w / 4, 3 * h / 4), {0, 0, 255, 255});
        expectNear(image->pixelAt(3 * w / 4, 3 * h / 4), {255, 255, 0, 255});
    }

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
    auto turned = cache().imageForData("camera", sideways, {100, 75}, 2);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->imageOrientation(), UIImageOrientationUp);
    EXPECT_EQ(turned->CGImage()->width(), 200);
    EXPECT_EQ(turned->CGImage()->height(), 150);
    EXPECT_DOUBLE_EQ(turned->size().width, 640);
    expectNear(turned->pixelAt(50, 38), {0, 0, 255, 255});
    expectNear(turned->pixelAt(150, 38), {255, 0, 0, 255});
    expectNear(turned->pixelAt(50, 112), {255, 255, 0, 255});
    expectNear(turned->pixelAt(150, 112), {0, 255, 0, 255});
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
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
