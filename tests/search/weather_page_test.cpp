/*
 * Runs the weather page and its city chooser in a real navigation controller, with simulated
 * location fixes and scripted forecast replies. A fix, or a city stored in the user defaults,
 * gives the page a place name; the bundled city list turns it into a query, and the reply fills
 * today's labels and three columns for the following days. The chooser reports a picked city to
 * its delegate, keeps it under "UsedCity" and pops. Tests read the results back from the sent
 * addresses, the labels and the defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/location.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/touch.hpp"
#include "search/weather/tq_choose_city_view_controller.hpp"
#include "search/weather/tq_pin_yin_letter.hpp"
#include "search/weather/weather_view_controller.hpp"
#include "tests/search/search_test.hpp"
#include "tests/support/build_paths.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// Replies are scripted under this host, so it has to agree with the address that SetUp puts into
// NEARWELL_WEATHER_HOST.
constexpr const char* kWeatherTestHost = "weather.test";

// Each tuple is code, day, low, high. Low comes before high, as in the label: "-21", "-9" is shown
// as "-21~-9". Date and text are the same for each day because no test here reads them.
Reply forecastReply(const std::vector<std::tuple<std::string, std::string, std::string, std::string>>& days)
{
    Json forecast = Json::array();
    for (const auto& [code, day, low, high] : days)
        forecast.push_back(
            {{"code", code}, {"date", "17 Dec 2026"}, {"day", day}, {"low", low}, {"high", high}, {"text", "Snow"}});
    return Reply::json({{"query", {{"count", 1}, {"results", {{"channel", {{"item", {{"forecast", forecast}}}}}}}}}});
}

// The first entry is today and fills the large labels; the other three fill the columns from left
// to right. Temperatures differ from day to day, so a value in the wrong column shows up.
Reply fourDays()
{
    return forecastReply({{"16", "Thu", "-21", "-9"},
                          {"22", "Fri", "-23", "-11"},
                          {"36", "Sat", "-20", "-8"},
                          {"32", "Sun", "-19", "-6"}});
}

// A delegate that keeps what the chooser reports.
class ChoiceRecorder : public TQchooseViewControllerDelegate {
public:
    // Reads the name straight from the record, so the chooser may call this just with a city it
    // has found.
    void backToTQWeatherViewController(const std::shared_ptr<TQCityData>& city) override
    {
        chosen.push_back(city->cityName);
    }
    std::vector<std::string> chosen;
};

class WeatherPageTest : public SearchUiTest {
protected:
    void SetUp() override
    {
        SearchUiTest::SetUp();
        // Set before a page exists, so that its first query already goes to the scripted host.
        setenv("NEARWELL_WEATHER_HOST", "http://weather.test", 1);
        std::filesystem::copy_file(std::filesystem::path(NEARWELL_SOURCE) / "resources/bundle/citys.xml",
                                   std::filesystem::path(NSBundle::mainBundle().resourcePath()) / "citys.xml");
        search::registerWeatherScreens();
        // One place has a locality and the other just a name. The page takes its city from the
        // locality, so the second place stands for a fix that leads to no city.
        CLPlacemark square, outside;
        square.locality = "塔恩伯里市";
        outside.name = "Tarnbury Fields";
        LocationSimulator::addPlace(CLLocation(45.757, 126.642), 30000, square);
        LocationSimulator::addPlace(CLLocation(10, 10), 30000, outside);
        // The app's navigation controllers hide their bar: the screens draw their own.
        navigation = UINavigationController::withRootViewController(UIViewController::make<UIViewController>());
        navigation->setNavigationBarHidden(true, false);
        // The blank controller stays at the bottom of the stack. A pop therefore has somewhere to
        // go, and one remaining controller means that the pushed screens have left.
        window->setRootViewController(navigation);
        pump();
    }
    void TearDown() override
    {
        // The variable would otherwise stay set for later tests in the same process.
        unsetenv("NEARWELL_WEATHER_HOST");
        SearchUiTest::TearDown();
    }
    // settle() lets the page load and handle its first fix or query, so a reply or fix has to be
    // scripted before this call if the page is to see it on opening.
    std::shared_ptr<WeatherViewController> openPage()
    {
        auto page = std::dynamic_pointer_cast<WeatherViewController>(ScreenRegistry::make("WeatherViewController"));
        navigation->pushViewController(page, false);
        settle();
        return page;
    }
    // The place names of the forecast queries sent, in order.
    std::vector<std::string> askedPlaces()
    {
        std::vector<std::string> places;
        for (const auto& request : transport().requests()) {
            // These are the escaped forms of text=" and of the closing quote with its bracket;
            // what stands between them is the place. A request without them is skipped, so other
            // traffic does not disturb the list.
            const std::string head = "text%3D%22", tail = "%22)";
            const auto start = request.url.find(head);
            // When the head is missing, start is npos; searching from there finds nothing either,
            // and the check below passes over the request before any substring is cut.
            const auto end = request.url.find(tail, start);
            if (start == std::string::npos || end == std::string::npos) continue;
            places.push_back(
                *stringByRemovingPercentEncoding(request.url.substr(start + head.size(), end - start - head.size())));
        }
        return places;
    }
    static std::string labelText(const std::shared_ptr<WeatherViewController>& page, long tag)
    {
        auto label = std::dynamic_pointer_cast<UILabel>(page->bottomView->viewWithTag(tag));
        return label ? label->text() : "<none>";
    }
    static std::string iconName(const std::shared_ptr<UIView>& view)
    {
        auto image = std::dynamic_pointer_cast<UIImageView>(view);
        return image && image->image() ? image->image()->name : "<none>";
    }
    // The tap goes through the page's own button, so the page makes the chooser and links itself
    // to it. The result is null when something other than a chooser is on top.
    std::shared_ptr<TQChooseCityViewController> openChooser(const std::shared_ptr<WeatherViewController>& page)
    {
        tapView(page->rightBtn);
        settle();
        return std::dynamic_pointer_cast<TQChooseCityViewController>(navigation->topViewController());
    }
    // Taps the row as a finger does, scrolling it into view first.
    void tapRow(const std::shared_ptr<TQChooseCityViewController>& chooser, long section, long row)
    {
        // The index path takes the row first and the section second, the reverse of this method's
        // own parameters.
        auto path = NSIndexPath::indexPathForRow(row, section);
        chooser->chooseCityTableView->scrollToRowAtIndexPath(path, UITableViewScrollPositionTop, false);
        auto cell = chooser->chooseCityTableView->cellForRowAtIndexPath(path);
        // A failed assertion leaves just this helper and not the calling test, so the test goes on
        // with nothing tapped.
        ASSERT_TRUE(cell);
        tapView(cell);
        settle();
    }
    // Reads null until a first city has been chosen, which the last test uses to show that nothing
    // was stored.
    Json usedCities() const { return NSUserDefaults::standardUserDefaults().objectForKey("UsedCity"); }

    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(WeatherPageTest, AFixIsNamedAndItsCityAskedWithWhenInUsePermissionOnly)
{
    // Guards the whole located path: permission asked for use while shown only, the fix looked up,
    // the city found by prefix ("塔恩伯里市" finds "塔恩伯里"), today and three days shown.
    transport().on(kWeatherTestHost, "", fourDays());
    // The fix is scheduled before the page opens, so it is waiting when the page starts to locate.
    LocationSimulator::scheduleFix(0, CLLocation(45.757, 126.642));
    auto page = openPage();
    settle();
    EXPECT_EQ(LocationSimulator::authorizationRequests(), std::vector<std::string>{"whenInUse"});
    EXPECT_EQ(page->currentCity, "塔恩伯里市");
    // The label keeps the located name with its last character, while the query uses the shorter
    // name from the city list.
    EXPECT_EQ(askedPlaces(), std::vector<std::string>{"塔恩伯里"});
    // One fix is enough: updating has to stop, or later fixes would go on asking for forecasts.
    EXPECT_FALSE(page->locManager->isUpdating());
    EXPECT_TRUE(page->locationLable->hidden());
    EXPECT_FALSE(page->bottomView->hidden());
    EXPECT_EQ(page->cityLable->text(), "塔恩伯里市");
    EXPECT_EQ(page->temperatureLable->text(), "-21~-9");
    EXPECT_EQ(iconName(page->weatherImgView), "weather_small17@2x");
    // Today is Thursday, the first day of the reply, so the columns begin with Friday and end with
    // Sunday. Label 302 is then Saturday, with "-20~-8".
    EXPECT_EQ(labelText(page, 101), "星期五");
    EXPECT_EQ(labelText(page, 103), "星期日");
    EXPECT_EQ(labelText(page, 302), "-20~-8");
    // Code 22 is the haze icon, 36 the default one.
    EXPECT_EQ(iconName(page->bottomView->viewWithTag(201)), "weather_small04@2x");
    EXPECT_EQ(iconName(page->bottomView->viewWithTag(202)), "weather_small1@2x");
    // The same code has several icon sets: 22 gives the small "weather_small04@2x" in a column and
    // a white one here.
    EXPECT_EQ(WeatherViewController::imageNameFristWithCode("22"), Json("weather_white_04@2x"));
    EXPECT_TRUE(WeatherViewController::imageNameWithCode(Json(nullptr)).is_null());
}

TEST_F(WeatherPageTest, TheStoredCityIsAskedAtOnceAndWhatNoCityNamesIsNotAsked)
{
    // Guards the launch's city being used without locating again, and a place no city of the list
    // prefixes (a Latin name) giving no query and the failed locating view.
    struct Case {
        std::string city;
        std::vector<std::string> asked;
        bool locating;
    };
    transport().on(kWeatherTestHost, "", fourDays());
    for (const Case& c : {Case{"厦门市", {"厦门"}, false}, Case{"Tarnbury", {}, true}}) {
        SCOPED_TRACE(c.city);
        // The scripted reply stays for the second round; just the record of requests is emptied,
        // so each round is compared with its own queries.
        transport().clearRecord();
        // With this flag set the page takes the stored "city" and makes no location manager, which
        // the null check on locManager confirms.
        NSUserDefaults::standardUserDefaults().setBool(true, "dingwei");
        NSUserDefaults::standardUserDefaults().setObject(c.city, "city");
        auto page = openPage();
        EXPECT_FALSE(page->locManager);
        EXPECT_EQ(askedPlaces(), c.asked);
        EXPECT_EQ(page->locationLable->hidden(), !c.locating);
        if (c.locating) {
            EXPECT_EQ(page->locationLable->text(), "定位失败");
        }
        // The page is popped so that the next round opens on a bare stack.
        navigation->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(WeatherPageTest, RepliesFailuresAndShortForecasts)
{
    // Null results bring back the locating view with "定位失败"; a failed transfer alerts and
    // keeps what was shown; a reply that is no JSON object changes nothing; a forecast of two days
    // fills one column and leaves the others as they were.
    NSUserDefaults::standardUserDefaults().setBool(true, "dingwei");
    NSUserDefaults::standardUserDefaults().setObject("北京市", "city");
    // Scripted for a single use: opening the page takes it, and each later query in this test gets
    // its own reply. These four days are what the following steps must keep or replace.
    transport().once(kWeatherTestHost, "", fourDays());
    auto page = openPage();
    ASSERT_EQ(page->weatherArr.size(), 4u);

    transport().once(kWeatherTestHost, "", Reply::failure(HttpError::NotConnectedToInternet));
    page->getWeatherRequest("北京");
    settle();
    auto alert = findAlert("获取天气失败");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "温馨提示");
    // The alert is dismissed by its button, so it is not left standing over the steps that follow.
    alert->pressButton(0);
    EXPECT_EQ(page->weatherArr.size(), 4u);
    EXPECT_FALSE(page->bottomView->hidden());

    // This is valid JSON with the right content type and fails just by being a list, so the check
    // on the kind of value is what is tested.
    transport().once(kWeatherTestHost, "", Reply::text("[1, 2]", "application/json"));
    page->getWeatherRequest("北京");
    settle();
    EXPECT_EQ(page->weatherArr.size(), 4u);

    transport().once(kWeatherTestHost, "", forecastReply({{"32", "Mon", "1", "9"}, {"30", "Tue", "2", "8"}}));
    page->getWeatherRequest("北京");
    settle();
    EXPECT_EQ(page->temperatureLable->text(), "1~9");
    EXPECT_EQ(labelText(page, 101), "星期二");
    // The two new days fill today, Monday, and the first column, Tuesday. Columns two and three
    // still hold Saturday and Sunday from the first reply, hence "星期六" here and "-19~-6" under tag
    // 303.
    EXPECT_EQ(labelText(page, 102), "星期六");
    EXPECT_EQ(labelText(page, 303), "-19~-6");

    // An answer with null results means no forecast, so the days are emptied. The failed transfer
    // earlier in this test was no answer and kept them.
    transport().once(kWeatherTestHost, "", Reply::json({{"query", {{"count", 0}, {"results", nullptr}}}}));
    page->getWeatherRequest("北京");
    settle();
    EXPECT_TRUE(page->weatherArr.empty());
    EXPECT_FALSE(page->locationLable->hidden());
    EXPECT_EQ(page->locationLable->text(), "定位失败");
    EXPECT_TRUE(page->bottomView->hidden());
}

TEST_F(WeatherPageTest, OnlyTheNewestQueryIsShown)
{
    // Guards a slow reply for an earlier city overwriting the city chosen after it.
    NSUserDefaults::standardUserDefaults().setBool(true, "dingwei");
    NSUserDefaults::standardUserDefaults().setObject("北京", "city");
    // Holding starts before the page opens, so the query for the stored city is still open when
    // the second city is asked for and both replies arrive together.
    transport().setHolding(true);
    transport().on(kWeatherTestHost, "", fourDays());
    auto page = openPage();
    transport().on(kWeatherTestHost, "", forecastReply({{"32", "Mon", "5", "15"}}));
    page->getWeatherRequest("厦门");
    settle();
    transport().releaseAll();
    settle();
    // The label must show the second query's forecast; the first one's would read "-21~-9".
    EXPECT_EQ(page->temperatureLable->text(), "5~15");
}

TEST_F(WeatherPageTest, LocationFailureAndAPlaceWithoutNameStayLocating)
{
    auto page = openPage();
    // This place has a name but no locality, so the fix leads to no query and the text stays at
    // "正在定位".
    LocationSimulator::scheduleFix(0, CLLocation(10, 10));
    settle();
    EXPECT_FALSE(page->locationLable->hidden());
    EXPECT_EQ(page->locationLable->text(), "正在定位");
    EXPECT_TRUE(transport().requests().empty());
    LocationSimulator::scheduleFailure(0, kCLErrorLocationUnknown);
    // Locating is started again so that the manager is running when the failure is due, whatever
    // the earlier fix left it doing. A failure changes the text, which a place without a city did
    // not.
    page->locManager->startUpdatingLocation();
    settle();
    EXPECT_EQ(page->locationLable->text(), "定位失败");
}

TEST_F(WeatherPageTest, TheChooserListsByLetterAndReportsTheChoice)
{
    // Guards the chooser's sections (located, used, two empty keys, letters), its index mapping,
    // the choice reaching the page and the page asking for it, and the pop after every choice.
    transport().on(kWeatherTestHost, "", fourDays());
    LocationSimulator::scheduleFix(0, CLLocation(45.757, 126.642));
    auto page = openPage();
    settle();
    auto chooser = openChooser(page);
    ASSERT_TRUE(chooser);
    // Going to the chooser empties the page's forecast, so what is shown after the return has to
    // come from a new query.
    EXPECT_TRUE(page->weatherArr.empty());
    EXPECT_EQ(chooser->navBar->titleLable->text(), "定位城市-塔恩伯里市");
    auto& table = *chooser->chooseCityTableView;
    const auto keys = chooser->keyArray;
    // At least the two empty keys at the front and the 15 letters of the shipped list.
    ASSERT_GE(keys.size(), 17u);
    EXPECT_EQ(keys[0], "");
    EXPECT_EQ(keys[2], "B");
    EXPECT_EQ(keys.back(), "Z");
    // The located and the used city take sections 0 and 1, so key i is section i + 2. "B" is key 2
    // and therefore section 4; the empty keys are sections 2 and 3 and have no rows.
    EXPECT_EQ(table.numberOfSections(), static_cast<long>(keys.size()) + 2);
    EXPECT_EQ(chooser->titleForHeaderInSection(table, 0), "定位城市");
    EXPECT_EQ(chooser->titleForHeaderInSection(table, 1), "最常访问城市");
    EXPECT_EQ(chooser->titleForHeaderInSection(table, 4), "B");
    EXPECT_EQ(chooser->numberOfRowsInSection(table, 3), 0);
    // The index beside the table has one entry per key. The two empty entries stand for the two
    // head sections and keep their number, while a letter is moved on by two: "B" at 2 leads to
    // section 4.
    EXPECT_EQ(chooser->sectionForSectionIndexTitle(table, "", 1), 1);
    EXPECT_EQ(chooser->sectionForSectionIndexTitle(table, "B", 2), 4);
    // 长, 重 and 厦 go by their pinned letters.
    const auto& z = chooser->sortDic.at("Z");
    EXPECT_TRUE(std::any_of(z.begin(), z.end(), [](const auto& c) { return c->cityName == "重庆"; }));
    const auto& s = chooser->sortDic.at("S");
    EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const auto& c) { return c->cityName == "厦门"; }));

    transport().clearRecord();
    tapRow(chooser, 4, 0);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(page->cityLable->text(), "北京");
    // The choice changes the label and the query but not currentCity, which goes on holding the
    // located place.
    EXPECT_EQ(page->currentCity, "塔恩伯里市");
    EXPECT_EQ(askedPlaces(), std::vector<std::string>{"北京"});
    EXPECT_EQ(usedCities(), Json::array({"北京"}));

    // Reopened: the used city is listed and leads to its record.
    chooser = openChooser(page);
    ASSERT_EQ(chooser->UsedCityArray, std::vector<std::string>{"北京"});
    EXPECT_EQ(
        chooser->chooseCityTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1))->textLabel()->text(),
        "北京");
    transport().clearRecord();
    tapRow(chooser, 1, 0);
    // A used city is stored as a bare name, so the tap has to find its record again before a query
    // can be sent. Choosing it once more does not list it twice.
    EXPECT_EQ(askedPlaces(), std::vector<std::string>{"北京"});
    EXPECT_EQ(usedCities(), Json::array({"北京"}));
}

TEST_F(WeatherPageTest, UsedCitiesKeepFiveNewestAndARechosenCityItsPlace)
{
    // The first choice stores one name; a name chosen again keeps its old place; a sixth distinct
    // name drops the oldest.
    auto recorder = std::make_shared<ChoiceRecorder>();
    // Makes the chooser without a page, so that the recorder is its delegate. An assertion that
    // fails in here leaves just the lambda, not the test.
    auto choose = [&](const std::string& city) {
        auto chooser = UIViewController::make<TQChooseCityViewController>();
        chooser->chooseDelegate = recorder;
        navigation->pushViewController(chooser, false);
        settle();
        // The chooser groups by the same letter function, so this finds the group that holds the
        // city. at() throws when the letter has no group.
        const auto& letter = chooser->sortDic.at(TQPinYinLetter::pinyinFirstLetter(city));
        const auto at = std::find_if(letter.begin(), letter.end(), [&](const auto& c) { return c->cityName == city; });
        ASSERT_NE(at, letter.end()) << city;
        const auto key =
            std::find(chooser->keyArray.begin(), chooser->keyArray.end(), TQPinYinLetter::pinyinFirstLetter(city));
        // The two head sections come before the keys, so the key's position is moved on by two.
        tapRow(chooser, static_cast<long>(key - chooser->keyArray.begin()) + 2, static_cast<long>(at - letter.begin()));
        EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().front());
    };
    choose("北京");
    EXPECT_EQ(usedCities(), Json::array({"北京"}));
    choose("上海");
    choose("北京");
    // The newest name stands first. "北京" was chosen last but keeps the second place it had after
    // "上海" was added.
    EXPECT_EQ(usedCities(), Json::array({"上海", "北京"}));
    for (const char* city : {"广州", "深圳", "杭州", "成都"}) choose(city);
    // 广州, 深圳 and 杭州 fill the list to five names. 成都 as the sixth goes to the front and pushes out
    // "北京", which stood last.
    EXPECT_EQ(usedCities(), Json::array({"成都", "杭州", "深圳", "广州", "上海"}));
    // Three and four choices make seven: a city chosen again is reported again, although the
    // stored list does not change for it.
    EXPECT_EQ(recorder->chosen.size(), 7u);
}

TEST_F(WeatherPageTest, ALocatedCityNoRecordNamesReportsNothingAndStillPops)
{
    auto recorder = std::make_shared<ChoiceRecorder>();
    // The title passed in becomes the located city in section 0. No record prefixes "Tarnbury", so
    // the tap finds no city to report.
    auto chooser = std::dynamic_pointer_cast<TQChooseCityViewController>(
        ScreenRegistry::make("TQChooseCityViewController", {{"title", "Tarnbury"}}));
    chooser->chooseDelegate = recorder;
    navigation->pushViewController(chooser, false);
    settle();
    tapRow(chooser, 0, 0);
    EXPECT_TRUE(recorder->chosen.empty());
    EXPECT_TRUE(usedCities().is_null());
    // Just the blank root is left, so the chooser closes even when there was nothing to report or
    // to store.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
