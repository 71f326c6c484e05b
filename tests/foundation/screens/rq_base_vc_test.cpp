/*
 * Tests the base screen classes, their cells and the views loaded from nibs. A test makes a
 * screen, puts it in the fixture's window when it needs touches or a real appearance, and then
 * calls advance or pump, so that transitions and layout are done before anything is read. The
 * screen profile is shared state: the first test switches it per case and puts it back before it
 * reads fixed 320-wide frames. The back tests depend on how the bar's views are stacked, because a
 * tap goes to the topmost button and not to the arrow below it.
 */
#include <gtest/gtest.h>

#include "foundation/screens/base_cells.hpp"
#include "foundation/screens/base_screens.hpp"
#include "foundation/screens/rq_base_vc.hpp"
#include "platform/core/log.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/touch.hpp"
#include "platform/ui/window.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

// Counts the calls and still runs the base back(), so a test can check both that a touch came
// through once and that the screen really went away.
class CountingScreen : public RQBaseVC {
public:
    int backs = 0;
    void back() override
    {
        ++backs;
        RQBaseVC::back();
    }
};

using NewerScreenTest = nw::test::UiTest;

TEST_F(NewerScreenTest, BarPartsAndTextSizesByScreenClass)
{
    struct Case {
        nw::ScreenProfile profile;
        CGFloat title, button;
    };
    // Title and button sizes step together: 20/15, 21/16 and 22/17. The zoomed 5.5 profile keeps
    // the sizes of the unzoomed one, and phone35 shares those of phone4.
    for (const Case& c : {Case{nw::ScreenProfile::phone4(), 20, 15}, Case{nw::ScreenProfile::phone47(), 21, 16},
                          Case{nw::ScreenProfile::phone55(), 22, 17}, Case{nw::ScreenProfile::phone55Zoomed(), 22, 17},
                          Case{nw::ScreenProfile::phone35(), 20, 15}}) {
        // The profile is switched before the screen is made, so that fonts and frames are built
        // for the case under test.
        UIScreen::setProfile(c.profile);
        const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
        SCOPED_TRACE(W);
        auto screen = UIViewController::make<RQBaseVC>();
        screen->view()->setFrame(UIScreen::mainScreen()->bounds());
        EXPECT_EQ(screen->titleLable()->font.pointSize(), c.title);
        EXPECT_EQ(screen->titleLeftButton()->titleLabel()->font.pointSize(), c.button);
        EXPECT_EQ(screen->rightBtn()->titleLabel()->font.pointSize(), c.button);
        EXPECT_EQ(screen->otherBtn()->titleLabel()->font.pointSize(), c.button);
        // Worked at a width of 320: the title runs from 64 to 256, the other button from 225 to
        // 265 and the right button from 275 to 315, which leaves 5 points to the edge.
        EXPECT_EQ(screen->titleLable()->frame(), (CGRect{{64, 20}, {W - 128, 44}}));
        EXPECT_EQ(screen->otherBtn()->frame(), (CGRect{{W - 95, 22}, {40, 40}}));
        EXPECT_EQ(screen->rightBtn()->frame(), (CGRect{{W - 45, 22}, {40, 40}}));
    }
    // The checks from here on use absolute frames for a 320-wide screen, so the last profile of
    // the loop must not stay in force.
    UIScreen::setProfile(nw::ScreenProfile::phone4());

    auto screen = UIViewController::make<RQBaseVC>();
    screen->setTitleString("设置");
    const auto& subviews = screen->view()->subviews();
    // Subviews are ordered back to front. The title's left button comes last, so it lies over the
    // arrow and takes its touches. The assertion also stops the test before an index could run
    // past the end.
    ASSERT_EQ(subviews.size(), 6u);
    EXPECT_EQ(subviews[0], screen->customBarView());
    EXPECT_EQ(subviews[1], screen->leftBtn());
    EXPECT_EQ(subviews[2], screen->rightBtn());
    EXPECT_EQ(subviews[3], screen->otherBtn());
    EXPECT_EQ(subviews[4], screen->titleLable());
    EXPECT_EQ(subviews[5], screen->titleLeftButton());
    EXPECT_EQ(screen->titleLable()->text(), "设置");
    EXPECT_EQ(screen->view()->backgroundColor(), UIColor::whiteColor());
    EXPECT_EQ(screen->customBarView()->frame(), (CGRect{{0, 0}, {320, 64}}));
    ASSERT_EQ(screen->customBarView()->subviews().size(), 1u);
    // The line is one point high at y = 63, the last point inside the 64-point bar.
    EXPECT_EQ(screen->customBarView()->subviews()[0]->frame(), (CGRect{{0, 63}, {320, 1}}));
    EXPECT_EQ(screen->customBarView()->subviews()[0]->backgroundColor(), UIColor::colorWithRGB(0xEEEEEE));
    EXPECT_TRUE(screen->leftBtn()->imageForState(UIControlStateNormal));

    screen->rightBtnNormal("btn_fenxiang", "btn_back");
    EXPECT_FALSE(screen->rightBtn()->hidden());
    EXPECT_EQ(screen->rightBtn()->imageForState(UIControlStateSelected), UIImage::imageNamed("btn_back"));
    screen->redTheme();
    EXPECT_EQ(screen->customBarView()->backgroundColor(), UIColor::colorWithRGB(0xB6292F));
    // The theme reaches beyond the screen: the status bar style is set on the shared application.
    EXPECT_EQ(UIApplication::sharedApplication()->statusBarStyle(), UIStatusBarStyleLightContent);
    // Despite its name this call changes state: it hides the custom bar.
    screen->hidden();
    EXPECT_TRUE(screen->customBarView()->hidden());
}

