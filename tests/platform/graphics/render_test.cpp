#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "platform/graphics/context.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/render.hpp"
#include "tests/support/command.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

const RGBA8 kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};

class RenderTest : public UiTest {
protected:
    std::shared_ptr<UIView> addView(const std::shared_ptr<UIView>& parent, CGRect frame, UIColor colour)
    {
        auto v = UIView::make(frame);
        v->setBackgroundColor(colour);
        parent->addSubview(v);
        return v;
    }
    // The screen's pixel under a point (2 pixels per point).
    static RGBA8 at(const std::shared_ptr<UIImage>& shot, CGFloat x, CGFloat y)
    {
        return shot->pixelAt(static_cast<int>(x * 2), static_cast<int>(y * 2));
    }
};

TEST_F(RenderTest, WindowScreenshotShowsBackgroundsCornersClipsAlphaTransformsAndBorders)
{
    window->setBackgroundColor(UIColor::whiteColor());
    // A red card with round corners that clips its green child, and a blue border.
    auto card = addView(window, CGRectMake(20, 20, 100, 60), UIColor::redColor());
    card->layer()->cornerRadius = 12;
    card->setClipsToBounds(true);
    card->layer()->borderWidth = 3;
    card->layer()->borderColor = UIColor::blueColor();
    addView(card, CGRectMake(60, 30, 100, 100), UIColor::greenColor());
    // Half-transparent black over white, hidden views, a rotated yellow square.
    addView(window, CGRectMake(20, 100, 40, 40), UIColor::blackColor())->setAlpha(0.5);
    addView(window, CGRectMake(80, 100, 40, 40), UIColor::redColor())->setHidden(true);
    auto turned = addView(window, CGRectMake(200, 100, 40, 40), UIColor::yellowColor());
    turned->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 4));
    // A picture shown with its aspect kept, and a label.
    auto picture = UIView::make<UIImageView>(CGRectMake(20, 200, 100, 50));
    picture->setImage(imageWithColor(UIColor::blueColor(), {10, 10}));
    picture->contentMode = UIViewContentModeScaleAspectFit;
    window->addSubview(picture);
    auto label = UIView::make<UILabel>(CGRectMake(20, 300, 200, 40));
    label->font = UIFont::boldSystemFontOfSize(30);
    label->setText("新闻");
    window->addSubview(label);

    // Kept in the test's working folder (the build's tests folder) for a person to open.
    const auto path = std::filesystem::current_path() / "render_test_window.png";
    ASSERT_TRUE(writeScreenshot(path));
    EXPECT_EQ(runCommand("/usr/bin/identify -format '%m %w %h' " + path.string()).output, "PNG 640 1136");
    auto shot = UIImage::imageWithContentsOfFile(path.string());
    ASSERT_TRUE(shot);

    struct Probe {
        CGFloat x, y;
        RGBA8 colour;
        const char* what;
    } probes[] = {
        {5, 5, kWhite, "window background"},
        {50, 40, kRed, "card"},
        {100, 70, kGreen, "child inside the card"},
        {130, 70, kWhite, "child clipped at the card's edge"},
        {21, 21, kWhite, "outside the rounded corner"},
        {21, 50, kBlue, "border"},
        {100, 78.5, kBlue, "border over the child"},
        {80, 120, kWhite, "hidden view"},
        {220, 120, kYellow, "rotated square's centre"},
        {220, 97, kYellow, "rotated square's corner beyond its frame"},
        {201, 101, kWhite, "rotated square's cut corner"},
        {70, 225, kBlue, "aspect-fit picture"},
        {30, 225, kWhite, "beside the aspect-fit picture"},
    };
    for (const auto& p : probes) EXPECT_EQ(at(shot, p.x, p.y), p.colour) << p.what;
    const RGBA8 grey = at(shot, 40, 120);
    EXPECT_NEAR(grey[0], 128, 2);  // black at half alpha over white
    EXPECT_EQ(grey[3], 255);

    // The label's text draws dark pixels inside its box and none around it.
    int dark = 0;
    for (int y = 300 * 2; y < 340 * 2; ++y)
        for (int x = 20 * 2; x < 220 * 2; ++x) dark += shot->pixelAt(x, y)[0] < 100;
    EXPECT_GT(dark, 200);
    for (int x = 20 * 2; x < 220 * 2; ++x) EXPECT_EQ(shot->pixelAt(x, 345 * 2), kWhite);
}

