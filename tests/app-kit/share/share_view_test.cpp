#include <gtest/gtest.h>

#include "app-kit/share/share_strips.hpp"
#include "app-kit/share/share_support.hpp"
#include "app-kit/share/share_text.hpp"
#include "app-kit/share/share_view.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/app-kit/share/share_test_support.hpp"
#include "ui-kit/alerts/gold_alerts.hpp"
#include "ui-kit/alerts/rq_alert_view.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using share::ShareReport;

// The link expected whenever a view was given no address of its own.
constexpr const char* kSite = "http://m.test";

// A screen that shows the gold as the share panel's delegates do.
class GoldScreen : public TQShareDelegate, public TQHeadShareDelegate {
public:
    // A test sets the one that matches the view it opens. They are weak, so the screen does not
    // keep the view alive; if neither is set, goldSeen stays empty even though goldCalls rises.
    std::weak_ptr<ShareView> panel;
    std::weak_ptr<TQHeadShareView> strip;
    std::shared_ptr<UIView> view = UIView::make<UIView>(CGRect{{0, 0}, {320, 568}});
    int goldCalls = 0;
    int moreCalls = 0;
    std::optional<std::string> goldSeen;
    void ShowGoldAlertViewShareView() override
    {
        ++goldCalls;
        // Reads the gold at the moment of the call, so the test also proves that the panel stores
        // strGoldShare before it calls its delegate.
        if (auto shown = panel.lock()) goldSeen = shown->strGoldShare;
        share::showShareGold(goldSeen, view, 0.4);
    }
    // Reached by the older strip's fourth icon, tag 13144, which asks for more choices instead of
    // sharing.
    void touchClicked() override { ++moreCalls; }
    void ShowGoldAlertViewHeadShareView() override
    {
        ++goldCalls;
        if (auto shown = strip.lock()) goldSeen = shown->strGoldShare;
    }
};

// Counts the callbacks of the newer strip and the pop-up. One listener can serve both views in a
// test, so its counts are then totals over both.
class PopListener : public XXShareDelagate, public XXSharePopDelagate {
public:
    // The answer given to the strip's "更多" tap; a test sets it to false to play a delegate that
    // shows no pop-up.
    bool answersPop = true;
    int pops = 0, overs = 0, closes = 0;
    bool sharePopView() override
    {
        ++pops;
        return answersPop;
    }
    bool shareOver() override
    {
        ++overs;
        return true;
    }
    bool shareClose() override
    {
        ++closes;
        return true;
    }
};

class ShareViewTest : public ShareTest {
protected:
    // Puts a fresh panel in the window and starts its slide-in. The box reaches its resting place
    // only after kSlideDuration, so tests that tap by coordinates advance the clock first, while
    // those calling tapImageView need not wait.
    std::shared_ptr<ShareView> openPanel(const std::string& text)
    {
        auto panel = ShareView::makeOverScreen();
        panel->shareString = text;
        window->addSubview(panel);
        panel->showHeadView();
        return panel;
    }
    ShareStandIn::Share lastShare()
    {
        auto shares = ShareStandIn::shares();
        // EXPECT is used because ASSERT cannot return from a function that yields a value. The
        // empty Share on the next line then keeps back() from being called on an empty list, and
        // the test goes on with a recorded failure.
        EXPECT_FALSE(shares.empty());
        return shares.empty() ? ShareStandIn::Share{} : shares.back();
    }
    std::vector<ShareType> sharedTypes()
    {
        std::vector<ShareType> types;
        for (const auto& shared : ShareStandIn::shares()) types.push_back(shared.type);
        return types;
    }
};

