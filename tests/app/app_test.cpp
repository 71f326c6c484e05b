#include "tests/app/app_test.hpp"

#include "api/cipher/request_signing.hpp"
#include "api/requests/api_request_layer.hpp"
#include "app/launch/app_delegate.hpp"
#include "app/root/root_view_controller.hpp"
#include "app-kit/routing/app_links.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/ui_reset.hpp"

namespace nw::test {

// The list is built on the first call and lives until the process ends, so the returned reference
// stays valid.
const std::vector<std::string>& shellScreenNames()
{
    static const std::vector<std::string> names{
        // tab roots and the native mall
        "DOVuzaViewController",
        "ChannelHomeViewController",
        "QJSquareViewController",
        "RQMallWebViewController",
        "RQMyViewController",
        "RQMallRootVC",
        // the routers' screens
        "NVRNewsDetailViewController",
        "DOVuzaDetailViewController",
        "GoodsDetailViewController",
        "NewSurveyDetailViewController",
        "SurveyViewController",
        "PrizeBrowseViewController",
        "QJPrizeShowViewController",
        "ShakeViewController",
        "LoginViewController",
        "BindPhoneViewController",
        "HHReportDetailVC",
        "NewCastVoteDetailViewController",
        "VoteDetailsViewController",
        "SignUpDetailViewController",
        "RQLiveListDetailController",
        "GoodsListViewController",
        "SellerDetailViewController",
        "CastVoteViewController",
        "ShakeTableViewController",
        "RQRebellionViewController",
        "SignUpViewController",
        "RQLiveListController",
        "InteractionVC",
        "NewsViewController",
        "RQWebView",
        "WebViewController",
        "KWAdViewController",
        "QJReporterAwardViewController",
        "TQInterviewViewController",
        "TQAtlasDetailViewController",
        "TQNewsSpecialTopicViewController1",
    };
    return names;
}

void registerRecordingScreens(const std::vector<std::string>& names)
{
    // The factory captures the name by copy, because it runs long after the loop and possibly
    // after the caller's vector is gone. Each opening creates a new RecordedScreen, so arguments
    // from one opening never overwrite another's.
    for (const auto& name : names)
        ScreenRegistry::registerScreen(name, [name](const Json& arguments) {
            auto screen = UIViewController::make<RecordedScreen>();
            screen->className = name;
            screen->arguments = arguments;
            return screen;
        });
}

// Gives null for a null controller and for one that is not a recording screen.
std::shared_ptr<RecordedScreen> recorded(const std::shared_ptr<UIViewController>& controller)
{
    return std::dynamic_pointer_cast<RecordedScreen>(controller);
}

std::vector<std::string> callNames(const ScriptedTransport& transport)
{
    std::vector<std::string> names;
    for (const auto& request : transport.requests())
        if (!request.callName().empty()) names.push_back(request.callName());
    return names;
}

// Looks for the field in the URL first and then in the body. No field, or an empty one, gives an
// empty object; text that cannot be decrypted gives a null value, and decrypted text that is not
// JSON gives a discarded value instead of an exception.
Json paramsOf(const HttpRequest& request)
{
    auto find = [](const std::string& text) -> std::string {
        std::string::size_type at = 0;
        while ((at = text.find("Params=", at)) != std::string::npos) {
            // Accepts the match only at the start of the text or after & or ?, so a longer name
            // that ends in "Params" is passed over. For "a=1&Params=QQ&b=2" the match is at 4 and
            // the next & at 13, so two characters from 11 on are taken: "QQ".
            if (at == 0 || text[at - 1] == '&' || text[at - 1] == '?') {
                auto end = text.find('&', at);
                return text.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
            }
            // Steps past the rejected match; without this the search would find the same place
            // forever.
            at += 7;
        }
        return {};
    };
    std::string params = find(request.url);
    if (params.empty()) params = find(request.body);
    if (params.empty()) return Json::object();
    auto text = api::decryptParams(params, "abcd1234");
    return text ? Json::parse(*text, nullptr, false) : Json();
}

// The total follows the number of records, so an empty array gives a valid reply with total 0.
Json envelope(const Json& records) { return Json{{"data", records}, {"total", records.size()}, {"verification", 1}}; }

void AppTest::SetUp()
{
    PlatformTest::SetUp();
    useTestHosts();
    resetUserInterface();
    resetToasts();
    ScreenRegistry::reset();
    LoginScreen::reset();
    app::setWeChatResponseHandler(nullptr);
    api::registerRequestLayer();
    // Comes after the registry reset, which would otherwise remove the screens.
    registerRecordingScreens();
}

void AppTest::TearDown()
{
    // The fixture's hold on the app delegate goes first, before the interface and registries it
    // used are reset.
    delegate.reset();
    resetUserInterface();
    ScreenRegistry::reset();
    LoginScreen::reset();
    app::setWeChatResponseHandler(nullptr);
    PlatformTest::TearDown();
}

std::shared_ptr<AppDelegate> AppTest::launch(const Json& options)
{
    // Kept in the fixture as well as returned, because newsTop finds the news tab through it.
    delegate = std::make_shared<AppDelegate>();
    UIApplication::sharedApplication()->launch(delegate, options);
    return delegate;
}

// Pumps first so that a pending push has happened. Null means the app was not launched, has no
// root, shows only the tab's first screen, or has a top screen that is not a recording one.
std::shared_ptr<RecordedScreen> AppTest::newsTop()
{
    pump();
    if (!delegate || !delegate->root) return nullptr;
    auto news = delegate->root->newsNavigationController();
    if (!news || news->viewControllers().size() < 2) return nullptr;
    return recorded(news->topViewController());
}

// Writes the signed-in state straight into the user defaults, with no login request. The record
// must be a JSON object, since value() throws on other types; without a "userid" an empty string
// is stored.
void AppTest::signIn(const Json& record, const std::string& appVersion)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(record, "infoDic");
    defaults.setBool(true, "isLogin");
    defaults.setObject(record.value("userid", Json("")), "userid");
    defaults.setObject(appVersion, "APPVERSION");
}

}  // namespace nw::test
