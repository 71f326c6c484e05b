// The activities' paged lists as a reader pages them with the finger: a later page that failed is
// asked for again by the next pull-up, so its rows are not skipped.
#include <functional>

#include "activities/draws/tq_shake_list_view_controller.hpp"
#include "activities/list/rq_activity_view_controller.hpp"
#include "activities/votes/cast_vote_view_controller.hpp"
#include "platform/ui/touch.hpp"
#include "tests/activities/draws/draws_test.hpp"

namespace {
namespace NW_UNITY_ID {

using namespace nw::test;

Json pageOf(const char* nameKey, int first, int count)
{
    std::vector<Json> rows;
    for (int i = first; i < first + count; ++i) rows.push_back({{nameKey, "第" + std::to_string(i) + "项"}});
    return drawEnvelope(std::move(rows));
}

class FailedPagesTest : public DrawsTest {
protected:
    std::vector<std::int64_t> pagesAsked(const char* call, const char* key)
    {
        std::vector<std::int64_t> pages;
        for (const auto& sent : sentParameters(transport(), call))
            pages.push_back(sent.value(key, Json(0)).get<std::int64_t>());
        return pages;
    }
    // Drags the list up with the finger, as often as it takes to reach its end, until its footer
    // has asked for one more page.
    void pullUp(const char* call)
    {
        const auto before = transport().requestsNamed(call).size();
        for (int drags = 0; drags < 20 && transport().requestsNamed(call).size() == before; ++drags) {
            nw::drag(CGPointMake(160, 500), CGPointMake(160, 180), 0.3, 6);
            pump();
            advance(1.5);
            pump();
        }
    }
};

// Guards the retry of a failed page: after page 2 failed, the next pull-up asked for page 3, so
// page 2's rows never appeared (the vote tab, the activities list and the oldest draw list).
TEST_F(FailedPagesTest, AFailedLaterPageIsAskedAgainByTheNextPullUp)
{
    struct Case {
        const char* call;
        const char* pageKey;
        const char* nameKey;
        std::function<std::shared_ptr<UIViewController>()> open;
        std::function<std::size_t(UIViewController&)> rows;
    };
    const std::vector<Case> cases = {
        {"get.vote.list", "pageIndex", "votename",
         [this] { return open(UIViewController::make<CastVoteViewController>()); },
         [](UIViewController& screen) { return dynamic_cast<CastVoteViewController&>(screen).castVoteArr.size(); }},
        {"get.activity.list", "pageIndex", "name",
         [this] { return open(UIViewController::make<RQActivityViewController>()); },
         [](UIViewController& screen) {
             return dynamic_cast<RQActivityViewController&>(screen).baseDataSourceArr.size();
         }},
        {"get.draw.list", "pageindex", "drawname",
         [this] { return open(UIViewController::make<TQShakeListViewController>()); },
         [](UIViewController& screen) { return dynamic_cast<TQShakeListViewController&>(screen).dataSource.size(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        transport().clearRecord();
        transport().on("", c.call, Reply::json(pageOf(c.nameKey, 1, 10)));
        auto screen = c.open();
        advance(1.0);
        pump();
        ASSERT_EQ(c.rows(*screen), 10u);

        transport().once("", c.call, Reply::failure(nw::HttpError::TimedOut));
        pullUp(c.call);
        EXPECT_EQ(c.rows(*screen), 10u);
        transport().once("", c.call, Reply::json(pageOf(c.nameKey, 11, 3)));
        pullUp(c.call);
        EXPECT_EQ(c.rows(*screen), 13u);
        EXPECT_EQ(pagesAsked(c.call, c.pageKey), (std::vector<std::int64_t>{1, 2, 2}));
        navigation->popToRootViewControllerAnimated(false);
        pump();
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
