/*
 * Answers calendar questions about a date, shifts dates, and turns dates into texts and back.
 * Calendar fields are read through one helper, shifts go through another, and pattern-based texts
 * through a formatter made anew for each call, so no state is shared. The relative-time texts and
 * the shortened server times first parse a "yyyy-MM-dd HH:mm:ss" text, then compare it with the
 * clock at the moment of the call, so the same input can give a different text later.
 */
#include "foundation/categories/date_categories.hpp"

#include <cstdlib>

#include "platform/core/date_format.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace NSDate_Extension {

namespace {

// Only the units requested here are filled in; a caller that needs another field must add its unit
// to this list.
NSDateComponents parts(NSDate date)
{
    return NSCalendar::currentCalendar().components(
        NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute |
            NSCalendarUnitSecond | NSCalendarUnitWeekday,
        date);
}

bool leap(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int64_t monthDays(std::int64_t year, std::int64_t month)
{
    // Numbers above 12 give 30, and zero or negative ones reach the same answer through the
    // default case.
    if (month > 12) return 30;
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 2: return leap(year) ? 29 : 28;
    default: return 30;
    }
}

// Adds the full months before the date to its day: 1 March 2016 is 1 + 31 + 29 = 61.
std::int64_t dayOfYear(NSDate date)
{
    auto c = parts(date);
    std::int64_t days = c.day;
    for (std::int64_t m = 1; m < c.month; ++m) days += monthDays(c.year, m);
    return days;
}

// Amounts may be negative to move back. A zero amount leaves its component unset.
NSDate adding(NSDate date, std::int64_t years, std::int64_t months, std::int64_t days, std::int64_t hours)
{
    NSDateComponents c;
    if (years) c.year = years;
    if (months) c.month = months;
    if (days) c.day = days;
    if (hours) c.hour = hours;
    return NSCalendar::currentCalendar().dateByAddingComponents(c, date);
}

std::string formatDate(NSDate date, const std::string& pattern)
{
    NSDateFormatter formatter;
    formatter.dateFormat = pattern;
    return formatter.stringFromDate(date);
}

}  // namespace

std::uint64_t day(NSDate date) { return static_cast<std::uint64_t>(parts(date).day); }
std::uint64_t month(NSDate date) { return static_cast<std::uint64_t>(parts(date).month); }
std::uint64_t year(NSDate date) { return static_cast<std::uint64_t>(parts(date).year); }
std::uint64_t hour(NSDate date) { return static_cast<std::uint64_t>(parts(date).hour); }
std::uint64_t minute(NSDate date) { return static_cast<std::uint64_t>(parts(date).minute); }
std::uint64_t second(NSDate date) { return static_cast<std::uint64_t>(parts(date).second); }

std::uint64_t daysInYear(NSDate date) { return isLeapYear(date) ? 366 : 365; }
bool isLeapYear(NSDate date) { return leap(parts(date).year); }

std::string formatYMD(NSDate date)
{
    auto c = parts(date);
    return nw::format("%lu-%02lu-%02lu", static_cast<unsigned long>(c.year), static_cast<unsigned long>(c.month),
                      static_cast<unsigned long>(c.day));
}

std::uint64_t weekOfYear(NSDate date)
{
    // Adding 6 before the whole-number division rounds up: day 61 gives 67 / 7 = 9. Weeks are
    // therefore counted from 1 January, whatever weekday that is.
    return static_cast<std::uint64_t>((dayOfYear(date) + 6) / 7);
}

std::uint64_t weeksOfMonth(NSDate date)
{
    // Both ends lie in the same year, so the unsigned subtraction cannot wrap. December 2016 runs
    // from day 336 (week 48) to day 366 (week 53), which makes 6.
    return weekOfYear(lastdayOfMonth(date)) - weekOfYear(begindayOfMonth(date)) + 1;
}

NSDate dateAfterDate(NSDate date, std::int64_t days) { return adding(date, 0, 0, days, 0); }
NSDate dateAfterDay(NSDate date, std::int64_t days) { return dateAfterDate(date, days); }
NSDate dateByAddingDays(NSDate date, std::int64_t days) { return dateAfterDate(date, days); }
NSDate dateAfterMonth(NSDate date, std::int64_t months) { return adding(date, 0, months, 0, 0); }

NSDate begindayOfMonth(NSDate date)
{
    // The cast keeps the subtraction signed: the 7th moves by -6 days.
    return dateAfterDate(date, 1 - static_cast<std::int64_t>(day(date)));
}

NSDate lastdayOfMonth(NSDate date)
{
    // Goes to day 1 first because every month has one; a month later is the next month's day 1,
    // and one day back is the last day wanted, whatever the month's length.
    return dateAfterDate(dateAfterMonth(begindayOfMonth(date), 1), -1);
}

std::int64_t daysAgo(NSDate date)
{
    return NSCalendar::currentCalendar().components(NSCalendarUnitDay, date, NSDate::date()).day;
}

std::int64_t weekday(NSDate date) { return parts(date).weekday; }

