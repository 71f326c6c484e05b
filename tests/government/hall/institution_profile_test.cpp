/*
 * Checks the institution's profile page in two halves: the page on screen, whose header must come
 * from the record passed to it while its text comes from a server call, and the static function
 * that builds the HTML for that text. For the first half the answer is scripted before the page is
 * made, because the page sends its call as it opens.
 */
#include <gtest/gtest.h>

#include "foundation/screens/screen_registry.hpp"
#include "government/hall/rq_insititution_detail_vc.hpp"
#include "tests/government/hall/government_screen_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

class InstitutionProfileTest : public GovernmentScreenTest {
protected:
    void SetUp() override { GovernmentScreenTest::SetUp(); }
    // The id is a number here, while the request must carry it as text. The icon is no address, so
    // opening also has to cope with a picture that cannot be loaded.
    std::shared_ptr<RQInsititutionDetailVC> show()
    {
        return push<RQInsititutionDetailVC>(ScreenRegistry::make(
            "RQInsititutionDetailVC",
            {{"recieveDic", {{"id", 12}, {"name", "市公安局"}, {"ordernum", "3200"}, {"icon", "not an address"}}}}));
    }
};

TEST_F(InstitutionProfileTest, TheHeaderShowsTheRecordHandedInWhateverTheCallGives)
{
    // A network failure and a "data" that is no list both count as failed. An empty list does not:
    // no toast appears and a page is still loaded, just as for a record with a note.
    struct Case {
        Reply reply;
        bool fails;
        const char* note;
    } cases[] = {
        {Reply::failure(HttpError::TimedOut), true, ""},
        {Reply::json({{"data", "none"}}), true, ""},
        {Reply::json({{"data", Json::array()}}), false, ""},
        {Reply::json({{"data", {{{"note", "<p>市公安局负责全市治安管理。</p>"}}}}}), false,
         "<p>市公安局负责全市治安管理。</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // Toasts outlive a page, so without this a message from the case before would answer for
        // the next one.
        resetToasts();
        transport().clearRecord();
        transport().once("", "get.institutions.details", c.reply);
        auto page = show();
        EXPECT_EQ(sentParameters(transport(), "get.institutions.details").at(0),
                  (Json{{"id", "12"}, {"picwidth", 100}, {"picheight", 80}}));
        EXPECT_EQ(page->titleLab->text(), "市公安局");
        EXPECT_EQ(page->subTitleLab->text(), "订阅量：3200");
        EXPECT_EQ(toastLog().empty(), !c.fails);
        if (c.fails) {
            EXPECT_EQ(toastLog().back().text, "数据请求失败");
        }
        // The web view holds a request only after something was loaded into it; after a failure it
        // must stay untouched.
        const auto& request = page->webView->request();
        EXPECT_EQ(request.has_value(), !c.fails);
    }
}

TEST_F(InstitutionProfileTest, TheNoteIsWrappedInThePictureRuleAndTheWhiteBody)
{
    // The page exactly as loaded: pictures no wider than the page, 16-pixel margins on white; a
    // picture of the note becomes a link to itself.
    EXPECT_EQ(RQInsititutionDetailVC::pageFor("<p>简介</p><img src=\"http://pic.test/w.jpg\">"),
              "<style type=\"text/css\">img{max-width:100%;height:auto;} </style>"
              "<p>简介</p><a href=\"http://pic.test/w.jpg\"><img src=\"http://pic.test/w.jpg\"></a>"
              "<body style=\"background-color: white;margin-right:16px;margin-left:16px;;\">");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