TEST_F(ShareViewTest, SuffixesAndAddressesComeFromTheSettings)
{
    // Guards the texts every sharing screen appends: the wrong closing bracket or page breaks the
    // source line readers see.
    EXPECT_EQ(share::siteSuffix(), "\n（来自：Tarnwick客户端http://m.test）");
    EXPECT_EQ(share::downloadSuffix(), "\n（来自：Tarnwick客户端http://m.test/down/download.html）");
    // This suffix opens with a full-width bracket but closes with an ASCII one, unlike the two
    // above; sharing one template between the three would change it.
    EXPECT_EQ(share::gallerySuffix(), "\n（来自：Tarnwick客户端http://m.test)");
    // Environment variables belong to the whole process, so both are unset at the end. The checks
    // in between are EXPECTs, which do not leave the test, so a failed one still reaches the unset
    // calls.
    setenv("NEARWELL_INVITE_HOST", "http://invite.test", 1);
    setenv("NEARWELL_SIBLING_SITE", "sibling.test/", 1);
    // The name is percent-encoded as UTF-8: the space becomes %20, not a plus sign, and & becomes
    // %26, so it cannot start another query parameter.
    EXPECT_EQ(share::invitationPage("AB12", "小 雪&"),
              "http://invite.test/download/share.aspx?yqcode=AB12&username=%E5%B0%8F%20%E9%9B%AA%26");
    EXPECT_EQ(share::siblingArticleText("标题", "http://x.test/1"),
              "标题 http://x.test/1\n（来自：Tarnwick客户端 http://sibling.test/down/pc）");
    unsetenv("NEARWELL_INVITE_HOST");
    unsetenv("NEARWELL_SIBLING_SITE");
}

