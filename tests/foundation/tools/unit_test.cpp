/*
 * Checks validators, text measures, screen scaling, the review switch and the small view factories
 * by exact values. The validator and text tests need no platform state, while the others run on
 * the UI fixture, whose screen is 320 by 568 unless a test sets another profile. The expected
 * frames follow from that size and the dated text from the fixture's fixed clock. Settings, screen
 * profile and photo browser records are shared state, so a test puts them in place before the call
 * that reads them.
 */
#include <gtest/gtest.h>

#include "foundation/tools/qj_tool.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/graphics/attributed_string.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using UnitTest = nw::test::UiTest;

TEST(UnitValidators, TableOfCases)
{
    // Holds the validator as a function pointer, so one table serves functions with the same
    // signature and a new case is a single row.
    struct Case {
        bool (*check)(const std::string&);
        const char* text;
        bool valid;
    };
    // isMobileNumber wants a 1 and ten more digits, whatever the second digit is; isMobile is
    // stricter and refuses the prefix 146. For 44052418800101001 the weighted sum is
    // 28+36+0+25+16+16+2+8+48+0+0+9+0+5+0+0+2 = 195; 195 mod 11 = 8, and index 8 of the check row
    // is 4, so the number ending in 4 passes and the one ending in 5 fails. isInputCorrect needs
    // one character that is not a blank.
    const Case cases[] = {
        {Unit::isMobileNumber, "13800138000", true},
        {Unit::isMobileNumber, "10000000000", true},
        {Unit::isMobileNumber, "1380013800", false},
        {Unit::isMobileNumber, "23800138000", false},
        {Unit::isMobileNumber, "1380013800a", false},
        {Unit::isMobileNumber, "138001380001", false},
        {Unit::isMobile, "13800138000", true},
        {Unit::isMobile, "14600138000", false},
        {Unit::isEmail, "reader@paper.cn", true},
        {Unit::isEmail, "a.b+c@mail.example.info", true},
        {Unit::isEmail, "reader@paper.museum", false},  // five-letter top-level domain
        {Unit::isEmail, "reader@paper", false},
        {Unit::isEmail, "@paper.cn", false},
        // The check character (ISO 7064 MOD 11-2), worked by hand for the standard's sample
        // 11010519491231002X: the digits 1 1 0 1 0 5 1 9 4 9 1 2 3 1 0 0 2 times the weights
        // 7 9 10 5 8 4 2 1 6 3 7 9 10 5 8 4 2 sum to 167; 167 mod 11 = 2, and index 2 of
        // 1 0 X 9 8 7 6 5 4 3 2 is X.
        {Unit::isIdCardValidation, "11010519491231002X", true},
        {Unit::isIdCardValidation, "11010519491231002x", true},
        {Unit::isIdCardValidation, "440524188001010014", true},
        {Unit::isIdCardValidation, "440524188001010015", false},
        {Unit::isIdCardValidation, "110105491231002", false},  // 15 digits
        {Unit::isIdCardValidation, "", false},
        {Unit::isIdCardValidation, "11010519491331002X", false},  // month 13
        {Unit::isInputCorrect, "   ", false},
        {Unit::isInputCorrect, "", false},
        {Unit::isInputCorrect, " a ", true},
    };
    // The text is added to the message because a failure in the loop would not tell which row it
    // came from.
    for (const auto& c : cases) EXPECT_EQ(c.check(c.text), c.valid) << c.text;
}

TEST(UnitText, MaskedMobileNumbers)
{
    // Characters four to seven become stars and the rest stays, so at least eight characters are
    // needed: seven give an empty text, and eight leave a single digit after the stars.
    EXPECT_EQ(Unit::encodeMobile("13812345678"), "138****5678");
    EXPECT_EQ(Unit::encodeMobile("1234567"), "");
    EXPECT_EQ(Unit::encodeMobile("12345678"), "123****8");
    // A text without content still measures 0.5, not 0, in height here and in width below.
    EXPECT_EQ(Unit::heightWithString("", UIFont::systemFontOfSize(14), 100), 0.5);
}

TEST(UnitText, WidthIsThatOfTheWidestLine)
{
    const UIFont font = UIFont::systemFontOfSize(14);
    // The expected width is measured rather than written down, so the table does not depend on the
    // font's metrics.
    const CGFloat wide = Unit::widthWithString("abcdefgh", font);
    // Without this a function returning one constant width could pass the rows below.
    ASSERT_GT(wide, Unit::widthWithString("ab", font));
    // The widest line decides wherever it stands; an empty line or a line feed at the end adds
    // nothing.
    const std::pair<const char*, CGFloat> cases[] = {
        {"", 0.5},
        {"abcdefgh", wide},
        {"ab\nabcdefgh", wide},
        {"abcdefgh\nab", wide},
        {"ab\n\nabcdefgh\n", wide},
    };
    for (const auto& [text, width] : cases) EXPECT_EQ(Unit::widthWithString(text, font), width) << text;
}

