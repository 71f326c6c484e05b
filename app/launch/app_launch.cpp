/*
 * Joins the feature libraries into one running application. launchApplication gets its delegate
 * from makeAppDelegate, which first fills the registries (request layer, record classes, screens)
 * and only then constructs the delegate, so whatever the launch opens by name can be found. The
 * gold goods pages get the mall's cells and address screens as a bundle of functions, installed
 * while the screens are registered. Through that bundle addresses travel as Json, and they become
 * UserAddressModel objects only inside the functions here.
 */
#include "app/launch/app_launch.hpp"

#include "account/login/login_view_controller.hpp"
#include "activities/draws/draw_screens.hpp"
#include "activities/list/rq_activity_view_controller.hpp"
#include "activities/signup/sign_up_screens.hpp"
#include "activities/votes/vote_screens.hpp"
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
#include "gold/family/family_screen.hpp"
#include "gold/levels/my_level_view_controller.hpp"
#include "gold/mall/rq_glod_select_view_controller.hpp"
#include "reader/channel/hh_book_view_controller.hpp"
#include "gold/sign-in/rq_sign_in_view_controller.hpp"
#include "gold/sign-in/sign_in_view_controller.hpp"
#include "gold/mall/gold_details_view_controller.hpp"
#include "gold/mall/gold_mall_services.hpp"
#include "gold/mall/gold_mall_view_controller.hpp"
#include "gold/mall/my_goods_view_controller.hpp"
#include "gold/mall/new_gold_mall_order_view_controller.hpp"
#include "mall/orders/addresses/edit_user_address_vc.hpp"
#include "mall/orders/addresses/user_address_cell.hpp"
#include "mall/orders/groupbuy/group_buy_order_rows.hpp"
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
#include "search/city/city_screens.hpp"
#include "search/general/search_view_controller1.hpp"
#include "search/keyword/qj_search_view_controller.hpp"
#include "search/weather/weather_view_controller.hpp"

