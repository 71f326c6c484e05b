#include "activities/draws/draw_look.hpp"

#include "api/session/member_session.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/screen.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/ui/navigation_controller.hpp"

namespace nw::draws {

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat screenHeight() { return UIScreen::mainScreen()->bounds().size.height; }

CGFloat scaledHeight(CGFloat value)
{
    const CGFloat height = screenHeight();
    return height > 480 ? value * height / 568 : value;
}

UIColor hexColor(const char* hex) { return QJTool::colorWithHex(hex); }

DrawTarget shakeTarget(std::int64_t drawId, bool over)
{
    if (!TQUser::isLogin()) return {"LoginViewController"};
    Json record = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
    const Json* mobile = objectForKey(record, "usermobile");
    if (!mobile || mobile->is_null() || description(mobile).empty())
        return {"BindPhoneViewController", {{"dicBind", record}}};
    return {"QJShakeViewController", {{"id", drawId}, {"over", over}}};
}

DrawTarget drawTarget(const Json& record)
{
    const std::int64_t state = integerValue(objectForKey(record, "state"));
    const std::int64_t drawId = integerValue(objectForKey(record, "drawid"));
    if (state == 2 || state == 0) return {"QJPrizeShowViewController", {{"id", drawId}}};
    const auto total = static_cast<std::int32_t>(integerValue(objectForKey(record, "totalCount")));
    const auto used = static_cast<std::int32_t>(integerValue(objectForKey(record, "useCount")));
    return shakeTarget(drawId, static_cast<std::int64_t>(total) - used < 1);
}

void open(const UIViewController& from, const DrawTarget& target)
{
    if (target.className.empty()) return;
    auto screen = target.className == LoginScreen::kClassName
                      ? LoginScreen::make()
                      : ScreenRegistry::make(target.className, target.arguments);
    auto navigation = from.navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}

}  // namespace nw::draws