TEST_F(UnitTest, ScreenScalingFactors)
{
    struct Case {
        nw::ScreenProfile profile;
        CGFloat width;
        CGFloat height;
    };
    // The base is a screen of 320 by 568. A 375 wide phone gives 100 * 375 / 320 = 117.1875 and a
    // 414 wide one 129.375. Heights scale on their own, so the 480 high phone shrinks them while
    // its width stays at 100. The pad is not scaled at all.
    const Case cases[] = {
        {nw::ScreenProfile::phone4(), 100, 100},
        {nw::ScreenProfile::phone35(), 100, 100 * 480.0 / 568},
        {nw::ScreenProfile::phone47(), 117.1875, 100 * 667.0 / 568},
        {nw::ScreenProfile::phone55(), 129.375, 100 * 736.0 / 568},
        {nw::ScreenProfile::pad(), 100, 100},
    };
    for (const auto& c : cases) {
        // The profile is global and has to be set before the factors are asked for.
        UIScreen::setProfile(c.profile);
        EXPECT_DOUBLE_EQ(AutoFitWidthHeight::autoFitWidthBase5S(100), c.width);
        EXPECT_DOUBLE_EQ(AutoFitWidthHeight::autoFitHeightBase5S(100), c.height);
    }
}

TEST_F(UnitTest, ReviewSwitchIsOnOnlyForOne)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // With nothing stored yet the switch is off.
    EXPECT_FALSE(Unit::checkIOSSettingReview());
    defaults.setObject(Json(2), "checkIosKeytq");
    EXPECT_FALSE(Unit::checkIOSSettingReview());
    defaults.setObject(Json(1), "checkIosKeytq");
    EXPECT_TRUE(Unit::checkIOSSettingReview());
    defaults.setObject(Json("1"), "checkIosKeytq");
    EXPECT_TRUE(Unit::checkIOSSettingReview());
    // The integer value, as the phone reads it: truncated numbers, a text's leading integer.
    const std::pair<Json, bool> cases[] = {
        {Json(1.5), true}, {Json(0.9), false}, {Json(" 1"), true},  {Json("1.0"), true},
        {Json("12"), false}, {Json("x1"), false}, {Json(true), true}, {Json(-1), false},
    };
    // Worked through: 1.5 is cut to 1 and is on, 0.9 is cut to 0 and is off. The leading blank of
    // " 1" is skipped, "1.0" stops at the point and gives 1, but "12" is 12 and "x1" has no
    // leading integer. True counts as 1, and -1 shows that being non-zero is not enough.
    for (const auto& [value, on] : cases) {
        defaults.setObject(value, "checkIosKeytq");
        EXPECT_EQ(Unit::checkIOSSettingReview(), on) << value.dump();
    }
}

TEST_F(UnitTest, FactoriesAndLines)
{
    // The first number is the top, the second the margin on both sides: 320 - 2 * 15 = 290 wide.
    auto line = RQTool::creatLineView(44, 15);
    EXPECT_EQ(line->frame(), (CGRect{{15, 44}, {290, 1}}));
    EXPECT_EQ(line->backgroundColor(), UIColor::colorWithRGB(0xEEEEEE));

    auto header = Unit::headerView();
    EXPECT_EQ(header->frame(), (CGRect{{0, 0}, {320, 10}}));
    ASSERT_EQ(header->subviews().size(), 1u);
    // The line is the last point of the 10 point header, hence its top at 9.
    EXPECT_EQ(header->subviews()[0]->frame(), (CGRect{{0, 9}, {320, 1}}));

    // The radius is half the height, 30 / 2 = 15, not half the width. Clipping must be on, or the
    // picture would show beyond the round corners.
    auto round = Unit::createImageView(CGRect{{0, 0}, {40, 30}}, true);
    EXPECT_EQ(round->layer()->cornerRadius, 15);
    EXPECT_TRUE(round->clipsToBounds());

    auto label = Unit::createLable(CGRect{{0, 0}, {100, 20}}, "标题", 15);
    EXPECT_EQ(label->text(), "标题");
    // 0 means no limit on the number of lines.
    EXPECT_EQ(label->numberOfLines, 0);
    EXPECT_EQ(label->font.pointSize(), 15);

    Unit::statusWithStyle(UIStatusBarStyleLightContent);
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyleLightContent);
    // The name comes from the clock, so this holds just with the fixture's fixed time.
    EXPECT_EQ(RQTool::creatTimeData(), "2026-12-14-16-00-00");
    EXPECT_EQ(RQTool::removeHTML("a <b>bold</b> c&nbsp;d"), "a  bold  c;d");
}

