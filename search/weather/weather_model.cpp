/*
 * Turns a forecast reply into one record per day, and converts condition codes, words, dates and
 * weekdays into icon names and display text. weatherArrayWithData walks down to the list of days
 * and fills a new record from each entry, with modelSchema naming the members. The other static
 * methods work on their arguments and constant tables alone, so they can be called in any order.
 * The two methods that take a Chinese date share one reader and one writer, which keeps their
 * formats the same.
 */
#include "search/weather/weather_model.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/date_format.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace {

constexpr const char* kWeatherIconPrefix = "weather_";
constexpr const char* kWeatherDefaultWordsIcon = "yahoo_weather_icos21";
constexpr const char* kWeatherDayPattern = "yyyy年MM月dd日";
constexpr const char* kWeatherShortDayPattern = "MM/dd";
constexpr double kWeatherDaySeconds = 86400;

// Tested in this order; the first the words contain wins.
constexpr std::array<std::pair<const char*, const char*>, 8> kWeatherWordIcons{{
    {"Cloudy", "yahoo_weather_icos19"},
    {"Rain", "yahoo_weather_icos07"},
    {"Snow", "yahoo_weather_icos13"},
    {"tornado", "yahoo_weather_icos18"},
    {"Showers", "yahoo_weather_icos23"},
    {"Sunny", "yahoo_weather_icos14"},
    {"Thunderstorms", "yahoo_weather_icos17"},
    {"Foggy", "yahoo_weather_icos25"},
}};

// Keep the order Monday to Sunday: returnThreeDays finds the following days by position, while
// myWeek looks up the abbreviation.
constexpr std::array<std::pair<const char*, const char*>, 7> kWeatherWeekdays{{
    {"Mon", "星期一"},
    {"Tue", "星期二"},
    {"Wed", "星期三"},
    {"Thu", "星期四"},
    {"Fri", "星期五"},
    {"Sat", "星期六"},
    {"Sun", "星期日"},
}};

// The position gives the month number: "Jan" at index 0 is month 1, "Dec" at index 11 is month 12.
constexpr std::array<const char*, 12> kWeatherMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<NSDate> weatherDayFromText(const std::string& text)
{
    NSDateFormatter reader;
    reader.dateFormat = kWeatherDayPattern;
    return reader.dateFromString(text);
}

std::string weatherShortDay(NSDate date)
{
    NSDateFormatter writer;
    writer.dateFormat = kWeatherShortDayPattern;
    return writer.stringFromDate(date);
}

}  // namespace

// Ties each key name to the member that holds its value. The schema is built on the first call and
// kept for the rest of the program, so the returned reference stays valid.
const nw::ModelSchema& weatherModel::modelSchema()
{
    static const nw::ModelSchema schema("weatherModel", nullptr,
                                        {
                                            nw::property("code", &weatherModel::code),
                                            nw::property("text", &weatherModel::text),
                                            nw::property("date", &weatherModel::date),
                                            nw::property("day", &weatherModel::day),
                                            nw::property("high", &weatherModel::high),
                                            nw::property("low", &weatherModel::low),
                                            nw::property("temp", &weatherModel::temp),
                                            nw::property("week", &weatherModel::week),
                                            nw::property("fristText", &weatherModel::fristText),
                                        });
    return schema;
}

std::vector<std::shared_ptr<weatherModel>> weatherModel::weatherArrayWithData(const Json& query)
{
    std::vector<std::shared_ptr<weatherModel>> days;
    const Json* results = query.is_object() ? nw::objectForKey(query, "results") : nullptr;
    if (!results || !results->is_object()) return days;
    const Json* forecast = results;
    // Each level must be a dictionary before the next key is looked up in it. A missing key or a
    // value of another kind ends the walk with no days, and the last level must be a list.
    for (const char* key : {"channel", "item", "forecast"}) {
        forecast = forecast->is_object() ? nw::objectForKey(*forecast, key) : nullptr;
        if (!forecast) return days;
    }
    if (!forecast->is_array()) return days;
    for (const Json& entry : *forecast) {
        if (!entry.is_object()) continue;
        auto day = std::make_shared<weatherModel>();
        day->setValuesForKeysWithDictionary(entry);
        days.push_back(std::move(day));
    }
    return days;
}

