#include "mall/merchants/groupbuy/groupbuy_screens.hpp"

#include "foundation/screens/screen_registry.hpp"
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

std::string textArgument(const Json& arguments, const char* key)
{
    const Json* value = nw::objectForKey(arguments, key);
    if (!value || value->is_null() || value->is_object() || value->is_array()) return "";
    return nw::description(value);
}

bool flagArgument(const Json& arguments, const char* key)
{
    const Json* value = nw::objectForKey(arguments, key);
    return value && nw::boolValue(value);
}

template <class Screen, class Fill> void registerScreen(const char* className, Fill fill)
{
    ScreenRegistry::registerScreen(className, [fill](const Json& arguments) -> std::shared_ptr<UIViewController> {
        auto screen = UIViewController::make<Screen>();
        screen->hidesBottomBarWhenPushed = true;
        fill(*screen, arguments.is_object() ? arguments : Json::object());
        return screen;
    });
}

}  // namespace

void registerMerchantGroupBuyScreens()
{
    registerScreen<RQGoodsDetailVC>(RQGoodsDetailVC::kClassName, [](RQGoodsDetailVC& page, const Json& arguments) {
        page.goodsId = textArgument(arguments, "goodsId");
        page.shopId = textArgument(arguments, "shopId");
    });
    registerScreen<RQShopDetailVC>(RQShopDetailVC::kClassName, [](RQShopDetailVC& page, const Json& arguments) {
        page.goodsId = textArgument(arguments, "goodsId");
        page.shopLogo = textArgument(arguments, "shopLogo");
    });
    registerScreen<RQShopAddressVC>(RQShopAddressVC::kClassName, [](RQShopAddressVC& page, const Json& arguments) {
        page.isAllShop = flagArgument(arguments, "isAllShop");
        page.shopId = textArgument(arguments, "shopId");
        const Json* list = nw::objectForKey(arguments, "dataArray");
        if (list && list->is_array()) page.dataArray = *list;
    });
    registerScreen<RQcommetListVC>(RQcommetListVC::kClassName, [](RQcommetListVC& page, const Json& arguments) {
        const Json* list = nw::objectForKey(arguments, "commentArray");
        if (list) page.commentArray = RQCommentModel::jsonArray(*list);
        page.isShop = flagArgument(arguments, "isShop");
        page.commentId = textArgument(arguments, "commentId");
        page.avg = textArgument(arguments, "avg");
    });
    registerScreen<RQRecomentListVC>(RQRecomentListVC::kClassName, [](RQRecomentListVC& page, const Json& arguments) {
        page.goodsListId = textArgument(arguments, "goodsListId");
        page.titleName = textArgument(arguments, "titleName");
        page.recomment = flagArgument(arguments, "recomment");
    });
    registerScreen<RQCommentVC>(RQCommentVC::kClassName, [](RQCommentVC& page, const Json& arguments) {
        const Json* order = nw::objectForKey(arguments, "model");
        if (order && order->is_object()) page.model.initWithDictionary(*order);
    });
    registerScreen<ShopViewController>(ShopViewController::kClassName, [](ShopViewController&, const Json&) {});
}

}  // namespace nw::groupbuy
