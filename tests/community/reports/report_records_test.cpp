#include <gtest/gtest.h>

#include "community/reports/list/report_cells.hpp"
#include "community/reports/list/rq_rebellion_view_controller.hpp"
#include "community/reports/models/report_records.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/screen.hpp"
#include "tests/api/api_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Reply = ScriptedTransport::Reply;
using Outcome = reports::ReportPaging::Outcome;

class ReportRecordsTest : public ApiUiTest {};

TEST_F(ReportRecordsTest, ANoticeOfThreeLinesOpensItsFirstTwoWithSpacesAndBreaksAfterTheFirst)
{
    // Guards the indentation: 17 spaces before the first two laid-out lines, a forced break after
    // the first, and the row as high as the text + 35 (fixed metric: a CJK character 17 wide,
    // 17 to a 300-point line; 17 spaces take half of one).
    setTextMetric(TextMetric::fixed);
    std::string note;
    for (int i = 0; i < 30; ++i) note += "报";
    auto model = BaoLiaoPublicModel::withDictionary({{"id", 3}, {"note", note}, {"contract", "协议"}});
    const std::string spaces(17, ' ');
    auto chars = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "报";
        return text;
    };
    EXPECT_EQ(model->showNote(), spaces + chars(9) + "\n" + spaces + chars(9) + chars(12));
    EXPECT_EQ(model->ID, 3);
    const auto lines = GetEachLineText::getSeparatedLines(model->showNote(), UIFont::systemFontOfSize(17), 300);
    ASSERT_EQ(lines.size(), 3u);

    BaoLiaoPublicFrameModel frame;
    frame.setBaoLiaoPublicModel(model);
    EXPECT_EQ(frame.publicImageViewF, CGRectMake(10, 10, 77, 40));
    EXPECT_GT(frame.descriptionLabelF.size.height, 0);
    EXPECT_DOUBLE_EQ(frame.cellHeight, frame.descriptionLabelF.size.height + 35);
    EXPECT_DOUBLE_EQ(frame.grayViewF.origin.y, CGRectGetMaxY(frame.descriptionLabelF) + 5);

    // A notice of one line indents what it has; an empty one stays empty.
    EXPECT_EQ(BaoLiaoPublicModel::withDictionary({{"note", "短"}})->showNote(), spaces + "短");
    EXPECT_EQ(BaoLiaoPublicModel::withDictionary(Json::object())->showNote(), "");
}

TEST_F(ReportRecordsTest, ReportRowsTakeTheirHeightFromTheScreenWidth)
{
    const struct {
        ScreenProfile profile;
        CGFloat height;
    } cases[] = {{ScreenProfile::phone4(), 80}, {ScreenProfile::phone47(), 90.3125}, {ScreenProfile::phone55(), 97.625},
                 {ScreenProfile::pad(), 80}};
    for (const auto& c : cases) {
        UIScreen::setProfile(c.profile);
        EXPECT_DOUBLE_EQ(reports::reportRowHeight(), c.height) << c.profile.points.width;
    }
}

TEST_F(ReportRecordsTest, TheListCallGivesRecordsOrNothingForAFailureAndAnEmptyPageAlike)
{
    // Guards the list call: "a,b,c" rows show the first picture, numbers come as text, and an
    // empty "data", a refusal without "data" and a transport failure all give none.
    const Json page = {{"verification", 1},
                       {"data", Json::array({{{"sourceid", 7}, {"title", "路灯不亮"}, {"image", "a.jpg,b.jpg,c.jpg"}},
                                             {{"sourceid", "8"}, {"title", "积水"}}})}};
    const struct {
        Reply reply;
        std::optional<std::size_t> count;
    } cases[] = {{Reply::json(page), 2},
                 {Reply::json({{"verification", 1}, {"data", Json::array()}}), std::nullopt},
                 {Reply::json({{"verification", 0}, {"msg", "无"}}), std::nullopt},
                 {Reply::failure(HttpError::TimedOut), std::nullopt}};
    for (const auto& c : cases) {
        transport().once("", "get.source.list", c.reply);
        std::optional<std::optional<HHSourceModel::Records>> got;
        HHSourceModel::postSourceDic({{"pageIndex", "1"}}, [&](std::optional<HHSourceModel::Records> records) {
            got = std::move(records);
        });
        pump();
        ASSERT_TRUE(got);
        ASSERT_EQ(got->has_value(), c.count.has_value());
        if (!c.count) continue;
        ASSERT_EQ((*got)->size(), *c.count);
        const auto& first = *(**got)[0];
        EXPECT_EQ(first.sourceid, "7");
        EXPECT_EQ(first.firstImage(), "a.jpg");
        EXPECT_EQ((**got)[1]->firstImage(), "");
        auto table = UITableView::withStyle(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
        EXPECT_TRUE(std::dynamic_pointer_cast<HHPReportCell>(reports::reportCell(*table, first)));
        auto plain = std::dynamic_pointer_cast<HHReportCell>(reports::reportCell(*table, *(**got)[1]));
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->titleLab->text(), "积水");
    }
}

TEST_F(ReportRecordsTest, PagingKeepsTheIndexWhenALaterPageFailsOrIsEmpty)
{
    // Guards the paging rule: a lost or empty next page is asked for again, not skipped.
    auto records = [](int n) {
        HHSourceModel::Records rows;
        for (int i = 0; i < n; ++i) rows.push_back(std::make_shared<HHSourceModel>());
        return rows;
    };
    reports::ReportPaging paging;
    const struct {
        bool more;
        Outcome outcome;
        int count;
        long asked, indexAfter;
        std::size_t rowsAfter;
    } steps[] = {
        {false, Outcome::Records, 10, 1, 1, 10}, {true, Outcome::Records, 3, 2, 2, 13},
        {true, Outcome::Empty, 0, 3, 2, 13},     {true, Outcome::Failed, 0, 3, 2, 13},
        {false, Outcome::Failed, 0, 1, 1, 0},
    };
    for (const auto& step : steps) {
        const long page = paging.pageToAsk(step.more);
        EXPECT_EQ(page, step.asked);
        paging.apply(page, step.outcome, records(step.count));
        EXPECT_EQ(paging.pageIndex, step.indexAfter);
        EXPECT_EQ(paging.rows.size(), step.rowsAfter);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