namespace nw::app {

namespace {

// The gold goods pages show their purchase notes and description in the mall's order rows.
gold::MallRows goldMallRows()
{
    // The bundle outlives this call, so its functions may hold nothing by reference to a local;
    // the one local they share, addressOf, is captured by copy.
    gold::MallRows rows;
    rows.notesRow = [](UITableView& table, const Json& record, CGFloat& height) {
        auto cell = table.dequeueOrMakeCell<TotalPriceCell>(TotalPriceCell::kIdentifier);
        cell->refershContentUI(record);
        // Height is an output here: the cell is asked for it after being filled, so the answer
        // belongs to this record and not to the one a reused cell showed before.
        height = cell->cellHiegh();
        return std::static_pointer_cast<UITableViewCell>(cell);
    };
    rows.descriptionRow = [](UITableView& table, const Json& record, CGFloat height) {
        // The cast gives null both when the table has no cell to reuse and when the reused one is
        // of another class; either way a new cell is made below.
        auto cell = std::dynamic_pointer_cast<OrderDetailCell>(
            table.dequeueReusableCellWithIdentifier(OrderDetailCell::kIdentifier));
        if (!cell)
            cell =
                UITableViewCell::withStyle<OrderDetailCell>(UITableViewCellStyleDefault, OrderDetailCell::kIdentifier);
        // Unlike notesRow, this row receives its height from the caller, and the cell is told it
        // before the record is filled in.
        cell->setHeigh(height);
        cell->refershUI(record);
        return std::static_pointer_cast<UITableViewCell>(cell);
    };
    rows.styledDescription = [](const std::string& description) {
        return OrderDetailCell::styledDescription(description);
    };
    // Turns a Json address into the mall's model. Anything but an object, such as the null Json
    // that stands for no address, gives a null model rather than an empty one, so "none chosen"
    // stays distinct from "chosen but blank".
    const auto addressOf = [](const Json& record) -> std::shared_ptr<UserAddressModel> {
        if (!record.is_object()) return nullptr;
        auto address = std::make_shared<UserAddressModel>();
        address->setValuesForKeysWithDictionary(record);
        return address;
    };
    rows.addressRow = [addressOf](UITableView& table, const Json& address, CGFloat& height) {
        auto cell = UserAddressCell::cellWithTableView(table);
        cell->setUserAddressModel(addressOf(address));
        // The same test as in addressOf picks the height: an address record gives 90 points, and
        // no address, where the cell gets a null model, gives 50.
        height = address.is_object() ? 90 : 50;
        return std::static_pointer_cast<UITableViewCell>(cell);
    };
    // Makes the list with the current address handed over as the checked one, and converts the
    // choice back to Json for the caller. The caller decides how to show the controller.
    rows.addressList = [addressOf](const Json& current, std::function<void(const Json&)> back) {
        auto list = UIViewController::make<UserAddressListVC>();
        list->ISGM = true;
        list->userAddressModelCheck = addressOf(current);
        // The callback is moved into the list's own handler because the choice comes long after
        // this function has returned. A null choice goes back as a null Json, which addressRow
        // then shows as its 50-point row without an address.
        list->backUserAddressModelData = [back = std::move(back)](std::shared_ptr<UserAddressModel> chosen) {
            back(chosen ? chosen->dictionary() : Json());
        };
        list->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(list);
    };
    // Takes no record, so the editor opens without an address to change, and its delete option is
    // switched off to match.
    rows.addressEditor = [] {
        auto editor = UIViewController::make<EditUserAddressVC>();
        editor->ISGM = true;
        editor->isShowDeleteAddress = false;
        editor->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(editor);
    };
    return rows;
}

}  // namespace

// Runs before the new delegate exists, so a registration added here must not count on that
// delegate, its root controller or its window. No call reports a result.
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
    nw::gold::registerSignInScreens();
    nw::gold::registerOlderSignInScreen();
    nw::gold::registerGoldMallScreens();
    nw::gold::registerGoldDetailScreens();
    nw::gold::registerGoldAccountScreens();
    nw::gold::registerGoldOrderScreens();
    nw::gold::registerLevelScreens();
    nw::gold::registerFamilyScreens();
    // Has to be in place before a gold goods page asks for its rows; setting it here, ahead of the
    // launch, ensures that.
    nw::gold::setMallRows(goldMallRows());
    nw::draws::registerDrawScreens();
    nw::votes::registerVoteScreens();
    nw::signup::registerSignUpScreens();
    nw::activities::registerActivityListScreen();
    nw::reader::registerReaderScreens();
    nw::orders::registerMallOrderScreens();
    nw::orders::registerOrderEntryScreen();
    nw::groupbuy::registerGroupOrderScreens();
    nw::groupbuy::registerMerchantGroupBuyScreens();
    nw::wallet::registerWalletScreens();
    nw::older::registerOlderOrderScreens();
    nw::me::registerMeScreens();
    nw::seller::registerSellerScreens();
    nw::search::registerKeywordSearchScreen();
    nw::search::registerGeneralSearchScreen();
    nw::search::registerWeatherScreens();
    nw::search::registerCityScreens();
    // The delegate looks this handler up each time a WeChat address comes in and passes on a raw
    // pointer to it. The manager must therefore stay alive as long as such addresses can arrive.
    nw::app::setWeChatResponseHandler(WXApiManager::sharedManager());
}

// The order matters at the end: the delegate comes last, once requests, records and screens are
// all registered. The result has the base type for runners that launch the application themselves,
// but the object is an AppDelegate, which launchApplication relies on.
std::shared_ptr<UIApplicationDelegate> makeAppDelegate()
{
    nw::api::registerRequestLayer();
    registerModelClasses();
    registerScreens();
    return std::make_shared<AppDelegate>();
}

std::shared_ptr<AppDelegate> launchApplication(const Json& launchOptions)
{
    // The static cast is unchecked and holds only while makeAppDelegate constructs an AppDelegate.
    // If that function ever returns another class, this line must change with it.
    auto delegate = std::static_pointer_cast<AppDelegate>(makeAppDelegate());
    // The launch sequence runs inside this call, so the caller receives a delegate that has
    // already been through it.
    UIApplication::sharedApplication()->launch(delegate, launchOptions);
    return delegate;
}

}  // namespace nw::app
