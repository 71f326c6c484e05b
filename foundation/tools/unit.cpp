/*
 * Measures texts, checks input against patterns and scales design lengths to the screen, beside
 * small helpers for layout, a stored setting and time stamps. The four measuring functions share
 * one rounding, up to a whole point plus 0.5, and answer 0.5 for an empty text, so their results
 * can be mixed. Those of Unit measure the whole text, those in nw only as much as the given room
 * needs. The only state kept here is constant data.
 */
#include "foundation/tools/unit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/tools/html_text.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "foundation/tools/text_bounds.hpp"
#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/regex.hpp"
#include "platform/core/text.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/view.hpp"

// The colour is made on the first call and lives until the program ends, so the reference may be
// kept.
const UIColor& nw::unitLineColor()
{
    static const UIColor color = QJTool::colorWithHex("#EEEEEE");
    return color;
}

CGFloat Unit::heightWithString(const std::string& text, const UIFont& font, CGFloat constrainedToWidth)
{
    if (text.empty()) return 0.5;
    // The 0 sets no limit on the number of lines. A measured height of 33.2 becomes 34, then 34.5.
    return std::ceil(nw::measureText(text, font, constrainedToWidth, 0, NSLineBreakByWordWrapping).height) + 0.5;
}

CGFloat nw::heightWithinRoom(const std::string& text, const UIFont& font, CGFloat constrainedToWidth, CGFloat atMost)
{
    if (text.empty()) return 0.5;
    const CGFloat line = nw::textMeasurer().lineHeight(font);
    // One line more than fits, so that an overflow shows in the result: with room for 100 and
    // lines of 20, six lines are allowed and a long text measures about 120. Clamping before the
    // cast keeps negative or huge rooms within the range of int. A line height of 0 would break
    // the division, so the count is then 0, which means no limit.
    const int lines = line > 0 ? static_cast<int>(std::clamp(std::floor(atMost / line), 0.0, 1e6)) + 1 : 0;
    return std::ceil(nw::measureText(text, font, constrainedToWidth, lines, NSLineBreakByWordWrapping).height) + 0.5;
}

CGFloat nw::widthWithinRoom(const std::string& text, const UIFont& font, CGFloat atMost)
{
    if (text.empty()) return 0.5;
    // The added 0.5 could pass the limit: 99.8 in a room of 100 becomes 100.5 and is cut back to
    // 100.
    return std::min(atMost, std::ceil(nw::measureText(text, font, atMost, 1, NSLineBreakByWordWrapping).width) + 0.5);
}

CGFloat Unit::widthWithString(const std::string& text, const UIFont& font)
{
    if (text.empty()) return 0.5;
    // Every line of the text counts: the width is that of its widest line.
    return std::ceil(nw::measureText(text, font, 1e9, 0, NSLineBreakByWordWrapping).width) + 0.5;
}

std::string Unit::encodeMobile(const std::string& text)
{
    // With at least 8 characters something always remains after the mask: "12345678" becomes
    // "123****8".
    if (nw::length(text) < 8) return "";
    return nw::stringByReplacingCharactersInRange(text, NSMakeRange(3, 4), "****");
}

bool Unit::isMobileNumber(const std::string& text)
{
    static const char* const patterns[] = {
        "1[0-9]{10}",
        "^1(34[0-8]|(3[5-9]|5[017-9]|8[278]|47|7[0-8])\\d)\\d{7}$",
        "^1((33|53|8[019])[0-9]|349)\\d{7}$",
        "^1(3[0-2]|5[256]|8[56]|7[6])\\d{8}$",
    };
    for (const char* pattern : patterns)
        if (nw::matchesWholeText(text, pattern)) return true;
    return false;
}

// Stricter than isMobileNumber, as the leading digits must be on the list: a number beginning with
// 154 passes there and fails here.
bool Unit::isMobile(const std::string& text)
{
    return nw::matchesWholeText(text, "^1(3[0-9]|4[57]|8[0-9]|70|5[0-35-9])\\d{8}$");
}

