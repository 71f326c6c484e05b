/*
 * Decides which screen a link, a link type or a reporter record leads to and pushes it through
 * pushJumpScreen, which ignores a null screen or stack. The class keeps no state; the caller
 * supplies the navigation stack each time.
 */
#include "app-kit/routing/dovuza_jump_manager.hpp"

#include "app-kit/routing/typed_jump.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace {

using nw::ScreenRegistry;
using nw::app::pushJumpScreen;

// Link types that open a screen of their own when a connect id is set.
constexpr std::int64_t kSurvey = 1;
constexpr std::int64_t kVote = 10;
constexpr std::int64_t kLive = 4;
constexpr std::int64_t kPrize = 7;

}  // namespace

void DOVuzaJumpManager::jumpAdvWithVc(const std::shared_ptr<UINavigationController>& vc, const std::string& url,
                                      bool head)
{
    // The prefix test also accepts "https". It has to come before the JSON parse, since a plain
    // address is no JSON and would open nothing.
    if (url.rfind("http", 0) == 0) {
        pushJumpScreen(vc, ScreenRegistry::make("RQWebView", {{"type", head}, {"OutUrl", url}}));
        return;
    }
    pushJumpScreen(vc, nw::app::managerScreenForJump(nw::app::parseJump(url)));
}

bool DOVuzaJumpManager::jumpConnectWithVc(const std::shared_ptr<UINavigationController>& vc, std::int64_t linktype,
                                          const std::string& connectUrl, std::int64_t connectId,
                                          const std::string& veer)
{
    // Tested before the connect id, so an outside link wins even when the id is 0 or the link type
    // is unknown.
    if (!veer.empty()) {
        // The page learns the stack it was pushed on from its own navigation controller.
        pushJumpScreen(vc, ScreenRegistry::make("KWAdViewController", {{"URL", veer}}));
        return true;
    }
    // Nothing has been pushed when this answers false, so the caller can open its own screen
    // without ending up with two.
    if (connectId < 1) return false;
    switch (linktype) {
    case kSurvey:
        pushJumpScreen(vc, ScreenRegistry::make("NewSurveyDetailViewController", {{"jumpUrl", connectUrl}}));
        return true;
    case kVote:
        pushJumpScreen(vc, ScreenRegistry::make("NewCastVoteDetailViewController", {{"jumpUrl", connectUrl}}));
        return true;
    case kLive:
        // The live room takes its id as text, the prize overview below as a number.
        pushJumpScreen(vc, ScreenRegistry::make("RQLiveListDetailController",
                                                {{"liveID", std::to_string(connectId)}, {"isSquare", "1"}}));
        return true;
    case kPrize:
        pushJumpScreen(vc, ScreenRegistry::make("QJPrizeShowViewController", {{"id", connectId}}));
        return true;
    default:
        return false;
    }
}

void DOVuzaJumpManager::jumpWithVc(const std::shared_ptr<UINavigationController>& vc, const Json& obj,
                                   std::int64_t type)
{
    if (type != 0) return;
    pushJumpScreen(vc, ScreenRegistry::make("QJReporterAwardViewController", {{"model", obj}}));
}
