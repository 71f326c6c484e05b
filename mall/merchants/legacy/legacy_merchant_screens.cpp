/*
 * Connects screen class names to code that fills a new screen from a Json argument set, so callers
 * can open a screen by name without including its header. Each filler copies arguments into public
 * fields that the screen reads later, when its view loads. The keys are a contract with the
 * openers: a misspelt or missing one raises no error here and simply leaves an empty text or a
 * default.
 */
#include "mall/merchants/legacy/legacy_merchant_screens.hpp"

#include "foundation/screens/screen_makers.hpp"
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

// Must run before the first push of one of these screens, since pushScreen finds them by
// registered name.
void registerLegacyMerchantScreens()
{
    registerMerchantRows();
    registerFilledScreen<SellerListViewController>(
        SellerListViewController::kClassName, [](SellerListViewController& screen, const Json& arguments) {
            // Json fields are assigned only when they have the expected kind, so a null or a text
            // leaves the member at its default and later lookups meet no odd type.
            if (Json column = valueOf(arguments, "dataDic"); column.is_object()) screen.dataDic = column;
            if (Json branches = valueOf(arguments, "otherArr"); branches.is_array()) screen.otherArr = branches;
            screen.isChoose = argumentText(arguments, "isChoose");
            screen.msId = argumentText(arguments, "msId");
            screen.sid = argumentText(arguments, "sid");
        });
    registerFilledScreen<SellerDetailViewController>(
        SellerDetailViewController::kClassName, [](SellerDetailViewController& screen, const Json& arguments) {
            if (Json record = valueOf(arguments, "dataDic"); record.is_object()) screen.dataDic = record;
            screen.goodID = argumentText(arguments, "goodID");
            screen.strType = argumentText(arguments, "strType");
            screen.otherID = argumentText(arguments, "otherID");
            // Taken as it comes, without the kind check used for "dataDic", so the screen may
            // receive null or a value of another kind.
            screen.getDic = valueOf(arguments, "getDic");
        });
    registerFilledScreen<GoodsListViewController>(
        GoodsListViewController::kClassName, [](GoodsListViewController& screen, const Json& arguments) {
            // These texts also choose the list's mode: a non-empty "stringID" makes it a merchant
            // list, else a non-empty "msId" a group list.
            screen.stringID = argumentText(arguments, "stringID");
            screen.msId = argumentText(arguments, "msId");
            screen.place = argumentText(arguments, "place");
            screen.strType = argumentText(arguments, "strType");
            if (Json record = valueOf(arguments, "dataDic"); record.is_object()) screen.dataDic = record;
        });
    registerFilledScreen<OnlineBookViewController>(OnlineBookViewController::kClassName,
                                                   [](OnlineBookViewController& screen, const Json& arguments) {
                                                       screen.sellerID = argumentText(arguments, "sellerID");
                                                   });
    registerFilledScreen<GoodCommentViewController>(
        GoodCommentViewController::kClassName, [](GoodCommentViewController& screen, const Json& arguments) {
            screen.isSellerComment = boolValue(valueOf(arguments, "isSellerComment"));
            screen.sellerID = argumentText(arguments, "sellerID");
            screen.goodsID = argumentText(arguments, "goodsID");
        });
    registerFilledScreen<MapViewController>(
        MapViewController::kClassName, [](MapViewController& screen, const Json& arguments) {
            // MapViewController tests this member for being an object to choose its source, so the
            // field is left alone unless a real object came; "lat" and "lng" below then serve as
            // the pin's position.
            if (Json point = valueOf(arguments, "receiveDictionary"); point.is_object())
                screen.receiveDictionary = point;
            screen.lat = doubleValue(valueOf(arguments, "lat"));
            screen.lng = doubleValue(valueOf(arguments, "lng"));
        });
}

}  // namespace nw::merchants
