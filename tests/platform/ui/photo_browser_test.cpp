#include "platform/ui/photo_browser.hpp"

#include <gtest/gtest.h>

#include "platform/ui/image_view.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

using nw::PhotoBrowser;
using nw::PhotoBrowserPhoto;
using nw::test::UiTest;

struct Album : nw::PhotoBrowserDelegate {
    std::vector<std::string> urls{"http://img/1.jpg", "http://img/2.jpg", "http://img/3.jpg"};
    std::vector<std::size_t> shown;
    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return urls.size(); }
    std::optional<PhotoBrowserPhoto> photoAtIndex(PhotoBrowser&, std::size_t i) override
    {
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
    pager->dragBy({-200, 0});
    pager->endDragging();
    advance(1);
    EXPECT_EQ(browser->currentIndex(), 2u);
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
    EXPECT_EQ(PhotoBrowser::openedBrowsers()[0].sourceViews.at(0).lock(), thumb);
    EXPECT_EQ(browser->view()->superview(), window);
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
