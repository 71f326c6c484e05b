/*
 * Ties class names to the code that makes each screen, so that other modules can open one by its
 * name without including its header. The names are plain strings that must match those used by
 * callers: `rowTarget`, for example, answers "RQSetViewController", and `shortcutTarget` answers
 * "RQCollectionVC" and "RQMsgViewController".
 */
#include "me/centre/me_screens.hpp"

#include "foundation/screens/screen_makers.hpp"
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

// Has to run before the first of these screens is opened by name. Renaming an entry means changing
// each place that asks for it, as the compiler cannot notice a string that no longer matches.
void registerMeScreens()
{
    registerPlainScreen<RQMyViewController>("RQMyViewController");
    registerPlainScreen<RQSetViewController>("RQSetViewController");
    // Registered with its own maker because the screen needs an argument: `setType` is assigned
    // before the screen is handed back, so it is in place when the caller pushes it.
    ScreenRegistry::registerScreen("RQSetFontVC", [](const Json& arguments) {
        auto choice = UIViewController::make<RQSetFontVC>();
        choice->setType = static_cast<long>(integerValue(objectForKey(arguments, "setType")));
        return choice;
    });
    registerPlainScreen<TQFeedBackViewController>("TQFeedBackViewController");
    registerPlainScreen<RQCollectionVC>("RQCollectionVC");
    registerPlainScreen<RQMsgViewController>("RQMsgViewController");
    registerPlainScreen<RQAboutNewsVC>("RQAboutNewsVC");
    registerPlainScreen<AdminViewController>("AdminViewController");
    registerPlainScreen<SettingViewController>("SettingViewController");
    registerPlainScreen<TQSetFontViewController>("TQSetFontViewController");
    registerPlainScreen<RQSettingVC>("RQSettingVC");
    registerPlainScreen<CollectionViewController>("CollectionViewController");
    registerPlainScreen<PushMessageViewController>("PushMessageViewController");
    registerPlainScreen<RQPushInfoVC>("RQPushInfoVC");
    registerPlainScreen<RQUserCenterVC>("RQUserCenterVC");
    registerPlainScreen<RQMessageVC>("RQMessageVC");
    registerPlainScreen<RQMyNewsNotifyVC>("RQMyNewsNotifyVC");
    registerPlainScreen<ZanViewController>("ZanViewController");
    registerPlainScreen<RQMyNewsCommentVC>("RQMyNewsCommentVC");
    // The name comes from the class's own constant, so the two cannot drift apart.
    registerPlainScreen<TQAboutMeViewController>(TQAboutMeViewController::kClassName);
}

}  // namespace nw::me
