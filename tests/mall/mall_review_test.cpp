/*
 * Drives the review form of an order from filling it in to sending it, and checks the requests,
 * the toasts and the screen left on top. The fixture signs a member in, and open() pushes the form
 * over the order list and sets `list` and `navigation`, so it has to run before either is used.
 * Sending uploads the pictures and then sends one review per goods. Queued replies are used up in
 * the order of the requests, so they must be scripted in that order before the send button is
 * pressed.
 */
#include <gtest/gtest.h>

#include "mall/catalogue/reviews/wm_discuss_view_controller.hpp"
#include "mall/catalogue/reviews/wm_evaluate_view_controller.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/touch.hpp"
#include "tests/mall/mall_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

// The reply carries its result as a one-element array under "data"; state 1 means the picture was
// accepted.
Json uploaded(const char* path) { return {{"data", {{{"state", 1}, {"path", path}}}}}; }
// State 1 accepts the review. With state 0 the message is the text the form shows as a toast.
Json reviewed(int state, const char* message = "") { return {{"data", {{{"state", state}, {"msg", message}}}}}; }

std::shared_ptr<UIImage> picture()
{
    auto bitmap = CGImage::create(8, 8);
    return UIImage::imageWithCGImage(bitmap);
}

class MallReviewTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        signIn("880");
        // The form sends the name stored here as "realname", which the first test compares.
        NSUserDefaults::standardUserDefaults().setObject(Json{{"userid", "880"}, {"Nolvet", "老陈"}}, "infoDic");
        record("WMMyOrderViewController");
        // open() makes the form by its name, so the registry must know it before then.
        mall::registerReviewScreens();
        // The tests compare the whole list of toasts, so none may be left over from an earlier
        // test.
        resetToasts();
    }
    // The order list with the form pushed on it.
    std::shared_ptr<WMDiscussViewController> open(int goodsCount)
    {
        // Goods i gets the id 101 + i, so the third goods of an order is 103.
        Json goods = Json::array();
        for (int i = 0; i < goodsCount; ++i) goods.push_back({{"goodsid", 101.0 + i}, {"goodsimg", ""}});
        list = ScreenRegistry::make("WMMyOrderViewController");
        navigation = show(list);
        auto form = std::dynamic_pointer_cast<WMDiscussViewController>(
            ScreenRegistry::make("WMDiscussViewController", {{"model", {{"ordersid", "WB8"}, {"ordergoods", goods}}}}));
        navigation->pushViewController(form, false);
        pump();
        // Lays the rows out so that type() can find their cells.
        form->tableViewDefault->layoutIfNeeded();
        return form;
    }
    // Each goods has its own section with a single row. A failed ASSERT in here ends this helper
    // but not the test that called it, which goes on without the text.
    void type(WMDiscussViewController& form, long section, const std::string& text)
    {
        auto cell = std::dynamic_pointer_cast<WMDiscussCell>(
            form.tableViewDefault->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, section)));
        ASSERT_TRUE(cell);
        cell->textView->setText(text);
    }
    std::vector<Json> reviews() { return sentParameters(transport(), "set.onlineshop.mycomment"); }
    std::vector<std::string> toasts() { return toastTexts(); }

    // The screen beneath the form. Finding it on top again is how the tests see that the form has
    // closed.
    std::shared_ptr<UIViewController> list;
    std::shared_ptr<UINavigationController> navigation;
};

