/*
 * Makes the mall's three web pages available by class name. The web mall page takes no arguments;
 * for the other two a maker copies one text from the JSON arguments into the new page, which must
 * happen before its view loads, since viewDidLoad builds or reads the address from it.
 */
#include "foundation/screens/screen_registry.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "mall/catalogue/web/mall_web_page.hpp"
#include "mall/catalogue/web/rq_goods_details_vc.hpp"
#include "mall/catalogue/web/rq_mall_details_vc.hpp"
#include "mall/catalogue/web/rq_mall_web_view_controller.hpp"

namespace nw::mall {

namespace {
// Gives an empty text for arguments that are no object, a missing key or a value of another type,
// so {"goodsUrl": 5} yields "".
std::string textArgument(const Json& arguments, const char* key)
{
    const Json value = arguments.is_object() ? arguments.value(key, Json()) : Json();
    return value.is_string() ? value.get<std::string>() : std::string();
}
}  // namespace

void registerWebScreens()
{
    registerPlainScreen<RQMallWebViewController>(RQMallWebViewController::kClassName);
    ScreenRegistry::registerScreen(RQMallDetailsVC::kClassName,
                                   [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                       auto page = UIViewController::make<RQMallDetailsVC>();
                                       page->goodsListType = textArgument(arguments, "goodsListType");
                                       return page;
                                   });
    ScreenRegistry::registerScreen(RQGoodsDetailsVC::kClassName,
                                   [](const Json& arguments) -> std::shared_ptr<UIViewController> {
                                       auto page = UIViewController::make<RQGoodsDetailsVC>();
                                       // Left empty, it makes reloadForMember load the mall home.
                                       page->goodsUrl = textArgument(arguments, "goodsUrl");
                                       return page;
                                   });
}

}  // namespace nw::mall
