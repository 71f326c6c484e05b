/*
 * Opens a photo browser from a delegate or from a fixed list, then checks what it records about
 * itself, how it pages and how it can be left. The first test follows one browser from its start
 * index through a drag to the next photo and a closing tap. The last one runs a table of ways to
 * show a browser against ways to close it, and expects the same end state in every row. Showing,
 * paging and closing are animated, so the clock has to advance before their results are checked.
 */
#include "platform/ui/photo_browser.hpp"

#include <gtest/gtest.h>

#include "platform/ui/image_view.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::PhotoBrowser;
using nw::PhotoBrowserPhoto;
using nw::test::UiTest;

// A data source with three photos that also logs, in order, the indexes the browser reports as
// displayed.
struct Album : nw::PhotoBrowserDelegate {
    std::vector<std::string> urls{"http://img/1.jpg", "http://img/2.jpg", "http://img/3.jpg"};
    std::vector<std::size_t> shown;
    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return urls.size(); }
    std::optional<PhotoBrowserPhoto> photoAtIndex(PhotoBrowser&, std::size_t i) override
    {
        // An index past the end gives no photo instead of an error; the test below relies on this
        // when it asks for index 3 of three.
        if (i >= urls.size()) return std::nullopt;
        return PhotoBrowserPhoto::photoWithURL(urls[i]);
    }
    void didDisplayPhotoAtIndex(PhotoBrowser&, std::size_t i) override { shown.push_back(i); }
};

class PhotoBrowserTest : public UiTest {};

TEST_F(PhotoBrowserTest, DataSourceBrowserRecordsItsPhotosAndStartIndexAndPages)
{
    auto album = std::make_shared<Album>();
    auto browser = PhotoBrowser::withDelegate(album);
    browser->displayActionButton = false;
    browser->setCurrentPhotoIndex(7);
    EXPECT_EQ(browser->currentIndex(), 2u) << "held within the photos";
    EXPECT_FALSE(browser->photoAtIndex(3));
    // The index is set before the browser is shown, so it becomes the recorded start index and the
    // first page offset: page 1 of 320-point pages lies at x = 320.
    browser->setCurrentPhotoIndex(1);
    browser->showInKeyWindow();

    ASSERT_EQ(PhotoBrowser::openedBrowsers().size(), 1u);
    const auto& r = PhotoBrowser::openedBrowsers()[0];
    EXPECT_EQ(r.urls, album->urls);
    EXPECT_EQ(r.startIndex, 1u);
    EXPECT_FALSE(r.actionButton);
    EXPECT_EQ(browser->pagingScrollView()->contentOffset().x, 320);

    auto pager = browser->pagingScrollView();
    pager->beginDragging();
    // A drag of 200 points to the left covers more than half of a 320-point page, so the release
    // settles on the next photo once the clock has run.
    pager->dragBy({-200, 0});
    pager->endDragging();
    advance(1);
    EXPECT_EQ(browser->currentIndex(), 2u);
    // The first entry comes from opening at index 1, the second from the drag. The indexes set
    // before the browser was shown leave no entry.
    EXPECT_EQ(album->shown, (std::vector<std::size_t>{1, 2}));

    nw::tapAt({160, 300});
    advance(1);
    EXPECT_FALSE(browser->isShownInWindow()) << "a tap closes it";
}

TEST_F(PhotoBrowserTest, OnePhotoFromItsSourceView)
{
    auto thumb = UIView::make<UIImageView>(CGRectMake(10, 10, 60, 60));
    window->addSubview(thumb);
    PhotoBrowserPhoto photo = PhotoBrowserPhoto::photoWithURL("http://img/avatar.png");
    photo.sourceView = thumb;
    auto browser = PhotoBrowser::withPhotos({photo});
    browser->showInKeyWindow();
    ASSERT_EQ(PhotoBrowser::openedBrowsers().size(), 1u);
    // The record holds source views by weak pointer, so one has to be locked before it can be
    // compared.
    EXPECT_EQ(PhotoBrowser::openedBrowsers()[0].sourceViews.at(0).lock(), thumb);
    EXPECT_EQ(browser->view()->superview(), window);
}


