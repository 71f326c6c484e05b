/*
 * Checks the base view class without any controllers: hit testing, layout passes, subview order,
 * coordinate conversion, autoresizing, frame observers and window membership. Small subclasses
 * either override one hook, such as hitTest, or record calls into a log owned by the test.
 * Expected positions are worked out from frames in the parent's coordinates. Layout is deferred,
 * so those tests call pump() to run a turn and check the log before and after it.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ui/view.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using ViewTest = PlatformTest;

// The tag identifies a view in results, so tables and order strings can compare numbers instead of
// pointers.
std::shared_ptr<UIView> tagged(CGRect frame, long tag)
{
    auto v = UIView::make(frame);
    v->tag = tag;
    return v;
}

// Returns a fixed subview for any point inside a band below its bounds, as a row whose button
// hangs out of it.
class OverhangView : public UIView {
public:
    // Must be set before the first hit test, because hitTest uses it without a null check.
    std::shared_ptr<UIView> overhang;
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override
    {
        // The point comes in this view's coordinates and is converted to the overhang's. For (210,
        // 350) in the root, the row at y 300 sees (210, 50), and the overhang at (200, 44) sees
        // (10, 6), inside its 80 by 30. This is asked before the base class, whose own bounds test
        // would reject the point.
        CGPoint local = overhang->convertPointFromView(point, sharedView());
        if (overhang->pointInside(local, event)) return overhang;
        return UIView::hitTest(point, event);
    }
};

// Passes touches through everywhere except its left half.
class PassThroughView : public UIView {
public:
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override
    {
        // In the 320 wide view, x = 300 returns null and the search goes on to the sibling behind,
        // while x = 10 goes to the normal test and hits this view.
        if (point.x >= bounds().size.width / 2) return nullptr;
        return UIView::hitTest(point, event);
    }
};

TEST_F(ViewTest, HitTestingTable)
{
    auto root = tagged(CGRectMake(0, 0, 320, 568), 1);
    auto back = tagged(CGRectMake(0, 0, 320, 100), 2);
    auto front = tagged(CGRectMake(0, 0, 160, 100), 3);  // added later: lies above `back`
    auto hidden = tagged(CGRectMake(0, 100, 320, 50), 4);
    auto faint = tagged(CGRectMake(0, 150, 320, 50), 5);
    auto inert = tagged(CGRectMake(0, 200, 320, 50), 6);
    auto clipped = tagged(CGRectMake(0, 250, 100, 50), 7);
    auto outside = tagged(CGRectMake(150, 0, 50, 50), 8);  // hangs out of `clipped` to the right
    auto row = UIView::make<OverhangView>(CGRectMake(0, 300, 320, 44));
    row->tag = 9;
    row->overhang = tagged(CGRectMake(200, 44, 80, 30), 10);
    auto pass = UIView::make<PassThroughView>(CGRectMake(0, 400, 320, 50));
    pass->tag = 11;
    auto under = tagged(CGRectMake(0, 400, 320, 50), 12);

    root->addSubview(back);
    root->addSubview(front);
    root->addSubview(hidden);
    hidden->setHidden(true);
    root->addSubview(faint);
    faint->setAlpha(0.005);
    root->addSubview(inert);
    inert->userInteractionEnabled = false;
    // Would be found as tag 60 if switching interaction off affected only the view itself and not
    // its subviews.
    inert->addSubview(tagged(CGRectMake(0, 0, 320, 50), 60));
    root->addSubview(clipped);
    clipped->addSubview(outside);
    root->addSubview(row);
    row->addSubview(row->overhang);
    // Added before pass, so it lies behind it with the same frame and receives only what pass lets
    // through.
    root->addSubview(under);
    root->addSubview(pass);
    auto almostFaint = tagged(CGRectMake(0, 0, 10, 10), 13);
    almostFaint->setAlpha(0.01);
    faint->addSubview(almostFaint);

    // The points are in root's coordinates, and a tag of -1 stands for no view hit at all.
    struct Case {
        CGPoint p;
        long tag;
    } cases[] = {
        {{10, 10}, 3},    // front-most sibling wins
        {{200, 10}, 2},   // outside `front`, inside `back`
        {{10, 120}, 1},   // hidden view skipped
        {{10, 160}, 1},   // alpha below 0.01 skipped with its subtree
        {{10, 210}, 1},   // interaction off: neither it nor its subview
        {{160, 260}, 1},  // a subview outside its parent's bounds is not reached
        {{10, 260}, 7},
        {{210, 350}, 10},  // the overridden hitTest reaches below its own bounds
        {{10, 320}, 9},
        {{300, 420}, 12},  // nil from the override lets the view behind take it
        {{10, 420}, 11},
        {{320, 10}, -1},  // the right edge is outside
    };
    for (const auto& c : cases) {
        auto hit = root->hitTest(c.p, nullptr);
        EXPECT_EQ(hit ? hit->tag : -1, c.tag) << NSStringFromCGPoint(c.p);
    }
}

// Records each layout by name. The log pointer is used unchecked, so it must be set before the
// first layout pass.
class CountingView : public UIView {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void(CountingView&)> onLayout;
    void layoutSubviews() override
    {
        log->push_back(name);
        if (onLayout) onLayout(*this);
    }
};

TEST_F(ViewTest, LayoutPassRunsOncePerTurnTopDownForMarkedViews)
{
    std::vector<std::string> log;
    // The log is attached straight after creation. Layout waits for a later turn, so no pass can
    // run before that.
    auto make = [&](std::string name) {
        auto v = UIView::make<CountingView>(CGRectMake(0, 0, 100, 100));
        v->log = &log;
        v->name = std::move(name);
        return v;
    };
    auto parent = make("parent");
    auto child = make("child");
    auto grandchild = make("grandchild");
    auto other = make("other");
    parent->addSubview(child);
    child->addSubview(grandchild);
    // Runs the passes caused by creating and nesting the views, so the log below starts from a
    // state with no marks.
    pump();
    log.clear();

    // The grandchild is marked first but laid out after parent, its ancestor, and marking it twice
    // gives one entry. The child between them was never marked and does not appear.
    grandchild->setNeedsLayout();
    other->setNeedsLayout();
    parent->setNeedsLayout();
    grandchild->setNeedsLayout();
    EXPECT_TRUE(log.empty());  // nothing until the turn
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"other", "parent", "grandchild"}));  // roots in marking order

    // A size change marks; a move does not. layoutIfNeeded lays out at once.
    log.clear();
    child->setFrame(CGRectMake(5, 5, 100, 100));
    pump();
    EXPECT_TRUE(log.empty());
    // The width goes from 100 to 90, which marks the child. layoutIfNeeded() uses that mark up, so
    // the pump() after it adds no second entry.
    child->setFrame(CGRectMake(5, 5, 90, 100));
    child->layoutIfNeeded();
    EXPECT_EQ(log, std::vector<std::string>{"child"});
    pump();
    EXPECT_EQ(log, std::vector<std::string>{"child"});

    // A mark made during layout waits for the next turn instead of looping in this one.
    log.clear();
    // Passes one and two mark the view again and the third does not, so the loop runs out of work
    // at exactly three. Without that limit runUntilIdle() would never return.
    int passes = 0;
    parent->onLayout = [&](CountingView& v) {
        if (++passes < 3) v.setNeedsLayout();
    };
    parent->setNeedsLayout();
    loop().runUntilIdle();
    EXPECT_EQ(passes, 3);
}

TEST_F(ViewTest, SubviewOrderOperations)
{
    auto root = UIView::make();
    auto a = tagged(CGRectZero, 1), b = tagged(CGRectZero, 2), c = tagged(CGRectZero, 3), d = tagged(CGRectZero, 4);
    // Spells the tags from back to front, so the last digit is the view on top.
    auto order = [&] {
        std::string s;
        for (auto& v : root->subviews()) s += std::to_string(v->tag);
        return s;
    };
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubview(c, 0);
    EXPECT_EQ(order(), "312");
    // Above means directly in front of the given sibling: 4 goes right after 3, not to the top.
    root->insertSubviewAbove(d, c);
    EXPECT_EQ(order(), "3412");
    root->bringSubviewToFront(c);
    EXPECT_EQ(order(), "4123");
    root->sendSubviewToBack(b);
    EXPECT_EQ(order(), "2413");
    root->exchangeSubviewAtIndex(0, 3);
    EXPECT_EQ(order(), "3412");
    // Taking 2 out of 3412 leaves 341, and putting it just behind 4 gives 3241. The view is moved,
    // not listed twice.
    root->insertSubviewBelow(b, d);  // already a subview: moves
    EXPECT_EQ(order(), "3241");
    root->addSubview(d);  // re-adding brings to the top
    EXPECT_EQ(order(), "3214");

    auto other = UIView::make();
    other->addSubview(a);  // moves between parents
    EXPECT_EQ(order(), "324");
    EXPECT_EQ(a->superview(), other);
    // The view a is already inside other, so accepting this would make each the ancestor of the
    // other and any walk through the tree endless.
    a->addSubview(other);  // a cycle is refused
    EXPECT_TRUE(a->subviews().empty());

    a->tag = 1213;
    // The search goes down from the view it is called on, so root no longer finds a after its move
    // to other.
    EXPECT_EQ(other->viewWithTag(1213), a);
    EXPECT_EQ(root->viewWithTag(1213), nullptr);
    root->removeAllSubviews();
    EXPECT_TRUE(root->subviews().empty());
    EXPECT_EQ(b->superview(), nullptr);
}

TEST_F(ViewTest, RotatedViewFrameIsBoundingBoxAndCoordinatesConvert)
{
    auto root = UIView::make(CGRectMake(0, 0, 320, 568));
    auto bar = UIView::make(CGRectMake(100, 200, 100, 20));
    root->addSubview(bar);
    // The turn is about the centre (150, 210) and swaps the sides to 20 by 100, so the frame
    // starts at 150 - 10 = 140 and 210 - 50 = 160. The bounds keep their unrotated size. The
    // tolerances are needed because the cosine of the rounded angle is not exactly zero.
    bar->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
    CGRect f = bar->frame();
    EXPECT_NEAR(f.origin.x, 140, 1e-9);
    EXPECT_NEAR(f.origin.y, 160, 1e-9);
    EXPECT_NEAR(f.size.width, 20, 1e-9);
    EXPECT_NEAR(f.size.height, 100, 1e-9);
    EXPECT_EQ(bar->bounds(), CGRectMake(0, 0, 100, 20));
    // The bar's top-left corner turned a quarter clockwise about its centre (150, 210).
    CGPoint corner = bar->convertPointToView({0, 0}, root);
    // The corner lies at (-50, -10) from the centre. With y pointing down, a clockwise quarter
    // turn makes that (10, -50), which gives (160, 160).
    EXPECT_NEAR(corner.x, 160, 1e-9);
    EXPECT_NEAR(corner.y, 160, 1e-9);
    CGPoint back = bar->convertPointFromView(corner, root);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    bar->setTransform(CGAffineTransformIdentity);
    // The exact frame returns because the transform is kept apart from centre and bounds and never
    // changes them.
    EXPECT_EQ(bar->frame(), CGRectMake(100, 200, 100, 20));

    // Nested views with a scrolled bounds origin.
    auto scroller = UIView::make(CGRectMake(0, 64, 320, 400));
    root->addSubview(scroller);
    // A bounds origin of 300 shifts the content up by 300. The cell at 350 therefore shows at 350
    // - 300 + 64 = 114 in the root. Going back, y = 120 becomes 120 - 64 + 300 - 350 = 6 in the
    // cell.
    scroller->setBounds(CGRectMake(0, 300, 320, 400));
    auto cell = UIView::make(CGRectMake(0, 350, 320, 44));
    scroller->addSubview(cell);
    EXPECT_EQ(cell->convertRectToView(cell->bounds(), root), CGRectMake(0, 114, 320, 44));
    EXPECT_EQ(root->convertPointToView({10, 120}, cell), CGPointMake(10, 6));
}

TEST_F(ViewTest, FrameObserverSeesOldAndNewAndAutoresizingFollowsTheParent)
{
    auto parent = UIView::make(CGRectMake(0, 0, 320, 480));
    auto stretch = UIView::make(CGRectMake(10, 10, 300, 40));
    stretch->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    auto pinned = UIView::make(CGRectMake(0, 430, 320, 50));
    pinned->autoresizingMask = UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleWidth;
    auto fixed = UIView::make(CGRectMake(5, 5, 10, 10));
    parent->addSubview(stretch);
    parent->addSubview(pinned);
    parent->addSubview(fixed);

    std::vector<std::pair<CGRect, CGRect>> seen;
    int token = parent->addFrameObserver([&](CGRect o, CGRect n) { seen.emplace_back(o, n); });
    // The parent grows by 55 in width and 187 in height. A flexible width takes the 55, so 300
    // becomes 355 and 320 becomes 375. The flexible top margin takes the 187 and moves 430 to 617,
    // keeping the bottom distance at zero. Without a mask the frame stays as it was.
    parent->setFrame(CGRectMake(0, 0, 375, 667));
    // Stops the test here on a wrong count, since the next lines index into the list.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, CGRectMake(0, 0, 320, 480));
    EXPECT_EQ(seen[0].second, CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(stretch->frame(), CGRectMake(10, 10, 355, 40));
    EXPECT_EQ(pinned->frame(), CGRectMake(0, 617, 375, 50));
    EXPECT_EQ(fixed->frame(), CGRectMake(5, 5, 10, 10));
    parent->removeFrameObserver(token);
    // Moving the centre changes the frame again, so a count still at one shows that the observer
    // is really gone.
    parent->setCenter({0, 0});
    EXPECT_EQ(seen.size(), 1u);
}

class Editor : public UIView {
public:
    bool canBecomeFirstResponder() const override { return true; }
};

// Logs "in" or "out" depending on whether a window is set when the callback runs, which shows that
// window() is already up to date by then.
class MoveLog : public UIView {
public:
    std::vector<std::string>* log = nullptr;
    void didMoveToWindow() override { log->push_back(window() ? "in" : "out"); }
};

TEST_F(ViewTest, WindowMembershipEndEditingAndSizeToFit)
{
    auto window = UIView::make<UIWindow>(CGRectMake(0, 0, 320, 568));
    window->makeKeyAndVisible();
    EXPECT_EQ(UIWindow::keyWindow(), window);
    std::vector<std::string> log;
    auto panel = UIView::make(CGRectMake(0, 0, 100, 100));
    auto mover = UIView::make<MoveLog>();
    mover->log = &log;
    panel->addSubview(mover);
    // Joining a panel that is in no window is no change of window, so nothing is logged. When the
    // panel itself is added or removed, its descendants are told as well.
    EXPECT_TRUE(log.empty());
    window->addSubview(panel);
    EXPECT_EQ(mover->window(), window);
    panel->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"in", "out"}));

    auto field = UIView::make<Editor>();
    panel->addSubview(field);
    // A view can become first responder while its panel is outside the window. endEditing() looks
    // only at the window's own tree, so it fails until the panel is added back.
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(window->endEditing(true));  // not inside the window
    window->addSubview(panel);
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(UIView::make()->becomeFirstResponder());
    field->becomeFirstResponder();
    panel->removeFromSuperview();  // leaving the tree resigns
    EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);

    auto plain = UIView::make(CGRectMake(3, 4, 50, 60));
    // A plain view has no content to measure, so it keeps its size.
    plain->sizeToFit();
    EXPECT_EQ(plain->frame(), CGRectMake(3, 4, 50, 60));
    // Hiding the key window also takes its key status away.
    window->setHidden(true);
    EXPECT_EQ(UIWindow::keyWindow(), nullptr);
    // Clears the window state shared by the whole process, so that later tests do not find this
    // window.
    UIWindow::resetAll();
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
