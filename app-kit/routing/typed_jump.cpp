/*
 * Maps the word of a typed jump to a function that builds its screen. Two tables, one for the
 * shell and one for the news jump manager, start from the same shared words and then add their
 * own. A jump passes through open(), which finds the word and runs its opener; the opener picks
 * the arguments its screen wants out of the jump. The result may be null, and pushJumpScreen
 * accepts that, so callers can chain the calls without a check.
 */
#include "app-kit/routing/typed_jump.hpp"

#include <functional>
#include <map>

#include "api/session/member_session.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace nw::app {
namespace {

using Screen = std::shared_ptr<UIViewController>;
using Opener = std::function<Screen(const Json& jump)>;

Screen screenOf(const std::string& className, const Json& arguments = Json::object())
{
    return ScreenRegistry::make(className, arguments);
}

bool isWebLink(const std::string& text) { return text.rfind("http", 0) == 0; }

// A screen that takes nothing.
Opener plain(const char* className)
{
    // The lambda keeps only the pointer and runs long after this call, so the name must be a
    // string literal or live as long as the table. The same holds for the helpers below.
    return [className](const Json&) { return screenOf(className); };
}

// A screen that takes the id's text under one property.
Opener withIdText(const char* className, const char* property)
{
    return [className, property](const Json& jump) { return screenOf(className, {{property, jumpIdText(jump)}}); };
}

// A screen that takes the whole jump under one property.
Opener withJump(const char* className, const char* property)
{
    return [className, property](const Json& jump) { return screenOf(className, {{property, jump}}); };
}

// The newer web page for an id that is a web address, else the older page by id.
Opener webOrId(const char* webClass, const char* idClass)
{
    return [webClass, idClass](const Json& jump) {
        std::string id = jumpIdText(jump);
        if (isWebLink(id)) return screenOf(webClass, {{"jumpUrl", id}});
        return screenOf(idClass, {{"str", id}});
    };
}

// The delegate's draw: the prize overview for the states 0 and 2, otherwise the draw itself,
// which needs a member with a phone.
Screen drawForShell(const Json& jump)
{
    const Json* idValue = objectForKey(jump, "id");
    double prizeID = doubleValue(idValue);
    std::int64_t state = integerValue(objectForKey(jump, "state"));
    // These two states need no member, so they are answered before the login check.
    if (state == 2 || state == 0)
        return screenOf("PrizeBrowseViewController", {{"stateType", state}, {"prizeID", prizeID}});
    // A visitor gets the login screen in place of the draw; the jump is not handed to it.
    if (!TQUser::isLogin()) return LoginScreen::make();
    // Without a stored record an empty object stands in, so no phone is found and the phone
    // binding page opens with an empty "dicBind".
    auto record = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
    const Json* mobile = objectForKey(record, "usermobile");
    // A key that is missing, null or an empty text counts as no phone.
    bool hasPhone = mobile && !mobile->is_null() && !description(mobile).empty();
    if (hasPhone)
        return screenOf("ShakeViewController",
                    {{"prizeID", prizeID}, {"prizeGone", integerValue(objectForKey(jump, "isnoaward"))}});
    return screenOf("BindPhoneViewController", {{"dicBind", record}});
}

// The words both routers open alike.
std::map<std::string, Opener> sharedWords()
{
    // Returned by value, so each table gets a map of its own and can add words without changing
    // the other's.
    return {
        {"goodsdetail", withJump("GoodsDetailViewController", "dataDic")},
        {"baoliaodetail", withIdText("HHReportDetailVC", "str")},
        {"enrolldetail", withIdText("SignUpDetailViewController", "str")},
        {"livedetail",
         [](const Json& jump) {
             return screenOf("RQLiveListDetailController", {{"liveID", jumpIdText(jump)}, {"isSquare", "1"}});
         }},
        {"goodslist", withJump("GoodsListViewController", "dataDic")},
        {"surveylist", plain("CastVoteViewController")},
        {"drawlist", plain("ShakeTableViewController")},
        {"baoliao", plain("RQRebellionViewController")},
        {"votelist", plain("CastVoteViewController")},
        {"enrolllist", plain("SignUpViewController")},
        {"livelist", plain("RQLiveListController")},
        {"showlist",
         [](const Json&) {
             return screenOf("InteractionVC", {{"str", "1"}});
         }},
        {"shopdetail",
         [](const Json& jump) {
             return screenOf("SellerDetailViewController", {{"goodID", jumpIdText(jump)}, {"strType", "1"}});
         }},
    };
}

const std::map<std::string, Opener>& shellTable()
{
    // Built once, on the first jump, and constant from then on. Openers run per jump, so nothing
    // about the member or the item is fixed here.
    static const auto table = [] {
        auto words = sharedWords();
        words["newsdetail"] = withJump("NVRNewsDetailViewController", "dataDictionary");
        words["surveydetail"] = webOrId("NewSurveyDetailViewController", "SurveyViewController");
        words["drawdetail"] = drawForShell;
        words["votedetail"] = webOrId("NewCastVoteDetailViewController", "VoteDetailsViewController");
        // Only this table knows "newslist"; the manager opens nothing for it.
        words["newslist"] = plain("NewsViewController");
        return words;
    }();
    return table;
}

const std::map<std::string, Opener>& managerTable()
{
    static const auto table = [] {
        auto words = sharedWords();
        // The manager's article page takes the id as an integer, whereas the shell's takes the
        // whole jump.
        words["newsdetail"] = [](const Json& jump) {
            return screenOf("DOVuzaDetailViewController", {{"newsId", integerValue(objectForKey(jump, "id"))}});
        };
        // Unlike in the shell, the id goes to the older page even when it is a web address; the
        // vote page below does the same.
        words["surveydetail"] = withIdText("SurveyViewController", "str");
        // No look at "state" or the login here: the manager opens the prize overview for every
        // draw.
        words["drawdetail"] = [](const Json& jump) {
            return screenOf("QJPrizeShowViewController", {{"id", integerValue(objectForKey(jump, "id"))}});
        };
        words["votedetail"] = withIdText("VoteDetailsViewController", "str");
        return words;
    }();
    return table;
}

// The lookup is exact, including case. A type that is a number or null is turned away before
// get<std::string>(), which would throw on it.
Screen open(const std::map<std::string, Opener>& table, const Json& jump)
{
    const Json* type = objectForKey(jump, "type");
    if (!type || !type->is_string()) return nullptr;
    auto found = table.find(type->get<std::string>());
    if (found == table.end()) return nullptr;
    return found->second(jump);
}

}  // namespace

