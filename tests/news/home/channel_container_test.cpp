/*
 * Drives a channel container through page drags, entry taps, arrow presses and manager reports
 * inside a test window, and checks the bar, pages, saved titles and delegate reports that result.
 * A test makes a container, sets its options, hands it to build(), then acts and lets the test
 * clock run before it reads anything that animates. The title list saved under kNavColumnsKey in
 * the user defaults outlives a container, so a test that builds several has to mind what the last
 * one saved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "news/home/list_rows.hpp"
#include "news/home/qj_nav_swipe_view_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/screen.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using Items = QJNavSwipeViewController::Items;

// Records the container's callbacks in the order they arrive. One recorder serves all containers a
// test builds, so its lists keep growing until a test clears them.
struct ContainerReports : QJNavSwipeViewControllerDelegate {
    std::vector<std::pair<long, std::string>> neighbours;
    std::vector<long> selections;
    std::vector<std::tuple<std::string, long, bool>> pages;
    void willScroll(QJNavSwipeViewController&, long index, const std::string& text, const std::shared_ptr<UIView>& view) override
    {
        // Checked inside the callback, so a view whose tag disagrees with the reported index fails
        // whichever test triggered the report.
        EXPECT_EQ(view->tag, index);
        neighbours.emplace_back(index, text);
    }
    void didScroll(QJNavSwipeViewController&, long index, const std::string&, const std::shared_ptr<UIView>&, bool) override
    {
        selections.push_back(index);
    }
    void itemDidInit(QJNavSwipeViewController&, const std::shared_ptr<UIView>&,
                     const std::shared_ptr<QJNavSwipeViewItemModel>& item, long index, bool loadData) override
    {
        pages.emplace_back(item->itemName, index, loadData);
    }
};

Items channelItems(const std::vector<std::string>& titles)
{
    Items items;
    for (const auto& title : titles) {
        auto item = std::make_shared<QJNavSwipeViewItemModel>();
        item->itemName = title;
        // A factory, not a controller: each call makes a new page, so two items never share one.
        item->itemClass = [] { return UIViewController::make<UIViewController>(); };
        items.push_back(item);
    }
    return items;
}

// Reads the rotation, in radians, back out of the matrix, where a is the cosine and b the sine.
// After a 45 degree turn both are about 0.707 and atan2 gives pi / 4; a uniform positive scale
// would cancel out.
double turnOf(const UIView& view) { return std::atan2(view.transform().b, view.transform().a); }

class ChannelContainerTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The expected numbers below depend on this screen: pages 375 points wide and a bar 35
        // points high.
        UIScreen::setProfile(ScreenProfile::phone47());
        useFixedTextMetric();
        reports = std::make_shared<ContainerReports>();
    }

    // Builds the container (every item in the bar) inside the window.
    void build(const std::shared_ptr<QJNavSwipeViewController>& made)
    {
        container = made;
        // Options and delegate go in before view() is called, so they apply to the bar as it is
        // built and the reports made during the build are recorded too.
        container->noColumnWithAll = true;
        container->delegate = reports;
        window->addSubview(container->view());
        pump();
    }

    std::shared_ptr<QJNavSwipeButton> entry(std::size_t i) const { return container->navItems().at(i); }

    // A drag of the pages by `distance` points that settles on the nearest page.
    void swipe(CGFloat distance)
    {
        auto pages = container->pageScroller();
        pages->beginDragging();
        // The sign is flipped because a finger moving left brings in later pages: a distance of
        // 250 advances the offset by 125 twice. Two moves instead of one let a test tell a report
        // made at the first movement from one repeated at each movement.
        pages->dragBy(CGPointMake(-distance / 2, 0));
        pages->dragBy(CGPointMake(-distance / 2, 0));
        pages->endDragging();
        // Lets the settling animation finish, so that callers can read the final index at once.
        advance(2);
    }

    std::shared_ptr<QJNavSwipeViewController> container;
    std::shared_ptr<ContainerReports> reports;
};

TEST_F(ChannelContainerTest, ASwipeReportsTheApproachedNeighbourOnceAtItsFirstMovement)
{
    build(QJNavSwipeViewController::initWithItems(channelItems({"头条", "本地", "图集"})));
    swipe(250);  // settles on 本地
    // From offset 0 the drag reaches 250 of 375 points, nearer to page 1 than to page 0. Two
    // movements must still give a single report.
    ASSERT_EQ(reports->neighbours, (std::vector<std::pair<long, std::string>>{{1, "本地"}}));
    EXPECT_EQ(container->selectedIndex(), 1);

    struct Case {
        CGFloat distance;
        std::vector<std::pair<long, std::string>> reported;
        long settled;
    };
    // The order matters, as each drag starts on the page where the previous one settled. The first
    // goes from 375 to 125 and rounds to page 0. The 600 drag moves from 0 to 300 and then to 600:
    // page 1 is the neighbour at the first movement, while 600 / 375 = 1.6 settles on page 2. The
    // last therefore starts on the final page, with no neighbour ahead.
    const Case cases[] = {
        {-250, {{0, "头条"}}, 0},  // back to the first page
        {-60, {}, 0},             // before the first page: no neighbour, no move
        {40, {{1, "本地"}}, 0},    // too short: reported, but the page stays
        {600, {{1, "本地"}}, 2},   // the drag passes a page; only the first neighbour is reported
        {80, {}, 2},              // past the last page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        reports->neighbours.clear();
        swipe(c.distance);
        EXPECT_EQ(reports->neighbours, c.reported);
        EXPECT_EQ(container->selectedIndex(), c.settled);
    }
}

TEST_F(ChannelContainerTest, BlendingEntriesFollowThePagesAndFallBackWhenTheSelectionSettles)
{
    auto made = QJNavSwipeViewController::initWithItems(channelItems({"头条", "本地", "图集"}));
    made->itemScale = true;
    made->itemNormalColor = UIColor::colorWithRed(0, 0, 1, 1);
    made->itemSelectedColor = UIColor::colorWithRed(1, 0, 0, 1);
    build(made);
    // showLine was left unset, so there is no underline to find.
    EXPECT_FALSE(container->selectionBlock());
    // The selected entry is at full scale, drawn a tenth larger than the others.
    EXPECT_DOUBLE_EQ(entry(0)->transform().a, 1.1);

    // A quarter of the way to the second page.
    container->pageScroller()->setContentOffset(CGPointMake(375 * 0.25, 0));
    EXPECT_DOUBLE_EQ(entry(0)->scale(), 0.75);
    EXPECT_DOUBLE_EQ(entry(1)->scale(), 0.25);
    // The blend of 0.25 covers a quarter of the extra tenth: 1 + 0.1 * 0.25 = 1.025.
    EXPECT_DOUBLE_EQ(entry(1)->transform().a, 1.025);
    EXPECT_DOUBLE_EQ(entry(1)->transform().d, 1.025);
    // Both colours are mixed by the same fraction. A quarter of the way from blue to red is (0.25,
    // 0, 0.75), and the entry being left shows the mirror image.
    EXPECT_EQ(entry(1)->titleLabel()->textColor, UIColor::colorWithRed(0.25, 0, 0.75, 1));
    EXPECT_EQ(entry(0)->titleLabel()->textColor, UIColor::colorWithRed(0.75, 0, 0.25, 1));
    EXPECT_DOUBLE_EQ(entry(2)->scale(), 0);

    // Selecting the second entry leaves it full and puts every other one back.
    container->doClick(1);
    // The click comes while the pages rest between two positions, so the partial blend must be
    // replaced and not added to.
    EXPECT_DOUBLE_EQ(entry(1)->scale(), 1);
    EXPECT_DOUBLE_EQ(entry(1)->transform().a, 1.1);
    EXPECT_DOUBLE_EQ(entry(0)->scale(), 0);
    EXPECT_EQ(entry(0)->transform(), CGAffineTransform{});
    EXPECT_EQ(entry(0)->titleLabel()->textColor, UIColor::colorWithRed(0, 0, 1, 1));
}

TEST_F(ChannelContainerTest, TheUnderlineSpansTheSelectedTitleAtTheChosenEdge)
{
    // A height of 0 and a missing colour select the defaults, 3 points and red. At the bottom edge
    // y is the bar height less the line height: 35 - 3 = 32 and 35 - 5 = 30.
    struct Case {
        bool top;
        long height;
        std::optional<UIColor> colour;
        bool animated;
        CGFloat y, h;
        UIColor shown;
    };
    const Case cases[] = {
        {false, 0, std::nullopt, true, 32, 3, UIColor::redColor()},
        {true, 2, UIColor::blueColor(), true, 0, 2, UIColor::blueColor()},
        {false, 5, std::nullopt, false, 30, 5, UIColor::redColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        // Each build saves its titles under this key; removing them lets the round start without a
        // list from the previous container.
        NSUserDefaults::standardUserDefaults().removeObjectForKey(news::kNavColumnsKey);
        auto made = QJNavSwipeViewController::initWithItems(channelItems({"头条", "本地新闻", "图集"}));
        made->showLine = true;
        made->showLinePositionIsTop = c.top;
        made->showLineHeight = c.height;
        made->showLineColor = c.colour;
        made->scrollAnimation = c.animated;
        made->itemPadding = 10;
        made->itemSelectedBackgroundColor = UIColor::yellowColor();
        made->itemNormalBackgroundColor = UIColor::greenColor();
        build(made);
        auto line = container->selectionBlock();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->backgroundColor(), c.shown);
        const CGRect first = entry(0)->frame();
        // The padding of 10 is taken off both sides, so the line is 20 points narrower than its
        // entry: an entry of 60 would get a line of 40.
        EXPECT_EQ(line->frame(), CGRectMake(first.origin.x + 10, c.y, first.size.width - 20, c.h));
        EXPECT_EQ(entry(0)->titleLabel()->backgroundColor(), UIColor::yellowColor());
        EXPECT_EQ(entry(1)->titleLabel()->backgroundColor(), UIColor::greenColor());

        container->doClick(1);
        // Only the animated line is given time. Without animation it has to be in place as soon as
        // doClick() returns.
        if (c.animated) advance(0.25);
        const CGRect second = entry(1)->frame();
        EXPECT_EQ(line->frame(), CGRectMake(second.origin.x + 10, c.y, second.size.width - 20, c.h));
        EXPECT_EQ(entry(1)->titleLabel()->backgroundColor(), UIColor::yellowColor());
        EXPECT_EQ(entry(0)->titleLabel()->backgroundColor(), UIColor::greenColor());
        // Takes this container out of the window before the next round adds its own.
        container->view()->removeFromSuperview();
    }
}

TEST_F(ChannelContainerTest, ABackgroundPictureMakesTheBarAnImageView)
{
    auto made = QJNavSwipeViewController::initWithItems(channelItems({"头条"}));
    made->backgroundImage = UIImage::imageWithCGImage(CGImage::create(2, 2));
    build(made);
    // The cast gives null for a bar that is a plain view, and the assertion then stops the test
    // before the pointer is used.
    auto bar = std::dynamic_pointer_cast<UIImageView>(container->barView());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->image(), made->backgroundImage);
    // UIKit image views ignore touches by default, which would also cut off the entries inside the
    // bar.
    EXPECT_TRUE(bar->userInteractionEnabled);
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 375, 35));
}

TEST_F(ChannelContainerTest, TheManagerButtonSitsAtEitherEndAndTurnsOnTheClock)
{
    struct Case {
        bool left, loop;
        double afterClose;  // the button's turn after opening and closing, in degrees
    };
    for (const auto& c : {Case{false, false, 0}, Case{true, false, 0}, Case{false, true, 90}}) {
        // The sum gives 0, 1 and 90, a different label for each case.
        SCOPED_TRACE(c.afterClose + c.left);
        auto made = QJNavSwipeViewController::initWithItems(channelItems({"头条", "本地"}));
        made->showArrowPositionIsLeft = c.left;
        made->showArrowAnimateDirectionLoop = c.loop;
        made->showArrowSelectedImage = UIImage::imageWithCGImage(CGImage::create(2, 2));
        build(made);
        auto arrow = container->arrowButton();
        // The button is a 35-point square at one end: 375 - 35 = 340 on the right. The strip gets
        // the other 340 points and starts at 35 when the button is on the left.
        EXPECT_EQ(arrow->frame().origin.x, c.left ? 0 : 340);
        EXPECT_EQ(container->titleStrip()->frame(), CGRectMake(c.left ? 35 : 0, 0, 340, 35));
        EXPECT_EQ(container->deleteBar()->frame().origin.x, c.left ? 35 : 0);
        EXPECT_EQ(arrow->imageForState(UIControlStateSelected), made->showArrowSelectedImage);
        EXPECT_EQ(arrow->titleForState(UIControlStateNormal), std::nullopt);

        container->btnArrowClicked();
        advance(0.35);
        // Opening turns the button by 45 degrees in all cases. Closing either turns it back to 0
        // or, when looping, on by another 45 to 90. The tolerance absorbs the rounding of the sine
        // and cosine.
        EXPECT_NEAR(turnOf(*arrow) * 180 / std::numbers::pi, 45, 1e-9);
        container->btnArrowClicked();
        advance(0.35);
        EXPECT_NEAR(turnOf(*arrow) * 180 / std::numbers::pi, c.afterClose, 1e-9);
        container->view()->removeFromSuperview();
    }
}

TEST_F(ChannelContainerTest, FullItemsFeedTheManagerAndTheAddedPages)
{
    build(QJNavSwipeViewController::initWithItems(channelItems({"头条", "本地"}),
                                                  channelItems({"头条", "本地", "图集"}), 1));
    EXPECT_EQ(container->selectedIndex(), 1);
    // Exactly one selection is reported for the whole build, with the start index passed in and no
    // earlier report for page 0.
    EXPECT_EQ(reports->selections, std::vector<long>{1});
    EXPECT_EQ(container->fullItems().size(), 3u);
    // This channel is in the full list but not yet in the bar, so the lookup must search the full
    // list.
    EXPECT_TRUE(container->getItemClassWithName("图集"));
    EXPECT_FALSE(container->getItemClassWithName("体育"));
    EXPECT_FALSE(container->getItemWithName("体育"));

    // The manager saves the new list, then reports the addition.
    NSUserDefaults::standardUserDefaults().setObject(Json::array({"头条", "本地", "图集"}), news::kNavColumnsKey);
    // The last argument, 1, marks an addition. The target index passed is 0, yet the entry is
    // expected third, where the saved list has it.
    container->navSwipeSortViewDidSortIndex(0, 0, 1);
    pump();
    ASSERT_EQ(container->navItems().size(), 3u);
    EXPECT_EQ(entry(2)->titleLabel()->text(), "图集");
    // A page added this way is reported with index -1 and without loading its data.
    EXPECT_EQ(reports->pages.back(), std::make_tuple(std::string("图集"), -1L, false));
    EXPECT_EQ(container->subviewControllers().size(), 3u);

    // Without full items, the items are the full items.
    container->view()->removeFromSuperview();
    // Drops the three saved titles, so the next container starts from its own two items.
    NSUserDefaults::standardUserDefaults().removeObjectForKey(news::kNavColumnsKey);
    build(QJNavSwipeViewController::initWithItems(channelItems({"头条", "本地"}), 0));
    EXPECT_EQ(container->fullItems().size(), 2u);
    EXPECT_FALSE(container->getItemClassWithName("图集"));
}

TEST_F(ChannelContainerTest, ChannelsTheBarCannotShowAreLeftOutAndReplaceNoStoredList)
{
    // Guards the offline tab: a bar built of nameless channels used to reset the channel keys
    // (the stored channel list with them) and save an empty title list.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // Capturing begins before the build, since the messages are logged while the items are being
    // filtered.
    LogCapture log;
    Items items = channelItems({"头条", "", "图集"});
    // A channel without a title can only be told apart by its id, and the expected message names
    // it.
    items[1]->itemId = 17;
    items.push_back(channelItems({"无页"}).front());
    items.back()->itemClass = nullptr;
    build(QJNavSwipeViewController::initWithItems(items));
    ASSERT_EQ(container->navItems().size(), 2u);
    // Entries are numbered after the filtering: the third item given becomes entry 1, and pages
    // are counted the same way.
    EXPECT_EQ(entry(1)->titleLabel()->text(), "图集");
    EXPECT_EQ(container->subviewControllers().size(), 2u);
    EXPECT_TRUE(log.contains("channel 17 has no title"));
    EXPECT_TRUE(log.contains("has no page"));
    EXPECT_EQ(defaults.objectForKey(news::kNavColumnsKey), Json::array({"头条", "图集"}));
    container->view()->removeFromSuperview();

    // Nothing the bar could show: the saved titles and the stored channel list stay.
    const Json stored = Json::array({{{"mobilecolumnid", 8}, {"mobilecolumnname", "头条"}}});
    // Stored only now, so that the last check compares against a known list that the second build
    // had the chance to overwrite.
    defaults.setObject(stored, news::kChannelsColumnsKey);
    build(QJNavSwipeViewController::initWithItems(channelItems({"", ""})));
    EXPECT_TRUE(container->navItems().empty());
    EXPECT_EQ(defaults.objectForKey(news::kNavColumnsKey), Json::array({"头条", "图集"}));
    EXPECT_EQ(defaults.objectForKey(news::kChannelsColumnsKey), stored);
}

TEST_F(ChannelContainerTest, AManagerMoveScrollsTheStripToTheSelectedEntry)
{
    std::vector<std::string> titles;
    // Twelve entries make the strip wider than its frame. The assertion below confirms this,
    // because a strip that fits could not scroll and the offsets would prove nothing.
    for (int i = 0; i < 12; ++i) titles.push_back("频道" + std::to_string(i));
    for (const bool centred : {true, false}) {
        SCOPED_TRACE(centred);
        NSUserDefaults::standardUserDefaults().removeObjectForKey(news::kNavColumnsKey);
        auto made = QJNavSwipeViewController::initWithItems(channelItems(titles));
        made->itemSelectedScrollCenter = centred;
        build(made);
        auto strip = container->titleStrip();
        ASSERT_GT(strip->contentSize().width, strip->frame().size.width);
        container->doClick(11);
        advance(1);
        // The last entry brings the strip to its furthest offset in both modes, since centring
        // cannot scroll past the end of the content.
        EXPECT_EQ(strip->contentOffset().x, strip->contentSize().width - strip->frame().size.width);

        // The manager moves the selected channel to the front: the strip follows it back.
        std::vector<std::string> moved = titles;
        // Moves the last title to the front and shifts the rest by one: 11, 0, 1, up to 10.
        std::rotate(moved.begin(), moved.end() - 1, moved.end());
        NSUserDefaults::standardUserDefaults().setObject(Json(moved), news::kNavColumnsKey);
        // Type 2 is a move, here from index 11 to index 0. The new order is saved first, as the
        // manager does before it reports.
        container->navSwipeSortViewDidSortIndex(11, 0, 2);
        pump();
        advance(1);
        // The selection stays with the channel and not with the position, so its index changes
        // from 11 to 0 and the pages go back to the start with it.
        EXPECT_EQ(container->selectedIndex(), 0);
        EXPECT_EQ(container->pageScroller()->contentOffset().x, 0);
        // Centred, it is held at the start; else the strip shows the entry from its left edge.
        EXPECT_EQ(strip->contentOffset().x, centred ? 0 : entry(0)->frame().origin.x);
        container->view()->removeFromSuperview();
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