std::string dayFromWeekday(NSDate date)
{
    static const char* const names[] = {"星期天", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    auto number = weekday(date);
    // Weekdays count from 1, the array from 0.
    return number >= 1 && number <= 7 ? names[number - 1] : "";
}

// Compares calendar fields, not elapsed time: 23:59 and 00:01 two minutes later are different
// days.
bool isSameDay(NSDate date, NSDate other)
{
    auto a = parts(date);
    auto b = parts(other);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool isToday(NSDate date) { return isSameDay(date, NSDate::date()); }

std::string monthWithMonthNumber(std::int64_t month)
{
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::string stringWithDate(NSDate date, const std::string& format) { return formatDate(date, format); }
std::string stringWithFormat(NSDate date, const std::string& format) { return formatDate(date, format); }

std::optional<NSDate> dateWithString(std::string_view text, const std::string& format)
{
    NSDateFormatter formatter;
    formatter.dateFormat = format;
    return formatter.dateFromString(text);
}

std::int64_t daysInMonth(NSDate date) { return daysInMonth(date, parts(date).month); }
// The date supplies only the year, which matters for February alone.
std::int64_t daysInMonth(NSDate date, std::int64_t month) { return monthDays(parts(date).year, month); }

std::string timeInfo(NSDate date) { return timeInfoWithDate(date); }
// Goes through the text form, so fractions of a second are dropped before the comparison with now.
std::string timeInfoWithDate(NSDate date) { return timeInfoWithDateString(stringWithDate(date, ymdHmsFormat())); }

std::string timeInfoWithDateString(std::string_view text)
{
    auto date = dateWithString(text, ymdHmsFormat());
    if (!date) return "";
    // Negative for a past time, so the tests below run from the most recent to the oldest and
    // their order matters.
    double d = date->timeIntervalSinceNow();
    if (d > -3600) {
        double n = -d / 60;
        // A time still to come gives a negative count, shown as 1 minute ago.
        if (n <= 0) n = 1;
        return nw::format("%.0f分钟前", n);
    }
    // The format rounds to the nearest hour: 100 minutes ago reads "2小时前".
    if (d > -86400) return nw::format("%.0f小时前", -d / 3600);
    // Decided by elapsed time, 24 to 48 hours, not by the calendar day.
    if (d > -172800) return "昨天";

    auto now = parts(NSDate::date());
    auto then = parts(*date);
    std::int64_t years = now.year - then.year;
    std::int64_t months = now.month - then.month;
    if (std::llabs(years) >= 2) return nw::format("%d年前", static_cast<int>(std::llabs(years)));
    // Days are counted when both dates fall in the same month or in neighbouring ones, including
    // December to January.
    if ((years == 0 && std::llabs(months) < 2) || (std::llabs(years) == 1 && now.month == 1 && then.month == 12)) {
        std::int64_t n = now.day - then.day;
        // Across a month boundary the length of the earlier month is added: 20 February to 5 March
        // 2016 is 29 + 5 - 20 = 14 days.
        if (!(years == 0 && months == 0 && n > 0)) n = monthDays(then.year, then.month) + now.day - then.day;
        return nw::format("%d天前", static_cast<int>(std::llabs(n)));
    }
    if (years == 0) return nw::format("%d个月前", static_cast<int>(std::llabs(months)));
    if (now.month == 12 && then.month == 12) return "1年前";
    // Reached only when the calendar years differ by one. The months left in the earlier year are
    // added to the current month number: November to February is 12 - 11 + 2 = 3.
    return nw::format("%d个月前", static_cast<int>(std::llabs(12 - then.month + now.month)));
}

std::string ymdFormat() { return "yyyy-MM-dd"; }
std::string hmsFormat() { return "HH:mm:ss"; }
std::string ymdHmsFormat() { return ymdFormat() + " " + hmsFormat(); }

NSDate offsetYears(NSDate date, std::int32_t years) { return adding(date, years, 0, 0, 0); }
NSDate offsetMonths(NSDate date, std::int32_t months) { return adding(date, 0, months, 0, 0); }
NSDate offsetDays(NSDate date, std::int32_t days) { return adding(date, 0, 0, days, 0); }
NSDate offsetHours(NSDate date, std::int32_t hours) { return adding(date, 0, 0, 0, hours); }

}  // namespace NSDate_Extension

namespace NSString_QJExt {

std::optional<std::string> timeOfText(std::string_view text)
{
    return timeOfTextWithFromatter(text, "yyyy-MM-dd HH:mm:ss");
}

std::optional<std::string> timeOfTextWithDefaultFormatter(std::string_view text)
{
    // The pattern passed here has no effect, because the first flag makes the called function
    // choose its own.
    return timeOfTextWithFromatter(text, "", true, false);
}

std::optional<std::string> timeOfTextWithFromatter(std::string_view text, const std::string& pattern)
{
    return timeOfTextWithFromatter(text, pattern, false, false);
}

std::optional<std::string> timeOfTextWithFromatter(std::string_view text, const std::string& pattern,
                                                   bool defaultFormatter, bool autoYear)
{
    // The input layout is fixed; the caller's pattern shapes only the output.
    auto date = NSDate_Extension::dateWithString(text, "yyyy-MM-dd HH:mm:ss");
    if (!date) return std::nullopt;
    // Counts full years elapsed, not the difference in year numbers: 20 December 2015 seen on 5
    // January 2016 gives 0, so its year can be left out. Future times also count as within the
    // year.
    auto years = NSCalendar::currentCalendar().components(NSCalendarUnitYear, *date, NSDate::date()).year;
    std::string written = pattern;
    // The default formatter takes precedence, so the automatic year removal is considered only
    // without it. That removal needs the literal "yyyy-": "yyyy-MM-dd" becomes "MM-dd", while
    // "yyyy/MM/dd" stays whole.
    if (defaultFormatter) written = years <= 0 ? "M-d" : "yyyy-M-d";
    else if (autoYear && years <= 0) written = nw::stringByReplacingOccurrencesOfString(written, "yyyy-", "");
    return NSDate_Extension::stringWithDate(*date, written);
}

}  // namespace NSString_QJExt

namespace NSObject_EXT {

// Resolves to one second, so two calls within the same second give the same text; a caller needing
// distinct file names must add something of its own.
std::string creatTimeData()
{
    return NSDate_Extension::stringWithDate(NSDate::date(), "yyyy-MM-dd-HH-mm-ss");
}

}  // namespace NSObject_EXT
