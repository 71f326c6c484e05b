// The older article page's actions: its router, like, favourite, share, comments and back.
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"

#include <random>

#include "api/cipher/tq_3des_encrypt.hpp"
#include "api/config/api_config.hpp"
#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/routing/dovuza_jump_manager.hpp"
#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "comments/screens/tq_comment_view_controller.hpp"
#include "comments/views/tq_comment_cell.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/login_push.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/html_text.hpp"
#include "foundation/tools/background_call.hpp"
#include "foundation/tools/unit.hpp"
#include "news/legacy-article/cells/link_news_cell.hpp"
#include "news/legacy-article/legacy_article_rules.hpp"
#include "news/legacy-article/older_page_views.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/photo_browser.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/toast.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/lists/image_views.hpp"

#include "news/legacy-article/nvr_news_detail_support.hpp"

namespace rules = nw::news::legacyarticle;
using namespace nw::news::legacyarticle::page;

// ---- the page's actions

void NVRNewsDetailViewController::pushTyep(const std::string& jumpText)
{
    // Text that pageJump cannot map, or a page outside a navigation controller, ends here with
    // nothing opened.
    auto jump = rules::pageJump(jumpText);
    auto navigation = navigationController();
    if (!jump || !navigation) return;
    std::shared_ptr<UIViewController> screen;
    // Another article is made directly instead of through the registry, and its dataDictionary is
    // the jump's argument unchanged, without the storedDictionary step that initWithNewsDictionary
    // applies.
    if (jump->className == "NVRNewsDetailViewController") {
        auto page = UIViewController::make<NVRNewsDetailViewController>();
        page->init();
        page->dataDictionary = jump->arguments["dataDictionary"];
        screen = page;
    } else {
        screen = nw::ScreenRegistry::make(jump->className, jump->arguments);
    }
    // The registry may answer with null, in which case the tap does nothing.
    if (!screen) return;
    // UIKit reads this flag while pushing, so it has to be set before pushViewController.
    if (jump->hidesBottomBar) screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

// Sends one like for the article. The button's selected state is the guard: it is set before the
// request leaves, so a second tap while the reply is still on its way returns at once.
void NVRNewsDetailViewController::dianZan()
{
    if (!likeButton || likeButton->selected()) return;
    likeButton->setSelected(true);
    // A guest sends "0" as the member id, so the parameter is present with or without a login.
    const Json parameters{{"newsid", fetchNewsDetialId(dataDictionary)},
                          {"userid", TQUser::isLogin() ? UserInfoToolHB::userLoginID() : std::string("0")}};
    // The reply may arrive after the page has closed; the weak pointer lets the page go and turns
    // the late reply into a no-op.
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    TQHTTPRequest::post(parameters, "set.news.support", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // A transport error, a reply that checkData turns down and a reply
                            // without a first record all end in the same failure toast. The order
                            // matters, since the reply is not looked at when there was an error.
                            const Json* record = error || !TQTool::checkData(reply) ? nullptr : legacyPageFirstRecord(reply);
                            if (!record) {
                                nw::makeToast(self->view(), kLegacyPageLikeFailed, kLegacyPageToastDuration,
                                              nw::ToastPosition::center());
                                return;
                            }
                            // Only "state" 1 counts the like: a label showing 12 turns red and
                            // becomes 13. For another state the label stays as it was and the
                            // toast below carries the server's message.
                            if (nw::integerValue(nw::objectForKey(*record, "state")) == 1) {
                                self->likeLabel->textColor = UIColor::colorWithHexString(kLegacyPageRed);
                                self->likeLabel->setText(std::to_string(nw::intValue(self->likeLabel->text()) + 1));
                            }
                            nw::makeToast(self->view(), recordText(*record, "msg"), kLegacyPageToastDuration,
                                          nw::ToastPosition::center());
                        });
}

// Adds the article to the favourites or removes it, depending on whether the mark button is
// selected at the moment of the tap. A guest is sent to the login screen and has to tap again
// afterwards.
void NVRNewsDetailViewController::markThisGambit()
{
    if (!TQUser::isLogin()) {
        nw::pushLoginScreen(*this);
        return;
    }
    if (!replyView) return;
    // Read once and passed along to favouriteDone, so the reply is handled as the add or the
    // removal that was sent, whatever the button shows by then.
    const bool removing = replyView->markButton->selected();
    const std::string member = UserInfoToolHB::userLoginID();
    const Json parameters = removing ? rules::favouriteRemoveParameters(dataDictionary, member)
                                     : rules::favouriteAddParameters(dataDictionary, member);
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    // The background part works on its own copies of the flag and the parameters and touches no
    // view. The reply goes to favouriteDone through a weak pointer, so nothing happens if the page
    // is gone.
    nw::callInBackground([removing, parameters] { return nw::news::olderpage::favouriteCall(removing, parameters); },
                    nw::weakForward(weak, &NVRNewsDetailViewController::favouriteDone, removing));
}

