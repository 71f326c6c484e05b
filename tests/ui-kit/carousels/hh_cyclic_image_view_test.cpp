/*
 * Drives two endless picture carousels, HHCyclicImageView and CustomView, with scripted replies,
 * simulated touches and a clock the tests advance, and checks what a user would see. Both keep
 * three image views in a row and rest on the middle one; after a move the pictures are handed
 * round and the strip jumps back to the middle. The first fixture tells loaded pictures apart by
 * their width, so a whole strip compares as three short strings. Tests call pump() to let loads
 * arrive and advance() to let timers and page moves run, and the order of those calls matters to
 * the results.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/user_defaults.hpp"
#include "platform/net/reachability.hpp"
#include "platform/net/scripted_transport.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/carousels/hh_cyclic_image_view.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::WebImageManager;

// Keeps every tap report in order, so a test can check both how many arrived and what they
// carried. The data is the list item as it was given: a record for a list of records, a bare
// string for a list of addresses.
class Owner : public HHCylicImageViewDelegate {
public:
    void cyclicImageViewSelectIndex(long index, const Json& dataDictionary) override
    {
        taps.emplace_back(index, dataDictionary);
    }
    std::vector<std::pair<long, Json>> taps;
};

// A square picture of `side` points at scale 1.
std::shared_ptr<UIImage> square(int side)
{
    auto bitmap = CGImage::create(side, side);
    return UIImage::imageWithCGImage(bitmap, 1);
}

Json record(const std::string& name, const std::string& title)
{
    // The key must keep this spelling, because the carousel finds the picture address under it; a
    // record without the key stays on the placeholder.
    return Json{{"breviaryimges", "http://img.tarnwick.test/" + name + ".png"}, {"title", title}};
}

class HHCyclicImageViewTest : public nw::test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Square pictures told apart by their side: a 40, b 60, c 80, d 100, e 120.
        int side = 40;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            // The reply holds real PNG bytes, so the picture passes through encoding and decoding
            // before its width is read back.
            transport().onURL(std::string("http://img.tarnwick.test/") + name + ".png",
                              nw::ScriptedTransport::Reply::text(UIImagePNGRepresentation(square(side)), "image/png"));
            side += 20;
        }
        placeholder = UIImage::imageNamed("banner_default");
        // A fatal failure here keeps the test body from running. With a null placeholder, pages()
        // could never answer "placeholder" and the later mismatches would be misleading.
        ASSERT_TRUE(placeholder);
    }

    // A banner narrower than the screen, 300 x 150, in the key window.
    std::shared_ptr<HHCyclicImageView> banner(std::vector<Json> items = {})
    {
        // The view is in the window before it gets its list, since the timer runs only while the
        // view is in a window.
        auto view = UIView::make<HHCyclicImageView>(CGRectMake(10, 64, 300, 150));
        view->delegate = owner;
        window->addSubview(view);
        // An empty argument makes no call at all, which leaves the view exactly as creation built
        // it.
        if (!items.empty()) view->setImageURLArray(std::move(items));
        return view;
    }

    // What each of the three image views shows: the width of a loaded picture (cropped to 2:1, so
    // a 40-point square shows as 40 x 20), "placeholder", or "none".
    std::vector<std::string> pages(const HHCyclicImageView& view)
    {
        std::vector<std::string> out;
        // The order of the checks matters: null is ruled out before the size is read, and the
        // placeholder is recognised by pointer before the 2:1 test could label it by its width.
        // The pointer check relies on a repeated imageNamed call giving the same object.
        for (const auto& page : view.imageViews()) {
            const auto& image = page->image();
            if (!image) out.push_back("none");
            else if (image == placeholder) out.push_back("placeholder");
            else if (image->size().width == 2 * image->size().height)
                out.push_back(std::to_string(static_cast<int>(image->size().width)));
            else out.push_back("uncropped");
        }
        return out;
    }

    // Direction 1 pulls the content 200 points to the left and flings it on, which brings in the
    // next item; -1 does the reverse. The second of clock time lets the page settle and the strip
    // return to the middle before the caller looks.
    void swipe(HHCyclicImageView& view, int direction)
    {
        auto strip = view.mySrollerView();
        strip->beginDragging();
        strip->dragBy({-200.0 * direction, 0});
        strip->endDragging({-1000.0 * direction, 0});
        advance(1);
    }

    // Held by the fixture so that the delegate stays alive for the whole test, whatever kind of
    // reference the view keeps.
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<UIImage> placeholder;
};

using Pages = std::vector<std::string>;

// Checks the bare view before any list is set. The strip is three pages of 300 points, 900 in all,
// and rests at offset 300, the middle page. A content height of 0 leaves nothing to scroll
// vertically.
TEST_F(HHCyclicImageViewTest, CreationBuildsStripBandCaptionAndDots)
{
    auto view = banner();
    auto strip = view->mySrollerView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame(), CGRectMake(0, 0, 300, 150));
    EXPECT_EQ(strip->contentSize(), CGSizeMake(900, 0));
    EXPECT_EQ(strip->contentOffset(), CGPointMake(300, 0));
    EXPECT_TRUE(strip->pagingEnabled);
    EXPECT_FALSE(strip->bounces);
    ASSERT_EQ(view->imageViews().size(), 3u);
    EXPECT_EQ(view->imageViews()[2]->frame(), CGRectMake(600, 0, 300, 150));
    EXPECT_TRUE(view->imageViews()[2]->userInteractionEnabled);

    // The band is 30 points high and sits on the bottom edge: 150 - 30 = 120.
    EXPECT_EQ(view->showView()->frame(), CGRectMake(0, 120, 300, 30));
    EXPECT_EQ(*view->showView()->backgroundColor(), UIColor::blackColor().colorWithAlphaComponent(0.8));
    EXPECT_EQ(view->textLable()->superview(), view->showView());
    EXPECT_EQ(view->pageControl()->superview(), view->showView());
    EXPECT_DOUBLE_EQ(view->pageControl()->alpha(), 0.4);
    EXPECT_FALSE(view->pageControl()->userInteractionEnabled);
    EXPECT_EQ(view->textLable()->font, UIFont::systemFontOfSize(15));
    EXPECT_EQ(view->textLable()->textColor, UIColor::whiteColor());

    EXPECT_TRUE(view->autoSroller());
    EXPECT_DOUBLE_EQ(view->autoSrollerTimerInterval(), 3.0);
    EXPECT_EQ(view->textAliment(), 1);
    // Automatic paging is wished for by default, but with no items there is nothing to page, so no
    // timer exists yet.
    EXPECT_FALSE(view->timer());

    // The band's rows are measured on the 320-point screen.
    struct Case {
        long aliment;
        CGRect caption, dots;
    };
    // The dots end at 310 in each row, ten points short of 320: 230 + 80 or 210 + 100. The row for
    // 2 has to follow the row for 0, because it expects the frames left by the previous value,
    // while the getter still returns 2.
    const Case cases[] = {
        {1, CGRectMake(10, 5, 210, 20), CGRectMake(230, 5, 80, 20)},
        {0, CGRectMake(10, 5, 180, 20), CGRectMake(210, 5, 100, 20)},
        {2, CGRectMake(10, 5, 180, 20), CGRectMake(210, 5, 100, 20)},  // other values keep the frames
    };
    for (const auto& c : cases) {
        view->setTextAliment(c.aliment);
        EXPECT_EQ(view->textLable()->frame(), c.caption) << c.aliment;
        EXPECT_EQ(view->pageControl()->frame(), c.dots) << c.aliment;
        EXPECT_EQ(view->textAliment(), c.aliment);
    }

    view->setHiddenPageControl(true);
    EXPECT_TRUE(view->pageControl()->hidden());
    view->setTextColor(UIColor::redColor());
    EXPECT_EQ(view->textLable()->textColor, UIColor::redColor());
}

TEST_F(HHCyclicImageViewTest, RecordsShowTheirTitlesAndPageByThemselvesAcrossTheEnd)
{
    auto view = banner({record("a", "一"), record("b", "二"), record("c", "三")});
    EXPECT_TRUE(view->isURLImg);
    EXPECT_EQ(view->textLable()->text(), "一");
    EXPECT_EQ(view->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(view->pageControl()->currentPage(), 0);
    // The placeholders go in at once, before any reply has been delivered; the pump below brings
    // the pictures.
    EXPECT_EQ(pages(*view), (Pages{"placeholder", "placeholder", "placeholder"}));
    pump();
    // Item 0 (a, 40) is in the middle, its successor b on the right, and the last item c on the
    // left, so a swipe back from the start already has its picture.
    EXPECT_EQ(pages(*view), (Pages{"80", "40", "60"}));
    ASSERT_TRUE(view->timer());

    // Stops just short of the first fire at 3 s. Each later step of 3 s then reads at 5.9, 8.9 and
    // so on, 2.9 s after a fire, when the animated move has long finished.
    advance(2.9);
    EXPECT_EQ(view->selectIndex(), 0);
    std::vector<std::pair<long, std::string>> seen;
    for (int k = 0; k < 4; ++k) {
        advance(3.0);
        seen.emplace_back(view->selectIndex(), view->textLable()->text());
        EXPECT_EQ(view->pageControl()->currentPage(), view->selectIndex());
        // The strip is back on the middle page after each move, also after the one from item 2 to
        // item 0, so the wrap needs no extra pages.
        EXPECT_EQ(view->mySrollerView()->contentOffset(), CGPointMake(300, 0));
    }
    EXPECT_EQ(seen, (std::vector<std::pair<long, std::string>>{{1, "二"}, {2, "三"}, {0, "一"}, {1, "二"}}));
    EXPECT_EQ(pages(*view), (Pages{"40", "60", "80"}));

    nw::tapView(view);
    ASSERT_EQ(owner->taps.size(), 1u);
    EXPECT_EQ(owner->taps[0].first, 1);
    EXPECT_EQ(owner->taps[0].second, record("b", "二"));
}

TEST_F(HHCyclicImageViewTest, SwipesPageEndlesslyWithThreeRecycledViews)
{
    auto view = banner();
    // Called before any list is set, so the switch does not take and the getter stays true. The
    // same call further down, made with three items, does stop the timer.
    view->setAutoSroller(false);  // without two items the wish is left as it was
    EXPECT_TRUE(view->autoSroller());
    // Plain addresses carry no titles, so the captions come from this separate list, matched by
    // index.
    view->setTitleArray({"t0", "t1"});  // shorter than the list: the third item has no caption
    view->setImageURLArray({"http://img.tarnwick.test/a.png", "http://img.tarnwick.test/b.png",
                            "http://img.tarnwick.test/c.png"});
    EXPECT_TRUE(view->timer());
    view->setAutoSroller(false);
    EXPECT_FALSE(view->timer());
    pump();
    EXPECT_EQ(view->textLable()->text(), "t0");

    struct Step {
        int direction;
        long index;
        Pages pages;
        std::string caption;
    };
    // The steps build on each other, starting from item 0. The first swipe back lands on item 2: b
    // (60) on the left, c (80) in the middle, a (40) on the right, with an empty caption because
    // there is no third title.
    const Step steps[] = {
        {-1, 2, {"60", "80", "40"}, ""},
        {-1, 1, {"40", "60", "80"}, "t1"},
        {1, 2, {"60", "80", "40"}, ""},
        {1, 0, {"80", "40", "60"}, "t0"},
    };
    for (const auto& step : steps) {
        swipe(*view, step.direction);
        pump();
        EXPECT_EQ(view->selectIndex(), step.index) << step.direction;
        EXPECT_EQ(pages(*view), step.pages) << step.index;
        EXPECT_EQ(view->textLable()->text(), step.caption);
        EXPECT_EQ(view->mySrollerView()->contentOffset(), CGPointMake(300, 0));
    }
    // Four swipes have added no views; the same three are reused.
    EXPECT_EQ(view->mySrollerView()->subviews().size(), 3u);

    int blockTaps = 0;
    long blockIndex = -1;
    // One tap reaches both the block and the delegate. The block gets just the index, the delegate
    // also the item.
    view->selcetBlock = [&](long index) {
        ++blockTaps;
        blockIndex = index;
    };
    nw::tapView(view);
    EXPECT_EQ(blockTaps, 1);
    EXPECT_EQ(blockIndex, 0);
    ASSERT_EQ(owner->taps.size(), 1u);
    EXPECT_EQ(owner->taps[0].second, Json("http://img.tarnwick.test/a.png"));
}

TEST_F(HHCyclicImageViewTest, OneItemHasNoTimerAndCannotBeSwiped)
{
    std::vector<Json> five;
    for (const char* name : {"a", "b", "c", "d", "e"}) five.push_back(record(name, name));
    auto view = banner(five);
    ASSERT_TRUE(view->timer());
    // A weak pointer keeps the test from prolonging the timer's life. Being destroyed and being
    // invalidated both count as stopped, hence the two-part check further down.
    std::weak_ptr<NSTimer> running = view->timer();

    view->setImageURLArray({record("d", "四")});
    EXPECT_FALSE(view->timer());
    EXPECT_TRUE(running.expired() || !running.lock()->isValid());
    EXPECT_TRUE(view->autoSroller());  // the wish stays for the next list
    // The content is now one page wide, exactly the width of the strip, so there is no room to
    // swipe.
    EXPECT_EQ(view->mySrollerView()->contentSize(), CGSizeMake(300, 0));
    pump();
    // With a single item, its predecessor and successor are the item itself, so all three views
    // show d.
    EXPECT_EQ(pages(*view), (Pages{"100", "100", "100"}));
    // Ten seconds would cover three intervals if a timer were still running.
    advance(10);
    EXPECT_EQ(view->selectIndex(), 0);

    // An empty list is ignored; a longer one can be swiped again and pages by itself.
    view->setImageURLArray({});
    // The caption shows that the previous one-item list is still in place.
    EXPECT_EQ(view->textLable()->text(), "四");
    view->setImageURLArray({record("a", "一"), record("b", "二")});
    EXPECT_EQ(view->mySrollerView()->contentSize(), CGSizeMake(900, 0));
    ASSERT_TRUE(view->timer());
    // Half a second beyond the 3 s interval leaves time for the move to finish.
    advance(3.5);
    EXPECT_EQ(view->selectIndex(), 1);
}

TEST_F(HHCyclicImageViewTest, PicturesOnWifiOnlyShowPlaceholdersOnACellularNetwork)
{
    // This setting and the network state are looked at together: with the setting on, a cellular
    // network blocks loading. Either one alone does not, as the rest of the test shows.
    NSUserDefaults::standardUserDefaults().setBool(true, "isHavePicture");
    nw::NetworkMonitor::shared().simulate(nw::NetworkConditions::cellular());
    auto view = banner({record("a", "一"), record("b", "二")});
    pump();
    EXPECT_EQ(pages(*view), (Pages{"placeholder", "placeholder", "placeholder"}));
    // The load was not merely discarded: no address was requested at all.
    EXPECT_TRUE(WebImageManager::shared().requestedURLs().empty());
    nw::tapView(view);
    ASSERT_EQ(owner->taps.size(), 1u);
    EXPECT_EQ(owner->taps[0].second, record("a", "一"));

    // A load under way when the phone leaves Wi-Fi does not replace the placeholder.
    nw::NetworkMonitor::shared().simulate(nw::NetworkConditions::wifi());
    // The first call starts loads on Wi-Fi, and the second, on cellular, puts the placeholders
    // back. The pump then gives the earlier loads their chance to finish, and they must not
    // overwrite what the second call showed.
    view->setImageURLArray({record("c", "三"), record("d", "四")});
    nw::NetworkMonitor::shared().simulate(nw::NetworkConditions::cellular());
    view->setImageURLArray({record("c", "三"), record("d", "四")});
    pump();
    EXPECT_EQ(pages(*view), (Pages{"placeholder", "placeholder", "placeholder"}));

    // Without the setting, the cellular network loads too; a picture that does not load leaves
    // the placeholder.
    NSUserDefaults::standardUserDefaults().setBool(false, "isHavePicture");
    // The second record has no picture address. With two items it is both the left and the right
    // neighbour of item 0, so the placeholder appears on both sides of the 40.
    view->setImageURLArray({record("a", "一"), Json{{"title", "无图"}}});
    pump();
    EXPECT_EQ(pages(*view), (Pages{"placeholder", "40", "placeholder"}));
}

TEST_F(HHCyclicImageViewTest, DraggingStopsTheTimerUntilTheFingerLifts)
{
    auto view = banner({record("a", "一"), record("b", "二"), record("c", "三")});
    advance(2);
    auto strip = view->mySrollerView();
    strip->beginDragging();
    EXPECT_FALSE(view->timer());
    // By now six seconds have passed since the start, so the old timer would have fired at 3 s had
    // the drag not stopped it.
    advance(4);
    EXPECT_EQ(view->selectIndex(), 0);
    strip->endDragging();
    ASSERT_TRUE(view->timer());
    // The wait begins anew at the lift, with a full interval: nothing at 2.9 s, a move by 3.4 s.
    // The two seconds before the drag do not count.
    advance(2.9);
    EXPECT_EQ(view->selectIndex(), 0);
    advance(0.5);
    EXPECT_EQ(view->selectIndex(), 1);

    // Switched off, a lift starts nothing.
    view->setAutoSroller(false);
    strip->beginDragging();
    strip->endDragging();
    EXPECT_FALSE(view->timer());
}

TEST_F(HHCyclicImageViewTest, TimerStopsOutsideTheWindowAndWithTheView)
{
    auto view = banner({record("a", "一"), record("b", "二"), record("c", "三")});
    // The longer interval makes the readings below specific: a timer still on the default 3 s
    // would already have paged at 4.5 s.
    view->setAutoSrollerTimerInterval(5);
    view->setAutoSroller(true);
    std::weak_ptr<NSTimer> first = view->timer();
    view->removeFromSuperview();
    EXPECT_FALSE(view->timer());
    EXPECT_TRUE(first.expired() || !first.lock()->isValid());
    advance(20);
    EXPECT_EQ(view->selectIndex(), 0);

    // Coming back to a window starts a new timer without another call, and it waits a full five
    // seconds.
    window->addSubview(view);
    ASSERT_TRUE(view->timer());
    advance(4.5);
    EXPECT_EQ(view->selectIndex(), 0);
    advance(1);
    EXPECT_EQ(view->selectIndex(), 1);

    std::weak_ptr<HHCyclicImageView> weak = view;
    std::weak_ptr<NSTimer> running = view->timer();
    view->removeFromSuperview();
    // After the removal this is the last owner, unless a timer or a pending call holds the view;
    // the expiry check rules that out.
    view.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(running.expired() || !running.lock()->isValid());
    // Runs past the time of the next fire, so that a callback into the destroyed view would show
    // up here.
    advance(10);
}

// Names of bundled pictures need no loading, so the images are in place right after the call and
// no pump is needed.
TEST_F(HHCyclicImageViewTest, ResourcePictureNames)
{
    auto view = banner();
    view->setImageArray({"banner_circle_red", "banner_default", "banner_circle_gray"});
    EXPECT_FALSE(view->isURLImg);
    EXPECT_EQ(view->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(view->imageViews()[0]->image(), UIImage::imageNamed("banner_circle_gray"));
    EXPECT_EQ(view->imageViews()[1]->image(), UIImage::imageNamed("banner_circle_red"));
    EXPECT_EQ(view->imageViews()[2]->image(), placeholder);
    EXPECT_TRUE(view->timer());

    // Here an empty list does clear the carousel, unlike setImageURLArray, which ignores one. The
    // dots, the timer and the tap reports all go.
    view->setImageArray({});
    EXPECT_EQ(view->pageControl()->numberOfPages(), 0);
    EXPECT_FALSE(view->timer());
    nw::tapView(view);
    EXPECT_TRUE(owner->taps.empty());
}

class CustomViewTest : public nw::test::UiTest {};

// The pictures are handed over ready-made, so pointers are enough to tell which one a view shows.
// The caption is a fixed word followed by the zero-based index.
TEST_F(CustomViewTest, SwipesWrapAroundAndNameThePicture)
{
    CustomView::Pictures pictures = {square(2), square(3), square(4)};
    auto view = CustomView::initWithFrame(CGRectMake(0, 64, 320, 200), pictures, true);
    window->addSubview(view);
    auto strip = view->scrollView();
    EXPECT_EQ(strip->contentSize(), CGSizeMake(960, 0));
    EXPECT_EQ(strip->contentOffset(), CGPointMake(320, 0));
    EXPECT_EQ(view->label()->text(), "图片0");
    EXPECT_EQ(view->label()->frame(), CGRectMake(20, 10, 60, 20));
    EXPECT_EQ(view->pageControl()->frame(), CGRectMake(90, 10, 160, 20));
    EXPECT_EQ(view->pageControl()->superview()->frame(), CGRectMake(0, 160, 320, 40));
    EXPECT_EQ(view->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(view->imageViews()[0]->image(), pictures[2]);

    auto swipe = [&](int direction) {
        strip->beginDragging();
        strip->dragBy({-200.0 * direction, 0});
        strip->endDragging({-1000.0 * direction, 0});
        advance(1);
    };
    // Back from item 0 wraps to item 2, with picture 0 now on the right. The two forward swipes
    // below then go 2, 0, 1.
    swipe(-1);
    EXPECT_EQ(view->label()->text(), "图片2");
    EXPECT_EQ(view->pageControl()->currentPage(), 2);
    EXPECT_EQ(view->imageViews()[1]->image(), pictures[2]);
    EXPECT_EQ(view->imageViews()[2]->image(), pictures[0]);
    EXPECT_EQ(strip->contentOffset(), CGPointMake(320, 0));
    swipe(1);
    swipe(1);
    EXPECT_EQ(view->label()->text(), "图片1");
    EXPECT_EQ(view->imageViews()[0]->image(), pictures[0]);
    // This carousel does not page by itself: ten seconds later the caption is the same.
    advance(10);
    EXPECT_EQ(view->label()->text(), "图片1");

    // With false as the last argument the pages are stacked downwards: three of 100 points give a
    // height of 300, and the middle one rests at offset 100.
    auto column = CustomView::initWithFrame(CGRectMake(0, 0, 320, 100), pictures, false);
    EXPECT_EQ(column->scrollView()->contentSize(), CGSizeMake(0, 300));
    EXPECT_EQ(column->imageViews()[2]->frame(), CGRectMake(0, 200, 320, 100));
    EXPECT_EQ(column->scrollView()->contentOffset(), CGPointMake(0, 100));

    // Without pictures the view must still be built, and its caption still names index 0.
    auto empty = CustomView::initWithFrame(CGRectMake(0, 0, 320, 100), {}, true);
    EXPECT_EQ(empty->label()->text(), "图片0");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
