#include <gtest/gtest.h>

#include "news/article/album/dovuza_album_view_controller.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/device/photo_library.hpp"
#include "platform/net/reachability.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch.hpp"
#include "tests/news/article/article_fixture.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using namespace article_page;

constexpr const char* kPictureHost = "http://img.tarnwick.test/";

Json pictureRecord(int index, const Json& extra = Json::object())
{
    Json record = {{"albumid", 30},
                   {"plnum", 18},
                   {"imageid", 3000 + index},
                   {"title", "第" + std::to_string(index + 1) + "张"},
                   {"explain", "说明" + std::to_string(index + 1)},
                   {"size", 6},
                   {"imagesUrl", kPictureHost + std::to_string(index) + ".png"},
                   {"UpdateTime", "2026-12-14 18:10"},
                   {"url", "http://m.test/album/30.html"},
                   {"iscollection", 0}};
    for (const auto& [key, value] : extra.items()) record[key] = value;
    return record;
}

Json album(int count, const Json& firstExtra = Json::object())
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) rows.push_back(pictureRecord(i, i == 0 ? firstExtra : Json::object()));
    return envelope(rows);
}

void signIn(const char* id)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json{{"userid", id}, {"Nolvet", "老陈"}, {"userName", "chen"}}, "infoDic");
    defaults.setBool(true, "isLogin");
}

class AlbumPageTest : public ArticleFixture {
protected:
    void SetUp() override
    {
        ArticleFixture::SetUp();
        for (int i = 0; i < 12; ++i) {
            auto bitmap = CGImage::create(40 + i, 30);
            transport().onURL(kPictureHost + std::to_string(i) + ".png",
                              Reply::text(UIImagePNGRepresentation(UIImage::imageWithCGImage(bitmap, 1)), "image/png"));
        }
        PhotoAlbum::reset();
    }

    void TearDown() override
    {
        PhotoAlbum::reset();
        ArticleFixture::TearDown();
    }

    std::shared_ptr<DOVuzaAlbumViewController> openAlbum(const std::optional<std::string>& covers = std::string(
                                                              "http://img.test/c1.jpg,http://img.test/c2.jpg"))
    {
        news::registerArticleScreens();
        Json arguments = {{"newsId", 610}, {"albumId", 30}, {"title", "夜色塔恩威克"}};
        if (covers) arguments["image"] = *covers;
        auto page = std::dynamic_pointer_cast<DOVuzaAlbumViewController>(
            ScreenRegistry::make("DOVuzaAlbumViewController", arguments));
        showAsRoot(page);
        // The loading HUD fades out before the pager takes a finger.
        advance(1);
        pump();
        return page;
    }

    std::shared_ptr<UIButton> rightButton(const DOVuzaAlbumViewController& page, std::size_t index)
    {
        return std::dynamic_pointer_cast<UIButton>(page.rightViews().at(index));
    }

    void tapRight(DOVuzaAlbumViewController& page, long index)
    {
        page.navgationBarPlusDidClicked(rightButton(page, static_cast<std::size_t>(index)),
                                        QJNavgationBarProtocol::SideRight, index);
        pump();
    }

    // A finger flick on the pager to the next picture.
    void pageForward(const DOVuzaAlbumViewController& page)
    {
        const CGRect frame = page.swipeImage->frame();
        const CGFloat y = CGRectGetMidY(frame);
        resetTouches();
        drag(CGPointMake(280, y), CGPointMake(40, y));
        pump();
        advance(1);
        pump();
    }

    std::string counter(const DOVuzaAlbumViewController& page)
    {
        return page.box->lblIndex()->text() + page.box->lblTotal()->text();
    }

    std::vector<std::string> goldTitles()
    {
        std::vector<std::string> titles;
        for (const auto& view : window->subviews())
            if (auto gold = std::dynamic_pointer_cast<QJGlodAlert>(view))
                if (auto label = gold->lblTitle.lock()) titles.push_back(label->text());
        return titles;
    }
};

