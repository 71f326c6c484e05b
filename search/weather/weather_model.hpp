#pragma once
// `weatherModel`: one day of a forecast reply, with the text and icon tables the weather page and
// the member centre's weather row use.
//
// A forecast reply's "query" object holds the days under "results"."channel"."item"."forecast",
// each {"code", "date", "day", "high", "low", "text"}: a condition code from 0 to 47, the date as
// "5 Jan 2016", the weekday as "Tue", the temperatures in degrees Celsius, the condition in words.
// `weatherArrayWithData` turns them into records; "results" missing, null or not a dictionary
// gives no days.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/model.hpp"

class weatherModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    std::string code;
    std::string text;
    std::string date;
    std::string day;
    std::string high, low;
    // Not filled by the forecast reply.
    std::string temp, week, fristText;

    // The days of a reply's "query" object, in reply order (entries that are not dictionaries are
    // skipped).
    static std::vector<std::shared_ptr<weatherModel>> weatherArrayWithData(const Json& query);

    // The icon of a condition code ("weather_1", "weather_13", ...) for a text or a number; any
    // other kind of value comes back unchanged (null gives null).
    static Json imageNameWithCode(const Json& code);
    // The icon of the condition words: the first of "Cloudy", "Rain", "Snow", "tornado",
    // "Showers", "Sunny", "Thunderstorms", "Foggy" that the words contain (case counts), else the
    // default icon.
    static std::string isWeather(const std::string& words);
    // "5 Jan 2016" → "2016年1月5日" (an unknown month reads as 1; missing words as empty).
    static std::string myDate(const std::string& date);
    // "Mon" → "星期一" ... "Sun" → "星期日"; anything else gives "".
    static std::string myWeek(const std::string& day);
    // From "yyyy年MM月dd日": "MM/dd" of that day and the two after; nothing when the text is no
    // such date.
    static std::vector<std::string> returnThreeDaysDate(const std::string& date);
    // From "yyyy年MM月dd日": "MM/dd"; "" when the text is no such date.
    static std::string getDateString(const std::string& date);
    // The next two weekday names after a Chinese weekday name ("星期日" and anything unknown give
    // "星期一", "星期二").
    static std::vector<std::string> returnThreeDays(const std::string& week);
};

namespace nw::weather {

// The icon group of a condition code as the icon families spell it: "1" (below 3, 36, 48 and
// above), "13", "14", "08", "18", "15", "17", "04", "03", "05", "01", "06".
std::string iconSuffix(int code);
// The integer value of a code given as text or number; none for any other kind.
std::optional<int> codeValue(const Json& code);

}  // namespace nw::weather
