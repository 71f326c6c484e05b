// Red-envelope grabbing as the member meets it, and the grab record.
#include "activities/list/rob_red_view_controller.hpp"
#include "activities/list/wm_red_base_class.hpp"
#include "platform/core/text.hpp"
#include "tests/activities/draws/draws_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

// The ranges of a text shown in a colour.
std::vector<NSRange> colouredRanges(const NSAttributedString& text)
{
    // The enumeration covers the whole text and also reports stretches without a colour. Those
    // come with an empty value and are skipped.
    std::vector<NSRange> ranges;
    text.enumerateAttribute(NSForegroundColorAttributeName, NSMakeRange(0, text.length()),
                            [&](const auto& value, NSRange range, bool*) {
                                if (value) ranges.push_back(range);
                            });
    return ranges;
}

class RedEnvelopeTest : public DrawsTest {
protected:
    void SetUp() override
    {
        DrawsTest::SetUp();
        // Signed in by default, because a grab without a member leads to the login page instead of
        // a request.
        signIn(kPhoneMember);
    }
    std::shared_ptr<RobRedViewController> openGrabbing()
    {
        return open(UIViewController::make<RobRedViewController>());
    }
};

// Guards the record's round trip: numbers and numeric texts alike, null as absent.
TEST(WMRedBaseClassTest, ReadsNumbersAndTextsAndLeavesNullOut)
{
    // One field of each sort: the text "1" and the fraction 2.0 become whole numbers, the null
    // gift counts as absent, and extra is no field of the record.
    auto record = WMRedBaseClass::modelObjectWithDictionary(
        {{"state", "1"}, {"recode", 2.0}, {"gift", nullptr}, {"msg", "恭喜"}, {"userid", 57}, {"extra", 1}});
    EXPECT_EQ(record->state, 1);
    EXPECT_EQ(record->recode, 2);
    EXPECT_FALSE(record->gift);
    const Json back = record->dictionaryRepresentation();
    // Absent fields are left out of the dictionary rather than written as null, and unknown keys
    // do not survive the round trip.
    EXPECT_FALSE(back.contains("gift"));
    EXPECT_FALSE(back.contains("extra"));
    EXPECT_EQ(back["msg"], "恭喜");
    EXPECT_EQ(WMRedBaseClass::modelObjectWithDictionary({{"recode", 2}})->recode, 2);
    // An array in place of an object does not fail: it gives a record with no fields set.
    EXPECT_EQ(WMRedBaseClass::modelObjectWithDictionary(Json::array())->dictionaryRepresentation(), Json::object());
}

// Guards the amounts shown: exact cents, at most two decimals, no trailing zeros.
TEST(RobRedAmountTest, AmountsShowInYuanWithoutTrailingZeros)
{
    // Numbers and texts take the same path: 1.10 and "2.00" lose their trailing zeros and become
    // 1.1 and 2, while "1.25" keeps both decimals.
    const std::vector<std::pair<Json, std::string>> cases = {
        {5, "￥5"}, {0.5, "￥0.5"}, {"1.25", "￥1.25"}, {1.10, "￥1.1"}, {"2.00", "￥2"}};
    for (const auto& [recode, shown] : cases) EXPECT_EQ(RobRedViewController::amountText(recode), shown) << recode;
    // Text that is no number, and null, give no amount at all instead of "￥0".
    EXPECT_FALSE(RobRedViewController::amountText("abc"));
    EXPECT_FALSE(RobRedViewController::amountText(nullptr));
}

// Guards the counter: the number red from the ninth character for its length.
TEST(RobRedCounterTest, TheCountIsRedFromTheNinthCharacter)
{
    // The words before the number take seven characters and a space, so it starts at location 8,
    // counted from zero. "12" gives the range 8 with length 2. The digits are ASCII, so the byte
    // size of the count equals its length in characters.
    for (const std::string count : {"3", "12", "0"}) {
        const auto ranges = colouredRanges(RobRedViewController::counterText(count));
        // Exactly one coloured range: the words before and after the number must stay uncoloured.
        // Asserted because the lines below index into the list.
        ASSERT_EQ(ranges.size(), 1u) << count;
        EXPECT_EQ(ranges[0].location, 8u);
        EXPECT_EQ(ranges[0].length, count.size());
    }
}

// Guards the screen: the status on opening, one grab at a time, a win's overlay and a refusal.
TEST_F(RedEnvelopeTest, StatusThenOneGrabAtATime)
{
    transport().on("", "get.onlineshop.redpackedetail",
                   Reply::json({{"data", {{{"iswinner", 0}, {"residue", 12}}}}, {"verification", 1}}));
    // The 1.0 s delay keeps the first grab under way while the second is made. With an immediate
    // reply the test could not tell a blocked grab from a finished one.
    transport().on("", "set.onlineshop.redpackedetail",
                   Reply::json({{"data", {{{"state", 1}, {"recode", 0.5}, {"gift", "2024.12.31"}}}}, {"verification", 1}},
                               1.0));
    auto screen = openGrabbing();
    EXPECT_EQ(screen->robSurplusCountLB->text(), "今日抢红包还剩 12 次");
    screen->grab();
    screen->grab();
    // Passes the 1.0 s of the reply, so the overlay is there to be read.
    advance(1.5);
    EXPECT_EQ(transport().requestsNamed("set.onlineshop.redpackedetail").size(), 1u);
    ASSERT_TRUE(screen->received);
    // With state 1 the recode is the amount won, and gift is the date the envelope is valid until.
    EXPECT_EQ(screen->received->RedLB->text(), "￥0.5");
    EXPECT_EQ(screen->received->validDateLabel->text(), "有效期至:2024.12.31");

    // Replaces the winning reply. With state 0 the same recode field is the number of grabs left,
    // so 2 goes into the counter and not into an amount.
    transport().on("", "set.onlineshop.redpackedetail",
                   Reply::json({{"data", {{{"state", 0}, {"recode", 2}, {"msg", "今天的红包已抢完"}}}}, {"verification", 1}}));
    // A new grab is accepted once the earlier one has been answered, even after a win.
    screen->grab();
    pump();
    EXPECT_EQ(screen->robSurplusCountLB->text(), "今日抢红包还剩 2 次");
    EXPECT_EQ(screen->robResultLB->text(), "今天的红包已抢完");

    // After signing out, the grab opens the login page. The last opened page is compared, after
    // making sure there is one.
    signOut();
    screen->grab();
    pump();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().first, "LoginViewController");
}

TEST_F(RedEnvelopeTest, NoActivityAndAWinnerSayTheirText)
{
    // The status is asked for on opening, so each reply must be in place before its screen is
    // opened. An empty data list means there is no activity.
    transport().once("", "get.onlineshop.redpackedetail", Reply::json({{"data", Json::array()}, {"verification", 1}}));
    auto none = openGrabbing();
    EXPECT_EQ(none->robResultLB->text(), "暂无任何活动，感谢您的关注！");
    transport().once("", "get.onlineshop.redpackedetail",
                     Reply::json({{"data", {{{"iswinner", 1}, {"residue", 3}}}}, {"verification", 1}}));
    auto winner = openGrabbing();
    // The server still reports 3 left, but a winner may not grab again, so the counter shows 0.
    EXPECT_EQ(winner->robSurplusCountLB->text(), "今日抢红包还剩 0 次");
    EXPECT_EQ(winner->robResultLB->text(), "活动期间每位用户只能抢一次红包哦！");
}

}  // namespace NW_UNITY_ID
}  // namespace