TEST(PictureRecords, TextFieldsStayTextAndTheConnectIdIsANumber)
{
    // Guards the picture item's types: "linktype" and "newsid" stay texts, "connectid" is read as
    // an integer whether it came as a number or a numeric text; unknown keys are ignored.
    auto item = QJModel::modelOfDictionary<DOVuzaPicture>(
        {{"newsid", 40}, {"linktype", "6"}, {"articletype", "10"}, {"connectid", "12"}, {"unknown", 1}});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->linktype, "6");
    EXPECT_EQ(item->articletype, "10");
    EXPECT_EQ(item->newsid, "40");
    EXPECT_EQ(item->connectid, 12);
    auto picture = QJModel::modelOfDictionary<DOVuzaVisualDetail>(pictureRecord(2));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->imageid, 3002);
    EXPECT_EQ(picture->UpdateTime, "2026-12-14 18:10");
    EXPECT_EQ(picture->imagesUrl, std::string(kPictureHost) + "2.png");
}

TEST(AlbumCover, TheFirstAddressOfTheCoverListIsTheAlbumsPicture)
{
    // Guards the cover split: two addresses give the first, none gives none, one is taken whole.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::string("http://a.test/1.jpg,http://a.test/2.jpg"), std::string("http://a.test/1.jpg")},
        {std::nullopt, std::nullopt},
        {std::string("http://a.test/1.jpg"), std::string("http://a.test/1.jpg")},
    };
    for (const auto& [list, expected] : cases) EXPECT_EQ(news::albumCoverImage(list), expected);
}

TEST_F(AlbumPageTest, TheRecordsFillThePagerCaptionBarAndFavouriteState)
{
    // Guards the first reply: pictures in reply order, the first caption with "1/" and the total,
    // the first record's comment count and favourite state, and the call's parameters.
    transport().on("", "get.atlas.detial", Reply::json(album(3, {{"iscollection", 1}, {"plnum", 27}})));
    auto page = openAlbum();
    ASSERT_TRUE(page->datas);
    EXPECT_EQ(page->swipeModel, (std::vector<std::string>{std::string(kPictureHost) + "0.png",
                                                          std::string(kPictureHost) + "1.png",
                                                          std::string(kPictureHost) + "2.png"}));
    EXPECT_FALSE(page->box->hidden());
    EXPECT_EQ(page->box->lblTitle()->text(), "第1张");
    EXPECT_EQ(page->box->lblTime()->text(), "2026-12-14 18:10");
    EXPECT_EQ(page->box->txtView()->text(), "说明1");
    EXPECT_EQ(counter(*page), "1/3");
    EXPECT_EQ(page->swipeBoxModel[2]->targetId, 3002);
    EXPECT_TRUE(rightButton(*page, 1)->selected());
    EXPECT_EQ(page->backBar->commentNumber(), 27);
    const auto sent = sentParams("get.atlas.detial");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["newsid"], 610);
    EXPECT_EQ(sent[0]["albumid"], 30);
    EXPECT_EQ(page->albumImage, std::optional<std::string>("http://img.test/c1.jpg"));
}

TEST_F(AlbumPageTest, PagingIsEndlessAndTheCounterFollows)
{
    // Guards the cyclic pager: one picture stays "1/1" whatever the flick; forward from the last
    // of three comes back to "1/3" with the first caption.
    transport().on("", "get.atlas.detial", Reply::json(album(1)));
    auto single = openAlbum();
    pageForward(*single);
    EXPECT_EQ(counter(*single), "1/1");
    EXPECT_EQ(single->currntIndex, 0);

    transport().on("", "get.atlas.detial", Reply::json(album(3)));
    auto page = openAlbum();
    const std::string expected[] = {"2/3", "3/3", "1/3"};
    for (const auto& text : expected) {
        pageForward(*page);
        EXPECT_EQ(counter(*page), text);
    }
    EXPECT_EQ(page->currntIndex, 0);
    EXPECT_EQ(page->box->lblTitle()->text(), "第1张");
}

