/*
 * Builds an article reply from the inside out: a body string becomes a record, the record a
 * one-row array, and the array an envelope. Tests script that reply on the transport, open the
 * page, then read back through sentParams what it asked for.
 */
#pragma once
// The article page's test fixture: the API fixture with the article records and page registered,
// the page opened by class name inside a navigation controller, and the replies' parameters.
#include <string>
#include <vector>

#include "api/cipher/request_signing.hpp"
#include "api/models/qj_response.hpp"
#include "app-kit/ads/list_ads.hpp"
#include "comments/models/dovuza_comment.hpp"
#include "news/home/news_records.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/article/article_records.hpp"
#include "news/article/dovuza_detail_view_controller.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test::article_page {

// The total is taken from the rows, so an empty array gives total 0, the reply without an article.
inline Json envelope(const Json& rows) { return {{"data", rows}, {"total", rows.size()}, {"verification", 1}}; }

// One record of "get.news.detial"; `extra` adds or replaces keys.
inline Json articleRecord(const std::string& bodys, const Json& extra = Json::object())
{
    Json record = {{"newsid", 5}, {"cellphonetlilte", "社区食堂开到家门口"}, {"newsOrigin", "塔恩威克晚报"},
                   {"updatetime", "2026-12-14 09:07:00"}, {"bodys", bodys}, {"setcomment", 1},
                   {"iscollection", 0}, {"supportnum", 41}};
    // Runs after the defaults so that `extra` wins: a "supportnum" of 7 would replace 41, while
    // "url", absent above, is added.
    for (const auto& [key, value] : extra.items()) record[key] = value;
    return record;
}

inline Json article(const std::string& bodys) { return envelope(Json::array({articleRecord(bodys)})); }

class ArticleFixture : public ApiUiTest {
protected:
    void SetUp() override
    {
        ApiUiTest::SetUp();
        registerModelClass<QJResponse>();
        news::registerArticleRecords();
        news::registerHomeRecords();
        app::registerAdRecords();
        comments::registerCommentRecords();
    }

    void TearDown() override
    {
        // Factories a test registers may capture its locals by reference, so they must not outlast
        // it.
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    std::shared_ptr<DOVuzaDetailViewController> openArticle()
    {
        // Tests may open several pages in one run, so registering has to bear repetition.
        news::registerArticleScreens();
        auto page = std::dynamic_pointer_cast<DOVuzaDetailViewController>(
            ScreenRegistry::make("DOVuzaDetailViewController", {{"newsId", 5}}));
        // Callers read the header and body without calling pump() first, so the scripted reply
        // must be handled by the time this returns.
        showAsRoot(page);
        return page;
    }

    std::vector<Json> sentParams(const std::string& callName) { return addressParametersOf(transport(), callName); }
};

}  // namespace nw::test::article_page
