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

constexpr std::array<std::pair<const char*, const char*>, 7> kWeatherWeekdays{{
    {"Mon", "星期一"},
    {"Tue", "星期二"},
    {"Wed", "星期三"},
    {"Thu", "星期四"},
    {"Fri", "星期五"},
    {"Sat", "星期六"},
    {"Sun", "星期日"},
}};

// The icon group of each code from 0 to 47 (codes 36 and 48 up, and below 0, take "1").
constexpr std::array<const char*, 48> kWeatherCodeGroups{
    "1",  "1",  "1",  "13", "13", "14", "14", "14", "14", "08", "08", "18",  // 0 to 11
    "18", "15", "15", "17", "17", "17", "13", "04", "04", "04", "04", "03",  // 12 to 23
    "03", "03", "03", "05", "05", "05", "05", "01", "01", "06", "06", "13",  // 24 to 35
    "1",  "18", "18", "18", "18", "17", "15", "17", "05", "18", "15", "18",  // 36 to 47
};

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

std::optional<int> codeValue(const Json& code)
{
    if (!code.is_string() && !code.is_number()) return std::nullopt;
    return nw::intValue(code);
}

std::string iconSuffix(int code)
{
    if (code < 0 || code >= static_cast<int>(kWeatherCodeGroups.size())) return "1";
    return kWeatherCodeGroups[static_cast<std::size_t>(code)];
}

}  // namespace nw::weather

Json weatherModel::imageNameWithCode(const Json& code)
{
    auto value = nw::weather::codeValue(code);
    if (!value) return code;
    return std::string(kWeatherIconPrefix) + nw::weather::iconSuffix(*value);
}

std::string weatherModel::isWeather(const std::string& words)
{
    for (const auto& [word, icon] : kWeatherWordIcons)
        if (words.find(word) != std::string::npos) return icon;
    return kWeatherDefaultWordsIcon;
}

std::string weatherModel::myDate(const std::string& date)
{
    std::vector<std::string> words = nw::componentsSeparatedByString(date, " ");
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
    const double start = day->timeIntervalSince1970();
    return {weatherShortDay(*day), weatherShortDay(NSDate(start + kWeatherDaySeconds)),
            weatherShortDay(NSDate(start + 2 * kWeatherDaySeconds))};
}

std::string weatherModel::getDateString(const std::string& date)
{
    auto day = weatherDayFromText(date);
    return day ? weatherShortDay(*day) : std::string();
}

std::vector<std::string> weatherModel::returnThreeDays(const std::string& week)
{
    // Monday to Friday give the two days after; Saturday gives Sunday and Monday; anything else,
    // Sunday included, gives Monday and Tuesday.
    for (std::size_t i = 0; i + 1 < kWeatherWeekdays.size(); ++i)
        if (week == kWeatherWeekdays[i].second)
            return {kWeatherWeekdays[i + 1].second, kWeatherWeekdays[(i + 2) % kWeatherWeekdays.size()].second};
    return {kWeatherWeekdays[0].second, kWeatherWeekdays[1].second};
}
