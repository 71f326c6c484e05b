#pragma once
// The search screens' fixture: the API fixture with the launch's model classes, the detail screens
// the searches open replaced by blank screens that record their name and arguments, and a settle
// step (a turn, a second of the virtual clock, a turn) for replies and animations.
#include <string>
#include <utility>
#include <vector>

#include "app/launch/app_models.hpp"
#include "foundation/screens/row_registry.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

class SearchUiTest : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        app::registerModelClasses();
    }
    void TearDown() override
    {
        ScreenRegistry::reset();
        RowRegistry::reset();
        UIScreen::setProfile(ScreenProfile::phone4());
        ApiUiTest::TearDown();
    }
    void recordOpenings(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            ScreenRegistry::registerScreen(name, [this, name](const Json& arguments) {
                opened.push_back({name, arguments});
                return UIViewController::make<UIViewController>();
            });
    }
    void settle()
    {
        pump();
        advance(1);
        pump();
    }
    std::vector<std::pair<std::string, Json>> opened;
};

}  // namespace nw::test
