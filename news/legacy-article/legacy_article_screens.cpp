// The older article page and the in-app web pages in the screen registry.
#include "foundation/screens/screen_registry.hpp"
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"
#include "news/legacy-article/tq_atlas_detail_view_controller.hpp"
#include "news/legacy-article/tq_news_gambit_view_controller.hpp"
#include "news/legacy-article/tq_news_topic_page.hpp"
#include "news/legacy-article/tq_report_detail_view_controller.hpp"
#include "news/legacy-article/tq_show_news_image_view_controller.hpp"
#include "news/legacy-article/web_pages.hpp"
#include "platform/core/values.hpp"

namespace {

// Returns an empty string when the key is missing or its value is not a string, because
// get<std::string>() throws on another JSON type.
std::string legacyScreensText(const Json& arguments, const char* key)
{
    const Json* value = nw::objectForKey(arguments, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

namespace nw::news {

// Each factory here turns loosely typed JSON arguments into a page and hands it back as the base
// controller type. The names and argument keys are a contract with callers: the article page's
// advert row, for one, asks for "RQWebView" with "type" and "OutUrl", so a renamed key would reach
// the page as a missing value.
void registerLegacyArticleScreens()
{
    ScreenRegistry::registerScreen("NVRNewsDetailViewController", [](const Json& arguments) {
        auto page = UIViewController::make<NVRNewsDetailViewController>();
        // A "newsDictionary" wins over a "dataDictionary". The first passes through
        // storedDictionary inside initWithNewsDictionary, which also runs init(); the second is
        // taken as it stands, and only if it is a JSON object, after init() has been called here.
        if (const Json* record = objectForKey(arguments, "newsDictionary")) {
            page->initWithNewsDictionary(*record);
        } else {
            page->init();
            const Json* record2 = objectForKey(arguments, "dataDictionary");
            if (record2 && record2->is_object()) page->dataDictionary = *record2;
        }
        page->isHUODONG = boolValue(objectForKey(arguments, "isHUODONG"));
        return std::static_pointer_cast<UIViewController>(page);
    });
    ScreenRegistry::registerScreen("WebViewController", [](const Json& arguments) {
        return std::static_pointer_cast<UIViewController>(WebViewController::initWithURL(legacyScreensText(arguments, "URL")));
    });
    ScreenRegistry::registerScreen("RQWebView", [](const Json& arguments) {
        auto page = RQWebView::initWithType(boolValue(objectForKey(arguments, "type")));
        page->setOutUrl(legacyScreensText(arguments, "OutUrl"));
        return std::static_pointer_cast<UIViewController>(page);
    });
    ScreenRegistry::registerScreen("OutWebViewController", [](const Json& arguments) {
        auto page = UIViewController::make<OutWebViewController>();
        // The address and the bottom bar flag are set before the page is returned, so whoever
        // pushes it need not know about either.
        page->setOutUrl(legacyScreensText(arguments, "OutUrl"));
        page->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(page);
    });
    registerLegacyGalleryScreen();
    registerImageListScreen();
    registerLegacyTopicScreen();
    registerReportDetailScreen();
    registerGambitScreen();
}

}  // namespace nw::news