TEST_F(PhotoBrowserTest, EveryBrowserCarriesItsOwnWayOut)
{
    // Guards the way out: a pushed browser had no bar and no close control, and taps did nothing,
    // so a caller that did not add its own button left the member on the photos.
    enum class Shown { Pushed, Presented, PresentedInAStack, OverTheWindow, OverTheWindowLetGo };
    enum class Out { CloseControl, TapOnThePhoto };
    struct Row {
        const char* what;
        Shown shown;
        Out out;
    };
    const Row rows[] = {
        {"pushed, the close control", Shown::Pushed, Out::CloseControl},
        {"pushed, a tap", Shown::Pushed, Out::TapOnThePhoto},
        {"presented, the close control", Shown::Presented, Out::CloseControl},
        {"first of a presented stack, a tap", Shown::PresentedInAStack, Out::TapOnThePhoto},
        {"over the window, the close control", Shown::OverTheWindow, Out::CloseControl},
        {"over the window, a tap", Shown::OverTheWindow, Out::TapOnThePhoto},
        // The usual caller shows it over the window from a local and keeps nothing.
        {"over the window, caller let go, the close control", Shown::OverTheWindowLetGo, Out::CloseControl},
        {"over the window, caller let go, a tap", Shown::OverTheWindowLetGo, Out::TapOnThePhoto},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row builds its own page and navigation stack, so nothing pushed or presented in
        // one row can reach the next.
        auto page = UIViewController::make<UIViewController>();
        auto nav = UINavigationController::withRootViewController(page);
        // Without the navigation bar there is no back button, which leaves the browser's own
        // control and taps as the ways out.
        nav->setNavigationBarHidden(true, false);
        window->setRootViewController(nav);
        pump();
        auto browser = PhotoBrowser::withPhotos({PhotoBrowserPhoto::photoWithURL("http://img/1.jpg"),
                                                 PhotoBrowserPhoto::photoWithURL("http://img/2.jpg")});
        // A caller's own view over the top of the photos (a count, a caption) stays under the control.
        browser->view()->addSubview(UIView::make(CGRectMake(0, 20, 320, 50)));
        switch (row.shown) {
        case Shown::Pushed: nav->pushViewController(browser, true); break;
        case Shown::Presented: page->presentViewController(browser, true); break;
        case Shown::PresentedInAStack: page->presentViewController(UINavigationController::withRootViewController(browser), true); break;
        case Shown::OverTheWindow:
        case Shown::OverTheWindowLetGo: browser->showInKeyWindow(); break;
        }
        // The view and the close control are taken while the browser pointer is still held,
        // because some rows drop it next and the checks at the end still need both.
        auto shownView = browser->view();
        auto close = browser->closeButton();
        if (row.shown == Shown::OverTheWindowLetGo) browser.reset();
        // The push, present or show animation must finish before the control is looked up in the
        // window and tapped.
        advance(1);
        ASSERT_TRUE(close);
        ASSERT_EQ(close->window(), window);
        EXPECT_LE(CGRectGetMaxX(close->frame()), 60) << "at the top left, where a back button sits";
        if (row.out == Out::CloseControl) {
            // The tap's result is compared with the control, so the row fails if the caller's view
            // across the top takes the touch instead.
            EXPECT_EQ(nw::tapView(close), close);
        } else {
            nw::tapAt({160, 300});
        }
        advance(1);
        // These checks run for every row, whichever way the browser was shown: the page is on top
        // again, nothing is presented over it, and the photos have left the window.
        EXPECT_EQ(nav->topViewController(), page);
        EXPECT_EQ(page->presentedViewController(), nullptr);
        // The pointer is null in the rows where the caller let go; there the view's missing window
        // is the proof of closing.
        if (browser) {
            EXPECT_FALSE(browser->isShownInWindow());
        }
        EXPECT_EQ(shownView->window(), nullptr);
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
