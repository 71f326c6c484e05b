#pragma once
// The Gregorian calendar, date formatters and number formatters, through ICU, in the device's
// time zone and locale. Those two are one process-wide setting that a run or a test sets (tests
// pin "Asia/Shanghai" and "zh_CN"); a formatter or calendar may name its own instead.
//
// "Now" is NSDate::date(), the main run loop's clock; nothing here reads the wall clock.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date.hpp"

namespace nw {

// An Olson zone id ("Asia/Shanghai", "UTC"). Until one is set, the host's zone applies. An
// unknown id reads as GMT.
void setDeviceTimeZone(std::string_view zoneId);
std::string deviceTimeZone();
// A locale id ("zh_CN", "en_US"). Until one is set, "zh_CN" applies.
void setDeviceLocale(std::string_view localeId);
std::string deviceLocale();

}  // namespace nw

enum NSCalendarUnit : unsigned {
    NSCalendarUnitEra = 1u << 1,
    NSCalendarUnitYear = 1u << 2,
    NSCalendarUnitMonth = 1u << 3,
    NSCalendarUnitDay = 1u << 4,
    NSCalendarUnitHour = 1u << 5,
    NSCalendarUnitMinute = 1u << 6,
    NSCalendarUnitSecond = 1u << 7,
    NSCalendarUnitWeekday = 1u << 9,
};

inline constexpr std::int64_t NSDateComponentUndefined = std::numeric_limits<std::int64_t>::max();

// Fields not asked for, or not set, hold NSDateComponentUndefined. Months and days count from 1;
// weekday is 1 for Sunday through 7 for Saturday.
struct NSDateComponents {
    std::int64_t era = NSDateComponentUndefined;
    std::int64_t year = NSDateComponentUndefined;
    std::int64_t month = NSDateComponentUndefined;
    std::int64_t day = NSDateComponentUndefined;
    std::int64_t hour = NSDateComponentUndefined;
    std::int64_t minute = NSDateComponentUndefined;
    std::int64_t second = NSDateComponentUndefined;
    std::int64_t weekday = NSDateComponentUndefined;
};

// The Gregorian calendar.
class NSCalendar {
public:
    // In the device's time zone.
    static NSCalendar currentCalendar() { return NSCalendar(); }

    // Empty: the device's time zone at the time of each call.
    std::string timeZone;

    // The asked-for fields of a date in the calendar's zone.
    NSDateComponents components(unsigned units, NSDate date) const;
    // The difference from `from` to `to` in the asked-for units, largest first, each a whole
    // number rounded toward zero (negative when `to` is earlier): 23 h 59 min asked in days is 0.
    // `options` (here and below) are taken as the phone's calls pass them (0) and change nothing.
    NSDateComponents components(unsigned units, NSDate from, NSDate to, unsigned options = 0) const;
    // A date from fields; unset ones default to year 1, January, day 1, 00:00:00. Out-of-range
    // fields roll over (month 13 is January of the next year).
    NSDate dateFromComponents(const NSDateComponents& components) const;
    // Adds each set field (weekday ignored), years first; a month added to 31 January lands on
    // the last day of February.
    NSDate dateByAddingComponents(const NSDateComponents& components, NSDate date, unsigned options = 0) const;
};

// Formats and reads dates with Unicode date patterns ("yyyy-MM-dd HH:mm:ss", "M-d H:mm",
// "yyyy年MM月dd日", "EEEE", "MMMM"...) in the Gregorian calendar. "HH" is always 00-23.
class NSDateFormatter {
public:
    std::string dateFormat;
    std::string locale;    // empty: the device's
    std::string timeZone;  // empty: the device's

    std::string stringFromDate(NSDate date) const;
    // The whole text must match the pattern with valid field values (no 30 February); else none.
    // Fields the pattern lacks take their values from 1970-01-01 00:00:00 in the zone.
    std::optional<NSDate> dateFromString(std::string_view text) const;
};

// Formats numbers with a Unicode decimal pattern ("0", "0.00", "#,##0"), rounding half to even
// (2.5 gives "2", 3.5 gives "4"), in the device's locale unless one is named.
class NSNumberFormatter {
public:
    std::string positiveFormat = "#";
    std::string locale;  // empty: the device's

    std::string stringFromNumber(double number) const;
};
