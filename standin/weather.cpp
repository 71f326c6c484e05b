/*
 * Answers a forecast query from two files in the weather folder, making figures up where none are
 * kept. forecastResults looks in forecast.json first and falls back to places.txt, which
 * knowsPlace searches. For a place found there it joins five madeUpDay results, whose numbers are
 * cut from hashes of the place and the date. Nothing is held between calls; the files are read
 * again for each query that needs them.
 */
#include "standin/weather.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/date_format.hpp"
#include "standin/fixtures.hpp"

namespace nw::standin {

namespace fs = std::filesystem;

namespace {

constexpr int kForecastDays = 5;
constexpr double kDaySeconds = 24 * 60 * 60;

struct Sky {
    const char* code;
    const char* text;
};
// What a day may bring: dry skies, then rain (above freezing) or snow (at or below it).
constexpr std::array<Sky, 5> kDrySkies = {
    {{"32", "Sunny"}, {"34", "Mostly Sunny"}, {"30", "Partly Cloudy"}, {"28", "Mostly Cloudy"}, {"26", "Cloudy"}}};
constexpr std::array<Sky, 2> kWetSkies = {{{"11", "Showers"}, {"12", "Rain"}}};
constexpr std::array<Sky, 2> kSnowSkies = {{{"14", "Snow Showers"}, {"16", "Snow"}}};

// FNV-1a: the same figure for the same text on every run and machine.
std::uint64_t hashOf(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ULL;
    // Bytes are taken unsigned, so a non-ASCII name hashes alike whether plain char is signed or
    // not.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Compares whole lines exactly, case included; trailing spaces and carriage returns are dropped
// first, leading spaces are not. A missing file or an empty place counts as unknown.
bool knowsPlace(const fs::path& weatherFolder, const std::string& place)
{
    const auto text = readFileText(weatherFolder / "places.txt");
    if (!text || place.empty()) return false;
    std::size_t start = 0;
    while (start < text->size()) {
        auto end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#' && line == place) return true;
        start = end + 1;
    }
    return false;
}

std::string formatted(double when, const char* pattern, const std::string& timeZone)
{
    NSDateFormatter formatter;
    formatter.dateFormat = pattern;
    formatter.locale = "en_US_POSIX";
    formatter.timeZone = timeZone;
    return formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(when));
}

// One day's forecast for a place: its figures follow from the place and the date alone.
Json madeUpDay(const std::string& place, double when, const std::string& timeZone)
{
    const std::string date = formatted(when, "yyyy-MM-dd", timeZone);
    const int month = std::stoi(date.substr(5, 2));
    // A place's mildness, and the season: warmest in July, coldest in January.
    const int mildness = static_cast<int>(hashOf(place) % 16);
    const int season = std::abs(month - 7);  // 0 in July .. 6 in January
    const std::uint64_t dayHash = hashOf(place + "|" + date);
    // Runs from -2 (January, mildness 0) to 41 (July, mildness 15). In April, with mildness 10 and
    // dayHash % 5 at 4, it is 30 - 12 + 10 - 6 + 4 - 2 = 24.
    const int high = 30 - season * 4 + mildness - 6 + static_cast<int>(dayHash % 5) - 2;
    const int low = high - 5 - static_cast<int>((dayHash >> 8) % 6);
    // Low, wetness and sky read the hash at different shifts, so that one does not simply follow
    // from another.
    const bool wet = (dayHash >> 16) % 4 == 0;
    // Snow or rain turns on the day's high: 1 snows, 2 rains.
    const Sky sky = !wet        ? kDrySkies[(dayHash >> 20) % kDrySkies.size()]
                    : high <= 1 ? kSnowSkies[(dayHash >> 24) % kSnowSkies.size()]
                                : kWetSkies[(dayHash >> 24) % kWetSkies.size()];
    return {{"code", sky.code},
            {"date", formatted(when, "d MMM yyyy", timeZone)},
            {"day", formatted(when, "EEE", timeZone)},
            {"high", std::to_string(high)},
            {"low", std::to_string(low)},
            {"text", sky.text}};
}

}  // namespace

Json forecastResults(const fs::path& weatherFolder, const std::string& place, double now, const std::string& timeZone)
{
    const auto kept = readFileText(weatherFolder / "forecast.json");
    // Parsing without exceptions turns a malformed file into a value that is no object, so the
    // place is then sought in places.txt.
    const Json all = kept ? Json::parse(*kept, nullptr, false) : Json();
    if (all.is_object() && all.contains(place)) return all[place].is_object() ? all[place] : Json(nullptr);
    if (!knowsPlace(weatherFolder, place)) return nullptr;
    Json days = Json::array();
    for (int day = 0; day < kForecastDays; ++day) days.push_back(madeUpDay(place, now + day * kDaySeconds, timeZone));
    return {{"channel",
             {{"units", {{"temperature", "C"}}},
              {"title", "Forecast - " + place},
              {"item", {{"title", "Conditions for " + place}, {"forecast", days}}}}}};
}

}  // namespace nw::standin
