/*
 * Checks the date helpers: calendar parts, month and year arithmetic, and texts relative to the
 * present. Test dates are written as local time texts and parsed by at(), and many results are
 * turned back into text by ymdhms(), so expected values can be read as wall-clock times. Tests
 * whose answers depend on the current time call setNow() first, which puts the loop's virtual
 * clock at the given moment.
 */
#include "foundation/categories/date_categories.hpp"

#include <string>

#include "platform/core/date_format.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class DateCategoryTest : public PlatformTest {
protected:
    // A local time in the pinned zone (Asia/Shanghai).
    static NSDate at(const char* text)
    {
        NSDateFormatter f;
        f.dateFormat = "yyyy-MM-dd HH:mm:ss";
        auto date = f.dateFromString(text);
        // ASSERT_TRUE can't be used in a function that returns a value, so a bad text is recorded
        // as a failure and a stand-by date lets the test run on.
        EXPECT_TRUE(date) << text;
        return date.value_or(NSDate());
    }
    static std::string ymdhms(NSDate date) { return NSDate_Extension::stringWithDate(date, "yyyy-MM-dd HH:mm:ss"); }
    // The clock takes seconds since 1970, so the local text goes through at() first.
    void setNow(const char* text) { loop().useVirtualClock(at(text).timeIntervalSince1970()); }
};

TEST_F(DateCategoryTest, CalendarPartsAndNamesInTheDeviceZone)
{
    using namespace NSDate_Extension;
    // 2016-03-06 23:30 UTC is already Monday 7 March in Shanghai.
    NSDate date(1457307000.0);
    EXPECT_EQ(year(date), 2016u);
    EXPECT_EQ(month(date), 3u);
    EXPECT_EQ(day(date), 7u);
    EXPECT_EQ(hour(date), 7u);
    EXPECT_EQ(minute(date), 30u);
    EXPECT_EQ(second(date), 0u);
    EXPECT_EQ(formatYMD(date), "2016-03-07");
    // Monday is 2 because the week is counted from Sunday as 1.
    EXPECT_EQ(weekday(date), 2);
    EXPECT_EQ(dayFromWeekday(date), "星期一");
    EXPECT_EQ(dayFromWeekday(at("2016-03-06 12:00:00")), "星期天");
    EXPECT_EQ(monthWithMonthNumber(1), "January");
    EXPECT_EQ(monthWithMonthNumber(12), "December");
    // Month numbers outside 1 to 12 give an empty name.
    EXPECT_EQ(monthWithMonthNumber(0), "");
    EXPECT_EQ(monthWithMonthNumber(13), "");
    EXPECT_EQ(ymdHmsFormat(), "yyyy-MM-dd HH:mm:ss");
    // A day that doesn't exist is refused and not rolled over into March. A text with only a date
    // gets midnight.
    EXPECT_EQ(dateWithString("2016-02-30", ymdFormat()), std::nullopt);
    EXPECT_EQ(ymdhms(*dateWithString("2016-02-29", ymdFormat())), "2016-02-29 00:00:00");
}

TEST_F(DateCategoryTest, LeapYearsAndMonthLengths)
{
    using namespace NSDate_Extension;
    // 1900 and 2100 divide by 100 but not by 400, so they are common years; 2000 divides by 400
    // and is a leap year.
    const struct { const char* date; bool leap; std::int64_t february; } years[] = {
        {"1900-06-01 12:00:00", false, 28}, {"2000-06-01 12:00:00", true, 29}, {"2016-06-01 12:00:00", true, 29},
        {"2015-06-01 12:00:00", false, 28}, {"2100-06-01 12:00:00", false, 28}};
    for (const auto& y : years) {
        EXPECT_EQ(isLeapYear(at(y.date)), y.leap) << y.date;
        EXPECT_EQ(daysInYear(at(y.date)), y.leap ? 366u : 365u) << y.date;
        EXPECT_EQ(daysInMonth(at(y.date), 2), y.february) << y.date;
    }
    NSDate any = at("2015-06-01 12:00:00");
    // A month number outside 1 to 12 yields 30, so a caller can't tell it from a real month of 30
    // days.
    EXPECT_EQ(daysInMonth(any, 13), 30);
    EXPECT_EQ(daysInMonth(any, 0), 30);
    EXPECT_EQ(daysInMonth(any, 7), 31);
    EXPECT_EQ(daysInMonth(any, 11), 30);
    EXPECT_EQ(daysInMonth(any), 30);
}