TEST_F(AlbumPageTest, FailuresShowTheReloadOrEmptyViewAndTheBarDoesNothing)
{
    // Guards the failed first load (reload view, buttons inert, "重新加载" asks again) and an
    // album without pictures (empty view, caption hidden).
    transport().once("", "get.atlas.detial", Reply::failure(HttpError::TimedOut));
    auto page = openAlbum();
    ASSERT_TRUE(page->reloader);
    EXPECT_TRUE(page->box->hidden());
    EXPECT_FALSE(page->datas);
    tapRight(*page, 0);
    EXPECT_FALSE(page->sharePop);

    transport().on("", "get.atlas.detial", Reply::json(album(2)));
    page->reloader->reloadButtonClicked();
    pump();
    EXPECT_FALSE(page->reloader);
    EXPECT_EQ(counter(*page), "1/2");

    transport().on("", "get.atlas.detial", Reply::json(envelope(Json::array())));
    auto empty = openAlbum();
    ASSERT_TRUE(empty->emptyView);
    EXPECT_EQ(empty->emptyView->labTitle->text(), "暂无图片");
    EXPECT_TRUE(empty->box->hidden());
    EXPECT_TRUE(empty->datas && empty->datas->empty());
}

TEST_F(AlbumPageTest, FavouriteFollowsTheServerAndAGuestIsSentToLogin)
{
    // Guards the favourite button: a guest gets the login screen and nothing is sent; a member's
    // taps send the album's keys and follow the reply (1 selected, 2 not, other the message, no
    // reply "收藏出错啦" with the state kept).
    std::vector<std::string> opened;
    ScreenRegistry::registerScreen("LoginViewController", [&opened](const Json&) {
        opened.push_back("LoginViewController");
        return UIViewController::make<UIViewController>();
    });
    transport().on("", "get.atlas.detial", Reply::json(album(2)));
    auto page = openAlbum();
    tapRight(*page, 1);
    EXPECT_EQ(opened, std::vector<std::string>{"LoginViewController"});
    EXPECT_TRUE(sentParams("set.member.collection").empty());

    signIn("7");
    auto answer = [](int state, const char* msg) {
        return Reply::json(envelope(Json::array({{{"userid", "7"}, {"state", state}, {"msg", msg}}})));
    };
    const struct {
        Reply reply;
        bool selected;
        const char* toast;
    } cases[] = {
        {answer(1, ""), true, "收藏成功"},
        {answer(3, "操作太频繁"), true, "操作太频繁"},
        {answer(2, ""), false, "已取消收藏"},
        {Reply::failure(HttpError::TimedOut), false, "收藏出错啦"},
    };
    for (const auto& c : cases) {
        transport().once("", "set.member.collection", c.reply);
        tapRight(*page, 1);
        EXPECT_EQ(rightButton(*page, 1)->selected(), c.selected) << c.toast;
        EXPECT_TRUE(toastShown(c.toast)) << c.toast;
    }
    const auto sent = sentParams("set.member.collection");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["connectid"], 30);
    EXPECT_EQ(sent[0]["aboutnewsid"], 610);
    EXPECT_EQ(sent[0]["othertype"], 2);
    EXPECT_EQ(sent[0]["connectname"], "夜色塔恩威克");
    EXPECT_EQ(sent[0]["breviaryimges"], "http://img.test/c1.jpg");
    EXPECT_EQ(sent[0]["ShareCollectType"], 2);
}

