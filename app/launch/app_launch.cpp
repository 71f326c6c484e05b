#include "app/launch/app_launch.hpp"

#include "account/login/login_view_controller.hpp"
#include "activities/draws/draw_screens.hpp"
#include "api/requests/api_request_layer.hpp"
#include "app-kit/adpages/ad_page_support.hpp"
#include "app-kit/routing/app_links.hpp"
#include "app/launch/app_delegate.hpp"
#include "app/launch/app_models.hpp"
#include "comments/screens/comment_detail_vc.hpp"
#include "comments/screens/dovuza_comment_view_controller.hpp"
#include "comments/screens/tq_comment_view_controller.hpp"
#include "community/interaction/interaction_vc.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/reports/report_screens.hpp"
#include "community/square/discover/qj_discover_view_controller.hpp"
#include "community/square/older/rq_square_view_controller.hpp"
#include "community/square/subscribe/subscribe_view_controller.hpp"
#include "government/hall/channel_home_view_controller.hpp"
#include "government/questions/question_screens.hpp"
#include "live/room/rq_live_list_detail_controller.hpp"
#include "mall/catalogue/home/rq_mall_root_vc.hpp"
#include "mall/merchants/legacy/legacy_merchant_screens.hpp"
#include "mall/orders/addresses/user_address_list_vc.hpp"
#include "mall/orders/mall/wm_verify_order_view_controller.hpp"
#include "mall/coupons/deduction_pickers.hpp"
#include "mall/merchants/seller/seller_centre.hpp"
#include "gold/mall/rq_glod_select_view_controller.hpp"
#include "mall/orders/groupbuy/rq_my_order_view_controller.hpp"
#include "mall/merchants/groupbuy/groupbuy_screens.hpp"
#include "mall/orders/groupbuy/rq_order_list_view.hpp"
#include "mall/orders/older/my_orde_view_controller.hpp"
#include "mall/orders/mall/wm_my_order_view_controller.hpp"
#include "mall/orders/payment/wx_api_manager.hpp"
#include "mall/orders/payment/zhi_fu_style_view_controller.hpp"
#include "mall/orders/wallet/rq_wallet_view_controller.hpp"
#include "me/centre/me_screens.hpp"
#include "news/article/dovuza_detail_view_controller.hpp"
#include "news/home/dovuza_view_controller.hpp"
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"
#include "platform/ui/application.hpp"

namespace nw::app {

void registerScreens()
{
    // Screens not registered yet show placeholders (tabs) or open nothing (routers), each saying
    // so on the console.
    nw::news::registerNewsScreens();
    nw::news::registerArticleScreens();
    nw::news::registerLegacyArticleScreens();
    nw::account::registerAccountScreens();
    nw::adpages::registerAdPageScreens();
    nw::comments::registerCommentScreens();
    nw::comments::registerOlderCommentScreens();
    nw::comments::registerSourceCommentScreens();
    nw::live::registerLiveScreens();
    nw::reports::registerReportScreens();
    nw::interaction::registerInteractionScreens();
    nw::posts::registerPostScreens();
    nw::square::registerSquareScreens();
    nw::square::registerSubscriptionScreens();
    nw::square::registerOlderSquareScreens();
    nw::mall::registerMallScreens();
    nw::merchants::registerLegacyMerchantScreens();
    nw::government::registerGovernmentScreens();
    nw::questions::registerQuestionScreens();
    nw::payment::registerPaymentScreens();
    nw::addresses::registerAddressScreens();
    nw::orders::registerOrderScreens();
    nw::coupons::registerCouponScreens();
    nw::gold::registerGoldScreens();
    nw::draws::registerDrawScreens();
    nw::orders::registerMallOrderScreens();
    nw::orders::registerOrderEntryScreen();
    nw::groupbuy::registerGroupOrderScreens();
    nw::groupbuy::registerMerchantGroupBuyScreens();
    nw::wallet::registerWalletScreens();
    nw::older::registerOlderOrderScreens();
    nw::me::registerMeScreens();
    nw::seller::registerSellerScreens();
    nw::app::setWeChatResponseHandler(WXApiManager::sharedManager());
}

std::shared_ptr<UIApplicationDelegate> makeAppDelegate()
{
    nw::api::registerRequestLayer();
    registerModelClasses();
    registerScreens();
    return std::make_shared<AppDelegate>();
}

std::shared_ptr<AppDelegate> launchApplication(const Json& launchOptions)
{
    auto delegate = std::static_pointer_cast<AppDelegate>(makeAppDelegate());
    UIApplication::sharedApplication()->launch(delegate, launchOptions);
    return delegate;
}

}  // namespace nw::app
