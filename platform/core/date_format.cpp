/*
 * Implements the calendar, date formatter and number formatter on ICU. Each call resolves an empty
 * zone or locale name to the device setting, then fetches an ICU object from a per-thread store
 * keyed by the resolved names, so a changed setting takes effect on the next call. Calendars are
 * handed out as clones, while date formats are lent as raw pointers into the store. Number formats
 * are built anew on each call. ICU errors come back as empty text, no value, undefined fields or a
 * fallback date.
 */
#include "platform/core/date_format.hpp"

#include <unicode/decimfmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <mutex>

namespace nw {
namespace {

// Guards the two settings below. Readers return a copy made under the lock, so their text stays
// valid when another thread changes the setting.
std::mutex settingsMutex;
std::optional<std::string> zoneSetting;
std::optional<std::string> localeSetting;

icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// The caller owns the result and releases it to the ICU object that adopts it.
std::unique_ptr<icu::TimeZone> zoneNamed(const std::string& name)
{
    std::string id = name.empty() ? deviceTimeZone() : name;
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(unicode(id)));
}

// The locale with its calendar fixed to Gregorian, whatever the locale would choose.
icu::Locale gregorianLocale(const std::string& name)
{
    std::string id = name.empty() ? deviceLocale() : name;
    icu::Locale locale(id.c_str());
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", "gregorian", status);
    return locale;
}

// ICU's calendars and formats are costly to make (it reads zone and locale data) and cheap to
// copy or use again: each thread keeps those it made, a handful at most.
constexpr std::size_t kKeptPerThread = 16;

// Keyed by the resolved id, not the empty name, so that changing the device zone selects another
// entry. The caller gets a clone because the calendar methods set times and fields on it, which
// would otherwise spoil the kept one. Null when ICU cannot build the calendar.
std::unique_ptr<icu::GregorianCalendar> calendarIn(const std::string& zone)
{
    const std::string id = zone.empty() ? deviceTimeZone() : zone;
    thread_local std::map<std::string, std::unique_ptr<icu::GregorianCalendar>> kept;
    auto it = kept.find(id);
    if (it == kept.end()) {
        UErrorCode status = U_ZERO_ERROR;
        // The calendar adopts the zone, hence the release.
        auto calendar = std::make_unique<icu::GregorianCalendar>(zoneNamed(id).release(), icu::Locale::getRoot(), status);
        if (U_FAILURE(status)) return nullptr;
        // Dropping everything is harmless here, as callers hold only clones.
        if (kept.size() >= kKeptPerThread) kept.clear();
        it = kept.emplace(id, std::move(calendar)).first;
    }
    return std::unique_ptr<icu::GregorianCalendar>(it->second->clone());
}

// ICU counts milliseconds since 1970 in a double, so 1.5 seconds becomes 1500.0.
UDate toICU(NSDate date) { return date.timeIntervalSince1970() * 1000.0; }
NSDate fromICU(UDate date) { return NSDate(date / 1000.0); }

// Ties a unit flag to its ICU field and to the component member that holds it, so one loop can
// serve reading, differences and adding.
struct UnitField {
    NSCalendarUnit unit;
    UCalendarDateFields field;
    std::int64_t NSDateComponents::*member;
};

// Largest first: the order in which differences are taken and amounts added.
constexpr UnitField kUnits[] = {
    {NSCalendarUnitEra, UCAL_ERA, &NSDateComponents::era},
    {NSCalendarUnitYear, UCAL_YEAR, &NSDateComponents::year},
    {NSCalendarUnitMonth, UCAL_MONTH, &NSDateComponents::month},
    {NSCalendarUnitDay, UCAL_DATE, &NSDateComponents::day},
    {NSCalendarUnitHour, UCAL_HOUR_OF_DAY, &NSDateComponents::hour},
    {NSCalendarUnitMinute, UCAL_MINUTE, &NSDateComponents::minute},
    {NSCalendarUnitSecond, UCAL_SECOND, &NSDateComponents::second},
};

// ICU fields are 32-bit. Clamping keeps a huge value huge, where a plain cast could turn
// 4294967297 into 1.
std::int32_t toField(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

void setDeviceTimeZone(std::string_view zoneId)
{
    std::lock_guard lock(settingsMutex);
    zoneSetting = std::string(zoneId);
}

std::string deviceTimeZone()
{
    {
        // The lock covers only the setting; the host lookup below runs without it.
        std::lock_guard lock(settingsMutex);
        if (zoneSetting) return *zoneSetting;
    }
    std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    host->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

void setDeviceLocale(std::string_view localeId)
{
    std::lock_guard lock(settingsMutex);
    localeSetting = std::string(localeId);
}

std::string deviceLocale()
{
    std::lock_guard lock(settingsMutex);
    return localeSetting ? *localeSetting : "zh_CN";
}

}  // namespace nw

NSDateComponents NSCalendar::components(unsigned units, NSDate date) const
{
    NSDateComponents out;
    auto calendar = nw::calendarIn(timeZone);
    if (!calendar) return out;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(nw::toICU(date), status);
    for (const auto& u : nw::kUnits) {
        // ICU counts months from 0, so March arrives as 2 and leaves as 3. The other fields need
        // no shift.
        if (units & u.unit) out.*u.member = calendar->get(u.field, status) + (u.field == UCAL_MONTH ? 1 : 0);
    }
    if (units & NSCalendarUnitWeekday) out.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    // ICU calls do nothing once the status holds an error, so one check at the end covers them
    // all. The result is then wholly undefined rather than half filled.
    if (U_FAILURE(status)) return NSDateComponents{};
    return out;
}

NSDateComponents NSCalendar::components(unsigned units, NSDate from, NSDate to, unsigned) const
{
    NSDateComponents out;
    auto calendar = nw::calendarIn(timeZone);
    if (!calendar) return out;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(nw::toICU(from), status);
    const UDate target = nw::toICU(to);
    for (const auto& u : nw::kUnits) {
        // Each unit measures only what the larger ones left over. From 1 January 10:00 to 3
        // January 13:00, days and hours give 2 and 3, while hours alone give 51. Era has no
        // difference and stays undefined even when asked for.
        if (u.unit == NSCalendarUnitEra || !(units & u.unit)) continue;
        // Moves the calendar on by the whole amount it reports.
        out.*u.member = calendar->fieldDifference(target, u.field, status);
    }
    if (U_FAILURE(status)) return NSDateComponents{};
    return out;
}

NSDate NSCalendar::dateFromComponents(const NSDateComponents& c) const
{
    auto calendar = nw::calendarIn(timeZone);
    if (!calendar) return NSDate();
    // The undefined marker is replaced before clamping; otherwise it would become the largest
    // 32-bit number and be taken for a real field.
    auto valueOr = [](std::int64_t v, std::int64_t fallback) {
        return nw::toField(v == NSDateComponentUndefined ? fallback : v);
    };
    // A new calendar holds the current time. Without clearing, fields not set below, such as
    // milliseconds, would leak into the result.
    calendar->clear();
    calendar->set(UCAL_ERA, valueOr(c.era, icu::GregorianCalendar::AD));
    calendar->set(UCAL_YEAR, valueOr(c.year, 1));
    // Month 13 becomes ICU's 12, which the lenient calendar rolls into January of the next year.
    calendar->set(UCAL_MONTH, valueOr(c.month, 1) - 1);
    calendar->set(UCAL_DATE, valueOr(c.day, 1));
    calendar->set(UCAL_HOUR_OF_DAY, valueOr(c.hour, 0));
    calendar->set(UCAL_MINUTE, valueOr(c.minute, 0));
    calendar->set(UCAL_SECOND, valueOr(c.second, 0));
    UErrorCode status = U_ZERO_ERROR;
    UDate when = calendar->getTime(status);
    // A failure gives the default date, 1970-01-01 00:00:00 UTC.
    return U_FAILURE(status) ? NSDate() : nw::fromICU(when);
}

NSDate NSCalendar::dateByAddingComponents(const NSDateComponents& c, NSDate date, unsigned) const
{
    auto calendar = nw::calendarIn(timeZone);
    if (!calendar) return date;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(nw::toICU(date), status);
    for (const auto& u : nw::kUnits) {
        std::int64_t amount = c.*u.member;
        // The marker must be skipped here, since it would otherwise be clamped and added as a huge
        // amount.
        if (amount == NSDateComponentUndefined || amount == 0) continue;
        // The order changes the result. One month and one day added to 30 January 2023 go through
        // 28 February to 1 March; adding the day first would end on 28 February.
        calendar->add(u.field, nw::toField(amount), status);
    }
    UDate when = calendar->getTime(status);
    // On failure the date comes back unchanged.
    return U_FAILURE(status) ? date : nw::fromICU(when);
}

namespace {

// The thread's format for the formatter's pattern, locale and zone, reading two-digit years into the
// century that starts 80 years before the clock's now (ICU would take the wall clock).
icu::SimpleDateFormat* keptDateFormat(const NSDateFormatter& f)
{
    const std::string zone = f.timeZone.empty() ? nw::deviceTimeZone() : f.timeZone;
    std::string key = f.dateFormat;
    // The zero bytes keep pattern, locale and zone apart, so that different triples cannot join
    // into the same key.
    key.push_back('\0');
    key += f.locale.empty() ? nw::deviceLocale() : f.locale;
    key.push_back('\0');
    key += zone;
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> kept;
    auto it = kept.find(key);
    if (it == kept.end()) {
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::SimpleDateFormat>(nw::unicode(f.dateFormat), nw::gregorianLocale(f.locale),
                                                              status);
        if (U_FAILURE(status)) return nullptr;
        format->adoptTimeZone(nw::zoneNamed(zone).release());
        // This destroys every format the thread has kept. A pointer returned earlier is then
        // dangling, so callers must finish with theirs before asking for another.
        if (kept.size() >= nw::kKeptPerThread) kept.clear();
        it = kept.emplace(std::move(key), std::move(format)).first;
    }
    icu::SimpleDateFormat* format = it->second.get();
    // Done on every call, not just when the format is made, because the clock moves on. With now
    // at 15 June 2024 the window starts on 15 June 1944: "50" reads as 1950 and "30" as 2030.
    if (auto calendar = nw::calendarIn(zone)) {
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime(nw::toICU(NSDate::date()), status);
        calendar->add(UCAL_YEAR, -80, status);
        UDate start = calendar->getTime(status);
        if (U_SUCCESS(status)) format->set2DigitYearStart(start, status);
    }
    return format;
}

}  // namespace

std::string NSDateFormatter::stringFromDate(NSDate date) const
{
    auto* format = keptDateFormat(*this);
    if (!format) return {};
    icu::UnicodeString text;
    format->format(nw::toICU(date), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<NSDate> NSDateFormatter::dateFromString(std::string_view text) const
{
    auto* format = keptDateFormat(*this);
    if (!format) return std::nullopt;
    // Strict parsing refuses 30 February instead of rolling it into March.
    format->setLenient(false);
    icu::UnicodeString subject = nw::unicode(text);
    icu::ParsePosition position(0);
    UDate when = format->parse(subject, position);
    // The parser stops quietly at the first character it does not need. With "yyyy-MM-dd",
    // "2024-01-02x" stops at index 10 of 11 and is refused.
    if (position.getErrorIndex() >= 0 || position.getIndex() != subject.length()) return std::nullopt;
    return nw::fromICU(when);
}

std::string NSNumberFormatter::stringFromNumber(double number) const
{
    UErrorCode status = U_ZERO_ERROR;
    // The temporary string from the device setting lives until the end of this declaration, by
    // which time the locale has read it.
    icu::Locale where(locale.empty() ? nw::deviceLocale().c_str() : locale.c_str());
    icu::DecimalFormatSymbols* symbols = new icu::DecimalFormatSymbols(where, status);
    if (U_FAILURE(status)) {
        // Nothing has adopted the symbols yet, so they are freed here.
        delete symbols;
        return {};
    }
    // The format adopts the symbols, even when it fails.
    icu::DecimalFormat format(nw::unicode(positiveFormat), symbols, status);
    if (U_FAILURE(status)) return {};
    // Ties go to the even digit: with "0.00", 0.125 gives "0.12" and 0.375 gives "0.38".
    format.setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    icu::UnicodeString text;
    format.format(number, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}
