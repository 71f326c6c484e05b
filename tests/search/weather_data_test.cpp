/*
 * Checks the weather data code without any screen, along the way a place name takes: a city record
 * is found by prefix in the bundled list, its name is escaped into a query address, and the reply
 * becomes forecast days with icons and date texts. The pinyin letters that group cities, and the
 * built-in code list, are checked too. Tests that read the city list first put a file into the
 * test's bundle. Environment variables pick the host and the store, and the fixture clears them
 * after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/file_manager.hpp"
#include "platform/core/text.hpp"
#include "search/weather/parse_xml.hpp"
#include "search/weather/tq_pin_yin_letter.hpp"
#include "search/weather/weather_model.hpp"
#include "search/weather/weather_query.hpp"
#include "tests/support/build_paths.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Code, high and low are Json so that a test can send them as text or as numbers; the reader has
// to take both.
Json forecastDay(const Json& code, const std::string& date, const std::string& day, const Json& high, const Json& low,
                 const std::string& text)
{
    return {{"code", code}, {"date", date}, {"day", day}, {"high", high}, {"low", low}, {"text", text}};
}

// The days sit four levels down, at results, channel, item, forecast. A forecast that is not a
// list can be passed as well, to test a reply of the wrong shape.
Json forecastQueryObject(const Json& forecast) { return {{"count", 1}, {"results", {{"channel", {{"item", {{"forecast", forecast}}}}}}}}; }

class WeatherDataTest : public PlatformTest {
protected:
    void TearDown() override
    {
        // The environment belongs to the process and outlives a test, so a host left set would
        // change the addresses the next test expects.
        unsetenv("NEARWELL_WEATHER_HOST");
        unsetenv("NEARWELL_WEATHER_ENV");
        PlatformTest::TearDown();
    }
    // Puts the shipped city list into the test's bundle.
    void shipCityList()
    {
        // copy_file throws when the target exists. Call this at most once in a test, and not after
        // writeBundleFile has written the same name.
        std::filesystem::copy_file(std::filesystem::path(NEARWELL_SOURCE) / "resources/bundle/citys.xml",
                                   bundleFile("citys.xml"));
    }
    std::filesystem::path bundleFile(const std::string& name) const
    {
        return std::filesystem::path(NSBundle::mainBundle().resourcePath()) / name;
    }
    // Opening the stream empties an existing file, so a second call replaces the first content.
    // The temporary stream closes at the end of the statement, which puts the text on disk before
    // a parser opens the file.
    void writeBundleFile(const std::string& name, const std::string& content) const
    {
        std::ofstream(bundleFile(name), std::ios::binary) << content;
    }
    static std::vector<std::string> names(const std::vector<std::shared_ptr<TQCityData>>& cities)
    {
        std::vector<std::string> out;
        for (const auto& c : cities) out.push_back(c->cityName);
        return out;
    }
};

// ---- forecast days

TEST_F(WeatherDataTest, ForecastDaysComeFromResultsChannelItemForecastInOrder)
{
    // Guards against losing numeric fields or the order of the days, and against a reply without
    // results (null, missing, of another kind, a forecast that is no list) giving anything.
    Json days = Json::array({forecastDay("32", "5 Jan 2016", "Tue", "3", "-8", "Sunny"),
                             forecastDay(22, "6 Jan 2016", "Wed", 1, -9.0, "Haze"), "not a day",
                             forecastDay("16", "7 Jan 2016", "Thu", "-2", "-12", "Snow")});
    // Four entries go in and three days come out: the text "not a day" is skipped without ending
    // the read, so index 2 is the Thursday after it.
    auto parsed = weatherModel::weatherArrayWithData(forecastQueryObject(days));
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0]->code, "32");
    EXPECT_EQ(parsed[0]->date, "5 Jan 2016");
    EXPECT_EQ(parsed[0]->day, "Tue");
    EXPECT_EQ(parsed[0]->text, "Sunny");
    EXPECT_EQ(parsed[1]->code, "22");
    EXPECT_EQ(parsed[1]->high, "1");
    // A number becomes text without a fraction it does not need: -9.0 reads "-9", just as the
    // number 1 reads "1".
    EXPECT_EQ(parsed[1]->low, "-9");
    EXPECT_EQ(parsed[2]->low, "-12");
    // Reading a reply does not fill the week field; it stays empty next to the day that was read.
    EXPECT_TRUE(parsed[0]->week.empty());

    for (const Json& query : {Json{{"count", 0}, {"results", nullptr}}, Json{{"count", 0}}, Json{{"results", "none"}},
                              forecastQueryObject("none"), forecastQueryObject(Json::object()), Json(nullptr),
                              Json::array()})
        EXPECT_TRUE(weatherModel::weatherArrayWithData(query).empty()) << query.dump();
}

TEST_F(WeatherDataTest, CodeIconsFollowTheGroups)
{
    // The same code gives the same icon as text or as number, shown by 22 and 31. Codes that
    // belong to no group, such as "48", "3200", -1 and "abc", share "weather_1" with codes 0 and
    // 2, so that icon does not prove a code was recognised.
    const std::vector<std::pair<Json, std::string>> cases = {
        {"0", "weather_1"},   {"2", "weather_1"},   {"3", "weather_13"},  {"35", "weather_13"},
        {"8", "weather_14"},  {"10", "weather_08"}, {"47", "weather_18"}, {"46", "weather_15"},
        {"41", "weather_17"}, {"22", "weather_04"}, {22, "weather_04"},   {"26", "weather_03"},
        {"44", "weather_05"}, {"31", "weather_01"}, {31, "weather_01"},   {"34", "weather_06"},
        {"36", "weather_1"},  {"48", "weather_1"},  {"3200", "weather_1"}, {-1, "weather_1"},
        {"abc", "weather_1"},
    };
    for (const auto& [code, icon] : cases) EXPECT_EQ(weatherModel::imageNameWithCode(code), Json(icon)) << code.dump();
    // Anything but a text or a number comes back as it was.
    EXPECT_TRUE(weatherModel::imageNameWithCode(Json(nullptr)).is_null());
    EXPECT_EQ(weatherModel::imageNameWithCode(Json::array({22})), Json::array({22}));
}

TEST_F(WeatherDataTest, ConditionWordsTakeTheFirstWordFound)
{
    // Letter case counts: "tornado" finds its own icon, while "Tornado" gets the one that the
    // empty text gets. The order of the words tried counts too: "Snow Showers" contains "Showers"
    // but does not end with the icon of plain "Showers".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Mostly Cloudy", "yahoo_weather_icos19"},  {"Snow Showers", "yahoo_weather_icos13"},
        {"Scattered Thunderstorms", "yahoo_weather_icos17"}, {"Rain And Snow", "yahoo_weather_icos07"},
        {"Tornado", "yahoo_weather_icos21"},        {"tornado", "yahoo_weather_icos18"},
        {"Showers", "yahoo_weather_icos23"},        {"Sunny", "yahoo_weather_icos14"},
        {"Foggy", "yahoo_weather_icos25"},          {"Haze", "yahoo_weather_icos21"},
        {"", "yahoo_weather_icos21"},
    };
    for (const auto& [words, icon] : cases) EXPECT_EQ(weatherModel::isWeather(words), icon) << words;
}

TEST_F(WeatherDataTest, DateAndWeekdayTexts)
{
    EXPECT_EQ(weatherModel::myDate("5 Jan 2016"), "2016年1月5日");
    EXPECT_EQ(weatherModel::myDate("31 Dec 2015"), "2015年12月31日");
    // A month word that matches no abbreviation reads as month 1, so "Sept" gives January while
    // the day and the year are kept.
    EXPECT_EQ(weatherModel::myDate("9 Sept 2016"), "2016年1月9日");
    // Too few words read as empty instead of reaching past the list.
    EXPECT_EQ(weatherModel::myDate("5"), "年1月5日");

    // The day must match letter for letter; "mon" and "SUN" give the empty text and not a guess.
    const std::vector<std::pair<std::string, std::string>> weeks = {
        {"Mon", "星期一"}, {"Tue", "星期二"}, {"Wed", "星期三"}, {"Thu", "星期四"},
        {"Fri", "星期五"}, {"Sat", "星期六"}, {"Sun", "星期日"}, {"mon", ""}, {"SUN", ""}, {"", ""}};
    for (const auto& [day, name] : weeks) EXPECT_EQ(weatherModel::myWeek(day), name) << day;

    using Pair = std::vector<std::string>;
    // Two names come back, the days after the given one, and Sunday wraps round to Monday. A name
    // that is not one of the seven, like "Mon", gives Monday and Tuesday, the same pair as Sunday.
    EXPECT_EQ(weatherModel::returnThreeDays("星期一"), (Pair{"星期二", "星期三"}));
    EXPECT_EQ(weatherModel::returnThreeDays("星期五"), (Pair{"星期六", "星期日"}));
    EXPECT_EQ(weatherModel::returnThreeDays("星期六"), (Pair{"星期日", "星期一"}));
    EXPECT_EQ(weatherModel::returnThreeDays("星期日"), (Pair{"星期一", "星期二"}));
    EXPECT_EQ(weatherModel::returnThreeDays("Mon"), (Pair{"星期一", "星期二"}));
}

TEST_F(WeatherDataTest, ThreeDayDatesCrossMonthAndYearEnds)
{
    using Dates = std::vector<std::string>;
    // Unlike the weekday names, the dates include the given day itself and then the next two.
    EXPECT_EQ(weatherModel::returnThreeDaysDate("2016年01月30日"), (Dates{"01/30", "01/31", "02/01"}));
    // 2016 is a leap year, so 29 February stands between the 28th and 1 March.
    EXPECT_EQ(weatherModel::returnThreeDaysDate("2016年02月28日"), (Dates{"02/28", "02/29", "03/01"}));
    EXPECT_EQ(weatherModel::returnThreeDaysDate("2015年12月31日"), (Dates{"12/31", "01/01", "01/02"}));
    EXPECT_EQ(weatherModel::getDateString("2016年01月05日"), "01/05");
    // The input has to be in the year, month, day form with the Chinese signs; the form the
    // forecast replies use gives an empty list.
    EXPECT_TRUE(weatherModel::returnThreeDaysDate("5 Jan 2016").empty());
    // A day the month does not have gives the empty text and does not roll over into March.
    EXPECT_EQ(weatherModel::getDateString("2016年02月30日"), "");
}

// ---- the city list

TEST_F(WeatherDataTest, ShippedCityListDropsItsHeadingAndReadsEveryCity)
{
    // Guards against the heading row becoming a city and against a parse that keeps the last
    // file's records: each call reads the file again.
    shipCityList();
    auto reader = ParseXML::make();
    auto cities = reader->getADData();
    // The number of cities is a lower bound, so the list can grow. The 15 first letters below are
    // exact: a city under a new letter changes that count.
    ASSERT_GE(cities.size(), 40u);
    EXPECT_EQ(cities.size(), reader->getADData().size());
    std::set<std::string> letters, codes;
    for (const auto& city : cities) {
        // 0x4E00 is the first of the common Chinese characters, so a name starting with a Latin
        // letter falls below it.
        EXPECT_GE(characterAtIndex(city->cityName, 0), 0x4E00) << city->cityName;
        EXPECT_FALSE(city->CityPY.empty());
        // A record has to be a prefix of the place name. "北京" is one for both "北京" and "北京市", but
        // a record written "北京市" would no longer match the short form.
        EXPECT_FALSE(hasSuffix(city->cityName, "市")) << city->cityName;
        codes.insert(city->zipCode);
        letters.insert(TQPinYinLetter::pinyinFirstLetter(city->cityName));
    }
    // Two cities with the same code would make the set smaller than the list.
    EXPECT_EQ(codes.size(), cities.size());
    EXPECT_EQ(letters.size(), 15u);
    auto beijing = nw::weather::lastCityPrefixing(cities, "北京市");
    ASSERT_TRUE(beijing);
    EXPECT_EQ(beijing->zipCode, "131");
    EXPECT_EQ(beijing->CityPY, "beijing");
}

TEST_F(WeatherDataTest, CityFileRulesForValuesAndRecords)
{
    // A Latin triple is dropped and the next is still name, code, pinyin; an entity splits a
    // value into runs that still make one value; text and elements outside "Data" are ignored.
    writeBundleFile("citys.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Citys>
  loose text
  <City><Data>上海</Data><Data>289</Data><Data>shanghai</Data></City>
  <Note>北京</Note>
  <City><Data>Tarnbury</Data><Data>1</Data><Data>tarnbury</Data></City>
  <City><Data>长&amp;沙</Data><Data><![CDATA[158]]></Data><Data>changsha</Data></City>
  <City><Data>Ürümqi</Data><Data>92</Data><Data>urumqi</Data></City>
  <City><Data>厦门</Data><Data>194</Data><Data></Data></City>
</Citys>)");
    auto cities = ParseXML::make()->getADData();
    // The name starting with "Ü" is dropped like the Latin one, so the rule is wider than the
    // plain letters A to Z. The empty third value of "厦门" still completes its record; if it were
    // passed over, the values after it would shift by one.
    ASSERT_EQ(names(cities), (std::vector<std::string>{"上海", "长&沙", "厦门"}));
    // The code stands in a CDATA section, which has to count as text of its element just as plain
    // characters do.
    EXPECT_EQ(cities[1]->zipCode, "158");
    EXPECT_EQ(cities[1]->CityPY, "changsha");
    EXPECT_EQ(cities[2]->CityPY, "");

    // A malformed file keeps the cities before the fault; a missing one gives none.
    writeBundleFile("citys.xml", "<Citys><City><Data>上海</Data><Data>289</Data><Data>shanghai</Data></City><City><Data>北京");
    // "北京" was read before the file broke off, but its code and pinyin never came, so no
    // half-filled city is reported.
    EXPECT_EQ(names(ParseXML::make()->getADData()), (std::vector<std::string>{"上海"}));
    std::filesystem::remove(bundleFile("citys.xml"));
    EXPECT_TRUE(ParseXML::make()->getADData().empty());
}

TEST_F(WeatherDataTest, APlaceTakesTheLastCityPrefixingIt)
{
    std::vector<std::shared_ptr<TQCityData>> cities;
    // The order matters. "吉" and "吉林" both prefix "吉林市", and the later one wins; with "吉" placed
    // after "吉林" the answer would be "吉". For "吉安" just the short name fits.
    for (const char* name : {"吉", "吉林", "长沙", "长春"}) {
        auto city = TQCityData::data();
        city->cityName = name;
        cities.push_back(city);
    }
    // The city must prefix the place and not the reverse: "长" begins two of the names and still
    // finds none.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"吉林市", "吉林"}, {"吉安", "吉"}, {"长沙市", "长沙"}, {"长春", "长春"},
        {"Tarnbury", ""},   {"", ""},        {"长", ""},
    };
    for (const auto& [place, expected] : cases) {
        auto city = nw::weather::lastCityPrefixing(cities, place);
        EXPECT_EQ(city ? city->cityName : std::string(), expected) << place;
    }
}

// ---- the query

TEST_F(WeatherDataTest, QueryTextEscapesTheCityAndTheStore)
{
    // The UTF-8 escapes of 长沙 as an independent encoder gives them (Python's urllib quote).
    EXPECT_EQ(nw::weather::forecastQuery("长沙"),
              "q=select%20*%20from%20weather.forecast%20where%20woeid%20in%20(select%20woeid%20from%20geo.places(1)"
              "%20where%20text%3D%22%E9%95%BF%E6%B2%99%22)%20and%20u=%22c%22&format=json"
              "&env=store%3A%2F%2Fdatatables.org%2Falltableswithkeys");
    // A name cannot end its value or add a parameter.
    const std::string odd = nw::weather::forecastQuery("a&b=c#d e+f");
    // Left as they are, the ampersand and the hash would cut the query short and the plus could be
    // read as a space. Each of them becomes a percent escape, and the space becomes %20.
    EXPECT_NE(odd.find("text%3D%22a%26b%3Dc%23d%20e%2Bf%22)"), std::string::npos) << odd;

    // rfind with position 0 can match just at the start, so it serves as a test for a prefix.
    EXPECT_EQ(nw::weather::forecastAddress("x").rfind("https://weather.tarnwick.example/v1/public/yql?q=", 0), 0u);
    // The address changes right after setenv, so the variables are read again on each call. The
    // host comes without a scheme and with a slash at the end: https is put in front and the slash
    // is not doubled.
    setenv("NEARWELL_WEATHER_HOST", "127.0.0.1:8080/", 1);
    setenv("NEARWELL_WEATHER_ENV", "store://tables.test/all", 1);
    const std::string address = nw::weather::forecastAddress("x");
    EXPECT_EQ(address.rfind("https://127.0.0.1:8080/v1/public/yql?q=", 0), 0u) << address;
    EXPECT_TRUE(hasSuffix(address, "&env=store%3A%2F%2Ftables.test%2Fall")) << address;
}

TEST_F(WeatherDataTest, APlaceNameFindsItsCityOrNoQuery)
{
    shipCityList();
    setenv("NEARWELL_WEATHER_HOST", "http://127.0.0.1:9", 1);
    // Comparing with forecastAddress leaves the escaping to the test above and checks just the
    // choice of the name: the record "厦门" is asked for, not the place "厦门市".
    EXPECT_EQ(nw::weather::forecastAddressForPlace("厦门市"), nw::weather::forecastAddress("厦门"));
    EXPECT_EQ(nw::weather::forecastAddressForPlace("塔恩伯里市"), nw::weather::forecastAddress("塔恩伯里"));
    // The member centre's fallback city is written in Latin letters: no record prefixes it.
    EXPECT_EQ(nw::weather::forecastAddressForPlace("Tarnbury"), std::nullopt);
    EXPECT_EQ(nw::weather::forecastAddressForPlace(""), std::nullopt);
}

// ---- pinyin letters

TEST_F(WeatherDataTest, PinyinLettersOfTheTellingRows)
{
    // The rows fixed for the characters with several readings and the ends of the table.
    const std::vector<std::pair<char16_t, char>> rows = {
        {u'一', 'y'}, {u'丁', 'd'}, {u'丂', 'k'}, {u'七', 'q'}, {u'北', 'b'}, {u'安', 'a'},
        {u'乐', 'l'}, {u'行', 'x'}, {u'长', 'z'}, {u'重', 'z'}, {u'厦', 's'}, {u'龥', 'y'},
        {0x4DFF, '#'}, {0x9FA6, '#'}, {u'A', '#'},
    };
    for (const auto& [character, letter] : rows)
        EXPECT_EQ(TQPinYinLetter::pinyinFirstLetter(character), letter) << int(character);

    // For a name just the first character counts, and the letter comes back in upper case. "𠀀"
    // lies beyond the 16-bit range and takes two UTF-16 units, neither of them in the table, so
    // the name goes under "#".
    const std::vector<std::pair<std::string, std::string>> names = {
        {"北京", "B"}, {"厦门", "S"}, {"重庆", "Z"}, {"Beijing", "#"}, {"𠀀城", "#"}, {"龦", "#"}, {"", "#"}};
    for (const auto& [name, letter] : names) EXPECT_EQ(TQPinYinLetter::pinyinFirstLetter(name), letter) << name;
}

TEST_F(WeatherDataTest, BuiltInCodeListGroupsEveryEntryOnce)
{
    const auto entries = componentsSeparatedByString(TQPinYinLetter::cityCodeList(), ",");
    // The entries are used by index and in the sets below, so the count is asserted before
    // anything else is read from them.
    ASSERT_EQ(entries.size(), 390u);
    EXPECT_EQ(hasPrefix(TQPinYinLetter::cityCodeList(),
                        "安徽|23,福建|16,甘肃|6,广东|7,广西|17,贵州|24,海南|21,河北|25,黑龙江|2,河南|30,湖北|15,"
                        "湖南|26,江苏|18,江西|31,吉林省|9,辽宁|19,内蒙古|22,宁夏|20,青海|11,山东|8,山西|10,陕西|27,"
                        "四川|32,新疆|12,西藏|13,云南|28,浙江|29,北京|131,天津|332,"),
              true);
    EXPECT_TRUE(hasSuffix(TQPinYinLetter::cityCodeList(), ",香港特别行政区|2912,澳门特别行政区|2911"));
    std::set<std::string> namesSeen, codesSeen;
    for (const std::string& entry : entries) {
        auto parts = componentsSeparatedByString(entry, "|");
        // Asserted, since parts[1] is read right after; an entry without the bar would have no
        // second part.
        ASSERT_EQ(parts.size(), 2u) << entry;
        EXPECT_NE(parts[1].find_first_not_of("0123456789"), 0u);
        EXPECT_EQ(parts[1].find_first_not_of("0123456789"), std::string::npos) << entry;
        namesSeen.insert(parts[0]);
        codesSeen.insert(parts[1]);
    }
    // A repeated name or code would leave its set smaller than the 390 entries.
    EXPECT_EQ(namesSeen.size(), 390u);
    EXPECT_EQ(codesSeen.size(), 390u);

    Json groups = TQPinYinLetter::getChineseAllCity();
    std::size_t total = 0;
    // The empty text sorts before any letter, so the first group passes. Strictly rising letters
    // also mean that no letter has two groups.
    std::string previous;
    for (const Json& group : groups) {
        const std::string letter = group["letter"];
        EXPECT_LT(previous, letter);
        previous = letter;
        for (const Json& city : group["list"])
            EXPECT_EQ(TQPinYinLetter::pinyinFirstLetter(city["city"].get<std::string>()), letter);
        total += group["list"].size();
    }
    // With each city checked against its group's letter, the total shows that none was lost or
    // listed twice on the way from the code list.
    EXPECT_EQ(total, 390u);
    ASSERT_FALSE(groups.empty());
    // "#" sorts before "A", so an "A" at the front also shows that no city of the code list was
    // left without a letter.
    EXPECT_EQ(groups[0]["letter"], "A");
    EXPECT_EQ(groups[0]["list"][0], (Json{{"city", "安徽"}, {"cityCode", "23"}}));
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
