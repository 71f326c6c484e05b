/*
 * Checks the download of news channels for offline reading, from the rules for single rows up to
 * the screens. The rule tests call plain functions and need no fixture; the others run with test
 * hosts, registered screens and simulated Wi-Fi. A download goes from a channel's list to the
 * details of its rows and on to their pictures, which are stored by address. The choice screen
 * passes its result on through a block and through the user defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "news/home/dovuza_view_controller.hpp"
#include "news/legacy/download/offline_download.hpp"
#include "news/legacy/download/tq_download_view.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_news_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
namespace legacy = news::legacy;

using legacy_replies::envelope;

// Encodes a real 4 by 4 image, because a reply that is no picture is not stored, as the overlay
// test shows with broken.jpg.
Reply pngReply() { return Reply::text(UIImagePNGRepresentation(imageWithColor(UIColor::redColor(), {4, 4})), "image/png"); }

TEST(OfflineRules, BodiesGiveTheFirstQuotedValueOfEachImageTag)
{
    // Guards the picture extraction: one value per tag, whatever attribute holds it, none when empty.
    struct Case {
        // The first double-quoted value counts even if it belongs to "class" or "data-src". Single
        // quotes, an upper-case IMG, an empty value and a line break inside the value give
        // nothing. A ">" ends the tag even within quotes, so alt="x>y" yields no value, and a tag
        // that is not closed yields none either.
        std::string html;
        std::vector<std::string> pictures;
    } cases[] = {
        {R"(<p>a</p><img src="http://x/1.jpg"><img class="w" src="http://x/2.jpg"/>)", {"http://x/1.jpg", "w"}},
        {R"(<img src=""><img alt='a'><IMG src="x">)", {}},
        {R"(<img data-src="http://x/3.png" src="y">text<img src="http://x/4.png">)", {"http://x/3.png", "http://x/4.png"}},
        {"<img src=\"a\nb\">", {}},
        {"<img a\r<img<img\n<img src=\"b\">", {"b"}},
        {R"(<img alt="x>y"><img src="c"><img src="d")", {"c"}},
        // A base64 picture makes one tag of a megabyte: once deep enough to overflow the stack.
        {"<p>" + std::string("<img src=\"data:image/png;base64,") + std::string(1 << 20, 'A') + "\">", {"data:image/png;base64," + std::string(1 << 20, 'A')}},
        {"<img alt=\"" + std::string(1 << 20, 'x') + "\"/>", {std::string(1 << 20, 'x')}},
        {"<img src=\"" + std::string(1 << 20, 'A'), {}},
    };
    // The message is cut to 80 characters because some cases are a megabyte long.
    for (const auto& c : cases) EXPECT_EQ(legacy::picturesInBody(c.html), c.pictures) << c.html.substr(0, 80);
}

TEST(OfflineRules, RowsDownloadByTypeAndGalleryRowsWithoutATypeAreGalleries)
{
    // Guards the row dispatch table and the gallery channel's rows.
    using K = legacy::OfflineRowKind;
    // Types 0 and 9 are articles, 11 a topic and 17 a gallery, and a type given as text, "9", is
    // read like a number. Types 5 and 10 and the values just outside the range, -1 and 18,
    // download nothing. A row without a type depends on the gallery flag.
    struct Case {
        Json row;
        bool gallery;
        K kind;
    } cases[] = {{{{"articletype", 0}}, false, K::Article}, {{{"articletype", "9"}}, false, K::Article},
                 {{{"articletype", 5}}, false, K::None},    {{{"articletype", 10}}, false, K::None},
                 {{{"articletype", 11}}, false, K::Topic},  {{{"articletype", 17}}, false, K::Gallery},
                 {{{"articletype", -1}}, false, K::None},   {{{"articletype", 18}}, false, K::None},
                 {Json::object(), false, K::Article},       {Json::object(), true, K::Gallery}};
    for (const auto& c : cases) EXPECT_EQ(legacy::offlineRowKind(c.row, c.gallery), c.kind) << c.row.dump();
    // The result pairs a call name with its parameters. Columns 17 and 97 have calls of their own,
    // while column 21 uses the news list and passes its id on as "coulmntype".
    EXPECT_EQ(legacy::offlineListCall({{"mobilecolumnid", 17}}).first, "get.atlas.list");
    EXPECT_EQ(legacy::offlineListCall({{"mobilecolumnid", 97}}).first, "get.live.online");
    auto news = legacy::offlineListCall({{"mobilecolumnid", "21"}});
    EXPECT_EQ(news.first, "get.news.list");
    EXPECT_EQ(news.second["coulmntype"], "21");
    EXPECT_EQ(news.second["pageSize"], 40);
}

class OfflineDownloadTest : public LegacyNewsTest {
protected:
    void SetUp() override
    {
        LegacyNewsTest::SetUp();
        // Downloads start just on Wi-Fi, so it is the default here; the cellular test overrides it
        // in its own body.
        NetworkMonitor::shared().simulate(NetworkConditions::wifi());
    }
};

TEST_F(OfflineDownloadTest, PicturesAreStoredUnderTheMd5OfTheirAddress)
{
    // Guards the picture file name (checked against md5sum) and that stored files are found again.
    const std::string path = legacy::offlinePicturePath("http://img.test/a.jpg");
    // The name is the digest in upper-case hex, without the extension of the address.
    EXPECT_EQ(std::filesystem::path(path).filename(), "AC1A44DE0A238E0ED1D5E023814D0EAB");
    EXPECT_EQ(std::filesystem::path(path).parent_path().filename(), "ImageCache");
    // Asked before storing as well, so the later hit is known to come from storeData. Both
    // functions take the address and work out the path themselves.
    EXPECT_FALSE(TQDownLoadView::isExistPath("http://img.test/a.jpg"));
    // Plain text is accepted here, so the check that data is a picture happens before storeData is
    // called.
    EXPECT_TRUE(TQDownLoadView::storeData("bytes", "http://img.test/a.jpg"));
    EXPECT_TRUE(TQDownLoadView::isExistPath("http://img.test/a.jpg"));
}

TEST_F(OfflineDownloadTest, TheOverlayCountsAChannelOnlyWhenItsDetailsAndPicturesAreDone)
{
    // Guards the progress: 0/2 before, 2/2 and "下载完成" only after details and pictures, the
    // toast when something failed, and the pictures of bodies, galleries and topics.
    transport().on("", "get.news.list", Reply::json(envelope({{{"newsid", 1}, {"articletype", 0}, {"breviaryimges", "http://img.test/1.jpg"}},
                                                             {{"connectid", 7}, {"articletype", 11}}})));
    transport().on("", "get.atlas.list", Reply::json(envelope({{{"albumId", 3}, {"CoverImageUrl", "http://img.test/c.jpg"}}})));
    transport().on("", "get.news.detial", Reply::json(envelope({{{"bodys", R"(<img src="http://img.test/b.jpg">)"}, {"articletype", 0}}})));
    transport().on("", "get.atlas.detial", Reply::json(envelope({{{"imagesUrl", "http://img.test/g.jpg"}}})));
    // The topic row leads here. The reply names a picture of its own and, under column and news,
    // article 9, whose details are fetched in turn.
    transport().on("", "get.project.detial",
                   Reply::json(envelope({{{"projectimage", "http://img.test/p.jpg"}, {"column", {{{"news", {{{"newsid", 9}}}}}}}}})));
    // One file for each source of pictures: 1 is a list thumbnail, b an article body, c a gallery
    // cover, g a gallery picture and p a topic picture.
    for (const char* name : {"1", "b", "c", "g", "p"}) transport().onURL(std::string("http://img.test/") + name + ".jpg", pngReply());
    transport().onURL("http://img.test/broken.jpg", Reply::text("not a picture", "text/plain"));

    auto overlay = TQDownLoadView::make(CGRect{0, 0, 320, 568}, {{{"mobilecolumnid", 21}, {"mobilecolumnname", "财经"}},
                                                                 {{"mobilecolumnid", 17}, {"mobilecolumnname", "图集"}}});
    window->addSubview(overlay);
    // The total comes from the two channels passed in and is shown before start() runs.
    EXPECT_EQ(overlay->titleLab->attributedText()->string(), "正在下载 0/2 个频道");
    overlay->start();
    EXPECT_TRUE(overlay->downLoadBtn->selected());
    // Lists, details and pictures follow one another, so the test waits for a state, not for a
    // fixed number of pumps. The button has to be deselected too, which marks the end of the run.
    ASSERT_TRUE(pumpUntil([&] { return overlay->index == 2 && !overlay->downLoadBtn->selected(); }));
    EXPECT_EQ(overlay->titleLab->attributedText()->string(), "正在下载 2/2 个频道");
    EXPECT_EQ(overlay->progressView->progress(), 1.0f);
    EXPECT_EQ(overlay->downLoadBtn->titleForState(UIControlStateNormal), "下载完成");
    EXPECT_FALSE(overlay->downLoadBtn->userInteractionEnabled);
    for (const char* name : {"1", "b", "c", "g", "p"})
        EXPECT_TRUE(TQDownLoadView::isExistPath(std::string("http://img.test/") + name + ".jpg")) << name;
    EXPECT_EQ(transport().requestsNamed("get.news.detial").size(), 2u);  // the article and the topic's article
    // Nothing failed in this run, so no toast is attached to the overlay.
    EXPECT_FALSE(overlay->viewWithTag(TQTool::kToastTag));

    // A picture that is no picture is not stored, and the end says so.
    transport().on("", "get.news.list", Reply::json(envelope({{{"newsid", 2}, {"breviaryimges", "http://img.test/broken.jpg"}}})));
    auto second = TQDownLoadView::make(CGRect{0, 0, 320, 568}, {{{"mobilecolumnid", 22}}});
    window->addSubview(second);
    second->start();
    // The index still reaches 1 although the picture is refused: a failure does not hold up the
    // count, it is reported at the end.
    ASSERT_TRUE(pumpUntil([&] { return second->index == 1; }));
    // The wait stops as soon as the index moves, so one more pump lets the closing steps run
    // before the toast is looked for.
    pump();
    EXPECT_FALSE(TQDownLoadView::isExistPath("http://img.test/broken.jpg"));
    EXPECT_TRUE(second->viewWithTag(TQTool::kToastTag));
}

TEST_F(OfflineDownloadTest, OffWifiTheStartOnlyWarns)
{
    // Guards the Wi-Fi rule: on cellular the start shows the alert and fetches nothing.
    NetworkMonitor::shared().simulate(NetworkConditions::cellular());
    auto overlay = TQDownLoadView::make(CGRect{0, 0, 320, 568}, {{{"mobilecolumnid", 21}}});
    window->addSubview(overlay);
    overlay->start();
    pump();
    EXPECT_TRUE(findAlert("当前所处于非WIFI状态,请在WIFI状态下下载"));
    EXPECT_FALSE(overlay->downLoadBtn->selected());
    // Checked after pump(), so a request sent with a delay would show up as well.
    EXPECT_TRUE(transport().requests().empty());
}

TEST_F(OfflineDownloadTest, TheChoiceScreenSavesOnlyWhenLeftByItsBackButton)
{
    // Guards the choice screen: a "MODEL" of another length is ignored, "完成" saves nothing, back
    // saves "MODEL" and "NEWSDOWNLOAD".
    auto& defaults = NSUserDefaults::standardUserDefaults();
    const Json channels = {{{"mobilecolumnid", 8}, {"mobilecolumnname", "头条"}},
                           {{"mobilecolumnid", 21}, {"mobilecolumnname", "财经"}},
                           {{"mobilecolumnid", 22}, {"mobilecolumnname", "体育"}}};
    defaults.setObject(channels, "NEWS1");
    // Two entries for three channels: the lengths differ, so the saved choice is dropped and all
    // three start switched on.
    defaults.setObject(Json{"0", "1"}, "MODEL");
    auto root = UIViewController::make<UIViewController>();
    auto navigation = UINavigationController::withRootViewController(root);
    window->setRootViewController(navigation);
    auto chooser = std::dynamic_pointer_cast<TQDownLoadVC>(ScreenRegistry::make("TQDownLoadVC"));
    std::vector<Json> handed;
    // The block captures by reference, so `handed` has to stay alive through the calls of done()
    // and back() below.
    chooser->myBlock = [&handed](const Json& chosen) { handed.push_back(chosen); };
    // Pushed on top of a root screen, so back() has a screen to return to.
    navigation->pushViewController(chooser, false);
    pump();
    EXPECT_EQ(chooser->chosen, (std::vector<bool>{true, true, true}));
    auto cell = std::dynamic_pointer_cast<TQDownLoadCell>(chooser->cellForRowAtIndexPath(*chooser->myTableView, NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel->text(), "财经");
    // Turning the switch also updates the screen's own choice, as done() then leaves out the
    // second channel.
    cell->switch_TQ->seton(false, false);
    chooser->done();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], (Json{channels[0], channels[2]}));
    EXPECT_TRUE(defaults.objectForKey("NEWSDOWNLOAD").is_null());
    chooser->back();
    // One "1" or "0" for each channel, matched by position, so the saved choice depends on the
    // order of "NEWS1".
    EXPECT_EQ(defaults.objectForKey("MODEL"), (Json{"1", "0", "1"}));
    EXPECT_EQ(defaults.objectForKey("NEWSDOWNLOAD"), (Json{channels[0], channels[2]}));
    // Leaving by back() calls the block too, after the one call from done().
    EXPECT_EQ(handed.size(), 2u);

    auto again = std::dynamic_pointer_cast<TQDownLoadVC>(ScreenRegistry::make("TQDownLoadVC"));
    // Loading the view is enough to read the saved choice. Its three entries now match the three
    // channels, so "1", "0", "1" becomes on, off, on.
    again->view();
    EXPECT_EQ(again->chosen, (std::vector<bool>{true, false, true}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