TEST_F(RenderTest, AGradientStopBeyondTheEndShapesTheColoursUpToIt)
{
    // Guards stops outside 0...1: clear at the bottom to black at location 2.5 reaches only 40 %
    // black at the top (1 / 2.5), where clamping the stop would paint the top fully black.
    auto view = UIView::make(CGRectMake(0, 0, 10, 100));
    view->setBackgroundColor(UIColor::whiteColor());
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(view->bounds());
    gradient->startPoint = {0, 1};
    gradient->endPoint = {0, 0};
    gradient->colors = {UIColor::clearColor(), UIColor::blackColor()};
    gradient->locations = {0, 2.5};
    view->layer()->addSublayer(gradient);
    auto image = snapshotView(view, 1);
    ASSERT_TRUE(image);
    // White under black at alpha 0.4 at the top is 255 x 0.6 = 153; at the middle 0.2 gives 204.
    EXPECT_NEAR(image->pixelAt(5, 0)[0], 153, 4);
    EXPECT_NEAR(image->pixelAt(5, 50)[0], 204, 4);
    EXPECT_NEAR(image->pixelAt(5, 99)[0], 255, 4);
}

TEST_F(RenderTest, SnapshotsShapeAndGradientLayersAtAScale)
{
    auto view = UIView::make(CGRectMake(0, 0, 50, 20));
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(CGRectMake(0, 0, 50, 10));
    gradient->colors = {UIColor::redColor(), UIColor::blueColor()};
    gradient->startPoint = {0, 0.5};
    gradient->endPoint = {1, 0.5};
    view->layer()->addSublayer(gradient);
    // A line stroked over its first half only.
    auto shape = CAShapeLayer::layer();
    shape->setFrame(CGRectMake(0, 10, 50, 10));
    shape->path.moveTo({0, 5});
    shape->path.lineTo({50, 5});
    shape->strokeColor = UIColor::greenColor();
    shape->lineWidth = 4;
    shape->strokeEnd = 0.5;
    view->layer()->addSublayer(shape);

    // A dashed line, 5 on and 5 off, along the bottom edge.
    auto dashed = CAShapeLayer::layer();
    dashed->setFrame(CGRectMake(0, 0, 50, 20));
    dashed->path.moveTo({0, 19});
    dashed->path.lineTo({50, 19});
    dashed->strokeColor = UIColor::blueColor();
    dashed->lineWidth = 2;
    dashed->lineDashPattern = {5, 5};
    view->layer()->addSublayer(dashed);

    auto image = snapshotView(view, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(50, 20));
    EXPECT_EQ(image->scale(), 1);
    const RGBA8 left = image->pixelAt(1, 5), right = image->pixelAt(48, 5);
    EXPECT_GT(left[0], 230);
    EXPECT_LT(left[2], 25);
    EXPECT_GT(right[2], 230);
    EXPECT_LT(right[0], 25);
    EXPECT_EQ(image->pixelAt(10, 15), kGreen);
    EXPECT_EQ(image->pixelAt(40, 15)[3], 0);  // past the stroke's end: nothing
    EXPECT_EQ(image->pixelAt(10, 17)[3], 0);  // below the line
    EXPECT_EQ(image->pixelAt(2, 19), kBlue);   // a dash
    EXPECT_EQ(image->pixelAt(7, 19)[3], 0);   // a gap
    EXPECT_EQ(image->pixelAt(12, 19), kBlue);

    // Scale 0 is the screen's; sizes round up to whole pixels.
    auto screenScale = snapshotView(UIView::make(CGRectMake(0, 0, 16.4, 10)));
    ASSERT_TRUE(screenScale);
    EXPECT_EQ(screenScale->scale(), 2);
    EXPECT_EQ(screenScale->CGImage()->width(), 33);
}

TEST_F(RenderTest, LabelsSizeThemselvesWithTheTextEngine)
{
    useFixedTextMetric();
    auto label = UIView::make<UILabel>(CGRectMake(0, 0, 30, 10));
    label->font = UIFont::systemFontOfSize(14);
    label->setText("新闻ab");
    EXPECT_EQ(label->sizeThatFits({1000, 1000}), CGSizeMake(42, 17));  // 14 + 14 + 7 + 7 by 16.702
    label->numberOfLines = 0;
    EXPECT_EQ(label->sizeThatFits({30, 1000}), CGSizeMake(28, 34));  // "新闻" over "ab"

    NSMutableAttributedString styled("ab大", {{NSFontAttributeName, UIFont::systemFontOfSize(10)}});
    styled.addAttribute(NSFontAttributeName, UIFont::systemFontOfSize(20), {2, 1});
    label->setAttributedText(styled);
    EXPECT_EQ(label->sizeThatFits({1000, 1000}), CGSizeMake(30, 24));  // 5 + 5 + 20 by 23.86
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
