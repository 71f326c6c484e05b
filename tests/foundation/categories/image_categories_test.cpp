/*
 * Checks colours read from hex texts, tinting and scaling, coloured label ranges, saved pictures
 * and picture loading that depends on the network. Test pictures come from halfRed(), whose opaque
 * and clear halves show whether transparency survives an operation, and rgbaOf() turns colours
 * into bytes that can be compared exactly. The loading test works through shared state: a user
 * default, the simulated network and the scripted transport are set before the call they affect,
 * and pump() then lets the load finish.
 */
#include "foundation/categories/image_categories.hpp"

#include <filesystem>

#include "platform/core/file_manager.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/context.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/scripted_transport.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/screen.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class ImageCategoryTest : public PlatformTest {
protected:
    // A picture of `width` x `height` points at scale 1, opaque red on its left half and
    // transparent on its right half.
    static std::shared_ptr<UIImage> halfRed(int width, int height)
    {
        auto bitmap = CGImage::create(width, height);
        // Only the left half is written; the right half relies on a new bitmap being clear. A
        // width of 10 fills columns 0 to 4.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x) bitmap->setPixel(x, y, RGBA8{255, 0, 0, 255});
        return UIImage::imageWithCGImage(bitmap, 1);
    }
    static RGBA8 rgbaOf(const UIColor& color)
    {
        CGFloat r, g, b, a;
        color.getRed(&r, &g, &b, &a);
        // Components are fractions from 0 to 1. Rounding matters: 128 / 255 * 255 may land just
        // under 128, and a plain cast would then give 127.
        auto byte = [](CGFloat v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
};

TEST_F(ImageCategoryTest, ColoursFromHexTexts)
{
    const RGBA8 orange{255, 128, 0, 255};
    const RGBA8 black{0, 0, 0, 255};
    // Surrounding white space, "#", "0X" and "0x#" are stripped, and letter case doesn't matter.
    // What is left must be six characters long: "#FFF" is not widened to white, and eight digits
    // are not cut to six. Both end as opaque black, as does an empty text.
    const std::pair<const char*, RGBA8> cases[] = {
        {"#FF8000", orange}, {"  ff8000\n", orange}, {"0XFF8000", orange}, {"0x#ff8000", orange},
        {"#FFF", black},     {"FF8000AA", black},    {"GG0000", black},    {"", black},
        {"F-8000", {15, 128, 0, 255}},  // the second character is no hex digit: the first alone
        {"#1a2B3c", {0x1a, 0x2b, 0x3c, 255}},
    };
    for (const auto& [text, rgba] : cases) {
        EXPECT_EQ(rgbaOf(UIColor_ColorUtil::colorwithHexString(text)), rgba) << text;
        EXPECT_EQ(rgbaOf(UIColor_ColorUtil::colorwithHex(text)), rgba) << text;
    }
}

TEST_F(ImageCategoryTest, TintScaleAndColouredRange)
{
    auto tinted = UIImage_RQImage_LiveImage::imageWithTintColor(halfRed(10, 4), UIColor::blueColor());
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted->size(), CGSizeMake(10, 4));
    // The tint replaces the colour of the opaque half, red to blue, at full alpha.
    EXPECT_EQ(tinted->pixelAt(1, 1), (RGBA8{0, 0, 255, 255}));
    // The size stays 10 points wide but the scale is 2, so the bitmap is 20 pixels wide. Pixel 18
    // is point 9, in the clear half, and must stay clear.
    EXPECT_EQ(tinted->scale(), 2);
    EXPECT_EQ(tinted->pixelAt(18, 1)[3], 0);

    auto scaled = UIImage_zip::imageWithImageSimple(halfRed(10, 4), CGSizeMake(30, 5));
    ASSERT_TRUE(scaled);
    // The asked size is taken as it is, without keeping the proportions: 10 x 4 becomes 30 x 5.
    EXPECT_EQ(scaled->size(), CGSizeMake(30, 5));
    EXPECT_EQ(scaled->scale(), 1);
    auto half = WMUser::scaleImage(halfRed(10, 4), 0.5f);
    EXPECT_EQ(half->size(), CGSizeMake(5, 2));

    auto label = UIView::make<UILabel>(CGRectMake(0, 0, 100, 20));
    // Start and length count characters, not UTF-8 bytes, of which each of these characters has
    // three. The range covers the third and fourth.
    UILabel_VariousTextColor::setTextStyleWithColor(*label, UIColor::redColor(), 2, 2, "晚报头条新闻");
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(label->text(), "晚报头条新闻");
    NSRange range;
    // The call also fills in the stretch over which the colour holds, which proves that the
    // neighbours are not coloured.
    auto colour = label->attributedText()->attribute(NSForegroundColorAttributeName, 2, &range);
    ASSERT_TRUE(colour);
    EXPECT_EQ(std::get<UIColor>(*colour), UIColor::redColor());
    EXPECT_EQ(range.location, 2u);
    EXPECT_EQ(range.length, 2u);
    // A range past the end is cut to the text.
    UILabel_VariousTextColor::setTextStyleWithColor(*label, UIColor::redColor(), 4, 10, "晚报头条新闻");
    EXPECT_TRUE(label->attributedText()->attribute(NSForegroundColorAttributeName, 5));
    // A range that starts past the end colours nothing.
    UILabel_VariousTextColor::setTextStyleWithColor(*label, UIColor::redColor(), 40, 1, "晚报");
    EXPECT_FALSE(label->attributedText()->attribute(NSForegroundColorAttributeName, 1));
}

