/*
 * Checks three ways in which objects are found and called at run time: views made by registered
 * nib builders, pages supplied by a data source, and a menu action sent to the first responder. A
 * builder sets outlets and subviews first, and the loader wakes the views afterwards, parent
 * before child. The page container asks one object for the neighbouring pages and reports its
 * turns to that same object, whose log then shows the order. The menu test uses a view that
 * accepts a single action name, so both an answered and an unanswered action can be seen.
 */
#include <string>
#include <vector>

#include "platform/ui/label.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/page_view_controller.hpp"
#include "tests/support/ui_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

using BuildersPagesMenuTest = UiTest;

// Reads its label's text while waking, so it works only if the builder has already set the outlet.
class NewsCell : public UIView {
public:
    std::shared_ptr<UILabel> titleLabel;
    std::vector<std::string> awakeOrder;
    void awakeFromNib() override { awakeOrder.push_back("cell:" + titleLabel->text()); }
};

class AwakeLabel : public UILabel {
public:
    // Points into the cell's own list so that both views write to one sequence. The builder must
    // set it before waking, since awakeFromNib uses it without a null check.
    std::vector<std::string>* order = nullptr;
    void awakeFromNib() override { order->push_back("label"); }
};

TEST_F(BuildersPagesMenuTest, NibBuildersMakeOutletsThenAwakeParentsFirst)
{
    registerNib("ThreeNewsCell", [](const std::shared_ptr<void>&) {
        auto cell = UIView::make<NewsCell>(CGRectMake(0, 0, 320, 100));
        auto label = UIView::make<AwakeLabel>(CGRectMake(10, 10, 300, 20));
        label->order = &cell->awakeOrder;
        label->setText("标题");
        label->tag = 101;
        cell->titleLabel = label;
        cell->addSubview(label);
        // Only the top-level view is returned. The label has to be reached through the view tree
        // to be woken.
        return std::vector<std::shared_ptr<UIView>>{cell};
    });
    auto objects = loadNibNamed("ThreeNewsCell", nullptr);
    ASSERT_EQ(objects.size(), 1u);
    auto cell = std::dynamic_pointer_cast<NewsCell>(objects.front());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->awakeOrder, (std::vector<std::string>{"cell:标题", "label"}));
    EXPECT_EQ(cell->viewWithTag(101), cell->titleLabel);
    // An unknown nib name gives an empty list, while an unknown class name further down gives
    // null.
    EXPECT_TRUE(loadNibNamed("Missing", nullptr).empty());

    registerClass("ScanViewController", [] { return UIViewController::make(); });
    EXPECT_TRUE(std::dynamic_pointer_cast<UIViewController>(makeObjectOfClass("ScanViewController")));
    EXPECT_EQ(makeObjectOfClass("NoSuchController"), nullptr);

    auto controller = UIViewController::make();
    controller->nibName = "ThreeNewsCell";
    // The controller gets its view from the builder registered under nibName, which the cast to
    // the cell's type proves.
    EXPECT_TRUE(std::dynamic_pointer_cast<NewsCell>(controller->view()));
}

class Book : public UIPageViewControllerDataSource, public UIPageViewControllerDelegate {
public:
    std::vector<std::shared_ptr<UIViewController>> pages;
    std::vector<std::string> log;
    // Finds a page by address and gives -1 for a controller that is not in the book. Both data
    // source methods below must allow for that value.
    long indexOf(UIViewController& c)
    {
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].get() == &c) return static_cast<long>(i);
        return -1;
    }
    std::shared_ptr<UIViewController> viewControllerBeforeViewController(UIPageViewController&, UIViewController& c) override
    {
        long i = indexOf(c);
        // Greater than zero rules out the first page and the -1 of an unknown controller in one
        // test.
        return i > 0 ? pages[i - 1] : nullptr;
    }
    std::shared_ptr<UIViewController> viewControllerAfterViewController(UIPageViewController&, UIViewController& c) override
    {
        long i = indexOf(c);
        // Without the check for i >= 0, an unknown controller would give -1 + 1 = 0 and so the
        // first page. The cast keeps the comparison signed.
        return i >= 0 && i + 1 < static_cast<long>(pages.size()) ? pages[i + 1] : nullptr;
    }
    void willTransitionToViewControllers(UIPageViewController&, const std::vector<std::shared_ptr<UIViewController>>& p) override
    {
        log.push_back("will " + std::to_string(indexOf(*p.front())));
    }
    void didFinishAnimating(UIPageViewController&, bool, const std::vector<std::shared_ptr<UIViewController>>&, bool completed) override
    {
        log.push_back(completed ? "completed" : "cancelled");
    }
};

