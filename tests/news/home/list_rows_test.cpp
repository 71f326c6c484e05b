#include <gtest/gtest.h>

#include <limits>

#include "news/home/list_rows.hpp"
#include "platform/core/user_defaults.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using news::NewsRow;
using news::NewsRows;
using Kind = NewsRow::Kind;

NewsRows newsRows(int count)
{
    NewsRows rows;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<DOVuza>();
        item->newsid = i + 1;
        rows.push_back(NewsRow::ofNews(item));
    }
    return rows;
}

std::shared_ptr<DOVuzaAdv> slotAd(std::int64_t slot)
{
    auto ad = std::make_shared<DOVuzaAdv>();
    ad->pid = 100 + slot % 1000;  // the extreme slots of the tests stay within range
    ad->pname = "广告" + std::to_string(slot);
    ad->newscateshow = slot;
    return ad;
}

// Ads for the given slots, and a carousel list (of `carousel` ads) when `carousel` is not negative.
std::shared_ptr<DOVuzaListAdv> listAds(std::vector<std::int64_t> slots, int carousel)
{
    auto adv = std::make_shared<DOVuzaListAdv>();
    for (auto slot : slots) adv->adlist.push_back(slotAd(slot));
    if (carousel >= 0) {
        adv->lunbolistSource = Json::array();
        for (int i = 0; i < carousel; ++i) adv->lunbolist.push_back(slotAd(50 + i));
    }
    return adv;
}

// The layout as a text: "n" a news row, "C" the carousel, a digit the slot of an ad, "-" a placeholder.
std::string layoutOf(const NewsRows& rows)
{
    std::string text;
    for (const auto& row : rows) {
        if (row.kind == Kind::News) text += 'n';
        else if (row.kind == Kind::AdCarousel) text += 'C';
        else if (row.isPlaceholderAd()) text += '-';
        else text += static_cast<char>('0' + row.ad->newscateshow);
    }
    return text;
}

TEST(ListAdsInsertion, OneSlotAfterEveryThreeNewsRowsAndTheCarouselSecond)
{
    // Guards the slot arithmetic: slots after every three news rows, never at or past the end.
    struct Case {
        const char* name;
        int rows;
        std::vector<std::int64_t> slots;
        int carousel;  // -1: no carousel list in the reply
        const char* layout;
    };
    const Case cases[] = {
        {"one row: no carousel, no ad", 1, {0, 1}, 2, "n"},
        {"two rows: carousel only", 2, {0, 1}, 2, "nCn"},
        {"ten rows with a carousel", 10, {0, 1}, 2, "nCnnn0nnn1nnn"},
        {"ten rows without a carousel list", 10, {0, 1}, -1, "nnnn0nnn1nnn"},
        {"slot 1 missing: a placeholder", 10, {0, 2}, 2, "nCnnn0nnn-nnn"},
        {"an empty carousel list still takes row 1", 10, {0, 2}, 0, "nCnnn0nnn-nnn"},
        {"no ads and an empty carousel list", 10, {}, 0, "nCnnnnnnnnn"},
        {"no ads at all", 10, {}, -1, "nnnnnnnnnn"},
        // Slot numbers whose triple overflows: no slot of theirs, placeholders instead.
        {"the largest slot number", 10, {0, std::numeric_limits<std::int64_t>::max()}, 2, "nCnnn0nnn-nnn"},
        {"the smallest slot number", 10, {std::numeric_limits<std::int64_t>::min(), 1}, 2, "nCnnn-nnn1nnn"},
        {"a negative slot", 10, {-1, 1}, -1, "nnnn-nnn1nnn"},
    };
    for (const auto& c : cases) {
        auto adv = listAds(c.slots, c.carousel);
        EXPECT_EQ(layoutOf(news::insertListAds(newsRows(c.rows), adv.get())), c.layout) << c.name;
    }
    EXPECT_EQ(layoutOf(news::insertListAds(newsRows(5), nullptr)), "nnnnn");
}

TEST(ListAdsInsertion, ASecondPageIsLaidOutAgainOverAllRows)
{
    // Guards load-more: the earlier slots are taken out and laid out again over 20 news rows.
    auto adv = listAds({0, 1}, 2);
    auto first = news::insertListAds(newsRows(10), adv.get());
    auto rows = news::newsRowsOnly(first);
    auto more = newsRows(10);
    rows.insert(rows.end(), more.begin(), more.end());
    auto second = news::insertListAds(rows, adv.get());
    ASSERT_EQ(second.size(), 27u);
    std::vector<std::size_t> slots;
    for (std::size_t i = 0; i < second.size(); ++i)
        if (second[i].kind == Kind::Ad) slots.push_back(i);
    EXPECT_EQ(slots, (std::vector<std::size_t>{5, 9, 13, 17, 21, 25}));
    EXPECT_EQ(layoutOf(second), "nCnnn0nnn1nnn-nnn-nnn-nnn-n");
}

class ChannelOrderTest : public PlatformTest {};

std::vector<std::shared_ptr<DOVuzaCategory>> channelsNamed(std::vector<std::string> titles)
{
    std::vector<std::shared_ptr<DOVuzaCategory>> channels;
    std::int64_t id = 1;
    for (auto& title : titles) {
        auto channel = std::make_shared<DOVuzaCategory>();
        channel->mobilecolumnid = id++;
        channel->mobilecolumnname = title;
        channels.push_back(channel);
    }
    return channels;
}

std::vector<std::string> titlesOf(const std::vector<std::shared_ptr<DOVuzaCategory>>& channels)
{
    std::vector<std::string> titles;
    for (const auto& channel : channels) titles.push_back(channel->mobilecolumnname);
    return titles;
}

TEST_F(ChannelOrderTest, SavedTitlesComeFirstInSavedOrderTheRestInServerOrder)
{
    // Guards the member's order: saved order wins, new and removed channels follow.
    using Titles = std::vector<std::string>;
    struct Case {
        Titles server;
        std::optional<Titles> saved;
        Titles ordered;
    };
    const Case cases[] = {
        {{"A", "B", "C"}, std::nullopt, {"A", "B", "C"}},
        {{"A", "B", "C"}, Titles{"A", "C"}, {"A", "C", "B"}},
        {{"C", "A"}, Titles{"A", "C"}, {"A", "C"}},
        {{"A", "B"}, Titles{"B", "gone", "A"}, {"B", "A"}},
    };
    for (const auto& c : cases) EXPECT_EQ(titlesOf(news::orderChannels(channelsNamed(c.server), c.saved)), c.ordered);
}

TEST_F(ChannelOrderTest, AnEmptySavedListCountsAsNone)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_FALSE(news::savedNavTitles());
    defaults.setObject(Json::array(), news::kNavColumnsKey);
    EXPECT_FALSE(news::savedNavTitles());
    defaults.setObject(Json::array({"头条", "图集"}), news::kNavColumnsKey);
    EXPECT_EQ(news::savedNavTitles(), (std::vector<std::string>{"头条", "图集"}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
