#pragma once
// The fixture of the draw screens: the screen-stack fixture with the draw screens registered and
// the login and phone binding as recording stand-ins.
#include <string>
#include <utility>
#include <vector>

#include "activities/draws/draw_screens.hpp"
#include "platform/ui/toast.hpp"
#include "tests/support/screen_stack_test.hpp"

namespace nw::test {

using Reply = ScriptedTransport::Reply;

// A reply envelope of the rows ("{record}" is one row, "{}" none).
inline Json drawEnvelope(std::vector<Json> rows) { return {{"data", Json(std::move(rows))}, {"verification", 1}}; }

class DrawsTest : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        draws::registerDrawScreens();
        standIn("BindPhoneViewController");
        LoginScreen::setMaker([this](LoginContinuation) {
            opened.emplace_back(LoginScreen::kClassName, Json::object());
            return UIViewController::make<UIViewController>();
        });
        makeStack();
    }

    template <class T> std::shared_ptr<T> open(std::shared_ptr<T> screen)
    {
        navigation->pushViewController(screen, false);
        screen->view();
        screen->viewWillAppear(false);
        screen->viewDidAppear(false);
        pump();
        return screen;
    }

    // The class name of the screen on top of the stack as the registry made it, or of a stand-in.
    std::string topName() const
    {
        auto top = navigation->viewControllers().back();
        std::string name = ScreenRegistry::classNameOf(top);
        if (name.empty() && !opened.empty()) name = opened.back().first;
        return name;
    }
};

inline const Json kPhoneMember = {{"userid", 57}, {"usermobile", "13800001111"}, {"Nolvet", "读者"}};
inline const Json kNoPhoneMember = {{"userid", 58}, {"usermobile", ""}};

}  // namespace nw::test