TEST_F(AlbumPageTest, TheShareCarriesTheShownPictureAndIsReportedWithTheNewsId)
{
    // Guards the share: the shown picture's title, text and "url?userid=" address (0 for a guest),
    // its picture only once loaded; a tap on the cover closes without sharing; a finished share
    // reports the news id and shows the gift or "分享成功", and nothing offline. A missing cover
    // goes out as an empty text.
    transport().on("", "get.atlas.detial", Reply::json(album(2)));
    auto page = openAlbum(std::nullopt);
    tapRight(*page, 0);
    ASSERT_TRUE(page->sharePop);
    EXPECT_EQ(page->sharePop->shareTitle, "第1张");
    EXPECT_EQ(page->sharePop->shareString, "说明1");
    EXPECT_EQ(page->sharePop->url, "http://m.test/album/30.html?userid=0");
    ASSERT_TRUE(page->sharePop->image);
    EXPECT_EQ(page->sharePop->image->size().width, 40);
    advance(0.3);
    EXPECT_FALSE(page->commentCover->hidden());
    EXPECT_DOUBLE_EQ(page->commentCover->alpha(), 0.3);
    auto panel = page->sharePop;
    page->commentCoverTap();
    advance(0.3);
    EXPECT_FALSE(panel->superview());
    EXPECT_TRUE(page->commentCover->hidden());
    EXPECT_TRUE(sentParams("set.member.collection").empty());

    signIn("58");
    pageForward(*page);
    tapRight(*page, 0);
    EXPECT_EQ(page->sharePop->url, "http://m.test/album/30.html?userid=58");
    EXPECT_EQ(page->sharePop->shareTitle, "第2张");
    const struct {
        Json reply;
        bool offline;
        std::optional<std::string> gold;
    } cases[] = {
        {Json::array({{{"state", 1}, {"gift", "分享图集 +2金币"}}}), false, "分享图集 +2金币"},
        {Json::array({{{"state", 1}, {"gift", ""}}}), false, "分享成功"},
        {Json::array({{{"state", 1}, {"gift", "+2"}}}), true, std::nullopt},
        {Json::array(), false, std::nullopt},
    };
    for (const auto& c : cases) {
        for (const auto& view : window->subviews())
            if (std::dynamic_pointer_cast<QJGlodAlert>(view)) view->removeFromSuperview();
        if (c.offline) NetworkMonitor::shared().simulate(NetworkConditions::offline());
        transport().once("", "set.member.collection", Reply::json(envelope(c.reply)));
        page->shareOver();
        pump();
        NetworkMonitor::shared().simulate(NetworkConditions::wifi());
        if (c.gold) EXPECT_EQ(goldTitles(), std::vector<std::string>{*c.gold});
        else EXPECT_TRUE(goldTitles().empty());
    }
    const auto sent = sentParams("set.member.collection");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["connectid"], 610);
    EXPECT_EQ(sent[0]["ShareCollectType"], 1);
    EXPECT_EQ(sent[0]["breviaryimges"], "");
}

TEST_F(AlbumPageTest, SaveWaitsForThePhotoLibraryAndNeverSavesThePlaceholder)
{
    // Guards save: a picture not yet loaded saves nothing and shares no picture; a loaded one is
    // said saved only after the library took it; a refused library says so with "知道了".
    transport().onURL(std::string(kPictureHost) + "0.png", Reply::failure(HttpError::TimedOut));
    transport().on("", "get.atlas.detial", Reply::json(album(2)));
    auto page = openAlbum();
    tapRight(*page, 2);
    EXPECT_TRUE(PhotoAlbum::saves().empty());
    EXPECT_FALSE(findAlert("存储照片成功"));
    tapRight(*page, 0);
    ASSERT_TRUE(page->sharePop);
    EXPECT_FALSE(page->sharePop->image);
    page->commentCoverTap();
    advance(0.3);

    pageForward(*page);
    tapRight(*page, 2);
    ASSERT_EQ(PhotoAlbum::saves().size(), 1u);
    EXPECT_EQ(PhotoAlbum::saves()[0].width, 41);
    auto saved = findAlert("存储照片成功");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->alertMessage(), "您已将照片存储于图片库中，打开照片程序即可查看。");
    EXPECT_EQ(saved->buttonTitles(), std::vector<std::string>{"确定"});
    saved->pressButton(0);
    pump();

    PhotoAlbum::setAccessDenied(true);
    tapRight(*page, 2);
    EXPECT_FALSE(findAlert("存储照片成功"));
    auto refused = findAlert("温馨提示");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->buttonTitles(), std::vector<std::string>{"知道了"});
}

