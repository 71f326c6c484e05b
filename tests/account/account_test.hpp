#pragma once
// The fixture of the account screens: a key window with a navigation controller over a plain root
// screen, test hosts, and helpers that read what the member was told and what was sent.
#include <string>
#include <vector>

#include "account/login/login_view_controller.hpp"
#include "api/cipher/request_signing.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/vendor/share_kit.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {

using Reply = ScriptedTransport::Reply;

inline Json envelopeOf(const Json& rows) { return {{"data", rows}, {"total", rows.size()}, {"verification", 1}}; }
inline Json recordReply(const Json& record) { return envelopeOf(Json::array({record})); }

class AccountTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        useTestHosts();
        ShareStandIn::reset();
        root = UIViewController::make<UIViewController>();
        navigation = UINavigationController::withRootViewController(root);
        window->setRootViewController(navigation);
        navigation->view();
        pump();
        NSNotificationCenter::defaultCenter().addObserver(
            this, [this](const NSNotification&) { ++loginPosts; }, "login");
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().removeObserver(this);
        ScreenRegistry::reset();
        LoginScreen::reset();
        ShareStandIn::reset();
        UiTest::TearDown();
    }

    template <class T> std::shared_ptr<T> open(std::shared_ptr<T> screen) { return pushLoaded(*navigation, screen); }

    std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }

    // The messages of every alert on screen, oldest first; then they are dismissed.
    std::vector<std::string> takeAlerts()
    {
        std::vector<std::string> messages;
        for (const auto& alert : visibleAlerts()) messages.push_back(alert->alertMessage());
        for (const auto& alert : visibleAlerts()) alert->pressButton(0);
        resetAlerts();
        pump();
        return messages;
    }

    // The texts of every toast since the last call.
    std::vector<std::string> toastTexts()
    {
        auto texts = nw::test::toastTexts();
        resetToasts();
        return texts;
    }

    // The business parameters of a request (decrypted Params).
    static Json parametersOf(const HttpRequest& request)
    {
        for (const std::string& text : {request.body, request.url}) {
            auto at = text.find("Params=");
            if (at == std::string::npos) continue;
            at += 7;
            auto end = text.find('&', at);
            auto json = api::decryptParams(text.substr(at, end == std::string::npos ? std::string::npos : end - at),
                                           "abcd1234");
            if (json) return Json::parse(*json);
        }
        return nullptr;
    }

    Json sentParameters(const std::string& call, std::size_t index = 0)
    {
        auto sent = transport().requestsNamed(call);
        if (index >= sent.size()) return nullptr;
        return parametersOf(sent[index]);
    }

    static NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

    // A member signed in with the record.
    static void signIn(const Json& record)
    {
        defaults().setObject(record, "infoDic");
        defaults().setObject(record.value("userid", Json()), "userid");
        defaults().setBool(true, "isLogin");
    }

    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
    int loginPosts = 0;
};

}  // namespace nw::test