TEST_F(ShareViewTest, ContentRules)
{
    // Guards the title, Weibo text and link rules of the main panel, one row per case.
    const std::string suffixed = "地铁开通" + share::siteSuffix();
    // The first fields are set on the panel, tag picks the icon, and the last three are what the
    // kit must receive. Rows are filled by position, so a new field has to be added at the same
    // place in each row.
    struct Row {
        const char* name;
        std::string title, shakeWin, url, text;
        long tag;
        std::string sharedTitle, sharedText, sharedLink;
    };
    const std::vector<Row> rows{
        {"title set, Moments", "标题", "", "http://a.test/1", "正文", 4, "标题", "正文", "http://a.test/1"},
        {"no title, prize, Weibo", "", "1", "", "中奖了", 0, "摇一摇，中大奖！！！", "中奖了", kSite},
        {"no title, prize, Moments", "", "1", "", "中奖了", 4, "中奖了", "中奖了", kSite},
        {"no title, prize, QQ", "", "1", "", "中奖了", 3, "摇一摇，中大奖！！！", "中奖了", kSite},
        {"no title, WeChat", "", "", "http://a.test/2", "正文", 1, "正文", "正文", "http://a.test/2"},
        {"Weibo, link before the source", "", "", "http://a.test/3", suffixed, 0, suffixed,
         "地铁开通\nhttp://a.test/3（来自：Tarnwick客户端http://m.test）", "http://a.test/3"},
        {"Weibo, no source: appended", "", "", "http://a.test/4", "正文", 0, "正文", "正文http://a.test/4",
         "http://a.test/4"},
        {"Weibo, no link: unchanged", "", "", "", suffixed, 0, suffixed, suffixed, kSite},
        {"SMS keeps the text", "", "", "http://a.test/5", suffixed, 5, suffixed, suffixed, "http://a.test/5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new panel for each row is needed because a Weibo share rewrites shareString, which
        // would leak into the next row's text.
        auto panel = openPanel(row.text);
        panel->title = row.title;
        panel->shakeWin = row.shakeWin;
        panel->URL = row.url;
        panel->tapImageView(row.tag);
        auto shared = lastShare();
        EXPECT_EQ(shared.content.title, row.sharedTitle);
        EXPECT_EQ(shared.content.content, row.sharedText);
        EXPECT_EQ(shared.content.description, row.sharedText);
        EXPECT_EQ(shared.content.url, row.sharedLink);
        EXPECT_EQ(shared.content.defaultContent, "");
        EXPECT_EQ(shared.content.mediaType, ShareMediaTypeNews);
        // The Weibo text stays on the panel.
        EXPECT_EQ(panel->shareString, row.sharedText);
    }
}

TEST_F(ShareViewTest, PictureIsThePanelsOrTheAppIcon)
{
    // Guards the picture rule: a panel without picture shares "icon_share", never nothing.
    auto plain = openPanel("正文");
    plain->tapImageView(1);
    // ASSERT ends the test here if no picture was shared, before the next lines dereference it.
    ASSERT_TRUE(lastShare().content.image);
    EXPECT_EQ(lastShare().content.image->format, "png");
    EXPECT_EQ(lastShare().content.image->data, pngOf("icon_share"));

    auto pictured = openPanel("正文");
    pictured->image = UIImage::imageWithCGImage(CGImage::create(3, 2));
    pictured->tapImageView(1);
    // Encodes the same picture with the same function, so equal bytes mean that the panel's own
    // image was sent and not the icon.
    std::string expected = UIImagePNGRepresentation(pictured->image);
    EXPECT_EQ(lastShare().content.image->data, std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

TEST_F(ShareViewTest, TagsPlatformsAndOneKeyLists)
{
    // Guards the icon-to-platform tables of the four views and the lists handed to the kit.
    for (long tag = 0; tag < 6; ++tag) openPanel("正文")->tapImageView(tag);
    EXPECT_EQ(sharedTypes(), (std::vector<ShareType>{ShareTypeSinaWeibo, ShareTypeWeixiSession, ShareTypeQQSpace,
                                                     ShareTypeQQ, ShareTypeWeixiTimeline, ShareTypeSMS}));
    // The one-key list has an entry for each of the panel's six icons, whichever icon was tapped;
    // the strips and the pop-up hand over shorter or differently ordered lists.
    EXPECT_EQ(lastShare().shareOptions["oneKeyShareList"], Json({1, 22, 6, 24, 23, 19}));
    EXPECT_EQ(lastShare().authOptions["autoAuth"], true);

    ShareStandIn::reset();
    auto screen = std::make_shared<GoldScreen>();
    auto strip = TQHeadShareView::make(CGRect{{0, 0}, {320, 100}}, "正文");
    strip->delegate = screen;
    // Four taps give three shares: 13144 goes to touchClicked, which the moreCalls check confirms.
    for (long tag = 13141; tag <= 13144; ++tag) strip->touchIMG(tag);
    EXPECT_EQ(sharedTypes(), (std::vector<ShareType>{ShareTypeWeixiSession, ShareTypeWeixiTimeline, ShareTypeSinaWeibo}));
    EXPECT_EQ(lastShare().shareOptions["oneKeyShareList"], Json({22, 23, 1}));
    EXPECT_EQ(screen->moreCalls, 1);

    ShareStandIn::reset();
    auto listener = std::make_shared<PopListener>();
    auto newer = UIView::make<XXShare>(CGRect{{0, 0}, {320, 100}});
    newer->shareString = "正文";
    newer->delegate = listener;
    // Tag 3 asks the delegate for the pop-up, so four taps again leave three shares and one entry
    // in pops.
    for (long tag = 0; tag <= 3; ++tag) newer->touchIMG(tag);
    EXPECT_EQ(sharedTypes(), (std::vector<ShareType>{ShareTypeWeixiSession, ShareTypeWeixiTimeline, ShareTypeSinaWeibo}));
    EXPECT_EQ(listener->pops, 1);

    ShareStandIn::reset();
    // The pop-up is tapped without being added to a window; its sharing and closing callbacks do
    // not depend on being on screen.
    auto pop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    pop->shareString = "正文";
    pop->delegate = listener;
    for (long tag = 0; tag <= 4; ++tag) pop->touchIMG(tag);
    EXPECT_EQ(sharedTypes(), (std::vector<ShareType>{ShareTypeQQSpace, ShareTypeQQ, ShareTypeSinaWeibo,
                                                     ShareTypeWeixiSession, ShareTypeWeixiTimeline}));
    EXPECT_EQ(lastShare().shareOptions["oneKeyShareList"], Json({6, 24, 1, 22, 23}));
    // Every pop-up tap closes the pop-up first.
    EXPECT_EQ(listener->closes, 5);
}

TEST_F(ShareViewTest, ResultStates)
{
    // Guards what the member sees after the kit's editor: the failure alert, the report after a
    // success, nothing for begun and cancelled.
    transport().on("", "set.member.collection", ScriptedTransport::Reply::json(envelope(Json::array())));
    struct Row {
        ShareResponseState state;
        std::vector<std::string> alerts;
        std::size_t reports;
    };
    const std::vector<Row> rows{
        {ShareStateFail, {"温馨提示", "网络错误"}, 0},
        {ShareStateCancel, {}, 0},
        {ShareStateSuccess, {"温馨提示", "分享成功"}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        // Alerts and the request record are cleared for each row; otherwise the success row would
        // also see the failure row's alert.
        resetAlerts();
        transport().clearRecord();
        openPanel("正文")->tapImageView(1);
        pump();
        EXPECT_TRUE(alertTexts().empty());  // begun
        // The error text is passed in each row, but only the failure row may show it. Cancelling
        // must stay silent even with a text present.
        ShareStandIn::scriptShareResult(row.state, "网络错误");
        pump();
        EXPECT_EQ(alertTexts(), row.alerts);
        EXPECT_EQ(transport().requestsNamed("set.member.collection").size(), row.reports);
    }
}

TEST_F(ShareViewTest, ReportOutcomes)
{
    // Guards the report's reading: the gold goes to the delegate, no gold says "分享成功", a reply
    // failing the envelope check shows nothing, a record without "gift" reaches the delegate.
    struct Row {
        const char* name;
        Json reply;
        int goldCalls;
        std::optional<std::string> gold;
        std::vector<std::string> alerts;
    };
    // Each array holds one record. An empty or null gift counts as no gold and ends in the alert,
    // while a missing key still calls the delegate, with nothing to show. A numeric 5 arrives as
    // the string "5".
    const std::vector<Row> rows{
        {"gift 5", envelope(Json::array({{{"state", 1}, {"gift", "5"}}})), 1, "5", {}},
        {"gift number", envelope(Json::array({{{"state", 1}, {"gift", 5}}})), 1, "5", {}},
        {"no record", envelope(Json::array()), 0, std::nullopt, {"温馨提示", "分享成功"}},
        {"empty gift", envelope(Json::array({{{"gift", ""}}})), 0, std::nullopt, {"温馨提示", "分享成功"}},
        {"null gift", envelope(Json::array({{{"gift", nullptr}}})), 0, std::nullopt, {"温馨提示", "分享成功"}},
        {"no gift key", envelope(Json::array({{{"state", 1}}})), 1, std::nullopt, {}},
        {"envelope fails", Json{{"error", "busy"}}, 0, std::nullopt, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resetAlerts();
        // Scripted inside the loop because the answer differs by row.
        transport().once("", "set.member.collection", ScriptedTransport::Reply::json(row.reply));
        // A new screen starts goldCalls at 0, so the expected values are per row and not running
        // totals.
        auto screen = std::make_shared<GoldScreen>();
        auto panel = openPanel("正文");
        panel->delegate = screen;
        screen->panel = panel;
        panel->tapImageView(2);
        ShareStandIn::scriptShareResult(ShareStateSuccess);
        pump();
        EXPECT_EQ(screen->goldCalls, row.goldCalls);
        EXPECT_EQ(screen->goldSeen, row.gold);
        EXPECT_EQ(alertTexts(), row.alerts);
        // The toast shows only a real gift.
        auto toast = find<GoldViewAlert>(screen->view);
        // For the row without a gift key the delegate does call showShareGold, but with an empty
        // value, and that must add no toast to the view.
        EXPECT_EQ(toast != nullptr, row.gold.has_value());
    }
}

TEST_F(ShareViewTest, ReportSendsThePanelsParametersOrAnEmptySet)
{
    // Guards the report's parameters: the record the screen gave, or an empty set (still sent).
    transport().on("", "set.member.collection", ScriptedTransport::Reply::json(envelope(Json::array())));
    auto panel = openPanel("正文");
    panel->dicShareGold = Json{{"ShareCollectType", 1}, {"connectid", "88"}, {"connecttype", 1}};
    panel->tapImageView(1);
    ShareStandIn::scriptShareResult(ShareStateSuccess);
    pump();
    openPanel("正文")->tapImageView(1);
    ShareStandIn::scriptShareResult(ShareStateSuccess);
    pump();
    auto sent = transport().requestsNamed("set.member.collection");
    // Stops before the indexing below if a report is missing. The count matters for the second
    // report too, since paramsOf also returns an empty object for a request that carries no Params
    // field.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(paramsOf(sent[0]), (Json{{"ShareCollectType", 1}, {"connectid", "88"}, {"connecttype", 1}}));
    EXPECT_EQ(paramsOf(sent[1]), Json::object());
}

TEST_F(ShareViewTest, TapsOutsideTheIconsCloseWithoutSharing)
{
    // Guards the panel's tap targets: the dimmed area and the box close it, an icon shares.
    auto panel = openPanel("正文");
    // Runs the slide-in to its end; the tap points below are worked out from the box's resting
    // origin of (10, 134).
    advance(ShareView::kSlideDuration);
    EXPECT_EQ(panel->bgView->frame().origin, (CGPoint{10, 134}));
    // At y 40 the point lies above the box, whose top is at 134.
    tapAt(CGPoint{160, 40});   // dimmed area
    // The panel must still be in the window after 0.5 seconds and be gone after 0.7, which pins
    // the closing time between the two.
    advance(0.5);
    EXPECT_TRUE(panel->superview());
    advance(0.2);
    EXPECT_FALSE(panel->superview());

    auto boxed = openPanel("正文");
    advance(ShareView::kSlideDuration);
    // This point is 240 right of and 16 below the box's origin, inside the box but above the icon
    // row.
    tapAt(CGPoint{250, 150});  // the box's caption row
    advance(0.7);
    EXPECT_FALSE(boxed->superview());
    EXPECT_TRUE(ShareStandIn::shares().empty());

    auto shared = openPanel("正文");
    advance(ShareView::kSlideDuration);
    // Box origin, plus the icon's offset of 28 and 70, plus 20 to land inside it: the tap is at
    // (58, 224).
    tapAt(CGPoint{10 + 28 + 20, 134 + 70 + 20});  // 新浪微博
    EXPECT_EQ(sharedTypes(), std::vector<ShareType>{ShareTypeSinaWeibo});
    advance(0.7);
    EXPECT_FALSE(shared->superview());
}

TEST_F(ShareViewTest, NewerViewsDifferences)
{
    // Guards what the strips and the pop-up do differently from the main panel.
    auto listener = std::make_shared<PopListener>();

    // The older strip shares the text as it stands, Weibo included, and no default picture.
    auto strip = TQHeadShareView::make(CGRect{{0, 0}, {320, 100}}, "正文" + share::siteSuffix());
    // Tag 13143 is this strip's Weibo icon. The main panel would have put a link into such a text;
    // here text and title go out unchanged.
    strip->touchIMG(13143);
    EXPECT_EQ(lastShare().content.content, "正文" + share::siteSuffix());
    EXPECT_EQ(lastShare().content.title, "正文" + share::siteSuffix());
    EXPECT_EQ(lastShare().content.url, kSite);
    // No picture was set, and unlike the main panel the strip does not fall back to "icon_share".
    EXPECT_FALSE(lastShare().content.image);

    // The pop-up: the title defaults to the text; Weibo's text is rewritten with the mobile site.
    auto pop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    pop->shareString = "晚报新闻";
    pop->delegate = listener;
    // The title keeps the bare text while the content gets the source line, with no line break
    // before the bracket as siteSuffix would have.
    pop->touchIMG(2);
    EXPECT_EQ(lastShare().content.title, "晚报新闻");
    EXPECT_EQ(lastShare().content.content, "晚报新闻（来自：Tarnwick客户端http://m.test）");
    EXPECT_EQ(lastShare().content.url, kSite);
    EXPECT_EQ(lastShare().content.mediaType, 2);

    // The strip keeps the Weibo text for its next share.
    auto newer = UIView::make<XXShare>(CGRect{{0, 0}, {320, 100}});
    newer->shareTitle = "标题";
    newer->shareString = "摘要";
    newer->url = "http://a.test/9";
    // Weibo's text is built from the title and the view's own link, so the summary "摘要" is dropped
    // here.
    newer->touchIMG(2);
    EXPECT_EQ(lastShare().content.content, "标题（来自：Tarnwick客户端http://a.test/9）");
    // Depends on the Weibo tap before it: that tap replaced shareString, so the WeChat share now
    // carries the Weibo text and not "摘要". Swapping the two taps would change the result.
    newer->touchIMG(0);
    EXPECT_EQ(lastShare().content.content, "标题（来自：Tarnwick客户端http://a.test/9）");
    EXPECT_EQ(lastShare().content.title, "标题");

    // "更多" without a delegate that answers shares nothing.
    std::size_t before = ShareStandIn::shares().size();
    listener->answersPop = false;
    newer->delegate = listener;
    newer->touchIMG(3);
    EXPECT_EQ(ShareStandIn::shares().size(), before);
}

TEST_F(ShareViewTest, NewerViewsResults)
{
    // Guards the results of the strips and the pop-up: success to the delegate, failure alert,
    // "取消分享" only from the pop-up.
    auto listener = std::make_shared<PopListener>();
    auto pop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    pop->shareString = "正文";
    pop->delegate = listener;
    auto newer = UIView::make<XXShare>(CGRect{{0, 0}, {320, 100}});
    newer->shareString = "正文";
    newer->delegate = listener;

    // Both views report to the same listener, so one success from each brings overs to 2.
    pop->touchIMG(0);
    ShareStandIn::scriptShareResult(ShareStateSuccess);
    newer->touchIMG(0);
    ShareStandIn::scriptShareResult(ShareStateSuccess);
    pump();
    EXPECT_EQ(listener->overs, 2);
    // Success here only reaches the delegate; unlike the main panel and the older strip, these
    // views send no report of their own.
    EXPECT_TRUE(transport().requestsNamed("set.member.collection").empty());

    newer->touchIMG(1);
    ShareStandIn::scriptShareResult(ShareStateCancel);
    pump();
    // Checked before the pop-up cancels, because an alert view from the pop-up would remain in the
    // window and hide whether the strip had shown one.
    EXPECT_FALSE(find<RQAlertView>(window));
    pop->touchIMG(1);
    ShareStandIn::scriptShareResult(ShareStateCancel);
    pump();
    auto cancelled = find<RQAlertView>(window);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(texts(cancelled), (std::vector<std::string>{"温馨提示", "取消分享"}));

    pop->touchIMG(1);
    ShareStandIn::scriptShareResult(ShareStateFail, "未安装客户端");
    pump();
    // The failure uses a system alert, whereas the cancel notice is a view in the window. The list
    // therefore holds one title and one message, without the "取消分享" from above.
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{"温馨提示", "未安装客户端"}));
}

TEST_F(ShareViewTest, HeadStripReportsAndHandsTheGoldToItsDelegate)
{
    // Guards the older strip's own report: the record it holds is sent, the gift reaches its
    // delegate.
    transport().on("", "set.member.collection",
                   ScriptedTransport::Reply::json(envelope(Json::array({{{"gift", "3"}}}))));
    auto screen = std::make_shared<GoldScreen>();
    auto strip = TQHeadShareView::make(CGRect{{0, 0}, {320, 100}}, "正文");
    strip->delegate = screen;
    strip->dicShareGold = Json{{"connectid", "5"}};
    // Needed for goldSeen: without this link the callback would count the call but read no gold.
    screen->strip = strip;
    strip->touchIMG(13141);
    ShareStandIn::scriptShareResult(ShareStateSuccess);
    pump();
    EXPECT_EQ(screen->goldSeen, std::optional<std::string>("3"));
    // at() throws if no report was sent, which fails the test instead of reading past the end.
    EXPECT_EQ(paramsOf(transport().requestsNamed("set.member.collection").at(0)), (Json{{"connectid", "5"}}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