TEST_F(DateCategoryTest, MonthEdges)
{
    using namespace NSDate_Extension;
    // The month edges change only the day and keep the time of day. A date already on the last day
    // comes back unchanged.
    EXPECT_EQ(ymdhms(lastdayOfMonth(at("2016-01-31 09:15:00"))), "2016-01-31 09:15:00");
    EXPECT_EQ(ymdhms(lastdayOfMonth(at("2016-02-15 09:15:00"))), "2016-02-29 09:15:00");
    EXPECT_EQ(ymdhms(lastdayOfMonth(at("2015-02-15 00:00:00"))), "2015-02-28 00:00:00");
    EXPECT_EQ(ymdhms(lastdayOfMonth(at("2016-12-01 23:59:59"))), "2016-12-31 23:59:59");
    EXPECT_EQ(ymdhms(begindayOfMonth(at("2016-03-31 18:00:00"))), "2016-03-01 18:00:00");
    // A day the target month lacks is cut to its last day: 31 January plus one month is 29
    // February 2016, not 2 March.
    EXPECT_EQ(ymdhms(dateAfterMonth(at("2016-01-31 10:00:00"), 1)), "2016-02-29 10:00:00");
    EXPECT_EQ(ymdhms(dateAfterMonth(at("2016-03-31 10:00:00"), -1)), "2016-02-29 10:00:00");
    EXPECT_EQ(ymdhms(dateAfterDay(at("2016-02-28 10:00:00"), 2)), "2016-03-01 10:00:00");
    EXPECT_EQ(ymdhms(dateAfterDay(at("2016-12-31 10:00:00"), 1)), "2017-01-01 10:00:00");
    // Years are cut the same way, since 2017 has no 29 February.
    EXPECT_EQ(ymdhms(offsetYears(at("2016-02-29 10:00:00"), 1)), "2017-02-28 10:00:00");
    EXPECT_EQ(ymdhms(offsetHours(at("2016-12-31 23:00:00"), 2)), "2017-01-01 01:00:00");
    EXPECT_EQ(ymdhms(offsetDays(at("2016-03-01 08:00:00"), -1)), "2016-02-29 08:00:00");

    // Weeks here are blocks of seven days from 1 January, whatever its weekday: 7 January is still
    // in week 1, 8 January opens week 2, and day 365 falls in week 364 / 7 + 1 = 53.
    EXPECT_EQ(weekOfYear(at("2015-01-01 00:00:00")), 1u);
    EXPECT_EQ(weekOfYear(at("2015-01-07 23:59:59")), 1u);
    EXPECT_EQ(weekOfYear(at("2015-01-08 00:00:00")), 2u);
    EXPECT_EQ(weekOfYear(at("2015-12-31 12:00:00")), 53u);
    EXPECT_EQ(weekOfYear(at("2016-12-31 12:00:00")), 53u);
    // February 2015 covers days 32 to 59 of the year, which are weeks 5 to 9 under that count, so
    // five weeks.
    EXPECT_EQ(weeksOfMonth(at("2015-02-10 12:00:00")), 5u);
}

TEST_F(DateCategoryTest, DaysAgoAndToday)
{
    using namespace NSDate_Extension;
    setNow("2016-03-10 12:00:00");
    // Only full spans of 24 hours count: one second short of seven days gives 6.
    EXPECT_EQ(daysAgo(at("2016-03-03 12:00:01")), 6);
    EXPECT_EQ(daysAgo(at("2016-03-03 12:00:00")), 7);
    EXPECT_EQ(daysAgo(at("2016-02-29 12:00:00")), 10);
    EXPECT_TRUE(isToday(at("2016-03-10 00:00:00")));
    // Here the calendar day decides, not the distance: this moment is only about twelve hours back
    // but belongs to yesterday.
    EXPECT_FALSE(isToday(at("2016-03-09 23:59:59")));
    EXPECT_TRUE(isSameDay(at("2016-03-09 00:00:00"), at("2016-03-09 23:59:59")));
}

