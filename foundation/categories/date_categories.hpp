#pragma once
// Date operations the screens share: calendar parts, month arithmetic, fixed formats, weekday and
// month names, relative-time texts, server time texts without the year, and time stamps for file
// names.
//
// Operations added to a system class live in a namespace named after the class and the group:
// NSDate_Extension::day(date), NSString_QJExt::timeOfText(text). The receiver comes first.
//
// Everything is in the Gregorian calendar in the device's time zone, and "now" is the clock's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date.hpp"

namespace NSDate_Extension {

std::uint64_t day(NSDate date);
std::uint64_t month(NSDate date);
std::uint64_t year(NSDate date);
std::uint64_t hour(NSDate date);
std::uint64_t minute(NSDate date);
std::uint64_t second(NSDate date);

// 366 in a leap year, else 365.
std::uint64_t daysInYear(NSDate date);
bool isLeapYear(NSDate date);
// "2016-03-07".
std::string formatYMD(NSDate date);
// The weeks the date's month touches, counted as weekOfYear does.
std::uint64_t weeksOfMonth(NSDate date);
// The day of the year divided by 7, rounded up: 1 January to 7 January are week 1, 31 December 53.
std::uint64_t weekOfYear(NSDate date);

NSDate dateAfterDate(NSDate date, std::int64_t days);
NSDate dateAfterDay(NSDate date, std::int64_t days);
NSDate dateByAddingDays(NSDate date, std::int64_t days);
NSDate dateAfterMonth(NSDate date, std::int64_t months);
// Day 1 of the date's month, the time of day kept.
NSDate begindayOfMonth(NSDate date);
// The last day of the date's month, the time of day kept.
NSDate lastdayOfMonth(NSDate date);
// Whole days from the date to now.
std::int64_t daysAgo(NSDate date);
// 1 Sunday to 7 Saturday.
std::int64_t weekday(NSDate date);
// "星期天" ... "星期六" for the date's weekday.
std::string dayFromWeekday(NSDate date);
bool isSameDay(NSDate date, NSDate other);
bool isToday(NSDate date);
// "January" ... "December"; "" for any other number.
std::string monthWithMonthNumber(std::int64_t month);

std::string stringWithDate(NSDate date, const std::string& format);
std::string stringWithFormat(NSDate date, const std::string& format);
// Nothing when the text does not match the pattern.
std::optional<NSDate> dateWithString(std::string_view text, const std::string& format);

// Days of the date's month; of the given month number in the date's year (30 for numbers out of
// range).
std::int64_t daysInMonth(NSDate date);
std::int64_t daysInMonth(NSDate date, std::int64_t month);

// "5分钟前", "2小时前", "昨天", "26天前", "3个月前", "1年前"; "" for a text that is no
// "yyyy-MM-dd HH:mm:ss" time.
std::string timeInfo(NSDate date);
std::string timeInfoWithDate(NSDate date);
std::string timeInfoWithDateString(std::string_view text);

std::string ymdFormat();     // "yyyy-MM-dd"
std::string hmsFormat();     // "HH:mm:ss"
std::string ymdHmsFormat();  // "yyyy-MM-dd HH:mm:ss"

NSDate offsetYears(NSDate date, std::int32_t years);
NSDate offsetMonths(NSDate date, std::int32_t months);
NSDate offsetDays(NSDate date, std::int32_t days);
NSDate offsetHours(NSDate date, std::int32_t hours);

}  // namespace NSDate_Extension

// Server time texts ("yyyy-MM-dd HH:mm:ss") re-written for rows. Nothing when the text does not
// read as such a time.
namespace NSString_QJExt {

std::optional<std::string> timeOfText(std::string_view text);
// "M-d" within a year of now, else "yyyy-M-d".
std::optional<std::string> timeOfTextWithDefaultFormatter(std::string_view text);
std::optional<std::string> timeOfTextWithFromatter(std::string_view text, const std::string& pattern);
// With `autoYear`, every "yyyy-" is left out of the pattern within a year of now.
std::optional<std::string> timeOfTextWithFromatter(std::string_view text, const std::string& pattern,
                                                   bool defaultFormatter, bool autoYear);

}  // namespace NSString_QJExt

namespace NSObject_EXT {

// Now as "yyyy-MM-dd-HH-mm-ss", for file names.
std::string creatTimeData();

}  // namespace NSObject_EXT
