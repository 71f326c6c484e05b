/*
 * Maps screen names to factories in the ScreenRegistry, so that an opener can ask for a screen by
 * text and a JSON record of arguments instead of including its class. A factory picks its values
 * out of the record by key and returns a new screen. Some screens take the values through an
 * initWith function; others are made first and have their public fields filled before they are
 * returned. Names and keys must match what the openers send, as when the older prize page opens
 * "MyPrizeCodeViewController" with "dicContent".
 */
#include "activities/draws/draw_screens.hpp"

#include "activities/draws/mer_shake_view_controller.hpp"
#include "activities/draws/my_prize_code_view_controller.hpp"
#include "activities/draws/my_prize_details_view_controller.hpp"
#include "activities/draws/my_prize_view_controller.hpp"
#include "activities/draws/prize_browse_view_controller.hpp"
#include "activities/draws/qj_prize_details_view_controller.hpp"
#include "activities/draws/tq_confirm_award_view_controller.hpp"
#include "activities/draws/tq_shake_view_controller.hpp"
#include "activities/draws/tq_winning_list_view_controller.hpp"
#include "activities/draws/win_list_view_controller.hpp"
#include "activities/draws/qj_prize_luckly_user_view_controller.hpp"
#include "activities/draws/qj_prize_show_view_controller.hpp"
#include "activities/draws/qj_prize_view_controller.hpp"
#include "activities/draws/qj_shake_view_controller.hpp"
#include "activities/draws/scan_view_controller.hpp"
#include "activities/draws/shake_view_controller.hpp"
#include "activities/draws/shake_table_view_controller.hpp"
#include "activities/draws/tq_shake_list_view_controller.hpp"
#include "activities/list/rob_red_view_controller.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"

namespace nw::draws {

namespace {
std::int64_t idOf(const Json& arguments) { return integerValue(objectForKey(arguments, "id")); }

// A value under either spelling of its key ("prizeID" from the routers, "PrizeID" as the property).
const Json* eitherKey(const Json& arguments, const char* routerKey, const char* propertyKey)
{
    // The router's spelling wins: {"prizeID": 12, "PrizeID": 7} gives 12, and {"PrizeID": 7} alone
    // gives 7. With neither key the result is null, which the callers hand straight to
    // doubleValue.
    const Json* value = objectForKey(arguments, routerKey);
    return value ? value : objectForKey(arguments, propertyKey);
}

// Builds a new QJPrize from the "model" argument. Null means that no usable record came, because
// the key is missing or its value is not a JSON object; the caller decides what happens then.
std::shared_ptr<QJPrize> prizeOf(const Json& arguments)
{
    const Json* record = objectForKey(arguments, "model");
    if (!record || !record->is_object()) return nullptr;
    return QJModel::modelOfDictionary<QJPrize>(*record);
}
}  // namespace

// The lambdas capture nothing and read only their arguments, so they carry no state from one
// opening to the next. registerPlainScreen serves the screens that are given no arguments here.
void registerDrawScreens()
{
    registerPlainScreen<ShakeTableViewController>("ShakeTableViewController");
    registerPlainScreen<TQShakeListViewController>("TQShakeListViewController");
    ScreenRegistry::registerScreen("QJShakeViewController", [](const Json& arguments) {
        return QJShakeViewController::initWithId(idOf(arguments), boolValueOfJson(objectForKey(arguments, "over")));
    });
    registerPlainScreen<QJPrizeViewController>("QJPrizeViewController");
    // A record wins over an id: when both "model" and "id" are present, the id is not read. Both
    // initWith functions have to return the same type, because the lambda's return type is deduced
    // from its return statements.
    ScreenRegistry::registerScreen("QJPrizeDetailsViewController", [](const Json& arguments) {
        if (auto prize = prizeOf(arguments)) return QJPrizeDetailsViewController::initWithModel(prize);
        return QJPrizeDetailsViewController::initWithId(idOf(arguments));
    });
    // There is no id to fall back on here, so initWithModel receives null when "model" is missing
    // or is not an object.
    ScreenRegistry::registerScreen("QJPrizeDetailsQrcodeViewController", [](const Json& arguments) {
        return QJPrizeDetailsQrcodeViewController::initWithModel(prizeOf(arguments));
    });
    ScreenRegistry::registerScreen("QJPrizeShowViewController", [](const Json& arguments) {
        return QJPrizeShowViewController::initWithId(idOf(arguments));
    });
    ScreenRegistry::registerScreen("QJPrizeLucklyUserViewController", [](const Json& arguments) {
        return QJPrizeLucklyUserViewController::initWithId(idOf(arguments));
    });
    ScreenRegistry::registerScreen("ShakeViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<ShakeViewController>();
        screen->PrizeID = doubleValue(eitherKey(arguments, "prizeID", "PrizeID"));
        screen->prizeGone = static_cast<std::int32_t>(integerValue(objectForKey(arguments, "prizeGone")));
        return screen;
    });
    ScreenRegistry::registerScreen("PrizeBrowseViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<PrizeBrowseViewController>();
        screen->PrizeID = doubleValue(eitherKey(arguments, "prizeID", "PrizeID"));
        screen->stateType = static_cast<int>(integerValue(objectForKey(arguments, "stateType")));
        return screen;
    });
    ScreenRegistry::registerScreen("WinListViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<WinListViewController>();
        screen->PrizeID = doubleValue(eitherKey(arguments, "prizeID", "PrizeID"));
        return screen;
    });
    ScreenRegistry::registerScreen("MerShakeViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<MerShakeViewController>();
        // initData sends merShakeID with its request, so the field has to be set before the screen
        // loads its data. It is 32 bits wide, so ids must not exceed 2147483647.
        screen->merShakeID = static_cast<std::int32_t>(integerValue(objectForKey(arguments, "merShakeID")));
        return screen;
    });
    registerPlainScreen<MyPrizeViewController>("MyPrizeViewController");
    ScreenRegistry::registerScreen("MyPrizeDetailsViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<MyPrizeDetailsViewController>();
        screen->awardID = static_cast<std::int32_t>(integerValue(objectForKey(arguments, "awardID")));
        return screen;
    });
    ScreenRegistry::registerScreen("MyPrizeCodeViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<MyPrizeCodeViewController>();
        // Anything but an object is passed over, so dicContent keeps its default empty object and
        // the page can still look up keys in it.
        if (const Json* record = objectForKey(arguments, "dicContent"); record && record->is_object())
            screen->dicContent = *record;
        return screen;
    });
    ScreenRegistry::registerScreen("TQShakeViewController", [](const Json& arguments) {
        auto screen = UIViewController::make<TQShakeViewController>();
        screen->rule = description(objectForKey(arguments, "rule"));
        // The type check keeps a text or a list out of drawDic; without an object the field stays
        // as the screen made it.
        if (const Json* record = objectForKey(arguments, "drawDic"); record && record->is_object())
            screen->drawDic = *record;
        return screen;
    });
    registerPlainScreen<TQWinningListViewController>("TQWinningListViewController");
    ScreenRegistry::registerScreen("TQConfirmAwardViewController", [](const Json& arguments) {
        const Json* record = objectForKey(arguments, "dataDictionary");
        // A missing record becomes an empty object, so the screen gets a Json value either way. A
        // present one is handed on whatever its JSON type.
        return TQConfirmAwardViewController::initWithDataDictionary(record ? *record : Json::object());
    });
    registerPlainScreen<RobRedViewController>("RobRedViewController");
    registerPlainScreen<ScanViewController>("ScanViewController");
}

}  // namespace nw::draws