TEST_F(DateCategoryTest, RelativeTimeTexts)
{
    using namespace NSDate_Extension;
    // Twenty seconds read as 0 minutes, and 90 minutes as 2 hours. A time five minutes ahead still
    // gets a past text. Crossing a month or year boundary isn't enough for a larger unit: 5 March
    // to 2 April stays at 28 days. Years go by the year numbers, so 30 December 2016 seen from 1
    // January 2018 is 2018 - 2016 = 2 years, though only 367 days have passed.
    const struct { const char* now; const char* then; const char* text; } cases[] = {
        {"2016-03-10 12:00:00", "2016-03-10 11:59:40", "0分钟前"},
        {"2016-03-10 12:00:00", "2016-03-10 12:05:00", "1分钟前"},
        {"2016-03-10 12:00:00", "2016-03-10 11:01:00", "59分钟前"},
        {"2016-03-10 12:00:00", "2016-03-10 10:30:00", "2小时前"},
        {"2016-03-10 12:00:00", "2016-03-09 06:00:00", "昨天"},
        {"2016-03-20 12:00:00", "2016-03-10 12:00:00", "10天前"},
        {"2016-04-02 12:00:00", "2016-03-05 12:00:00", "28天前"},
        {"2017-01-10 12:00:00", "2016-12-15 12:00:00", "26天前"},
        {"2016-03-05 12:00:00", "2016-02-20 12:00:00", "14天前"},
        {"2017-01-10 12:00:00", "2016-10-10 12:00:00", "3个月前"},
        {"2016-06-10 12:00:00", "2016-02-10 12:00:00", "4个月前"},
        {"2017-12-20 12:00:00", "2016-12-10 12:00:00", "1年前"},
        {"2017-03-20 12:00:00", "2016-05-10 12:00:00", "10个月前"},
        {"2018-01-01 12:00:00", "2016-12-30 12:00:00", "2年前"},
    };
    for (const auto& c : cases) {
        setNow(c.now);
        // The text and the date entry points must agree on each row.
        EXPECT_EQ(timeInfoWithDateString(c.then), c.text) << c.now << " / " << c.then;
        EXPECT_EQ(timeInfo(at(c.then)), c.text) << c.now << " / " << c.then;
    }
    EXPECT_EQ(timeInfoWithDateString("yesterday"), "");
}

TEST_F(DateCategoryTest, ServerTimeTextsDropTheYearWithinAYear)
{
    using namespace NSString_QJExt;
    setNow("2016-11-30 10:00:00");
    // The default format writes month and day without leading zeros.
    EXPECT_EQ(timeOfTextWithDefaultFormatter("2016-03-07 08:05:00"), "3-7");
    EXPECT_EQ(timeOfTextWithFromatter("2016-03-07 08:05:00", "yyyy-MM-dd HH:mm", false, true), "03-07 08:05");
    // Without the two flags the year stays, although the date is less than a year back.
    EXPECT_EQ(timeOfTextWithFromatter("2016-03-07 08:05:00", "yyyy-MM-dd HH:mm"), "2016-03-07 08:05");
    EXPECT_EQ(timeOfText("2016-03-07 08:05:00"), "2016-03-07 08:05:00");
    // timeOfText() needs the time of day too, so a bare date is refused.
    EXPECT_EQ(timeOfText("2016-03-07"), std::nullopt);
    EXPECT_EQ(timeOfTextWithDefaultFormatter("not a time"), std::nullopt);

    // The 2016 date is now more than a year back and keeps its year. 3 January 2017 is 364 days
    // back, so its year is dropped even though the calendar year has changed.
    setNow("2018-01-02 10:00:00");
    EXPECT_EQ(timeOfTextWithDefaultFormatter("2016-03-07 08:05:00"), "2016-3-7");
    EXPECT_EQ(timeOfTextWithFromatter("2016-03-07 08:05:00", "yyyy-MM-dd", false, true), "2016-03-07");
    // Less than a whole year back.
    EXPECT_EQ(timeOfTextWithDefaultFormatter("2017-01-03 08:05:00"), "1-3");
}

TEST_F(DateCategoryTest, TimeStampsForFileNames)
{
    // The test clock starts at 08:00:00 UTC, 16:00 in Shanghai.
    EXPECT_EQ(NSObject_EXT::creatTimeData(), "2026-12-14-16-00-00");
    // 61.5 seconds lead to 16:01:01.5, and the half second is cut off in the name.
    advance(61.5);
    EXPECT_EQ(NSObject_EXT::creatTimeData(), "2026-12-14-16-01-01");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
