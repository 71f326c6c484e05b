// The weather page against the stand-in on loopback, over the real HTTP transport.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/device/location.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "search/weather/weather_view_controller.hpp"
#include "standin/server.hpp"
#include "tests/api/api_test.hpp"
#include "tests/support/build_paths.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// Runs the weather page against a local server that SetUp starts on loopback. The server's address
// reaches the code under test through an environment variable, so SetUp must start the server
// before it can build the address, and TearDown clears the variable before stopping the server.
class WeatherStandinTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        search::registerWeatherScreens();
        // copy_file without options throws if the target exists, so the bundle folder must not
        // already hold citys.xml.
        std::filesystem::copy_file(std::filesystem::path(NEARWELL_SOURCE) / "resources/bundle/citys.xml",
                                   std::filesystem::path(NSBundle::mainBundle().resourcePath()) / "citys.xml");
        server = std::make_unique<standin::StandinServer>(standin::StandinServer::Options{});
        ASSERT_TRUE(server->start());
        const std::string root = "http://127.0.0.1:" + std::to_string(server->port());
        // The final 1 replaces a value already set in the environment.
        setenv("NEARWELL_WEATHER_HOST", root.c_str(), 1);
        setHttpTransport(makeCurlTransport());
    }
    void TearDown() override
    {
        unsetenv("NEARWELL_WEATHER_HOST");
        ScreenRegistry::reset();
        // TearDown also runs after a failed SetUp; if copy_file threw there, server is still null.
        if (server) server->stop();
        ApiUiTest::TearDown();
    }

    std::unique_ptr<standin::StandinServer> server;
};

// One page goes through three cities in turn, so each step starts from the state the last one
// left.
TEST_F(WeatherStandinTest, AFixShowsItsCitysForecastAndAPlaceWithoutOneFails)
{
    CLPlacemark square;
    square.locality = "塔恩伯里市";
    LocationSimulator::addPlace(CLLocation(45.757, 126.642), 30000, square);
    LocationSimulator::scheduleFix(0, CLLocation(45.757, 126.642));
    auto page = std::dynamic_pointer_cast<WeatherViewController>(ScreenRegistry::make("WeatherViewController"));
    auto navigation = UINavigationController::withRootViewController(UIViewController::make<UIViewController>());
    window->setRootViewController(navigation);
    navigation->pushViewController(page, false);
    // The fix and the reverse geocoding's delay pass on the virtual clock.
    pump();
    advance(2);
    ASSERT_TRUE(pumpUntil([&] { return !page->weatherArr.empty(); }, 10.0));
    EXPECT_EQ(page->cityLable->text(), "塔恩伯里市");
    // With a low of "3" and a high of "12" the label must read "3~12".
    EXPECT_EQ(page->temperatureLable->text(), page->weatherArr[0]->low + "~" + page->weatherArr[0]->high);
    EXPECT_TRUE(page->locationLable->hidden());

    // Every city of the chooser's lists has a forecast: 洛阳 showed "定位失败".
    auto luoyang = TQCityData::data();
    luoyang->cityName = "洛阳";
    page->backToTQWeatherViewController(luoyang);
    ASSERT_TRUE(pumpUntil([&] { return !page->weatherArr.empty() && page->locationLable->hidden(); }, 10.0));
    EXPECT_EQ(page->cityLable->text(), "洛阳");

    // A city the list names and the service does not know: null results.
    const auto list = std::filesystem::path(NSBundle::mainBundle().resourcePath()) / "citys.xml";
    std::ifstream in(list);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Inserting before the last closing tag keeps the new city inside the root element; without
    // that tag, rfind gives npos and insert throws.
    xml.insert(xml.rfind("</Citys>"), "  <City><Data>雾岛</Data><Data>9999</Data><Data>wudao</Data></City>\n");
    // The temporary stream closes at the end of this statement, so the whole list is on disk
    // before the page is asked for the new city.
    std::ofstream(list, std::ios::trunc) << xml;
    auto island = TQCityData::data();
    island->cityName = "雾岛";
    page->backToTQWeatherViewController(island);
    // The previous wait ended with forecasts present and the label hidden, the opposite of both
    // conditions here, so that earlier success cannot satisfy this one.
    ASSERT_TRUE(pumpUntil([&] { return page->weatherArr.empty() && !page->locationLable->hidden(); }, 10.0));
    EXPECT_EQ(page->locationLable->text(), "定位失败");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
