/*
 * Checks date formatting, parsing, calendar arithmetic and number rounding against fixed instants.
 * The tests start from a clock at 2026-12-14 08:00 UTC, with Shanghai as the device zone, and move
 * the clock with advance() and the zone with setDeviceTimeZone(). Formatters are made anew for
 * each helper call, so a change of zone shows in the next result. Expected values are seconds
 * since 1970, which do not depend on a zone.
 */
#include <ostream>
#include <string>

#include "platform/core/date_format.hpp"
#include "tests/support/platform_test.hpp"

// googletest calls this to print a date in a failed comparison. Without std::fixed a stream shows
// six significant digits, and 1797235200 and the instant an hour later would both read
// 1.79724e+09.
static void PrintTo(const NSDate& date, std::ostream* out)
{
    *out << std::fixed << date.timeIntervalSince1970() << " s since 1970";
}

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Instants below were computed with python3's zoneinfo, e.g.
// datetime(2016, 2, 29, 23, 59, 59, tzinfo=ZoneInfo("Asia/Shanghai")).timestamp().
class DateFormatTest : public PlatformTest {
protected:
    // Sets no zone, so the device zone applies. An empty locale leaves the default, which gives
    // Chinese names in these tests.
    static std::string formatted(const char* pattern, NSDate date, const char* locale = "")
    {
        NSDateFormatter formatter;
        formatter.dateFormat = pattern;
        formatter.locale = locale;
        return formatter.stringFromDate(date);
    }
    // Empty when the text does not fit the pattern or names an impossible date.
    static std::optional<NSDate> parsed(const char* pattern, const char* text)
    {
        NSDateFormatter formatter;
        formatter.dateFormat = pattern;
        return formatter.dateFromString(text);
    }
    static NSDate at(double secondsSince1970) { return NSDate(secondsSince1970); }
};

TEST_F(DateFormatTest, FormatsNowInThePinnedZoneAndLocale)
{
    // The clock starts at 2026-12-14 08:00:00 UTC, a Monday: 16:00 in Shanghai.
    const NSDate now = NSDate::date();
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2026-12-14 16:00:00"},
        {"yyyy-MM-dd-HH-mm-ss", "2026-12-14-16-00-00"},
        {"M-d H:mm", "12-14 16:00"},
        {"M/dd", "12/14"},
        {"yyyy年MM月dd日", "2026年12月14日"},
        {"EEEE MMMM", "星期一 十二月"},
        {"aa h:mm", "下午 4:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatted(c.pattern, now), c.text);
    }
    EXPECT_EQ(formatted("EEEE MMMM", now, "en_US"), "Monday December");

    advance(90);
    EXPECT_EQ(formatted("HH:mm:ss", NSDate::date()), "16:01:30");
    EXPECT_EQ(formatted("HH:mm", at(1797235200.0 + 9 * 3600)), "01:00");  // 24-hour, never "1:00 AM"

    // The instant stays the same and only its reading changes, from 16:00 to 08:00. A zone set on
    // the formatter itself wins over the device zone, so own still gives 16:00.
    setDeviceTimeZone("UTC");
    EXPECT_EQ(formatted("yyyy-MM-dd HH:mm:ss", now), "2026-12-14 08:00:00");
    NSDateFormatter own;
    own.dateFormat = "HH:mm";
    own.timeZone = "Asia/Shanghai";
    EXPECT_EQ(own.stringFromDate(now), "16:00");
}

TEST_F(DateFormatTest, ParsingTakesTheWholeTextWithValidFields)
{
    EXPECT_EQ(parsed("yyyy-MM-dd HH:mm:ss", "2016-02-29 23:59:59"), at(1456761599.0));
    EXPECT_EQ(parsed("yyyy-MM-dd HH:mm:ss", "2026-12-14 16:00:00"), at(1797235200.0));
    // Without a time the result is midnight in Shanghai, 16 hours before 16:00 on that day.
    EXPECT_EQ(parsed("yyyy-MM-dd", "2026-12-14"), at(1797235200.0 - 16 * 3600));
    // Missing fields come from 1970-01-01 in the zone.
    EXPECT_EQ(parsed("M-d H:mm", "3-5 19:30"), at(5484600.0));
    // In turn: 29 February outside a leap year, text that ends too early, text left over, month
    // 13, nothing at all, and no digits.
    for (const char* bad : {"2015-02-29 00:00:00", "2026-12-14", "2026-12-14 16:00:00 extra", "2026-13-01 00:00:00",
                            "", "晚报"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parsed("yyyy-MM-dd HH:mm:ss", bad));
    }
    setDeviceTimeZone("UTC");
    EXPECT_EQ(parsed("yyyy-MM-dd HH:mm:ss", "2026-12-14 08:00:00"), at(1797235200.0));
    // Two-digit years fall in the 100 years that start 80 years before the clock's now, here
    // 2056-12-06 08:00 UTC.
    advance(30 * 365 * 86400.0);
    // The window starts on 1976-12-06. 1977-01-01 lies inside it, while 1976-01-01 is before its
    // start, so "76" becomes 2076.
    EXPECT_EQ(parsed("yy-MM-dd", "77-01-01"), at(220924800.0));
    EXPECT_EQ(parsed("yy-MM-dd", "76-01-01"), at(3345062400.0));
}

