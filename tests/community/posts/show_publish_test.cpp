/*
 * Drives the publishing page for show posts on scripted replies and watches what it sends, shows
 * and keeps. Two tests call the page's static helpers directly, for the text check and for picture
 * scaling, and open no screen. The other two push a page with open(), call publish() and pump so
 * that the replies arrive, then read the toasts, the recorded requests and the page's own state.
 * The replies a round needs are queued before its publish() call.
 */
#include <gtest/gtest.h>

#include "api/cipher/request_signing.hpp"
#include "app/launch/app_models.hpp"
#include "community/posts/feed/qj_showme_view_controller.hpp"
#include "community/posts/publish/qj_showme_publish_view_controller.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/graphics/image.hpp"
#include "platform/net/url.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "tests/api/api_test.hpp"
#include "tests/community/posts/posts_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

Json page(const Json& records) { return {{"data", records}, {"verification", 1}}; }

std::shared_ptr<QJShmHottopic> topic(std::int64_t id, const std::string& title)
{
    auto record = std::make_shared<QJShmHottopic>();
    record->id = id;
    record->title = title;
    return record;
}

class ShowPublishTest : public PostsTest {
protected:
    Json lastParams(const std::string& callName) { return callParameters(transport(), callName); }

    // Pushes the page over a plain root, so that leaving it after publishing shows as another top
    // controller. The clock moves on 0.6 s between two pumps before a test touches the page.
    std::shared_ptr<QJShowmePublishViewController> open(const std::shared_ptr<QJShmHottopic>& first = nullptr)
    {
        auto root = UIViewController::make<UIViewController>();
        auto nav = UINavigationController::withRootViewController(root);
        window->setRootViewController(nav);
        auto screen = QJShowmePublishViewController::initWithModel(first);
        nav->pushViewController(screen, false);
        screen->view();
        pump();
        advance(0.6);
        pump();
        return screen;
    }
};

TEST_F(ShowPublishTest, TheTextCheckRefusesBlankAndChipsOnlyTexts)
{
    struct Case {
        const char* text;
        const char* chips;
        bool accepted;
    };
    // Spaces and tabs alone count as empty, but line breaks pass. A text equal to its chips is
    // refused; one space inside ("甲 乙" against "甲乙") or a word after them is enough to differ.
    const std::vector<Case> cases = {{"", "", false},         {"地铁三号线", "地铁三号线", false},
                                     {" \t ", "", false},     {"\n\n", "", true},
                                     {"甲 乙", "甲乙", true}, {"甲乙今天", "甲乙", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QJShowmePublishViewController::acceptsContent(c.text, c.chips), c.accepted);
    }
}

TEST_F(ShowPublishTest, PicturesWiderThan800AreScaledTo800)
{
    struct Case {
        CGSize size;
        CGSize expected;
    };
    // Only the width decides: 1600 by 1200 is halved to 800 by 600, while 640 by 960 keeps its
    // height above 800. A width of 800 is still within the limit.
    const std::vector<Case> cases = {{CGSizeMake(1600, 1200), CGSizeMake(800, 600)},
                                     {CGSizeMake(640, 960), CGSizeMake(640, 960)},
                                     {CGSizeMake(800, 500), CGSizeMake(800, 500)}};
    for (const auto& c : cases) {
        auto image =
            UIImage::imageWithCGImage(CGImage::create(static_cast<int>(c.size.width), static_cast<int>(c.size.height)));
        EXPECT_EQ(QJShowmePublishViewController::fitted(image)->size(), c.expected);
    }
}

TEST_F(ShowPublishTest, ChipsGiveTopicIdsOnceAndEveryFailureKeepsTheDraft)
{
    // Guards publishing: a repeated chip must not repeat its id, and no failure may lose the draft.
    auto screen = open(topic(3, "地铁"));
    // Topic 3 is already a chip from open(), so setting it again after 8 leaves two chips, and the
    // ids go out as "3,8".
    screen->setTopicWithModel(topic(8, "暖城"));
    screen->setTopicWithModel(topic(3, "地铁"));
    screen->textView()->txtView()->insertText("今天");
    screen->picBox()->setImage(UIImage::imageWithCGImage(CGImage::create(20, 20)));
    int added = 0;
    // The lambda holds a reference to the local counter, so the observer has to be removed before
    // the test returns.
    NSNotificationCenter::defaultCenter().addObserver(
        this, [&](const NSNotification&) { ++added; }, "kShowmeAddNotification");
    const Json upload = page(Json::array({{{"state", 1}, {"path", "/p/1.jpg"}}}));
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Reply>> replies;
        const char* toast;
    };
    // The rounds fail at the upload, at the add call, and at an add that is answered with state 0.
    // Only the last shows the server's own msg as the toast.
    const std::vector<Case> cases = {
        {"upload fails", {{"set.picture.add", Reply::failure(HttpError::TimedOut)}}, "发布出错啦"},
        {"add fails",
         {{"set.picture.add", Reply::json(upload)}, {"set.interact.add", Reply::failure(HttpError::TimedOut)}},
         "发布出错啦"},
        {"add refused",
         {{"set.picture.add", Reply::json(upload)},
          {"set.interact.add", Reply::json(page(Json::array({{{"state", 0}, {"msg", "含有敏感词"}}})))}},
         "含有敏感词"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two rounds expect the same toast, so one left over from the first would
        // satisfy the second.
        resetToasts();
        for (const auto& [call, reply] : c.replies) transport().once("", call, reply);
        screen->publish();
        pump();
        EXPECT_TRUE(toastShown(c.toast));
        EXPECT_EQ(added, 0);
        EXPECT_EQ(screen->picBox()->images().size(), 1u);
        EXPECT_EQ(screen->textView()->linkItem()->size(), 2u);
        EXPECT_EQ(screen->navigationController()->topViewController(), screen);
    }
    EXPECT_EQ(lastParams("set.interact.add")["topicid"], "3,8");
    EXPECT_EQ(lastParams("set.interact.add")["images"], "/p/1.jpg");

    transport().once("", "set.picture.add", Reply::json(upload));
    transport().once("", "set.interact.add", Reply::json(page(Json::array({{{"state", 1}, {"msg", "发布成功"}}}))));
    screen->publish();
    pump();
    advance(1.0);
    pump();
    EXPECT_EQ(added, 1);
    // A popped page may have no navigation controller left; the null then counts as having left
    // the page.
    EXPECT_NE(screen->navigationController() ? screen->navigationController()->topViewController() : nullptr, screen);
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ShowPublishTest, AnEmptyTextSendsNothing)
{
    auto screen = open(topic(3, "地铁"));
    // The page has a topic but no typed text, so publish() must stop at the toast, before the add
    // call.
    screen->publish();
    pump();
    EXPECT_TRUE(toastShown("内容不能为空"));
    EXPECT_TRUE(transport().requestsNamed("set.interact.add").empty());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
