/*
 * Builds tab bars from item lists and checks their geometry, highlight and reports to the
 * delegate. fiveItems() supplies the items, Recorder keeps each reported index in order, and
 * chosen() reads the highlight back from the bar's own views. Taps go through nw::tapView once the
 * bar is in the window, so a test covers the way from touch to highlight and report. Further tests
 * cover skipped entries, title lists that are too short, and the title size for two screen
 * profiles.
 */
#include <gtest/gtest.h>

#include "platform/graphics/image.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/bars/kw_tab_bar.hpp"

namespace {
namespace NW_UNITY_ID {

class Recorder : public KWTabBarDelegate {
public:
    std::vector<long> indices;
    void didSelectTabIndex(KWTabBar&, long index) override { indices.push_back(index); }
};

class KWTabBarTest : public nw::test::UiTest {
protected:
    // Every item gets two pictures of its own.
    static KWTabBarItem item(const std::string&)
    {
        // The two images must be separate objects: chosen() compares the shown image with
        // selectedImage, and a shared one would make every icon count as chosen.
        return KWTabBarItem{UIImage::imageWithCGImage(CGImage::create(2, 2)),
                            UIImage::imageWithCGImage(CGImage::create(2, 2))};
    }

    std::vector<std::optional<KWTabBarItem>> fiveItems()
    {
        return {item("news"), item("gov"), item("square"), item("mall"), item("me")};
    }

    // Which positions show chosen: icon, title colour and the button's selected state agree.
    static std::vector<long> chosen(const KWTabBar& bar)
    {
        std::vector<long> result;
        for (long i = 0; i < static_cast<long>(bar.contentMutableArray.size()); ++i) {
            const bool icon = bar.iconAt(i)->image() == bar.contentMutableArray[i].selectedImage;
            const bool red = bar.titleLabelAt(i)->textColor == KWTabBar::selectedTitleColor();
            const bool selected = bar.buttonAt(i)->selected();
            // The three signs are read independently, so a bar that updates only some of them
            // fails here; the returned list itself rests on the selected state alone.
            EXPECT_EQ(icon, red);
            EXPECT_EQ(icon, selected);
            if (selected) result.push_back(i);
        }
        return result;
    }
};

TEST_F(KWTabBarTest, FiveItemsShareTheWidthEquallyWithCentredIcons)
{
    auto bar = KWTabBar::make(CGRect{{0, 519}, {320, 49}}, fiveItems(), {"新闻", "政务", "广场", "商城", "我的"});
    for (long i = 0; i < 5; ++i) {
        // 320 / 5 = 64 points each, and a 20-point icon is centred at (64 - 20) / 2 = 22.
        EXPECT_EQ(bar->buttonAt(i)->frame(), (CGRect{{64.0 * static_cast<CGFloat>(i), 0}, {64, 49}}));
        EXPECT_EQ(bar->buttonAt(i)->tag, 100 + i);
        EXPECT_EQ(bar->iconAt(i)->frame(), (CGRect{{22, 5}, {20, 20}}));
        EXPECT_EQ(bar->titleLabelAt(i)->frame(), (CGRect{{0, 26}, {64, 20}}));
        EXPECT_EQ(bar->titleLabelAt(i)->font.pointSize(), 12);
    }
    EXPECT_EQ(bar->titleLabelAt(3)->text(), "商城");
    EXPECT_EQ(bar->backgroundColor(), UIColor::colorWithRGB(0xfbfbfb));
    EXPECT_EQ(chosen(*bar), std::vector<long>{0});
}

TEST_F(KWTabBarTest, PositionThreeIsReportedWithoutMovingTheHighlight)
{
    auto bar = KWTabBar::make(CGRect{{0, 519}, {320, 49}}, fiveItems(), {"新闻", "政务", "广场", "商城", "我的"});
    window->addSubview(bar);
    auto recorder = std::make_shared<Recorder>();
    bar->delegate = recorder;

    nw::tapView(bar->buttonAt(1));
    EXPECT_EQ(chosen(*bar), std::vector<long>{1});
    nw::tapView(bar->buttonAt(3));
    EXPECT_EQ(chosen(*bar), std::vector<long>{1});
    // currentSelected follows the tap to 3 while the highlight stays on 1, so the two values may
    // differ and neither can stand in for the other.
    EXPECT_EQ(bar->currentSelected, 3);
    nw::tapView(bar->buttonAt(4));
    EXPECT_EQ(chosen(*bar), std::vector<long>{4});
    EXPECT_EQ(recorder->indices, (std::vector<long>{1, 3, 4}));

    bar->delegate.reset();
    nw::tapView(bar->buttonAt(0));  // no delegate: the highlight still moves
    EXPECT_EQ(chosen(*bar), std::vector<long>{0});

    // The valid positions are 0 to 4; index 7 matches no button, and the old highlight is cleared
    // rather than kept.
    bar->selectButton(7);
    EXPECT_TRUE(chosen(*bar).empty());
}

TEST_F(KWTabBarTest, SkippedEntriesKeepTitlesWithTheirItemsAndShortTitleListsAreSafe)
{
    std::vector<std::optional<KWTabBarItem>> items{item("home"), std::nullopt, item("category"), item("cart")};
    // The empty second entry takes its title with it: "分类" stays with the third item, and the
    // fourth item finds no title and shows an empty one. Three buttons remain, each 300 / 3 = 100
    // wide, so the last starts at 200.
    auto bar = KWTabBar::make(CGRect{{0, 0}, {300, 49}}, items, {"首页", "（无）", "分类"});
    ASSERT_EQ(bar->contentMutableArray.size(), 3u);
    EXPECT_EQ(bar->buttonAt(2)->frame(), (CGRect{{200, 0}, {100, 49}}));
    EXPECT_EQ(bar->titleLabelAt(0)->text(), "首页");
    EXPECT_EQ(bar->titleLabelAt(1)->text(), "分类");
    EXPECT_EQ(bar->titleLabelAt(2)->text(), "");
    EXPECT_EQ(bar->buttonAt(3), nullptr);

    auto empty = KWTabBar::make(CGRect{{0, 0}, {320, 49}}, {}, {});
    EXPECT_TRUE(empty->subviews().empty());
}

TEST_F(KWTabBarTest, TitlesAreLargerOnLargePhones)
{
    // The profile is set before the bar is made, and set again before the second bar, so each bar
    // is built under the phone it is checked for.
    UIScreen::setProfile(nw::ScreenProfile::phone55());
    auto large = KWTabBar::make(CGRect{{0, 0}, {414, 49}}, fiveItems(), {"a", "b", "c", "d", "e"});
    EXPECT_EQ(large->titleLabelAt(0)->font.pointSize(), 14);
    UIScreen::setProfile(nw::ScreenProfile::phone4());
    auto small = KWTabBar::make(CGRect{{0, 0}, {320, 49}}, fiveItems(), {"a", "b", "c", "d", "e"});
    EXPECT_EQ(small->titleLabelAt(0)->font.pointSize(), 12);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