TEST_F(DateFormatTest, CalendarComponentsOfADate)
{
    auto c = NSCalendar::currentCalendar().components(
        NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute |
            NSCalendarUnitSecond | NSCalendarUnitWeekday,
        NSDate::date());
    EXPECT_EQ(c.year, 2026);
    EXPECT_EQ(c.month, 12);
    EXPECT_EQ(c.day, 14);
    EXPECT_EQ(c.hour, 16);
    EXPECT_EQ(c.minute, 0);
    EXPECT_EQ(c.second, 0);
    EXPECT_EQ(c.weekday, 2);  // Monday; Sunday is 1
    // Only the units asked for are filled; the others hold the undefined marker and not zero.
    auto yearOnly = NSCalendar::currentCalendar().components(NSCalendarUnitYear, NSDate::date());
    EXPECT_EQ(yearOnly.year, 2026);
    EXPECT_EQ(yearOnly.day, NSDateComponentUndefined);

    // Minute and second are left unset and count as zero here.
    NSDateComponents parts;
    parts.year = 2026;
    parts.month = 12;
    parts.day = 14;
    parts.hour = 16;
    EXPECT_EQ(NSCalendar::currentCalendar().dateFromComponents(parts), at(1797235200.0));
    parts.year = 2025;
    // Month 24 of 2025 is twelve months past December 2025, which is December 2026 and so the same
    // instant as before.
    parts.month = 24;  // rolls over into 2026
    EXPECT_EQ(NSCalendar::currentCalendar().dateFromComponents(parts), at(1797235200.0));
}

TEST_F(DateFormatTest, ComponentsBetweenDatesAreWholeUnitsRoundedDown)
{
    const NSCalendar calendar = NSCalendar::currentCalendar();
    const NSDate born = at(961034400.0);        // 2000-06-15 10:00 in Shanghai
    const NSDate birthday = at(1781488800.0);  // 2026-06-15 10:00
    EXPECT_EQ(calendar.components(NSCalendarUnitYear, born, birthday).year, 26);
    // One second before the birthday the 26th year is not complete, so the result is 25.
    EXPECT_EQ(calendar.components(NSCalendarUnitYear, born, birthday.dateByAddingTimeInterval(-1)).year, 25);
    EXPECT_EQ(calendar.components(NSCalendarUnitYear, birthday, born).year, -26);

    const NSDate now = NSDate::date();
    // One day, 23:59:59.9: the fraction is dropped and does not carry into the next second.
    const NSDate later = now.dateByAddingTimeInterval(86400 + 23 * 3600 + 59 * 60 + 59.9);
    auto dhms = calendar.components(NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitSecond,
                                    now, later);
    EXPECT_EQ(dhms.day, 1);
    EXPECT_EQ(dhms.hour, 23);
    EXPECT_EQ(dhms.minute, 59);
    EXPECT_EQ(dhms.second, 59);
    EXPECT_EQ(dhms.year, NSDateComponentUndefined);
    EXPECT_EQ(calendar.components(NSCalendarUnitDay, now, later).day, 1);
    // With hours alone the day is folded into them, 24 + 23 = 47. The result depends on which
    // units are asked for together.
    EXPECT_EQ(calendar.components(NSCalendarUnitHour, now, later).hour, 47);
    // Across midnight but less than a day: no whole day.
    EXPECT_EQ(calendar.components(NSCalendarUnitDay, at(1797235200.0 + 7 * 3600), at(1797235200.0 + 9 * 3600)).day, 0);

    // Negative spans are cut toward zero, with the sign on each unit: -5400 s is -1 h and -30 min,
    // not -2 h and +30 min.
    auto back = calendar.components(NSCalendarUnitHour | NSCalendarUnitMinute, now, now.dateByAddingTimeInterval(-5400));
    EXPECT_EQ(back.hour, -1);
    EXPECT_EQ(back.minute, -30);
}

TEST_F(DateFormatTest, AddingComponents)
{
    const NSCalendar calendar = NSCalendar::currentCalendar();
    // Fields that are not set add nothing, so only the month moves.
    NSDateComponents oneMonth;
    oneMonth.month = 1;
    // 2026-01-31 09:00 plus a month: the last day of February.
    EXPECT_EQ(calendar.dateByAddingComponents(oneMonth, at(1769821200.0)), at(1772240400.0));
    NSDateComponents mixed;
    mixed.day = 17;
    mixed.hour = 16;
    // Amounts may be negative and larger than their unit: -28800 s takes 2027-01-01 08:00 back to
    // midnight.
    mixed.second = -3600 * 8;
    // 2026-12-14 16:00 + 17 d + 16 h - 8 h: 2027-01-01 00:00.
    EXPECT_EQ(calendar.dateByAddingComponents(mixed, NSDate::date()), at(1798732800.0));
}

TEST_F(DateFormatTest, NumberFormatRoundsHalfToEven)
{
    NSNumberFormatter formatter;
    // This pattern has no decimals, so each number is rounded to a whole one. A tie goes to the
    // even neighbour, 2.5 to 2 and 3.5 to 4, but 2.51 is no tie and gives 3.
    formatter.positiveFormat = "0";
    struct Case {
        double number;
        const char* text;
    };
    // python3: round(x) for each
    const Case cases[] = {{0.5, "0"}, {1.5, "2"}, {2.5, "2"}, {3.5, "4"}, {2.51, "3"}, {-2.5, "-2"}, {18, "18"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(formatter.stringFromNumber(c.number), c.text);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
