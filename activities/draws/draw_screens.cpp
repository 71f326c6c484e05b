#include "activities/draws/draw_screens.hpp"

#include "activities/draws/qj_prize_details_view_controller.hpp"
#include "activities/draws/qj_prize_luckly_user_view_controller.hpp"
#include "activities/draws/qj_prize_show_view_controller.hpp"
#include "activities/draws/qj_prize_view_controller.hpp"
#include "activities/draws/qj_shake_view_controller.hpp"
#include "activities/draws/shake_table_view_controller.hpp"
#include "activities/draws/tq_shake_list_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"

namespace nw::draws {

namespace {
std::int64_t idOf(const Json& arguments) { return integerValue(objectForKey(arguments, "id")); }

std::shared_ptr<QJPrize> prizeOf(const Json& arguments)
{
    const Json* record = objectForKey(arguments, "model");
    if (!record || !record->is_object()) return nullptr;
    return QJModel::modelOfDictionary<QJPrize>(*record);
}
}  // namespace

void registerDrawScreens()
{
    ScreenRegistry::registerScreen("ShakeTableViewController",
                                   [](const Json&) { return UIViewController::make<ShakeTableViewController>(); });
    ScreenRegistry::registerScreen("TQShakeListViewController",
                                   [](const Json&) { return UIViewController::make<TQShakeListViewController>(); });
    ScreenRegistry::registerScreen("QJShakeViewController", [](const Json& arguments) {
        return QJShakeViewController::initWithId(idOf(arguments), boolValueOfJson(objectForKey(arguments, "over")));
    });
    ScreenRegistry::registerScreen("QJPrizeViewController",
                                   [](const Json&) { return UIViewController::make<QJPrizeViewController>(); });
    ScreenRegistry::registerScreen("QJPrizeDetailsViewController", [](const Json& arguments) {
        if (auto prize = prizeOf(arguments)) return QJPrizeDetailsViewController::initWithModel(prize);
        return QJPrizeDetailsViewController::initWithId(idOf(arguments));
    });
    ScreenRegistry::registerScreen("QJPrizeDetailsQrcodeViewController", [](const Json& arguments) {
        return QJPrizeDetailsQrcodeViewController::initWithModel(prizeOf(arguments));
    });
    ScreenRegistry::registerScreen("QJPrizeShowViewController", [](const Json& arguments) {
        return QJPrizeShowViewController::initWithId(idOf(arguments));
    });
    ScreenRegistry::registerScreen("QJPrizeLucklyUserViewController", [](const Json& arguments) {
        return QJPrizeLucklyUserViewController::initWithId(idOf(arguments));
    });
}

}  // namespace nw::draws
