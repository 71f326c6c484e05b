#include <gtest/gtest.h>

#include "news/home/cells/dovuza_adv_cell.hpp"
#include "news/home/cells/dovuza_cell.hpp"
#include "news/home/cells/picture_rows.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/screen.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class NewsRowsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useFixedTextMetric();
    }

    static std::shared_ptr<DOVuza> item(std::int64_t type, std::int64_t big, const std::string& pictures)
    {
        auto news = std::make_shared<DOVuza>();
        news->tlilte = "塔恩威克地铁三号线今日全线贯通";
        news->articletype = type;
        news->isbigimgmodal = big;
        news->breviaryimges = pictures;
        news->updatetime = "2026-12-14 07:00:00";
        news->clickNum = 5230;
        return news;
    }

    static std::shared_ptr<DOVuzaCell> cellFor(const std::shared_ptr<DOVuza>& news)
    {
        auto cell = UITableViewCell::withStyle<DOVuzaCell>(UITableViewCellStyleSubtitle, DOVuzaCell::kIdentifier);
        cell->setModel(news);
        return cell;
    }
};

TEST_F(NewsRowsTest, RowHeightsFollowTheScreen)
{
    // Guards the scaled measures: thumbnails and ads scale with tall screens, not on 320 x 480.
    struct Case {
        ScreenProfile profile;
        CGFloat thumbnail, pictureWidth, pictureHeight;
    };
    const Case cases[] = {
        {ScreenProfile::phone4(), 90, 100, 70},
        {ScreenProfile::phone47(), 102.2007, 117.1875, 82.2007},
        {ScreenProfile::phone35(), 90, 100, 70},
    };
    for (const auto& c : cases) {
        UIScreen::setProfile(c.profile);
        auto cell = cellFor(item(0, 0, "a.jpg"));
        EXPECT_NEAR(cell->cellHeight(), c.thumbnail, 1e-4) << c.profile.points.height;
        EXPECT_NEAR(cell->imgViewBreviary->frame().size.width, c.pictureWidth, 1e-4) << c.profile.points.height;
        EXPECT_NEAR(cell->imgViewBreviary->frame().size.height, c.pictureHeight, 1e-4) << c.profile.points.height;
        auto ad = std::make_shared<DOVuzaAdv>();
        ad->pname = "订阅晚报";
        auto adCell = UITableViewCell::withStyle<DOVuzaAdvCell>(UITableViewCellStyleSubtitle, DOVuzaAdvCell::kIdentifier);
        adCell->setModel(ad);
        EXPECT_NEAR(adCell->cellHeight(), c.thumbnail, 1e-4) << c.profile.points.height;
    }
    UIScreen::setProfile(ScreenProfile::phone35());
    auto view = UIView::make<DOVuzaAdvView>();
    view->setModel(std::make_shared<DOVuzaAdv>());
    EXPECT_DOUBLE_EQ(view->viewHeight(), 142);
}

TEST_F(NewsRowsTest, LayoutsByKind)
{
    // Guards the three layouts: big picture h + 181, galleries of two or three tiles, marks and
    // the play icon only where they belong.
    auto big = cellFor(item(9, 1, "a.jpg"));
    EXPECT_DOUBLE_EQ(big->cellHeight(), big->lblTitle->frame().size.height + 181);
    EXPECT_DOUBLE_EQ(big->imgViewBreviary->frame().size.width, 300);
    EXPECT_FALSE(big->playView->hidden());

    auto three = cellFor(item(0, 0, ""));
    three->setModel(item(10, 0, "a.jpg,b.jpg,c.jpg"));
    EXPECT_FALSE(three->imgViewBreviarySub2->hidden());
    EXPECT_DOUBLE_EQ(three->imgViewBreviary->frame().size.width, (320.0 - 40) / 3);
    // The same row reused for two pictures hides the third tile.
    three->setModel(item(10, 1, "a.jpg,b.jpg"));
    EXPECT_TRUE(three->imgViewBreviarySub2->hidden());
    EXPECT_FALSE(three->imgViewBreviarySub1->hidden());
    EXPECT_DOUBLE_EQ(three->imgViewBreviary->frame().size.width, (320.0 - 30) / 2);
    EXPECT_EQ(three->lblTime->text(), "");
    EXPECT_EQ(three->lblMark->text(), "");
    EXPECT_TRUE(three->playView->hidden());

    // An ordinary item shows no mark; its time starts at the title's left edge.
    auto plain = cellFor(item(0, 0, "a.jpg"));
    EXPECT_EQ(plain->lblMark->text(), "");
    EXPECT_DOUBLE_EQ(plain->lblTime->frame().origin.x, plain->lblTitle->frame().origin.x);
    auto marked = cellFor(item(7, 0, "a.jpg"));
    EXPECT_EQ(marked->lblMark->text(), "突发");
    EXPECT_DOUBLE_EQ(marked->lblTime->frame().origin.x, CGRectGetMaxX(marked->lblMark->frame()) + 10);
    EXPECT_TRUE(marked->playView->hidden());
}

