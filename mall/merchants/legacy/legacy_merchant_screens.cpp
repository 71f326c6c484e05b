#include "mall/merchants/legacy/legacy_merchant_screens.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "mall/merchants/legacy/cells/merchant_row_texts.hpp"
#include "mall/merchants/legacy/cells/merchant_rows.hpp"
#include "mall/merchants/legacy/good_comment_view_controller.hpp"
#include "mall/merchants/legacy/goods_list_view_controller.hpp"
#include "mall/merchants/legacy/map_view_controller.hpp"
#include "mall/merchants/legacy/online_book_view_controller.hpp"
#include "mall/merchants/legacy/seller_detail_view_controller.hpp"
#include "mall/merchants/legacy/seller_list_view_controller.hpp"
#include "platform/core/values.hpp"

namespace nw::merchants {

namespace {

// An argument as text: texts as they are, numbers as written; "" when missing or null.
std::string argumentText(const Json& arguments, const char* key) { return textOf(arguments, key); }

}  // namespace

void registerLegacyMerchantScreens()
{
    registerMerchantRows();
    ScreenRegistry::registerScreen(SellerListViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<SellerListViewController>();
        if (Json column = valueOf(arguments, "dataDic"); column.is_object()) screen->dataDic = column;
        if (Json branches = valueOf(arguments, "otherArr"); branches.is_array()) screen->otherArr = branches;
        screen->isChoose = argumentText(arguments, "isChoose");
        screen->msId = argumentText(arguments, "msId");
        screen->sid = argumentText(arguments, "sid");
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(SellerDetailViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<SellerDetailViewController>();
        if (Json record = valueOf(arguments, "dataDic"); record.is_object()) screen->dataDic = record;
        screen->goodID = argumentText(arguments, "goodID");
        screen->strType = argumentText(arguments, "strType");
        screen->otherID = argumentText(arguments, "otherID");
        screen->getDic = valueOf(arguments, "getDic");
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(GoodsListViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<GoodsListViewController>();
        screen->stringID = argumentText(arguments, "stringID");
        screen->msId = argumentText(arguments, "msId");
        screen->place = argumentText(arguments, "place");
        screen->strType = argumentText(arguments, "strType");
        if (Json record = valueOf(arguments, "dataDic"); record.is_object()) screen->dataDic = record;
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(OnlineBookViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<OnlineBookViewController>();
        screen->sellerID = argumentText(arguments, "sellerID");
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(GoodCommentViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<GoodCommentViewController>();
        screen->isSellerComment = boolValue(valueOf(arguments, "isSellerComment"));
        screen->sellerID = argumentText(arguments, "sellerID");
        screen->goodsID = argumentText(arguments, "goodsID");
        return std::static_pointer_cast<UIViewController>(screen);
    });
    ScreenRegistry::registerScreen(MapViewController::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<MapViewController>();
        if (Json point = valueOf(arguments, "receiveDictionary"); point.is_object()) screen->receiveDictionary = point;
        screen->lat = doubleValue(valueOf(arguments, "lat"));
        screen->lng = doubleValue(valueOf(arguments, "lng"));
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::merchants