namespace nw::weather {

// An empty result tells the icon methods that there is no code to translate, so they hand their
// argument back as it came. Null, booleans, lists and dictionaries all end here.
std::optional<int> codeValue(const Json& code)
{
    if (!code.is_string() && !code.is_number()) return std::nullopt;
    return nw::intValue(code);
}

// Gives only the ending of an icon name; each caller puts its own family prefix before it. The
// endings are text, not numbers: "01" (codes 31 and 32) and "1" (the default) name different
// icons.
std::string iconSuffix(int code)
{
    switch (code) {
    case 3: case 4: case 18: case 35: return "13";
    case 5: case 6: case 7: case 8: return "14";
    case 9: case 10: return "08";
    case 11: case 12: case 37: case 38: case 39: case 40: case 45: case 47: return "18";
    case 13: case 14: case 42: case 46: return "15";
    case 15: case 16: case 17: case 41: case 43: return "17";
    case 19: case 20: case 21: case 22: return "04";
    case 23: case 24: case 25: case 26: return "03";
    case 27: case 28: case 29: case 30: case 44: return "05";
    case 31: case 32: return "01";
    case 33: case 34: return "06";
    default: return "1";  // below 3, 36, 48 and above
    }
}

}  // namespace nw::weather

// Code 32 or "32" gives "weather_01"; code 36 falls to the default and gives "weather_1".
Json weatherModel::imageNameWithCode(const Json& code)
{
    auto value = nw::weather::codeValue(code);
    if (!value) return code;
    return std::string(kWeatherIconPrefix) + nw::weather::iconSuffix(*value);
}

std::string weatherModel::isWeather(const std::string& words)
{
    // The table order decides when several words fit: "Snow Showers" gives the Snow icon, because
    // Snow stands before Showers. "Partly cloudy" does not match "Cloudy" and gets the default
    // icon.
    for (const auto& [word, icon] : kWeatherWordIcons)
        if (words.find(word) != std::string::npos) return icon;
    return kWeatherDefaultWordsIcon;
}

std::string weatherModel::myDate(const std::string& date)
{
    std::vector<std::string> words = nw::componentsSeparatedByString(date, " ");
    // Pads short input with empty words so that indexes 0 to 2 exist. The maximum keeps longer
    // input from being cut; its extra words are ignored.
    words.resize(std::max<std::size_t>(words.size(), 3));
    int month = 1;
    for (std::size_t i = 0; i < kWeatherMonths.size(); ++i)
        if (words[1] == kWeatherMonths[i]) month = static_cast<int>(i) + 1;
    return words[2] + "年" + std::to_string(month) + "月" + words[0] + "日";
}

std::string weatherModel::myWeek(const std::string& day)
{
    for (const auto& [abbreviation, name] : kWeatherWeekdays)
        if (day == abbreviation) return name;
    return {};
}

std::vector<std::string> weatherModel::returnThreeDaysDate(const std::string& date)
{
    auto day = weatherDayFromText(date);
    if (!day) return {};
    // Counting in seconds carries over month and year ends: "2016年12月31日" gives "12/31", "01/01"
    // and "01/02".
    const double start = day->timeIntervalSince1970();
    return {weatherShortDay(*day), weatherShortDay(NSDate(start + kWeatherDaySeconds)),
            weatherShortDay(NSDate(start + 2 * kWeatherDaySeconds))};
}

std::string weatherModel::getDateString(const std::string& date)
{
    auto day = weatherDayFromText(date);
    return day ? weatherShortDay(*day) : std::string();
}

// The loop stops before Sunday, which keeps index i + 1 inside the table. The remainder matters
// for Saturday alone: i = 5 gives (5 + 2) % 7 = 0, Monday.
std::vector<std::string> weatherModel::returnThreeDays(const std::string& week)
{
    // Monday to Friday give the two days after; Saturday gives Sunday and Monday; anything else,
    // Sunday included, gives Monday and Tuesday.
    for (std::size_t i = 0; i + 1 < kWeatherWeekdays.size(); ++i)
        if (week == kWeatherWeekdays[i].second)
            return {kWeatherWeekdays[i + 1].second, kWeatherWeekdays[(i + 2) % kWeatherWeekdays.size()].second};
    return {kWeatherWeekdays[0].second, kWeatherWeekdays[1].second};
}
