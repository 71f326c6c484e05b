/*
 * Ties screen class names to factories that build a page and copy its opening arguments into its
 * fields. The arguments arrive as loose JSON, so they pass through tolerant readers that turn a
 * missing value into empty text or false. A page's fields are filled before its factory returns
 * it, so they are in place before the caller can show the page. The registration has to run before
 * one of these names is looked up.
 */
#include "mall/merchants/groupbuy/groupbuy_screens.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "mall/merchants/groupbuy/groupbuy_look.hpp"
#include "mall/merchants/groupbuy/rq_comment_vc.hpp"
#include "mall/merchants/groupbuy/rq_commet_list_vc.hpp"
#include "mall/merchants/groupbuy/rq_goods_detail_vc.hpp"
#include "mall/merchants/groupbuy/rq_recoment_list_vc.hpp"
#include "mall/merchants/groupbuy/rq_shop_address_vc.hpp"
#include "mall/merchants/groupbuy/rq_shop_detail_vc.hpp"
#include "mall/merchants/groupbuy/shop_view_controller.hpp"
#include "platform/core/values.hpp"

namespace nw::groupbuy {

namespace {

bool argumentFlag(const Json& arguments, const char* key)
{
    const Json* value = nw::objectForKey(arguments, key);
    return value && nw::boolValue(value);
}

// The template lets each fill function work on its concrete page type, while the registry sees one
// signature that returns a plain view controller. The fill is copied into the factory because the
// factory outlives this call.
template <class Screen, class Fill> void registerScreen(const char* className, Fill fill)
{
    ScreenRegistry::registerScreen(className, [fill](const Json& arguments) -> std::shared_ptr<UIViewController> {
        auto screen = UIViewController::make<Screen>();
        screen->hidesBottomBarWhenPushed = true;
        // Arguments that are not an object are replaced by an empty one, so the fill functions can
        // look up keys without checking first.
        fill(*screen, arguments.is_object() ? arguments : Json::object());
        return screen;
    });
}

}  // namespace

void registerMerchantGroupBuyScreens()
{
    registerScreen<RQGoodsDetailVC>(RQGoodsDetailVC::kClassName, [](RQGoodsDetailVC& page, const Json& arguments) {
        page.goodsId = scalarText(arguments, "goodsId");
        page.shopId = scalarText(arguments, "shopId");
    });
    registerScreen<RQShopDetailVC>(RQShopDetailVC::kClassName, [](RQShopDetailVC& page, const Json& arguments) {
        page.goodsId = scalarText(arguments, "goodsId");
        page.shopLogo = scalarText(arguments, "shopLogo");
    });
    registerScreen<RQShopAddressVC>(RQShopAddressVC::kClassName, [](RQShopAddressVC& page, const Json& arguments) {
        page.isAllShop = argumentFlag(arguments, "isAllShop");
        page.shopId = scalarText(arguments, "shopId");
        const Json* list = nw::objectForKey(arguments, "dataArray");
        // Anything but an array leaves the page's list at its initial value.
        if (list && list->is_array()) page.dataArray = *list;
    });
    registerScreen<RQcommetListVC>(RQcommetListVC::kClassName, [](RQcommetListVC& page, const Json& arguments) {
        const Json* list = nw::objectForKey(arguments, "commentArray");
        // The review dictionaries become model objects here, so the page receives RQCommentModel
        // pointers and not JSON.
        if (list) page.commentArray = RQCommentModel::jsonArray(*list);
        page.isShop = argumentFlag(arguments, "isShop");
        page.commentId = scalarText(arguments, "commentId");
        page.avg = scalarText(arguments, "avg");
    });
    registerScreen<RQRecomentListVC>(RQRecomentListVC::kClassName, [](RQRecomentListVC& page, const Json& arguments) {
        page.goodsListId = scalarText(arguments, "goodsListId");
        page.titleName = scalarText(arguments, "titleName");
        page.recomment = argumentFlag(arguments, "recomment");
    });
    registerScreen<RQCommentVC>(RQCommentVC::kClassName, [](RQCommentVC& page, const Json& arguments) {
        const Json* order = nw::objectForKey(arguments, "model");
        // Without an order object the model stays as constructed; the page's submit refuses an
        // order whose ids are empty.
        if (order && order->is_object()) page.model.initWithDictionary(*order);
    });
    registerScreen<ShopViewController>(ShopViewController::kClassName, [](ShopViewController&, const Json&) {});
}

}  // namespace nw::groupbuy