// Each goods is sent with its own score, text and pictures; a failed upload is left out with a
// toast; anonymity switched on and off again sends "0"; all accepted returns to the order list.
TEST_F(MallReviewTest, EachGoodsIsSentWithItsOwnScoreAndPictures)
{
    auto form = open(2);
    type(*form, 0, "茶香浓郁");
    type(*form, 1, "");
    auto secondStars = std::dynamic_pointer_cast<WMDiscussCell>(
        form->tableViewDefault->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
    ASSERT_TRUE(secondStars);
    // Only the second goods gets a score. The first is left alone and is sent with "5", the score
    // a goods starts with.
    form->selectIndex(*secondStars->starView, 3);
    // Three pictures for the first goods and one for the second make four uploads, matched in
    // order by the four replies queued below. The second of these fails.
    for (int i = 0; i < 3; ++i) form->addPicture(0, picture());
    form->addPicture(1, picture());
    form->btnClickedForAnonymous();
    form->btnClickedForAnonymous();
    transport().once("", "set.picture.add", Reply::json(uploaded("/p/1.jpg")));
    transport().once("", "set.picture.add", Reply::json({{"data", {{{"state", 0}}}}}));
    transport().once("", "set.picture.add", Reply::json(uploaded("/p/3.jpg")));
    transport().once("", "set.picture.add", Reply::json(uploaded("/p/4.jpg")));
    transport().on("", "set.onlineshop.mycomment", Reply::json(reviewed(1)));
    form->btnClickedForDisscuss();
    pump();
    const auto sent = reviews();
    ASSERT_EQ(sent.size(), 2u);
    // Compares the whole object, so a missing or additional parameter fails too. Each accepted
    // path is followed by a comma, the last one included, and the failed upload leaves no gap.
    EXPECT_EQ(sent[0], Json({{"userid", "880"},
                             {"ordersid", "WB8"},
                             {"siteid", "10000"},
                             {"fen", "5"},
                             {"content", "茶香浓郁"},
                             {"images", "/p/1.jpg,/p/3.jpg,"},
                             {"gid", 101},
                             {"ishowname", "0"},
                             {"realname", "老陈"}}));
    EXPECT_EQ(sent[1]["fen"], "3");
    EXPECT_EQ(sent[1]["images"], "/p/4.jpg,");
    EXPECT_EQ(sent[1]["gid"], 102);
    EXPECT_EQ(sent[1]["content"], "");
    // The failed upload does not stop the sending, and two accepted reviews give one success toast
    // between them.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"上传图片失败", "评论成功"}));
    // The form does not have to close at once: the check allows 1.1 seconds for the return.
    advance(1.1);
    EXPECT_EQ(navigation->topViewController(), list);
}

// Only the first goods' text is required; a refused review shows its message and keeps the form.
TEST_F(MallReviewTest, RefusalsKeepTheFormAndTheFirstTextIsRequired)
{
    auto form = open(2);
    // Nothing has been typed yet, so this press must send neither a picture nor a review.
    form->btnClickedForDisscuss();
    pump();
    EXPECT_TRUE(reviews().empty());
    EXPECT_TRUE(transport().requestsNamed("set.picture.add").empty());

    // The second goods stays without text and is sent all the same, which makes two reviews.
    type(*form, 0, "好");
    transport().once("", "set.onlineshop.mycomment", Reply::json(reviewed(1)));
    transport().once("", "set.onlineshop.mycomment", Reply::json(reviewed(0, "该商品已评价")));
    form->btnClickedForDisscuss();
    pump();
    // Waits longer than the 1.1 seconds in which an accepted order returns to its list, so a form
    // still on top is not merely late in closing.
    advance(2);
    ASSERT_EQ(reviews().size(), 2u);
    EXPECT_EQ(reviews()[0]["images"], "");
    // The first review was accepted, but one refusal is enough to hold back the success toast.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"该商品已评价"}));
    EXPECT_EQ(navigation->topViewController(), form);
}

// An order of three goods on a 320 x 568 screen, typed and scrolled with the finger: the first
// goods' text outlives its row scrolling away, "提交评价" sends every goods' own text, and after
// one refusal a retry sends only the review that was refused.
TEST_F(MallReviewTest, TextsOutliveScrollingAndARetrySendsOnlyTheRefused)
{
    auto form = open(3);
    auto& table = *form->tableViewDefault;
    // Gives null when the row has no cell at the moment, as happens when it is scrolled off
    // screen.
    auto textOf = [&table](long section) {
        auto cell = std::dynamic_pointer_cast<WMDiscussCell>(
            table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, section)));
        return cell ? cell->textView : nullptr;
    };
    auto first = textOf(0);
    ASSERT_TRUE(first);
    // The tap puts the focus on the text view before anything is typed.
    tapView(first);
    first->typeText("茶香浓郁，包装完好");
    // Each drag moves the finger up by 450 - 120 = 330 points, and the wait lets the scrolling
    // come to rest before the next one.
    for (int i = 0; i < 3; ++i) {
        drag(CGPointMake(160, 450), CGPointMake(160, 120), 0.3, 6);
        advance(2.0);
    }
    // Makes sure the first row has really left the screen. Without that, the check of its text
    // further down would prove nothing.
    EXPECT_GT(table.contentOffset().y, WMDiscussCell::kRowHeight + 100);
    auto third = textOf(2);
    ASSERT_TRUE(third);
    tapView(third);
    third->typeText("发货很快");
    // Ends the editing of the third text before the send button is tapped.
    form->view()->endEditing(true);
    transport().once("", "set.onlineshop.mycomment", Reply::json(reviewed(1)));
    transport().once("", "set.onlineshop.mycomment", Reply::json(reviewed(1)));
    // Replies follow the order of the goods, so this refusal falls on the third one, id 103.
    transport().once("", "set.onlineshop.mycomment", Reply::json(reviewed(0, "评价内容过短")));
    tapView(form->btnSure);
    pump();
    const auto sent = reviews();
    ASSERT_EQ(sent.size(), 3u);
    // The row of this text is off screen when the form is sent, so the text must be kept outside
    // the cell.
    EXPECT_EQ(sent[0]["content"], "茶香浓郁，包装完好");
    EXPECT_EQ(sent[2]["content"], "发货很快");
    EXPECT_EQ(navigation->topViewController(), form);

    // Drops the first three requests from the record, so that reviews() counts those of the retry
    // alone.
    transport().clearRecord();
    transport().once("", "set.onlineshop.mycomment", Reply::json(reviewed(1)));
    advance(2.0);
    tapView(form->btnSure);
    pump();
    // The form remembers which reviews were accepted: goods 101 and 102 are not sent twice. Once
    // 103 is accepted as well, the order is complete and the form closes.
    ASSERT_EQ(reviews().size(), 1u);
    EXPECT_EQ(reviews()[0]["gid"], 103);
    EXPECT_EQ(reviews()[0]["content"], "发货很快");
    advance(1.1);
    EXPECT_EQ(navigation->topViewController(), list);
}

// A strip holds four pictures at most; the page after a receipt opens the form for its order.
TEST_F(MallReviewTest, StripsHoldFourAndTheEvaluatedPageOpensTheForm)
{
    auto form = open(1);
    for (int i = 0; i < 6; ++i) form->addPicture(0, picture());
    // Pictures five and six are dropped, and the first four stay.
    EXPECT_EQ(form->reviews[0].pictures.size(), 4u);

    // The order id differs from the "WB8" of the form already on the stack, so the last check can
    // tell the newly opened form from the old one.
    auto evaluated = std::dynamic_pointer_cast<WMEvaluateViewController>(
        ScreenRegistry::make("WMEvaluateViewController", {{"model", {{"ordersid", "WB9"}}}}));
    navigation->pushViewController(evaluated, false);
    pump();
    evaluated->evaluate();
    pump();
    auto next = std::dynamic_pointer_cast<WMDiscussViewController>(navigation->topViewController());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Model["ordersid"], "WB9");
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