bool Unit::isEmail(const std::string& text)
{
    return nw::matchesWholeText(text, "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
}

bool Unit::isIdCardValidation(const std::string& text)
{
    if (text.empty()) return false;
    static const char* pattern =
        "^(^[1-9]\\d{7}((0\\d)|(1[0-2]))(([0|1|2]\\d)|3[0-1])\\d{3}$)|"
        "(^[1-9]\\d{5}[1-9]\\d{3}((0\\d)|(1[0-2]))(([0|1|2]\\d)|3[0-1])((\\d{4})|\\d{3}[Xx])$)$";
    // The pattern also accepts a 15-digit form, which the length test turns away. That test also
    // guarantees the 18 positions read below.
    if (!nw::matchesWholeText(text, pattern) || text.size() != 18) return false;
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (text[i] - '0') * weights[i];
    // The remainder picks the expected character: a sum of 167 leaves 2 when divided by 11, and
    // position 2 holds 'X'. The table has only the capital, so a small x is converted before
    // comparing.
    char expected = checks[sum % 11];
    char last = text[17] == 'x' ? 'X' : text[17];
    return last == expected;
}

bool Unit::isInputCorrect(const std::string& text)
{
    return !text.empty() && !QJTool::trimFullWithString(text).empty();
}

void Unit::statusWithStyle(UIStatusBarStyle style)
{
    UIApplication::sharedApplication()->setStatusBarStyle(style);
}

// Returns nothing; the caller reads the resulting frames from the view or its subviews afterwards.
void Unit::getLayoutHeight(const std::shared_ptr<UIView>& view)
{
    if (!view) return;
    CGRect frame = view->frame();
    frame.size.width = nw::screenWidth();
    view->setFrame(frame);
    // layoutIfNeeded works only on a view marked for layout, so the mark comes first, even if the
    // width did not change.
    view->setNeedsLayout();
    view->layoutIfNeeded();
}

bool Unit::checkIOSSettingReview()
{
    // The stored value's integer value, read as the phone reads one: a number is truncated, a text
    // gives its leading integer (after blanks and a sign; none reads as 0).
    Json value = NSUserDefaults::standardUserDefaults().objectForKey("checkIosKeytq");
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<long long>() == 1;
    if (value.is_number_float()) {
        double number = value.get<double>();
        // A range test gives the truncated comparison without a cast that could overflow: 1.9
        // counts as 1, while 0.9 and 2.0 do not.
        return number >= 1 && number < 2;
    }
    // Accepts "1", " +01" and "1abc"; refuses "12", since no digit may follow the 1, and "-1".
    if (value.is_string()) return nw::matchesWholeText(value.get<std::string>(), "\\s*\\+?0*1(\\D.*)?");
    return false;
}

// Scales only on screens exactly 375 or 414 wide: a length of 100 becomes 117.1875 or 129.375. On
// other widths the length comes back unchanged.
CGFloat AutoFitWidthHeight::autoFitWidthBase5S(CGFloat length)
{
    CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    if (width == 375 || width == 414) return length * (width / 320);
    return length;
}

// Screens 480 high shrink the length, 100 becoming about 84.5, while 667 and 736 enlarge it. Other
// heights leave it alone.
CGFloat AutoFitWidthHeight::autoFitHeightBase5S(CGFloat length)
{
    CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    if (height == 480 || height == 667 || height == 736) return length * (height / 568);
    return length;
}

// The origin serves as the margin on both sides: on a screen 320 wide, 15 gives a line of 290.
std::shared_ptr<UIView> RQTool::creatLineView(CGFloat y, CGFloat withOrigin)
{
    auto line = UIView::make<UIView>(CGRect{{withOrigin, y}, {nw::screenWidth() - 2 * withOrigin, 1}});
    line->setBackgroundColor(nw::unitLineColor());
    return line;
}

// Precise to the second, so two calls within the same second give the same text and it is no
// unique name by itself.
std::string RQTool::creatTimeData()
{
    NSDateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd-HH-mm-ss";
    return formatter.stringFromDate(NSDate::date());
}

std::string RQTool::removeHTML(const std::string& text)
{
    return nw::replaceTags(text, " ", true);
}
