#include "me/centre/me_screens.hpp"

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"
#include "me/centre/admin_view_controller.hpp"
#include "me/centre/rq_my_view_controller.hpp"
#include "me/centre/rq_user_center_vc.hpp"
#include "me/favourites/collection_view_controller.hpp"
#include "me/favourites/rq_collection_vc.hpp"
#include "me/messages/older_message_lists.hpp"
#include "me/messages/older_push_lists.hpp"
#include "me/messages/rq_msg_view_controller.hpp"
#include "me/settings/older_settings.hpp"
#include "me/settings/rq_about_news_vc.hpp"
#include "me/settings/rq_set_view_controller.hpp"
#include "me/settings/tq_about_me_view_controller.hpp"
#include "me/settings/tq_feed_back_view_controller.hpp"

namespace nw::me {

namespace {

// A screen made with its plain initialiser, taking no arguments.
template <class Screen> void registerOlderScreen(const char* name)
{
    ScreenRegistry::registerScreen(name, [](const Json&) { return UIViewController::make<Screen>(); });
}

}  // namespace

void registerMeScreens()
{
    ScreenRegistry::registerScreen("RQMyViewController",
                                   [](const Json&) { return UIViewController::make<RQMyViewController>(); });
    ScreenRegistry::registerScreen("RQSetViewController",
                                   [](const Json&) { return UIViewController::make<RQSetViewController>(); });
    ScreenRegistry::registerScreen("RQSetFontVC", [](const Json& arguments) {
        auto choice = UIViewController::make<RQSetFontVC>();
        choice->setType = static_cast<long>(integerValue(objectForKey(arguments, "setType")));
        return choice;
    });
    ScreenRegistry::registerScreen("TQFeedBackViewController",
                                   [](const Json&) { return UIViewController::make<TQFeedBackViewController>(); });
    ScreenRegistry::registerScreen("RQCollectionVC",
                                   [](const Json&) { return UIViewController::make<RQCollectionVC>(); });
    ScreenRegistry::registerScreen("RQMsgViewController",
                                   [](const Json&) { return UIViewController::make<RQMsgViewController>(); });
    ScreenRegistry::registerScreen("RQAboutNewsVC",
                                   [](const Json&) { return UIViewController::make<RQAboutNewsVC>(); });
    ScreenRegistry::registerScreen("AdminViewController",
                                   [](const Json&) { return UIViewController::make<AdminViewController>(); });
    ScreenRegistry::registerScreen("SettingViewController",
                                   [](const Json&) { return UIViewController::make<SettingViewController>(); });
    ScreenRegistry::registerScreen("TQSetFontViewController",
                                   [](const Json&) { return UIViewController::make<TQSetFontViewController>(); });
    ScreenRegistry::registerScreen("RQSettingVC", [](const Json&) { return UIViewController::make<RQSettingVC>(); });
    registerOlderScreen<CollectionViewController>("CollectionViewController");
    registerOlderScreen<PushMessageViewController>("PushMessageViewController");
    registerOlderScreen<RQPushInfoVC>("RQPushInfoVC");
    registerOlderScreen<RQUserCenterVC>("RQUserCenterVC");
    registerOlderScreen<RQMessageVC>("RQMessageVC");
    registerOlderScreen<RQMyNewsNotifyVC>("RQMyNewsNotifyVC");
    registerOlderScreen<ZanViewController>("ZanViewController");
    registerOlderScreen<RQMyNewsCommentVC>("RQMyNewsCommentVC");
    ScreenRegistry::registerScreen(TQAboutMeViewController::kClassName,
                                   [](const Json&) { return UIViewController::make<TQAboutMeViewController>(); });
}

}  // namespace nw::me
