/*
 * Runs the photo gallery page against scripted server replies and reads the result back from its
 * views, labels, alerts and requests. Each test queues a reply for "get.atlas.detial", pushes the
 * page built by the screen registry, and pumps until the request and its pictures have settled.
 * Photos are told apart by picture width alone, so the pictures served in the fixture and the
 * helper that decodes them depend on one shared rule. Paging is simulated by moving the scroll
 * view and calling its delegate method. The network state, user defaults, photo album and registry
 * are shared by the whole process, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "comments/screens/tq_comment_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/legacy-article/nvr_news_detail_view_controller.hpp"
#include "news/legacy-article/tq_atlas_detail_view_controller.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/photo_library.hpp"
#include "platform/graphics/image_tools.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "tests/api/api_test.hpp"
#include "tests/news/legacy/legacy_replies.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using legacy_replies::envelope;
using legacy_replies::paramsOf;

// Registered in place of the login and favourites screens, so a test can tell from className which
// of the two was opened.
class GalleryRecordedPage : public UIViewController {
public:
    // The name the page was registered under, filled in by the factory in SetUp().
    std::string className;
};

// Used both in the JSON reply and when the pictures are registered with the transport; the two
// must match exactly or a photo has no picture to load.
std::string galleryPhotoAddress(int i) { return "http://p.test/gallery/" + std::to_string(i) + ".png"; }

// A gallery of `count` photos; photo i is served as a square picture 10 + i pixels wide, so a view
// tells which photo it shows by its picture's width.
Json galleryReply(int count, Json total = 1024, int marked = 0)
{
    // Only photo 0 carries `marked`; the favourites test relies on this being enough for the page
    // to start with its favourite button selected.
    Json photos = Json::array();
    for (int i = 0; i < count; ++i)
        photos.push_back({{"imagesUrl", galleryPhotoAddress(i)},
                          {"explain", "说明" + std::to_string(i + 1)},
                          {"title", "夜色塔恩威克"},
                          {"url", "http://m.test/atlas/" + std::to_string(i)},
                          {"iscollection", i == 0 ? marked : 0}});
    // "total" stands beside the photo list rather than inside a photo. It is the comment count
    // behind the badge, not the number of photos.
    return {{"data", photos}, {"total", total}, {"verification", 1}};
}

class LegacyGalleryTest : public ApiUiTest {
protected:
    // The base fixture comes first because the transport and the navigation used below belong to
    // it. Screens and pictures are registered before any page can ask for them.
    void SetUp() override
    {
        ApiUiTest::SetUp();
        news::registerLegacyArticleScreens();
        for (const char* name : {"LoginViewController", "CollectionViewController"})
            ScreenRegistry::registerScreen(name, [name = std::string(name)](const Json&) {
                // The cast below gives the lambda the base pointer as its return type; the name
                // has to be set before it, while the concrete type is still known.
                auto page = UIViewController::make<GalleryRecordedPage>();
                page->className = name;
                return std::static_pointer_cast<UIViewController>(page);
            });
        // Eight pictures cover the largest gallery used here. Their sides run from 10 to 17
        // pixels, so no two photos share a width.
        for (int i = 0; i < 8; ++i) {
            const CGFloat side = 10 + i;
            transport().onURL(galleryPhotoAddress(i),
                              Reply::text(UIImagePNGRepresentation(imageWithColor(UIColor::redColor(), {side, side})),
                                          "image/png"));
        }
        // Wi-Fi is the starting state, which keeps the pictures-on-Wi-Fi-only rule out of the
        // tests that do not set cellular themselves.
        NetworkMonitor::shared().simulate(NetworkConditions::wifi());
        navigation = showNavigation();
        pump();
    }

    // The base TearDown() runs last, mirroring SetUp(), after the process-wide state changed by
    // this fixture has been put back.
    void TearDown() override
    {
        NSUserDefaults::standardUserDefaults().removeObjectForKey("isHavePicture");
        NetworkMonitor::shared().simulate(NetworkConditions::wifi());
        PhotoAlbum::reset();
        ScreenRegistry::reset();
        ApiUiTest::TearDown();
    }

    // Opens a gallery on top of the current stack and returns it loaded. Earlier pages stay below
    // it, so a test can open several in a row.
    std::shared_ptr<TQAtlasDetailViewController> open(const Json& reply, const Json& record = {{"albumId", 30}})
    {
        // The reply has to be queued before the push, since showing the page is what sends the
        // request. It answers one call only, so each open() brings its own.
        transport().once("", "get.atlas.detial", Reply::json(reply));
        auto page = std::dynamic_pointer_cast<TQAtlasDetailViewController>(
            ScreenRegistry::make("TQAtlasDetailViewController", {{"dataDictionary", record}}));
        navigation->pushViewController(page, false);
        pump();
        return page;
    }

    // The photo a view shows: its index, -1 for no picture or a placeholder.
    static int shownPhoto(const std::shared_ptr<UIImageView>& view)
    {
        // A picture with a name is a bundled placeholder, and it is ruled out before the width is
        // read. A downloaded one 13 pixels wide gives 13 - 10, photo 3.
        if (!view || !view->image() || !view->image()->name.empty()) return -1;
        return static_cast<int>(view->image()->size().width) - 10;
    }

    void pageTo(TQAtlasDetailViewController& page, long index)
    {
        // Pages are 320 points wide, so index 5 means an offset of 1600. Setting the offset is not
        // a drag, so the delegate call that ends a swipe is made by hand; a jump over several
        // pages arrives as one such call.
        page.photoScrollView->setContentOffset(CGPointMake(320.0 * static_cast<CGFloat>(index), 0));
        page.scrollViewDidEndDecelerating(*page.photoScrollView);
        pump();
    }

    // Around page p the views tagged 1213, 1214, 1215 stand at p - 1, p, p + 1, each showing its own
    // photo where that page exists; no two views share a page.
    void expectViewsAround(TQAtlasDetailViewController& page, long p, long count)
    {
        std::set<CGFloat> places;
        const long tags[] = {TQAtlasDetailViewController::kLeftTag, TQAtlasDetailViewController::kCentreTag,
                             TQAtlasDetailViewController::kRightTag};
        // At either end one neighbour does not exist and is skipped: with p = 0 the loop visits
        // -1, 0 and 1 and checks only 0 and 1.
        for (long i = 0; i < 3; ++i) {
            const long at = p - 1 + i;
            if (at < 0 || at >= count) continue;
            // A view left behind at the ends keeps its old tag, so the one at its place counts.
            std::shared_ptr<UIImageView> view;
            // Matching on both tag and position is needed because a tag alone may find a view left
            // behind at an end. Comparing the floats directly works, as multiples of 320 this
            // small are exact.
            for (const auto& subview : page.photoScrollView->subviews())
                if (subview->tag == tags[i] && subview->frame().origin.x == 320.0 * static_cast<CGFloat>(at))
                    view = std::dynamic_pointer_cast<UIImageView>(subview);
            // A fatal assertion leaves only this helper, so the calling test goes on; the message
            // names the page and tag for that reason.
            ASSERT_TRUE(view) << "page " << p << " tag " << tags[i];
            EXPECT_EQ(view->frame().origin.x, 320.0 * static_cast<CGFloat>(at)) << "page " << p << " tag " << tags[i];
            EXPECT_EQ(shownPhoto(view), at) << "page " << p << " tag " << tags[i];
            places.insert(view->frame().origin.x);
        }
        // The page index counts from 0 while the label and the captions count from 1: page 4 of 8
        // reads "5/8" with caption 5.
        EXPECT_EQ(page.currentScrollPage, p);
        EXPECT_EQ(page.photoNumberLabel->text(), std::to_string(p + 1) + "/" + std::to_string(count));
        EXPECT_EQ(page.contentTextView->text(), "说明" + std::to_string(p + 1));
        // This pass covers every image view, those left behind included. insert() reports false
        // when a position is already taken, which means two views overlap.
        std::set<CGFloat> all;
        for (const auto& subview : page.photoScrollView->subviews()) {
            if (std::dynamic_pointer_cast<UIImageView>(subview)) {
                EXPECT_TRUE(all.insert(subview->frame().origin.x).second);
            }
        }
    }

    // The stack all pages of one test are pushed on, created afresh in SetUp().
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(LegacyGalleryTest, TheGalleryAsksByAlbumAndLaysOutItsFirstPhotos)
{
    // Guards the call's parameters ("albumId" over "connectid"), the title's source order, and the
    // first layout for one, two and eight photos: "1/1" with an empty right view, photo 2 on the right.
    auto page = open(galleryReply(1), {{"connectid", 29}, {"albumId", 30}, {"newsid", 610}, {"title", "甲"}, {"tlilte", "乙"}});
    // The whole parameter object is compared, so an extra field fails too. Numbers in the record
    // go out as strings.
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.atlas.detial").at(0)), (Json{{"albumid", "30"}, {"newsid", "610"}}));
    // The record holds both "title" and "tlilte"; the latter wins.
    EXPECT_EQ(page->titleLabel->text(), "乙");
    EXPECT_EQ(page->photoNumberLabel->text(), "1/1");
    EXPECT_EQ(shownPhoto(page->photoView(TQAtlasDetailViewController::kCentreTag)), 0);
    EXPECT_FALSE(page->photoView(TQAtlasDetailViewController::kRightTag)->image());
    EXPECT_FALSE(page->photoView(TQAtlasDetailViewController::kLeftTag)->image());
    EXPECT_EQ(page->photoScrollView->contentSize().width, 320);
    EXPECT_FALSE(page->reloader);

    // Without "albumId" the "connectid" is sent as the album, and with no "newsid" in the record
    // that parameter is left out altogether.
    auto two = open(galleryReply(2), {{"connectid", 29}});
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.atlas.detial").back()), (Json{{"albumid", "29"}}));
    expectViewsAround(*two, 0, 2);
    EXPECT_EQ(shownPhoto(two->photoView(TQAtlasDetailViewController::kRightTag)), 1);
    pageTo(*two, 1);
    expectViewsAround(*two, 1, 2);
    // Photo 2 was under the right tag before the swipe and is under the centre tag now: the tags
    // follow the position around the current page, not a fixed photo.
    EXPECT_EQ(shownPhoto(two->photoView(TQAtlasDetailViewController::kCentreTag)), 1);
}

TEST_F(LegacyGalleryTest, PagingRecyclesThreeViewsBothWaysAndAcrossJumps)
{
    // Guards the recycled views: on to page 5 of 8 and back one page at a time, then jumps of
    // several pages each way and to the last page.
    auto page = open(galleryReply(8));
    expectViewsAround(*page, 0, 8);
    EXPECT_EQ(page->photoScrollView->contentSize().width, 320 * 8);
    // Single steps run up to index 4 and back to 0, followed by the jumps 0 to 5, 5 to 1 and 1 to
    // 7, a step back to 6 and a jump to 2. At 7 there is no right neighbour, so the helper checks
    // two views.
    for (long p : {1, 2, 3, 4, 3, 2, 1, 0, 5, 1, 7, 6, 2}) {
        pageTo(*page, p);
        expectViewsAround(*page, p, 8);
    }
}

TEST_F(LegacyGalleryTest, TheBadgeCountsCommentsUpTo999)
{
    // Guards the badge: the count, "999+" from 1000, and the width rule (text width + 8 above 10,
    // else 12).
    struct Case {
        Json total;
        std::string text;
    };
    // 999 and 1000 sit on the two sides of the cut-off; 5 gives the narrow one-digit text.
    for (const Case& c : {Case{999, "999"}, Case{1000, "999+"}, Case{5, "5"}}) {
        auto page = open(galleryReply(2, c.total));
        auto& badge = *page->replyView->markLabel;
        EXPECT_FALSE(badge.hidden());
        EXPECT_EQ(badge.text(), c.text);
        // Measured with the label's own font, so the check holds whatever the font's metrics are.
        // A text 20 wide needs a badge of 28, while one of exactly 10 still gets 12, as the
        // comparison is strict.
        const CGFloat width = Unit::widthWithString(c.text, badge.font);
        EXPECT_EQ(badge.frame().size.width, width > 10 ? width + 8 : 12) << c.text;
    }
}

TEST_F(LegacyGalleryTest, PicturesOnWifiOnlyLoadTheFirstTwoPhotosAndOnlyPlaceholdersAfter)
{
    // The setting and the cellular network must be in place before open(), because the first
    // photos are requested while the page loads.
    NSUserDefaults::standardUserDefaults().setBool(true, "isHavePicture");
    NetworkMonitor::shared().simulate(NetworkConditions::cellular());
    // The manager is shared between tests, so its record is emptied to leave only the addresses
    // this page asks for.
    WebImageManager::shared().clearRecord();
    auto page = open(galleryReply(8));
    EXPECT_EQ(shownPhoto(page->photoView(TQAtlasDetailViewController::kCentreTag)), 0);
    EXPECT_EQ(shownPhoto(page->photoView(TQAtlasDetailViewController::kRightTag)), 1);
    // Going one page at a time brings index 2 and then index 3 in as the right neighbour, neither
    // of which may be fetched.
    pageTo(*page, 1);
    pageTo(*page, 2);
    EXPECT_EQ(shownPhoto(page->photoView(TQAtlasDetailViewController::kRightTag)), -1);
    // The -1 above could also mean an empty view. The name starting with "gallery_default" shows
    // that a placeholder was really set.
    EXPECT_EQ(page->photoView(TQAtlasDetailViewController::kRightTag)->image()->name.find("gallery_default"), 0u);
    for (const auto& address : WebImageManager::shared().requestedURLs())
        EXPECT_TRUE(address == galleryPhotoAddress(0) || address == galleryPhotoAddress(1)) << address;
}

TEST_F(LegacyGalleryTest, AFailedOrEmptyGalleryOffersAReload)
{
    // A lost connection and a successful reply without photos must end in the same reload view.
    for (const Reply& reply : {Reply::failure(HttpError::NotConnectedToInternet), Reply::json(envelope(Json::array()))}) {
        transport().once("", "get.atlas.detial", reply);
        // The page is built here instead of through open(), which takes a JSON body and cannot
        // queue a transport failure.
        auto page = std::dynamic_pointer_cast<TQAtlasDetailViewController>(
            ScreenRegistry::make("TQAtlasDetailViewController", {{"dataDictionary", {{"albumId", 30}}}}));
        navigation->pushViewController(page, false);
        pump();
        ASSERT_TRUE(page->reloader);
        EXPECT_EQ(page->reloader->lb()->text(), "网络不太顺畅喔~");
        // Save and share do nothing without photos.
        page->downLoadPhoto();
        page->showShareView();
        pump();
        EXPECT_TRUE(PhotoAlbum::saves().empty());
        EXPECT_FALSE(page->shareView);
        // Queued before the button is pressed, since the press repeats the request. The "1/3"
        // below shows that the layout then runs as on a first load.
        transport().once("", "get.atlas.detial", Reply::json(galleryReply(3)));
        page->reloader->reloadButtonClicked();
        pump();
        EXPECT_FALSE(page->reloader);
        EXPECT_EQ(page->photoNumberLabel->text(), "1/3");
    }
}

TEST_F(LegacyGalleryTest, SaveWaitsForTheAlbumAndShareNamesThePhoto)
{
    // Guards save: a placeholder is not saved; the success alert only after the album saved; a
    // refusal shows "温馨提示" with the error. Share: the photo's title with the plain ")" suffix
    // and its link.
    transport().onURL(galleryPhotoAddress(1), Reply::text("missing", "text/plain", 404));
    auto page = open(galleryReply(3));
    page->downLoadPhoto();
    pump();
    ASSERT_EQ(PhotoAlbum::saves().size(), 1u);
    EXPECT_TRUE(PhotoAlbum::saves()[0].succeeded);
    // Width 10 identifies the first photo, the one on screen.
    EXPECT_EQ(PhotoAlbum::saves()[0].width, 10);
    ASSERT_TRUE(findAlert("存储照片成功"));
    EXPECT_EQ(findAlert("存储照片成功")->alertMessage(), "您已将照片存储于图片库中，打开照片程序即可查看。");
    // Alerts are cleared so that the search after the refused save cannot find this success again.
    resetAlerts();

    PhotoAlbum::setAccessDenied(true);
    page->downLoadPhoto();
    pump();
    EXPECT_FALSE(findAlert("存储照片成功"));
    auto refused = findAlert("温馨提示");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->buttonTitles(), std::vector<std::string>{"知道了"});
    resetAlerts();
    // Access is restored first, so that only the placeholder can be what stops the next save.
    PhotoAlbum::setAccessDenied(false);

    pageTo(*page, 1);  // photo 2 failed: its placeholder stays and is not saved
    // Counting from here keeps the check independent of whether the refused attempt was recorded
    // as a save.
    const auto saved = PhotoAlbum::saves().size();
    page->downLoadPhoto();
    pump();
    EXPECT_EQ(PhotoAlbum::saves().size(), saved);

    page->showShareView();
    ASSERT_TRUE(page->shareView);
    const std::string& text = page->shareView->shareString;
    // rfind with position 0 tests for a prefix. The opening bracket is the full-width one, while
    // the last character is a plain ")".
    EXPECT_EQ(text.rfind("夜色塔恩威克\n（来自：Tarnwick客户端", 0), 0u);
    EXPECT_EQ(text.back(), ')');
    // The link belongs to the photo paged to, index 1, although its picture never loaded.
    EXPECT_EQ(page->shareView->URL, "http://m.test/atlas/1");
}

TEST_F(LegacyGalleryTest, FavouritesAddOnlyWhenAcceptedAndRemovalReturnsToTheList)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // Nobody is signed in yet, so marking must lead to the login screen.
    auto guest = open(galleryReply(2));
    guest->markTheAtlas();
    pump();
    auto login = std::dynamic_pointer_cast<GalleryRecordedPage>(navigation->topViewController());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->className, "LoginViewController");
    navigation->popToRootViewControllerAnimated(false);
    pump();

    // These entries sign the member in. They are set before the next open() because the user id
    // already goes out with the gallery request.
    defaults.setObject(Json{{"userid", "7"}}, "infoDic");
    defaults.setBool(true, "isLogin");
    defaults.setObject("7", "userid");
    const Json record{{"albumId", 30}, {"connectid", 29}, {"albumTitle", "夜色"}, {"tlilte", "夜色塔恩威克"},
                      {"breviaryimges", "http://p.test/a.jpg,http://p.test/b.jpg"}};
    auto page = open(galleryReply(2), record);
    EXPECT_EQ(paramsOf(transport().requestsNamed("get.atlas.detial").back())["userid"], "7");
    EXPECT_FALSE(page->replyView->markButton->selected());
    // State 0 is a refusal although the call itself succeeded: the server's message is shown and
    // the button stays as it was.
    transport().once("", "set.member.collection", Reply::json(envelope(Json::array({{{"state", 0}, {"msg", "收藏失败"}}}))));
    page->markTheAtlas();
    pump();
    EXPECT_FALSE(page->replyView->markButton->selected());
    EXPECT_TRUE(findAlert("收藏失败"));
    // "connectid" and "sourceid" come from different record fields, 29 and 30. The name is taken
    // from "tlilte" ahead of "albumTitle", and only the first of the comma-separated pictures is
    // sent.
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.member.collection").back()),
              (Json{{"userid", "7"}, {"connecttype", 1}, {"othertype", 2}, {"connectid", 29}, {"sourceid", 30},
                    {"connectname", "夜色塔恩威克"}, {"breviaryimges", "http://p.test/a.jpg"}}));
    transport().once("", "set.member.collection", Reply::failure(HttpError::TimedOut));
    page->markTheAtlas();
    pump();
    EXPECT_FALSE(page->replyView->markButton->selected());
    EXPECT_TRUE(findAlert("服务器无响应，请稍后重试"));
    transport().once("", "set.member.collection", Reply::json(envelope(Json::array({{{"state", 1}, {"msg", "收藏成功"}}}))));
    page->markTheAtlas();
    pump();
    EXPECT_TRUE(page->replyView->markButton->selected());
    resetAlerts();
    navigation->popToRootViewControllerAnimated(false);
    pump();

    // The list is placed directly under the gallery, so finding it on top at the end proves that
    // exactly one page was popped.
    auto list = ScreenRegistry::make("CollectionViewController");
    navigation->pushViewController(list, false);
    // The last argument marks the gallery as a favourite already, which turns the next tap into a
    // removal.
    auto kept = open(galleryReply(2, 3, 1), {{"albumId", 30}, {"albumTitle", "夜色"}, {"CoverImageUrl", "http://p.test/c.jpg"}});
    ASSERT_TRUE(kept->replyView->markButton->selected());
    int posted = 0;
    auto token = NSNotificationCenter::defaultCenter().addObserverForName("shanchu", nullptr,
                                                                          [&](const NSNotification&) { ++posted; });
    transport().once("", "set.delete.collection", Reply::json(envelope(Json::array({{{"state", 1}, {"msg", "取消收藏成功"}}}))));
    kept->markTheAtlas();
    pump();
    // The observer refers to the local counter, so it is removed before that goes out of scope.
    NSNotificationCenter::defaultCenter().removeObserver(token);
    // Here "connecttype" is the string "1", whereas adding sends the number 1. This record has no
    // "tlilte" and no "breviaryimges", so the name comes from "albumTitle" and the picture from
    // "CoverImageUrl".
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.delete.collection").back()),
              (Json{{"userid", "7"}, {"connecttype", "1"}, {"sourceid", 30}, {"connectname", "夜色"},
                    {"breviaryimges", "http://p.test/c.jpg"}}));
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(kept->replyView->markButton->selected());
    EXPECT_EQ(navigation->topViewController(), list);
}

TEST_F(LegacyGalleryTest, CommentsOpenWithTheRecordAndFirstPhoto)
{
    auto page = open(galleryReply(2), {{"albumId", 30}, {"newsid", 610}});
    page->showComment();
    pump();
    auto comments = std::dynamic_pointer_cast<TQCommentViewController>(navigation->topViewController());
    ASSERT_TRUE(comments);
    // The comment page gets the record the gallery was opened with, plus the first photo's own
    // entry from the reply.
    EXPECT_EQ(comments->newsDictionary["newsid"], 610);
    EXPECT_EQ(comments->pictureDic["imagesUrl"], galleryPhotoAddress(0));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