TEST_F(UnitTest, ListTextFactoriesAndThePhotoBrowser)
{
    auto field = Unit::createTextField(CGRect{{10, 0}, {200, 30}}, "请输入手机号");
    EXPECT_EQ(field->placeholder(), "请输入手机号");
    EXPECT_EQ(field->borderStyle, UITextBorderStyleNone);
    EXPECT_EQ(field->font.pointSize(), 14);

    // The smallest owner a table accepts: with no rows there is no cell to build, so returning
    // null is enough.
    struct Lists : UITableViewDelegate, UITableViewDataSource {
        long numberOfRowsInSection(UITableView&, long) override { return 0; }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override
        {
            return nullptr;
        }
    };
    auto owner = std::make_shared<Lists>();
    auto table = Unit::createTableView(CGRect{{0, 64}, {320, 504}}, owner);
    EXPECT_EQ(table->style(), UITableViewStylePlain);
    // One object is passed in and serves as both data source and delegate. The casts turn the
    // owner into the base types the table hands out.
    EXPECT_EQ(table->dataSource(), std::shared_ptr<UITableViewDataSource>(owner));
    EXPECT_EQ(table->delegate(), std::shared_ptr<UIScrollViewDelegate>(owner));

    // The content is three pages of 320 wide, and a null delegate is accepted.
    auto scroll = Unit::createScrollView(CGRect{{0, 0}, {320, 200}}, nullptr, CGSize{960, 200});
    EXPECT_EQ(scroll->contentSize(), (CGSize{960, 200}));
    EXPECT_TRUE(scroll->pagingEnabled);
    EXPECT_FALSE(scroll->bounces || scroll->showsHorizontalScrollIndicator || scroll->showsVerticalScrollIndicator);

    NSAttributedString price = Unit::string("¥99.00");
    NSRange range;
    // Fills range with the stretch over which the attributes hold; its length equals that of the
    // text, so the whole price is struck through.
    auto attributes = price.attributesAtIndex(0, &range);
    EXPECT_EQ(range.length, price.length());
    EXPECT_EQ(std::get<long>(attributes.at(NSStrikethroughStyleAttributeName)), NSUnderlineStyleSingle);

    // The records are static, so earlier openings would upset the count of two below.
    nw::PhotoBrowser::resetRecords();
    auto avatar = Unit::createImageView(CGRect{{0, 0}, {40, 40}}, true);
    RQTool::showImageView(avatar, "http://img.example.cn/a.jpg");
    std::vector<std::shared_ptr<UIImageView>> views;
    std::vector<std::string> urls;
    // One more picture than the browser takes: ten go in and nine arrive, while the start index of
    // 2 is kept.
    for (int i = 0; i < 10; ++i) {
        views.push_back(Unit::createImageView(CGRect{{0, 0}, {40, 40}}, false));
        urls.push_back("http://img.example.cn/" + std::to_string(i) + ".jpg");
    }
    RQTool::showImageViews(views, urls, 2);
    const auto& opened = nw::PhotoBrowser::openedBrowsers();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].urls, (std::vector<std::string>{"http://img.example.cn/a.jpg"}));
    // The record refers to the source view weakly, so it must be locked, and the view has to be
    // alive here.
    EXPECT_EQ(opened[0].sourceViews[0].lock(), avatar);
    EXPECT_EQ(opened[1].urls.size(), 9u);
    EXPECT_EQ(opened[1].startIndex, 2u);
}

TEST_F(UnitTest, KeyboardCoveredHeight)
{
    // Starts at a value no check expects, so a notification that did not arrive cannot pass as a
    // covered height of 0.
    CGFloat covered = -1;
    // The observer writes to the local variable above, which must therefore outlive the token;
    // declared first, it is destroyed last.
    [[maybe_unused]] auto token = NSNotificationCenter::defaultCenter().addObserverForName(
        UIKeyboardWillChangeFrameNotification, nullptr,
        [&](const NSNotification& note) { covered = QJTool::positionWithNotification(note); });
    nw::Keyboard::postKeyboardNotification(UIKeyboardWillChangeFrameNotification, CGRect{{0, 568}, {320, 0}},
                                           CGRect{{0, 316}, {320, 252}});
    // The keyboard's top ends at 316, so 568 - 316 = 252 points are covered.
    EXPECT_EQ(covered, 252);
    // The end frame is still 252 high but starts at 568, below the screen, so the answer comes
    // from where the keyboard ends up and not from its height.
    nw::Keyboard::postKeyboardNotification(UIKeyboardWillChangeFrameNotification, CGRect{{0, 316}, {320, 252}},
                                           CGRect{{0, 568}, {320, 252}});
    EXPECT_EQ(covered, 0);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