TEST_F(NewerScreenTest, BackPopsOrDismissesOnceAndCanBeRemoved)
{
    // The host presents the navigation controller, so back has two ways to go: a pushed screen can
    // be popped, and the root, with nothing below it, can only be dismissed.
    auto host = UIViewController::make();
    window->setRootViewController(host);
    advance(1);
    auto root = UIViewController::make<CountingScreen>();
    auto navigation = UINavigationController::withRootViewController(root);
    navigation->setNavigationBarHidden(true, false);
    host->presentViewController(navigation, false);
    advance(1);
    auto pushed = UIViewController::make<CountingScreen>();
    navigation->pushViewController(pushed, false);
    advance(1);

    // The touch lands on the button over the arrow; back runs once.
    EXPECT_EQ(nw::tapView(pushed->leftBtn()), pushed->titleLeftButton());
    advance(1);
    EXPECT_EQ(pushed->backs, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // The arrow itself (under the cover button) is wired the same, once.
    EXPECT_EQ(root->leftBtn()->actionsForTarget(root.get(), UIControlEventTouchUpInside),
              (std::vector<std::string>{"back"}));

    // The tap below aims at the arrow but lands on the cover button, so removal has to unhook that
    // button too for the count to stay 0.
    root->removeBackEventTouch();
    nw::tapView(root->leftBtn());
    advance(1);
    EXPECT_EQ(root->backs, 0);
    EXPECT_EQ(host->presentedViewController(), navigation);

    root->addBackEventTouch();
    nw::tapView(root->leftBtn());
    advance(1);
    // The count is 1 although two buttons are wired, because one touch reaches only one of them.
    EXPECT_EQ(root->backs, 1);
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(NewerScreenTest, KeyboardGoesAwayWhenTheScreenShows)
{
    auto screen = UIViewController::make<RQBaseVC>();
    window->setRootViewController(screen);
    advance(1);
    auto field = UIView::make<UITextField>(CGRect{{10, 100}, {200, 30}});
    screen->view()->addSubview(field);
    // A field can take the keyboard only inside a window. Were this not asserted, the last check
    // would pass without testing anything.
    ASSERT_TRUE(field->becomeFirstResponder());
    screen->viewWillAppear(false);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(NewerScreenTest, TablesFindAndSeparatorsFromTheEdge)
{
    auto screen = UIViewController::make<RQBaseVC>();
    auto table = UITableView::withStyle(CGRect{{0, 64}, {320, 504}}, UITableViewStylePlain);
    auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "c");
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    cell->contentView()->addSubview(button);
    table->addSubview(cell);
    EXPECT_EQ(screen->tableView(button), table);  // content view, cell, table
    auto deeper = UIView::make();
    // One more level puts the table out of reach: the three superviews looked at are now the
    // button, the content view and the cell.
    button->addSubview(deeper);
    EXPECT_FALSE(screen->tableView(deeper));  // the table is four levels up
    EXPECT_FALSE(screen->tableView(UIView::make()));

    screen->willDisplayCell(*table, cell, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(cell->separatorInset, UIEdgeInsets{});
    EXPECT_EQ(cell->layoutMargins, UIEdgeInsets{});
}

TEST_F(NewerScreenTest, BaseTableShowsOneEmptyRowPerElement)
{
    auto screen = UIViewController::make<BaseTableViewController>();
    window->setRootViewController(screen);
    advance(1);
    auto table = screen->tableViewDefault;
    ASSERT_TRUE(table);
    // The table starts right below the 64-point bar and ends at 64 + 504 = 568.
    EXPECT_EQ(table->frame(), (CGRect{{0, 64}, {320, 504}}));
    EXPECT_EQ(table->separatorStyle, UITableViewCellSeparatorStyleNone);
    // The elements are of different kinds on purpose, since only their number decides how many
    // rows there are.
    screen->arrData = {1, std::string("two"), 3.0};
    table->reloadData();
    // Cells are built during layout, so visibleCells has to wait for this.
    pump();
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    auto cells = table->visibleCells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->reuseIdentifier(), "Cell");

    nw::tapView(cells[1]);
    advance(1);
    // A tapped row does not stay selected.
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

// The static name is the key that fromNib uses to find the registered builder.
class PrizeTagView : public QJNibView {
public:
    static constexpr const char* kNibName = "PrizeTagView";
    std::shared_ptr<UILabel> label;
};

// No builder is registered under this name, which sends fromNib down its fallback path.
class MissingNibView : public QJNibView {
public:
    static constexpr const char* kNibName = "MissingNibView";
};

TEST_F(NewerScreenTest, BaseCellsAndNibViews)
{
    nw::registerNib("PrizeTagView", [](const std::shared_ptr<void>&) -> std::vector<std::shared_ptr<UIView>> {
        // Built at 100 by 30 while the caller asks for 80 by 20, so the check on the frame shows
        // that the requested one wins.
        auto view = UIView::make<PrizeTagView>(CGRect{{0, 0}, {100, 30}});
        view->label = UIView::make<UILabel>(CGRect{{0, 0}, {100, 30}});
        view->addSubview(view->label);
        return {view};
    });
    auto tag = QJNibView::fromNib<PrizeTagView>(CGRect{{5, 6}, {80, 20}});
    ASSERT_TRUE(tag);
    EXPECT_TRUE(tag->label);
    EXPECT_EQ(tag->frame(), (CGRect{{5, 6}, {80, 20}}));

    // Has to exist before the call below in order to catch the line it logs.
    nw::LogCapture log;
    // Without a nib the caller still gets an instance with the requested frame, not null, and the
    // log names the class.
    auto missing = QJNibView::fromNib<MissingNibView>(CGRect{{0, 0}, {50, 50}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->frame(), (CGRect{{0, 0}, {50, 50}}));
    EXPECT_TRUE(log.contains("MissingNibView"));

    auto cell = UITableViewCell::withStyle<RQBaseCell>(UITableViewCellStyleDefault, "push");
    ASSERT_TRUE(cell->lineView());
    EXPECT_EQ(cell->lineView()->frame(), (CGRect{{0, 43}, {320, 1}}));
    // The line sits at 43 for the default height of 44. Growing the cell to 60 leaves it there and
    // does not move it to 59.
    cell->setFrame(CGRect{{0, 0}, {320, 60}});
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->lineView()->frame().origin.y, 43);
    EXPECT_EQ(cell->lineView()->backgroundColor(), UIColor::colorWithRGB(0xEEEEEE));
    EXPECT_FALSE(RQBaseCell::creatCellWithTableView(nullptr));

    QJBaseCell news;
    EXPECT_EQ(news.getMarkStr(3), "专题");
    EXPECT_EQ(news.getMarkStr(11), "专题");
    EXPECT_EQ(news.getMarkStr(12), "普通");
    EXPECT_FALSE(news.getMarkImg(10));
    EXPECT_EQ(news.getMarkImgBgColor(0), news.getMarkImgBgColor(1));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