TEST_F(BuildersPagesMenuTest, PageContainerTurnsThroughItsDataSource)
{
    auto book = std::make_shared<Book>();
    for (int i = 0; i < 3; ++i) book->pages.push_back(UIViewController::make());
    auto pvc = UIPageViewController::withStyle(UIPageViewControllerTransitionStylePageCurl,
                                               UIPageViewControllerNavigationOrientationHorizontal,
                                               UIPageViewControllerSpineLocationMin);
    pvc->dataSource = book;
    pvc->delegate = book;
    pvc->setViewControllers({book->pages[0]}, UIPageViewControllerNavigationDirectionForward, false, nullptr);
    window->setRootViewController(pvc);
    pump();
    EXPECT_TRUE(book->pages[0]->isAppeared());

    EXPECT_FALSE(pvc->turnBack());  // no page before the first
    EXPECT_TRUE(book->log.empty());
    // A cancelled turn still announces page 1 before it is called off, so it leaves "will 1" and
    // "cancelled" in the log and page 0 in place.
    EXPECT_FALSE(pvc->turnCancelled(true));
    EXPECT_EQ(pvc->viewControllers().front(), book->pages[0]);
    EXPECT_TRUE(pvc->turnForward());
    pump();
    EXPECT_EQ(book->log, (std::vector<std::string>{"will 1", "cancelled", "will 1", "completed"}));
    EXPECT_EQ(pvc->viewControllers().front(), book->pages[1]);
    EXPECT_FALSE(book->pages[0]->isAppeared());
    // A completed turn also takes the old page out of the container, not just off the screen.
    EXPECT_EQ(book->pages[0]->parentViewController(), nullptr);
    EXPECT_EQ(book->pages[1]->view()->superview(), pvc->view());
}

class NoteTaker : public UIView {
public:
    std::vector<std::string> notes;
    bool canBecomeFirstResponder() const override { return true; }
    bool performAction(const std::string& action, const std::shared_ptr<void>&) override
    {
        // Returning false tells the caller that this view does not answer the action. That result
        // is what the menu passes back for "share:" below.
        if (action != "addNote:") return false;
        notes.push_back(action);
        return true;
    }
};

TEST_F(BuildersPagesMenuTest, MenuItemReachesTheFirstResponderThatAnswersIt)
{
    auto reader = UIView::make<NoteTaker>(CGRectMake(0, 0, 320, 400));
    window->addSubview(reader);
    // The menu sends its action to the first responder, so the reader must take that role before
    // performAction is called.
    reader->becomeFirstResponder();
    auto menu = UIMenuController::sharedMenuController();
    menu->menuItems = {{"加入笔记", "addNote:"}};
    menu->setTargetRect(CGRectMake(10, 10, 50, 20), reader);
    menu->setMenuVisible(true);
    EXPECT_TRUE(menu->performAction("addNote:"));
    // Performing the action also closes the menu; the test never hides it itself.
    EXPECT_FALSE(menu->menuVisible());
    EXPECT_EQ(reader->notes.size(), 1u);
    EXPECT_FALSE(menu->performAction("share:"));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