// Finishes an add or a removal. Both take the server's "msg" if it has text, and otherwise the
// fixed "no server" text, which also covers a reply without a record.
void NVRNewsDetailViewController::favouriteDone(bool removing, const Json& reply)
{
    const Json* record = legacyPageFirstRecord(reply);
    const std::string message = record && legacyPageHasText(nw::objectForKey(*record, "msg")) ? recordText(*record, "msg")
                                                                                           : kLegacyPageNoServer;
    if (removing) {
        // An accepted removal clears the mark, announces "shanchu" to its observers and, if the
        // list of favourites is in the navigation stack, pops back to it. Without that list the
        // page stays open. The alert follows whether or not the removal was accepted.
        if (record && nw::integerValue(nw::objectForKey(*record, "state")) == 1) {
            replyView->markButton->setSelected(false);
            NSNotificationCenter::defaultCenter().postNotificationName("shanchu");
            if (auto navigation = navigationController())
                if (auto list = nw::ScreenRegistry::findInStack(navigation->viewControllers(), "CollectionViewController"))
                    navigation->popToViewController(list, true);
        }
        UIAlertView::make("", message, nullptr, "确定", {})->show();
        return;
    }
    // Only an accepted add ("state" 1) marks the button.
    if (record && nw::integerValue(nw::objectForKey(*record, "state")) == 1) replyView->markButton->setSelected(true);
    TQTool::showAlert(message);
}

// Fills the share strip at the head of the table. It is called both when the detail arrives and
// when a web view finishes, because the strip and newsDictionary can come in either order.
void NVRNewsDetailViewController::shareData()
{
    if (!headShareView) return;
    const std::string title = recordText(newsDictionary, "cellphonetlilte");
    headShareView->shareString = rules::shareText(title);
    headShareView->URL = recordText(newsDictionary, "url");
    headShareView->dicShareGold = rules::shareRecord(dataDictionary, legacyPageMemberId());
    // An empty imgArr means the body has no pictures, and then no download is started. The picture
    // itself is the "breviaryimges" one from the list record, not an entry of imgArr.
    if (imgArr.empty()) return;
    // The download holds the strip weakly, so a picture that comes late is dropped if the strip no
    // longer exists.
    std::weak_ptr<TQHeadShareView> strip = headShareView;
    const std::string pictureAddress = recordText(dataDictionary, "breviaryimges");
    nw::share::downloadSharePicture(pictureAddress, [strip](std::shared_ptr<UIImage> image) {
        if (auto shown = strip.lock()) shown->image = std::move(image);
    });
}

// Opens the full-screen share sheet. It also works before the detail has arrived: the reward
// record is then an empty object and the title falls back to the general share title.
void NVRNewsDetailViewController::showShareView()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    shareView = ShareView::make(CGRectMake(0, 0, screen.size.width, screen.size.height), "");
    shareView->delegate = sharedAs<TQShareDelegate>();
    shareView->dicShareGold = newsDictionary.is_null() ? Json::object() : rules::shareRecord(dataDictionary, legacyPageMemberId());
    const std::string title = recordText(newsDictionary, "cellphonetlilte");
    shareView->shareString = rules::shareText(title);
    shareView->title = title.empty() ? nw::share::kShareTitle : title;
    // The shared address is the article's own: the sharer's token never goes with it.
    shareView->URL = recordText(newsDictionary, "url");
    if (!imgArr.empty()) {
        std::weak_ptr<ShareView> sheet = shareView;
        const std::string pictureAddress = recordText(dataDictionary, "breviaryimges");
        nw::share::downloadSharePicture(pictureAddress, [sheet](std::shared_ptr<UIImage> image) {
            if (auto shown = sheet.lock()) shown->image = std::move(image);
        });
    }
    shareView->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    // Placed in the navigation controller's view, the sheet covers the bars as well; without one
    // it covers just this page.
    auto navigation = navigationController();
    (navigation ? navigation->view() : view())->addSubview(shareView);
    shareView->showHeadView();
}

void NVRNewsDetailViewController::ShowGoldAlertViewHeadShareView()
{
    // The strip exists only once a web view has finished loading and makeTable has run.
    if (headShareView)
        nw::share::showShareGold(headShareView->strGoldShare, view(), kLegacyPageGoldOnShare);
}

void NVRNewsDetailViewController::ShowGoldAlertViewShareView()
{
    if (shareView) nw::share::showShareGold(shareView->strGoldShare, view(), kLegacyPageGoldOnShare);
}

// Opens the comment list and keeps the badge in step with it. The block receives a number of
// posted comments and adds it to the label's own number, so 2 posted on a badge of 12 gives 14,
// without asking the server again.
void NVRNewsDetailViewController::showComment()
{
    auto list = TQCommentViewController::initWithCommentDictionary(dataDictionary, true);
    list->newsDictionary = newsDictionary;
    list->setTitle(recordText(newsDictionary, "newsorigin"));
    std::weak_ptr<NVRNewsDetailViewController> weak = sharedAs<NVRNewsDetailViewController>();
    list->block = [weak](long posted) {
        auto self = weak.lock();
        if (!self || !self->replyView) return;
        self->replyView->markLabel->setText(std::to_string(posted + nw::integerValue(self->replyView->markLabel->text())));
    };
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

void NVRNewsDetailViewController::backLastViewController()
{
    // The callback runs before the pop, while this page is still on the stack.
    if (backRefresh) backRefresh();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