TEST_F(AlbumPageTest, TheCommentBarOpensTheAlbumsComments)
{
    // Guards the comment bar: both its field and its count open the comment list of the news id.
    std::vector<Json> opened;
    ScreenRegistry::registerScreen("DOVuzaCommentViewController", [&opened](const Json& arguments) {
        opened.push_back(arguments);
        return UIViewController::make<UIViewController>();
    });
    transport().on("", "get.atlas.detial", Reply::json(album(1)));
    auto page = openAlbum();
    page->backBarDidClicked(*page->backBar, 0);
    page->backBarDidClicked(*page->backBar, 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (Json{{"newsId", 610}}));
}

class AlbumBoxTest : public UiTest {};

TEST_F(AlbumBoxTest, TheCounterSitsAtTheRightAndTheTitleIsCut)
{
    // Guards the caption layout: "3/" white and "12" grey, the total's right edge m - 5 from the
    // box's right edge and the index ending where it begins; a long title two lines, 50 points at
    // most; a box made with total 0 shows no total.
    auto box = QJSwipeAlbumBox::make(CGRectMake(0, 339, 320, 180));
    box->margin = 12;
    EXPECT_EQ(box->lblTotal()->text(), "");
    box->setIndex(3);
    box->setTotal(12);
    auto caption = std::make_shared<QJSwipeAlbumBoxModel>();
    caption->title = std::string(60, 'W') + "跨河大桥华灯初上跨河大桥华灯初上跨河大桥华灯初上跨河大桥华灯初上";
    caption->content = "说明";
    box->setModel(caption);
    EXPECT_EQ(box->lblIndex()->text(), "3/");
    EXPECT_EQ(box->lblIndex()->textColor, UIColor::whiteColor());
    EXPECT_EQ(box->lblTotal()->textColor, UIColor::lightGrayColor());
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(box->lblTotal()->frame()), 320 - (12 - 5));
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(box->lblIndex()->frame()), box->lblTotal()->frame().origin.x);
    EXPECT_EQ(box->lblTitle()->numberOfLines, 2);
    EXPECT_LE(box->lblTitle()->frame().size.height, 50);
    EXPECT_GT(box->lblTitle()->frame().size.height, 0);
}

TEST_F(AlbumBoxTest, ExpandingRaisesOnceAndCollapsingScrollsBackToTheTop)
{
    // Guards the two states: expanding twice raises the box by the title block once, its bottom
    // kept; collapsing brings back the first frame with the text at its top.
    const CGRect start = CGRectMake(0, 339, 320, 180);
    auto box = QJSwipeAlbumBox::make(start, 6);
    box->margin = 12;
    auto caption = std::make_shared<QJSwipeAlbumBoxModel>();
    caption->title = "跨河大桥华灯初上";
    caption->time = "2026-12-14 18:17";
    caption->content = std::string(40, 'x');
    box->setModel(caption);
    box->setIndex(2);
    const CGFloat pack = box->packHeight();
    ASSERT_GT(pack, 0);
    box->setEnabledScroll(true);
    advance(0.3);
    box->setEnabledScroll(true);
    advance(0.3);
    EXPECT_DOUBLE_EQ(box->frame().origin.y, start.origin.y - pack);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(box->frame()), CGRectGetMaxY(start));
    box->txtView()->setContentOffset(CGPointMake(0, 40));
    box->setEnabledScroll(false);
    advance(0.3);
    EXPECT_EQ(box->frame(), start);
    EXPECT_DOUBLE_EQ(box->txtView()->contentOffset().y, 0);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