const std::vector<std::string>& jumpWords()
{
    // Kept apart from the tables: a word added there does not appear here by itself, nor the other
    // way round.
    static const std::vector<std::string> words{
        "newsdetail",   "goodsdetail", "surveydetail", "drawdetail", "baoliaodetail", "votedetail",
        "enrolldetail", "livedetail",  "goodslist",    "surveylist", "drawlist",      "baoliao",
        "votelist",     "enrolllist",  "livelist",     "showlist",   "newslist",      "shopdetail",
    };
    return words;
}

Json parseJump(const std::string& text) { return QJTool::parse(text); }

std::string jumpIdText(const Json& jump)
{
    // A missing id and a null id both become the empty text, so an opener still builds its screen
    // and passes "" on.
    const Json* id = objectForKey(jump, "id");
    if (!id || id->is_null()) return {};
    return description(id);
}

std::shared_ptr<UIViewController> shellScreenForJump(const Json& jump) { return open(shellTable(), jump); }

std::shared_ptr<UIViewController> managerScreenForJump(const Json& jump) { return open(managerTable(), jump); }

void pushJumpScreen(const std::shared_ptr<UINavigationController>& navigation,
                    const std::shared_ptr<UIViewController>& screen)
{
    if (!navigation || !screen) return;
    // Has to be set before the push, because the navigation controller reads it while pushing.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

}  // namespace nw::app
