#include <gtest/gtest.h>

#include "foundation/tools/unit.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/screen.hpp"
#include "tests/support/ui_test.hpp"

namespace {

using UnitTest = nw::test::UiTest;

TEST(UnitValidators, TableOfCases)
{
    struct Case {
        bool (*check)(const std::string&);
        const char* text;
        bool valid;
    };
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
        // Sample numbers of the national standard for the check character.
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
    for (const auto& c : cases) EXPECT_EQ(c.check(c.text), c.valid) << c.text;
}

TEST(UnitText, MaskedMobileNumbers)
{
    EXPECT_EQ(Unit::encodeMobile("13812345678"), "138****5678");
    EXPECT_EQ(Unit::encodeMobile("1234567"), "");
    EXPECT_EQ(Unit::encodeMobile("12345678"), "123****8");
    EXPECT_EQ(Unit::heightWithString("", UIFont::systemFontOfSize(14), 100), 0.5);
}

TEST_F(UnitTest, ScreenScalingFactors)
{
    struct Case {
        nw::ScreenProfile profile;
        CGFloat width;
        CGFloat height;
    };
    const Case cases[] = {
        {nw::ScreenProfile::phone4(), 100, 100},
        {nw::ScreenProfile::phone35(), 100, 100 * 480.0 / 568},
        {nw::ScreenProfile::phone47(), 117.1875, 100 * 667.0 / 568},
        {nw::ScreenProfile::phone55(), 129.375, 100 * 736.0 / 568},
        {nw::ScreenProfile::pad(), 100, 100},
    };
    for (const auto& c : cases) {
        UIScreen::setProfile(c.profile);
        EXPECT_DOUBLE_EQ(AutoFitWidthHeight::autoFitWidthBase5S(100), c.width);
        EXPECT_DOUBLE_EQ(AutoFitWidthHeight::autoFitHeightBase5S(100), c.height);
    }
}

TEST_F(UnitTest, ReviewSwitchIsOnOnlyForOne)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_FALSE(Unit::checkIOSSettingReview());
    defaults.setObject(Json(2), "checkIosKeytq");
    EXPECT_FALSE(Unit::checkIOSSettingReview());
    defaults.setObject(Json(1), "checkIosKeytq");
    EXPECT_TRUE(Unit::checkIOSSettingReview());
    defaults.setObject(Json("1"), "checkIosKeytq");
    EXPECT_TRUE(Unit::checkIOSSettingReview());
}

TEST_F(UnitTest, FactoriesAndLines)
{
    auto line = RQTool::creatLineView(44, 15);
    EXPECT_EQ(line->frame(), (CGRect{{15, 44}, {290, 1}}));
    EXPECT_EQ(line->backgroundColor(), UIColor::colorWithRGB(0xEEEEEE));

    auto header = Unit::headerView();
    EXPECT_EQ(header->frame(), (CGRect{{0, 0}, {320, 10}}));
    ASSERT_EQ(header->subviews().size(), 1u);
    EXPECT_EQ(header->subviews()[0]->frame(), (CGRect{{0, 9}, {320, 1}}));

    auto round = Unit::createImageView(CGRect{{0, 0}, {40, 30}}, true);
    EXPECT_EQ(round->layer()->cornerRadius, 15);
    EXPECT_TRUE(round->clipsToBounds());

    auto label = Unit::createLable(CGRect{{0, 0}, {100, 20}}, "标题", 15);
    EXPECT_EQ(label->text(), "标题");
    EXPECT_EQ(label->numberOfLines, 0);
    EXPECT_EQ(label->font.pointSize(), 15);

    Unit::statusWithStyle(UIStatusBarStyleLightContent);
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyleLightContent);
    EXPECT_EQ(RQTool::creatTimeData(), "2026-12-14-16-00-00");
    EXPECT_EQ(RQTool::removeHTML("a <b>bold</b> c&nbsp;d"), "a  bold  c;d");
}

}  // namespace
