#pragma once
// The fixture of the member centre's screens: a key window with a navigation controller over a
// plain root screen, test hosts, every screen another library owns registered as a recording
// stand-in (its class name and arguments are kept), and helpers that read what was sent.
#include <string>
#include <utility>
#include <vector>

#include "me/centre/me_screens.hpp"
#include "platform/ui/toast.hpp"
#include "tests/support/screen_stack_test.hpp"

namespace nw::test {

using Reply = ScriptedTransport::Reply;

inline Json meEnvelope(const Json& rows) { return {{"data", rows}, {"verification", 1}}; }

class MeTest : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        me::registerMeScreens();
        for (const char* name :
             {"LoginViewController", "RQUserInfoVC", "RQPersonDynamicVC", "RQMyOrderViewController",
              "RQWalletViewController", "RQVouchersViewController", "GoldMallViewController", "FamilyViewController",
              "FamilyNewViewController", "RQSignInViewController", "QJSearchViewController",
              "DOVuzaDetailViewController", "DOVuzaAlbumViewController", "LivingViewController", "RQWMallDetailsVC",
              "DOVuzaSpecialTopicViewController", "ZhiBoDetailVC"})
            standIn(name);
        makeStack();
    }

    template <class T> std::shared_ptr<T> open(std::shared_ptr<T> screen)
    {
        navigation->pushViewController(screen, false);
        screen->view();
        screen->viewWillAppear(false);
        pump();
        return screen;
    }

    // The class names opened since the last call.
    std::vector<std::string> takeOpened()
    {
        std::vector<std::string> names;
        for (const auto& [name, arguments] : opened) names.push_back(name);
        opened.clear();
        return names;
    }

    std::vector<std::string> toastTexts()
    {
        auto texts = nw::test::toastTexts();
        resetToasts();
        return texts;
    }
};

}  // namespace nw::test