TEST_F(ImageCategoryTest, SavedPicturesGetFilesOfTheirOwnNoWiderThanTheScreen)
{
    // The destructor puts the screen profile back even when a failed ASSERT leaves the test early,
    // so later tests don't inherit this one.
    struct ScreenGuard {
        ScreenProfile saved = UIScreen::profile();
        ~ScreenGuard() { UIScreen::setProfile(saved); }
    } guard;
    UIScreen::setProfile(ScreenProfile::phone47());

    // The virtual clock doesn't move between the two saves, so both want the same file name and
    // the second gets "-1". The first picture is wider than the 375-point screen and is shrunk to
    // it; the second fits and keeps its 100.
    auto first = WMUser::saveImage(halfRed(1242, 10));
    auto second = WMUser::saveImage(halfRed(100, 10));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    auto folder = AppHome::caches() / "TQCaches" / "image";
    EXPECT_EQ(*first, (folder / "2026-12-14-16-00-00.png").string());
    EXPECT_EQ(*second, (folder / "2026-12-14-16-00-00-1.png").string());
    auto saved = UIImage::imageWithContentsOfFile(*first);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size().width, 375);
    EXPECT_EQ(saved->scale(), 1);
    EXPECT_EQ(UIImage::imageWithContentsOfFile(*second)->size().width, 100);

    {
        // While this object lives writes fail, and saveImage() must then return no path. The block
        // ends it before the next check.
        FileWriteFaultForTesting full(0);
        EXPECT_FALSE(WMUser::saveImage(halfRed(10, 10)));
    }
    EXPECT_FALSE(WMUser::saveImage(nullptr));
}

TEST_F(ImageCategoryTest, PicturesWaitForWifiWhenTheMemberAsksForIt)
{
    std::string png = UIImagePNGRepresentation(halfRed(8, 8));
    transport().onURL("http://img.tarnwick.test/a.png", ScriptedTransport::Reply::text(png, "image/png"));
    auto placeholder = halfRed(2, 2);

    // With this setting on, cellular must only show the placeholder: no request goes out and no
    // indicator is added.
    NSUserDefaults::standardUserDefaults().setBool(true, "isHavePicture");
    NetworkMonitor::shared().simulate(NetworkConditions::cellular());
    auto view = UIView::make<UIImageView>(CGRectMake(100, 200, 60, 40));
    UIImageView_EXT::setImageWithWifiURL(view, "http://img.tarnwick.test/a.png", placeholder);
    pump();
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_TRUE(WebImageManager::shared().requestedURLs().empty());
    EXPECT_TRUE(view->subviews().empty());

    NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    UIImageView_EXT::setImageWithWifiURL(view, "http://img.tarnwick.test/a.png", placeholder);
    // activity() hands out the indicator already in use for the view. It sits centred in the
    // view's own coordinates: (60 - 20) / 2 = 20 and (40 - 20) / 2 = 10, whatever the view's
    // origin.
    auto indicator = UIImageView_EXT::activity(view);
    EXPECT_EQ(indicator->frame(), CGRectMake(20, 10, 20, 20));
    EXPECT_EQ(indicator->superview(), view);
    EXPECT_TRUE(indicator->isAnimating());
    // Nothing has loaded before pump(), so the placeholder is still showing.
    EXPECT_EQ(view->image(), placeholder);
    pump();
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), CGSizeMake(8, 8));
    // A finished load takes the indicator out of the view.
    EXPECT_FALSE(indicator->superview());

    // With the setting off, cellular loads too; a failed load leaves the indicator turning.
    NSUserDefaults::standardUserDefaults().setBool(false, "isHavePicture");
    NetworkMonitor::shared().simulate(NetworkConditions::cellular());
    // The transport has no reply for this address, so the load fails. The indicator held from the
    // earlier load is back in the view, so it is reused and not made anew.
    UIImageView_EXT::setImageWithWifiURL(view, "http://img.tarnwick.test/missing.png");
    pump();
    EXPECT_EQ(WebImageManager::shared().requestedURLs().back(), "http://img.tarnwick.test/missing.png");
    EXPECT_EQ(indicator->superview(), view);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