TEST_F(NewsRowsTest, PlaceholderAdsAndStripsTakeNoHeight)
{
    // Guards the empty slot and the empty strip: height 0, views hidden, the cell kept.
    auto placeholder = UITableViewCell::withStyle<DOVuzaAdvCell>(UITableViewCellStyleSubtitle, DOVuzaAdvCell::kIdentifier);
    placeholder->setModel(std::make_shared<DOVuzaAdv>());
    EXPECT_DOUBLE_EQ(placeholder->cellHeight(), 0);
    EXPECT_TRUE(placeholder->contentView()->hidden());

    auto strip = UITableViewCell::withStyle<DOVuzaAdvCellB>(UITableViewCellStyleSubtitle, DOVuzaAdvCellB::kIdentifier);
    strip->setData({});
    EXPECT_DOUBLE_EQ(strip->cellHeight(), 0);
    auto ad = std::make_shared<DOVuzaAdv>();
    ad->pname = "新车上市";
    strip->setData({ad, ad});
    EXPECT_EQ(strip->scrollView->subviews().size(), 2u);
    strip->setData({ad});
    EXPECT_EQ(strip->scrollView->subviews().size(), 1u);
}

TEST_F(NewsRowsTest, HeightsWithoutACellAreTheFilledCellsHeights)
{
    // Guards the lists' height callbacks, which no longer make a cell per row: each row class's
    // heightFor gives what its filled cell reports, for every layout, on small and tall screens.
    for (const auto& profile : {ScreenProfile::phone4(), ScreenProfile::phone47(), ScreenProfile::phone35()}) {
        UIScreen::setProfile(profile);
        auto longTitle = item(0, 1, "a.jpg");
        longTitle->tlilte = "塔恩威克地铁三号线今日全线贯通，沿线二十一座车站同步开通运营，市民乘车出行更加便利";
        auto longGallery = item(10, 0, "a.jpg,b.jpg,c.jpg");
        longGallery->tlilte = longTitle->tlilte;
        for (const auto& news : {item(0, 0, "a.jpg"), item(9, 0, ""), item(7, 1, "a.jpg"), longTitle,
                                 item(10, 0, "a.jpg"), item(10, 1, "a.jpg,b.jpg,c.jpg"), longGallery}) {
            EXPECT_DOUBLE_EQ(DOVuzaCell::heightFor(*news), cellFor(news)->cellHeight())
                << profile.points.height << " type " << news->articletype << " big " << news->isbigimgmodal;
        }
        for (const std::string name : {"订阅晚报", ""}) {
            auto ad = std::make_shared<DOVuzaAdv>();
            ad->pname = name;
            auto cell = UITableViewCell::withStyle<DOVuzaAdvCell>(UITableViewCellStyleSubtitle, DOVuzaAdvCell::kIdentifier);
            cell->setModel(ad);
            EXPECT_DOUBLE_EQ(DOVuzaAdvCell::heightFor(ad.get()), cell->cellHeight()) << name;
            auto strip = UITableViewCell::withStyle<DOVuzaAdvCellB>(UITableViewCellStyleSubtitle, DOVuzaAdvCellB::kIdentifier);
            for (const std::vector<std::shared_ptr<DOVuzaAdv>>& data : {std::vector<std::shared_ptr<DOVuzaAdv>>{},
                                                                        std::vector<std::shared_ptr<DOVuzaAdv>>{ad, ad}}) {
                strip->setData(data);
                EXPECT_DOUBLE_EQ(DOVuzaAdvCellB::heightFor(data), strip->cellHeight()) << data.size();
            }
        }
        EXPECT_DOUBLE_EQ(DOVuzaAdvCell::heightFor(nullptr), 0);
    }
}

