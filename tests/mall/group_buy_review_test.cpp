#include <gtest/gtest.h>

#include <filesystem>

#include "mall/catalogue/reviews/discuss_view_controller.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/alert.hpp"
#include "tests/mall/mall_test.hpp"
#include "ui-kit/text/placeholder_text_views.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;

std::shared_ptr<UIImage> picture(int width = 8) { return UIImage::imageWithCGImage(CGImage::create(width, 8)); }

const Json kOrder = {{"orderid", "TG2026"}, {"OrderItem", {{{"ProductID", 43001}, {"ProductName", "手工月饼礼盒"}}}}};

class GroupBuyReviewTest : public MallTest {
protected:
    void SetUp() override
    {
        MallTest::SetUp();
        signIn("880");
        record("MyOrdeViewController");
    }
    // The order list with the review page pushed on it.
    std::shared_ptr<DiscussViewController> open(const Json& order = kOrder)
    {
        list = ScreenRegistry::make("MyOrdeViewController");
        navigation = show(list);
        auto page = std::dynamic_pointer_cast<DiscussViewController>(
            ScreenRegistry::make("DiscussViewController", {{"dataDic", order}, {"discussState", 1}}));
        navigation->pushViewController(page, false);
        pump();
        page->table->layoutIfNeeded();
        return page;
    }
    std::shared_ptr<UIViewController> list;
    std::shared_ptr<UINavigationController> navigation;
};

// Guards what a review sends: only the total score (the detail scores stay on the phone), "0"
// untouched; nothing without a text or without a product.
TEST_F(GroupBuyReviewTest, SendsTheTotalScoreAndTheText)
{
    const struct {
        long total, taste, service;
        const char* fen;
    } cases[] = {{-1, -1, -1, "0"}, {3, 4, 2, "3"}, {-1, 4, 2, "0"}};
    for (const auto& c : cases) {
        transport().clearRecord();
        auto page = open();
        page->didSelectRowAtIndexPath(*page->table, NSIndexPath::indexPathForRow(0, 0));
        page->table->layoutIfNeeded();
        for (const auto& [row, score] : {std::pair{0L, c.total}, {1L, c.taste}, {2L, c.service}}) {
            if (score < 0) continue;
            auto cell = page->table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
            ASSERT_TRUE(cell);
            std::shared_ptr<StarView> stars;
            for (const auto& child : cell->contentView()->subviews())
                if (auto found = std::dynamic_pointer_cast<StarView>(child)) stars = found;
            ASSERT_TRUE(stars);
            page->selectIndex(*stars, score);
        }
        page->textView->setText("月饼很新鲜");
        page->sentInfo();
        pump();
        EXPECT_EQ(sentParameters(transport(), "set.goodscomment.list"), (std::vector<Json>{{{"subjectid", "43001"},
                                                                                            {"orderid", "TG2026"},
                                                                                            {"uid", "880"},
                                                                                            {"title", "手工月饼礼盒"},
                                                                                            {"content", "月饼很新鲜"},
                                                                                            {"fen", c.fen}}}));
    }

    transport().clearRecord();
    auto empty = open();
    empty->sentInfo();
    EXPECT_EQ(alertMessages().back(), "说几句吧！");
    auto nothing = open({{"orderid", "TG1"}, {"OrderItem", Json::array()}});
    nothing->textView->setText("好");
    nothing->sentInfo();
    pump();
    EXPECT_TRUE(transport().requestsNamed("set.goodscomment.list").empty());
}

// Guards the unfolding: the total row opens the three detail rows once, and the text typed so far
// moves into the new text row.
TEST_F(GroupBuyReviewTest, UnfoldingKeepsTheText)
{
    auto page = open();
    EXPECT_EQ(page->table->numberOfRowsInSection(0), 2);
    page->textView->setText("环境不错");
    page->didSelectRowAtIndexPath(*page->table, NSIndexPath::indexPathForRow(0, 0));
    page->table->layoutIfNeeded();
    EXPECT_EQ(page->table->numberOfRowsInSection(0), 5);
    EXPECT_EQ(page->textView->text(), "环境不错");
    page->didSelectRowAtIndexPath(*page->table, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(page->table->numberOfRowsInSection(0), 5);
}

// Guards the picture grid: six pictures and the add slot take two rows of 70; only the add slot
// asks for a picture; every picture has a file of its own, gone with the page.
TEST_F(GroupBuyReviewTest, PicturesFillTheGridAndGoWithThePage)
{
    std::vector<std::string> files;
    {
        auto page = open();
        for (int i = 0; i < 6; ++i) page->addPicture(picture(400 + i));
        EXPECT_EQ(*page->heightForRowAtIndexPath(*page->table, NSIndexPath::indexPathForRow(0, 1)), 140);
        for (const auto& record : page->pictures) files.push_back(record["fileName"].get<std::string>());
        ASSERT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 6u);
        for (const auto& file : files) {
            EXPECT_EQ(std::filesystem::path(file).extension(), ".png");
            EXPECT_EQ(std::filesystem::path(file).parent_path(), DiscussViewController::pictureFolder());
            auto stored = UIImage::imageWithContentsOfFile(file);
            ASSERT_TRUE(stored);
            // Wider than the screen: scaled to its width.
            EXPECT_NEAR(stored->size().width, 320, 1);
        }
        page->clicked(DiscussViewController::kSlotTagBase + 2);
        EXPECT_TRUE(visibleAlerts().empty());
        page->clicked(DiscussViewController::kSlotTagBase + 6);
        ASSERT_EQ(visibleAlerts().size(), 1u);
        visibleAlerts().back()->pressButton(0);
        pump();
        navigation->popViewControllerAnimated(false);
        pump();
    }
    pump();
    for (const auto& file : files) EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

// Guards the reply: a refusal shows the server's text and keeps the page; an acceptance shows it
// and returns to the order list; a failed call shows nothing.
TEST_F(GroupBuyReviewTest, TheServersAnswerDecidesWhetherThePageStays)
{
    auto page = open();
    page->textView->setText("好吃");
    transport().once("", "set.goodscomment.list", Reply::failure(HttpError::Code::TimedOut));
    page->sentInfo();
    pump();
    EXPECT_TRUE(alertMessages().empty());
    transport().once("", "set.goodscomment.list", Reply::json({{"data", {{{"state", 0}, {"msg", "该订单已评价"}}}}}));
    page->sentInfo();
    pump();
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{"该订单已评价"}));
    EXPECT_EQ(navigation->topViewController(), page);
    visibleAlerts().back()->pressButton(0);
    transport().once("", "set.goodscomment.list", Reply::json({{"data", {{{"state", 1}, {"msg", "评价成功"}}}}}));
    page->sentInfo();
    pump();
    advance(1);
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{"评价成功"}));
    EXPECT_EQ(navigation->topViewController(), list);
}

}  // namespace NW_UNITY_ID
}  // namespace
}  // namespace nw::test