TEST_F(NewsRowsTest, AHugeRecordCostsWhatItsRowShows)
{
    // Guards a record whose texts are 1 MB each: measuring its row laid out the whole title in
    // Pango (minutes); now the title costs the lines its row gives it, the time text one line.
    setTextMetric(TextMetric::real);
    std::string huge;
    const std::string words = "塔恩威克地铁三号线今日全线贯通 Tarnwick line three opens ";
    while (huge.size() < (1u << 20)) huge += words;
    // A thumbnail, a big picture and a gallery row.
    for (const auto& [type, big] : {std::pair<std::int64_t, std::int64_t>{7, 0}, {7, 1}, {10, 0}}) {
        auto record = item(type, big, "a.jpg");
        record->tlilte = huge;
        record->updatetime = huge;
        // The same title cut short, still many lines long: the row gives it the same lines.
        auto shorter = item(type, big, "a.jpg");
        shorter->tlilte = huge.substr(0, 600);
        const std::size_t before = realEngineUnitsLaidOut();
        const CGFloat height = DOVuzaCell::heightFor(*record);
        auto cell = cellFor(record);
        const std::size_t work = realEngineUnitsLaidOut() - before;
        EXPECT_LT(work, 30000u) << type << " " << big;
        EXPECT_DOUBLE_EQ(height, cell->cellHeight()) << type << " " << big;
        EXPECT_DOUBLE_EQ(height, DOVuzaCell::heightFor(*shorter)) << type << " " << big;
        EXPECT_LE(cell->lblTime->frame().size.width, 320) << type << " " << big;
    }
}

TEST_F(NewsRowsTest, LiveRowsShowTheirStateAndTipWidth)
{
    // Guards the live states: a running live never shows the tip, an announced one never the count.
    struct Case {
        const char* state;
        bool tip, count;
    };
    const Case cases[] = {{"正在直播", false, true}, {"直播预告", true, false}, {"已结束", false, true}};
    for (const auto& c : cases) {
        auto live = std::make_shared<DOVuzaLive>();
        live->stateinfo = c.state;
        live->dayinfo = "明天";
        live->LiveStartTime = "2026-12-15 19:30:00";
        auto cell = UITableViewCell::withStyle<DOVuzaLiveCell>(UITableViewCellStyleSubtitle, DOVuzaLiveCell::kIdentifier);
        cell->setModel(live);
        EXPECT_EQ(!cell->lblTip->hidden(), c.tip) << c.state;
        EXPECT_EQ(!cell->btnNumber->hidden(), c.count) << c.state;
        if (c.tip) {
            EXPECT_EQ(cell->lblTip->text(), "明天19:30");
        }
    }
    struct Width {
        ScreenProfile profile;
        CGFloat tip;
    };
    for (const auto& w : {Width{ScreenProfile::phone35(), 150}, Width{ScreenProfile::phone47(), 150.0 * 375 / 320}}) {
        UIScreen::setProfile(w.profile);
        auto cell = UITableViewCell::withStyle<DOVuzaLiveCell>(UITableViewCellStyleSubtitle, DOVuzaLiveCell::kIdentifier);
        cell->setFrame(CGRectMake(0, 0, 320, 160));
        cell->setModel(std::make_shared<DOVuzaLive>());
        cell->layoutIfNeeded();
        EXPECT_NEAR(cell->lblTip->frame().size.width, w.tip, 1e-9) << w.profile.points.height;
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
