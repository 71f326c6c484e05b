/*
 * Checks a zooming scroll view, QJScrollView, and two pagers of zoomable pictures:
 * QJCirculateImageZoom, which places each picture in a QJScrollView page, and the plainer
 * zoomView. The first tests cover fitting, centring, double-tap zoom and resizing with one
 * picture; the later ones cover loading, swipes and taps in the pagers. Tap tests let the clock
 * run on after the touch, because a single tap can be told from a double one only after a wait.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/image.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"
#include "ui-kit/carousels/qj_circulate_image_zoom.hpp"
#include "ui-kit/carousels/qj_scroll_view.hpp"

namespace {
namespace NW_UNITY_ID {

std::shared_ptr<UIImage> pictureOf(int width, int height)
{
    return UIImage::imageWithCGImage(CGImage::create(width, height));
}

// Serves as both the scroll view's delegate and its tap delegate. The picture it returns for
// zooming has to be the one added to the view under test, which viewer() sees to.
class ZoomOwner : public UIScrollViewDelegate, public QJScrollViewDelegate {
public:
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return picture; }
    void singleTap(const std::shared_ptr<UIGestureRecognizer>&) override { ++singles; }
    void doubleTap(const std::shared_ptr<UIGestureRecognizer>&) override { ++doubles; }
    std::shared_ptr<UIView> picture;
    int singles = 0, doubles = 0;
};

class QJScrollViewTest : public nw::test::UiTest {
protected:
    std::shared_ptr<QJScrollView> viewer(CGSize picture, CGSize size = {320, 480})
    {
        auto view = UIView::make<QJScrollView>({{0, 0}, size});
        view->setDelegate(owner);
        view->tapDelegate = owner;
        // The picture is stored before it is added, so the owner can already answer if the view
        // asks which view to zoom.
        owner->picture = UIView::make({{0, 0}, picture});
        view->addViewForZooming(owner->picture);
        window->addSubview(view);
        return view;
    }
    // No time passes between the two taps, so they count as one double tap. The second afterwards
    // lets the zoom finish and any waiting single tap be decided.
    void doubleTapAt(CGPoint point)
    {
        nw::tapAt(point);
        nw::tapAt(point);
        advance(1);
    }

    std::shared_ptr<ZoomOwner> owner = std::make_shared<ZoomOwner>();
};

TEST_F(QJScrollViewTest, FitsWithoutEnlargingAndCentres)
{
    struct Case {
        CGSize picture;
        CGFloat scale;
        CGRect frame;
    };
    // For 1000 x 500 in 320 x 480 the ratios are 0.32 and 0.96; the smaller one wins and gives 320
    // x 160, centred at y = (480 - 160) / 2 = 160. The 100-point square could grow 3.2 times but
    // stays at 1, centred at (110, 190).
    const Case cases[] = {
        {{1000, 500}, 0.32f, {{0, 160}, {320, 160}}},
        {{100, 100}, 1, {{110, 190}, {100, 100}}},
    };
    for (const auto& c : cases) {
        auto view = viewer(c.picture);
        view->scaleToFit();
        // Compared as floats because the expected 0.32f is not the same number as a double 0.32.
        EXPECT_FLOAT_EQ(static_cast<float>(view->zoomScale()), static_cast<float>(c.scale));
        EXPECT_NEAR(owner->picture->frame().origin.x, c.frame.origin.x, 1e-3);
        EXPECT_NEAR(owner->picture->frame().origin.y, c.frame.origin.y, 1e-3);
        EXPECT_NEAR(owner->picture->frame().size.width, c.frame.size.width, 1e-3);
        EXPECT_NEAR(owner->picture->frame().size.height, c.frame.size.height, 1e-3);
        view->removeFromSuperview();
    }
}

TEST_F(QJScrollViewTest, DoubleTapZoomsIntoThePointAndBack)
{
    auto view = viewer({1000, 500});
    view->maximumZoomScale = 2;
    view->setAllowScale(true);
    view->scaleToFit();
    doubleTapAt({160, 240});  // the picture's middle, (500, 250) in its own points
    EXPECT_DOUBLE_EQ(view->zoomScale(), 2);
    // Offset plus tap position is the content point under the finger. At scale 2 the picture's
    // middle (500, 250) lies at (1000, 500), so the tapped point has stayed put.
    EXPECT_NEAR(view->contentOffset().x + 160, 1000, 1);
    EXPECT_NEAR(view->contentOffset().y + 240, 500, 1);
    EXPECT_EQ(owner->doubles, 1);
    // The first tap of the pair must not be reported as a single tap.
    EXPECT_EQ(owner->singles, 0);

    // The same gesture when zoomed in goes back to the fitted scale of 0.32, not to 1.
    doubleTapAt({160, 240});
    EXPECT_FLOAT_EQ(static_cast<float>(view->zoomScale()), 0.32f);
    EXPECT_EQ(owner->doubles, 2);

    nw::tapAt({160, 240});
    advance(1);
    EXPECT_EQ(owner->singles, 1);
}

TEST_F(QJScrollViewTest, WithoutScalingNoZoomAndNoTaps)
{
    auto view = viewer({100, 100});
    view->maximumZoomScale = 3;
    // Switching scaling off holds the scale at 1 even for a direct setZoomScale, in spite of the
    // maximum of 3, and silences both tap reports.
    view->setAllowScale(false);
    view->setZoomScale(2.5);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 1);
    doubleTapAt({160, 240});
    nw::tapAt({160, 240});
    advance(1);
    EXPECT_EQ(owner->singles + owner->doubles, 0);
}

TEST_F(QJScrollViewTest, ZoomRoundsTheContentSizeDown)
{
    // Doubling gives 640.7 x 960.2, and the fractions are cut off rather than rounded to the
    // nearest point.
    auto view = viewer({320.35, 480.1});
    view->maximumZoomScale = 2;
    view->setZoomScale(2);
    EXPECT_EQ(view->contentSize(), (CGSize{640, 960}));
}

TEST_F(QJScrollViewTest, SizeChangeKeepsAPictureAtItsLeftEdgeThere)
{
    auto view = viewer({1000, 500});
    view->stickToBounds = true;
    view->minimumZoomScale = 0.1;
    view->maximumZoomScale = 1;
    view->setZoomScale(1);
    view->setContentOffset({0, 10});
    // Layout runs once at the old width, so the next pass sees a real change from 320 to 400
    // points.
    view->layoutIfNeeded();
    view->setFrame({{0, 0}, {400, 480}});
    view->layoutIfNeeded();
    // The picture is still wider than the view, 1000 against 400, and began at its left edge, so
    // it has to stay there rather than shift to keep its middle in place.
    EXPECT_EQ(view->contentOffset().x, 0);
}

// ---- the zoomable pager

class PictureLoader : public QJCirculateImageZoomDelegate {
public:
    void circulateImageZoomWith(const std::shared_ptr<UIImageView>& imageView, const std::string& imageUrl,
                                std::function<void()> finish) override
    {
        requested.push_back(imageUrl);
        // With answer off, finish is never called, which stands for a load that does not complete.
        if (!answer) return;
        imageView->setImage(pictureOf(640, 320));
        finish();
    }
    void circulateImageZoomDidScroll(long index) override { scrolled.push_back(index); }
    void circulateImageZoomDidClicked(const std::shared_ptr<UIView>& view, long index) override
    {
        clicked.emplace_back(view, index);
    }
    bool answer = true;
    std::vector<std::string> requested;
    std::vector<long> scrolled;
    std::vector<std::pair<std::shared_ptr<UIView>, long>> clicked;
};

QJCirculateImageZoom::Data pictures(std::initializer_list<const char*> urls)
{
    QJCirculateImageZoom::Data data;
    for (const char* url : urls) {
        auto model = std::make_shared<QJCirculateImageZoomModel>();
        model->imageUrl = url;
        data.push_back(model);
    }
    return data;
}

TEST_F(QJScrollViewTest, PagerTopRatioPlacesPicturesBelowTheMargin)
{
    auto loader = std::make_shared<PictureLoader>();
    auto pager = QJCirculateImageZoom::initWithFrame({{0, 0}, {320, 480}}, {});
    // Ratios outside the range fall back to 0 instead of being clamped to the nearest end: 1.5
    // gives 0, not 1.
    for (double bad : {1.5, -0.2}) {
        pager->setTopRatio(bad);
        EXPECT_EQ(pager->topRatio(), 0);
    }
    // A quarter of 480 is a margin of 120, which leaves pages 360 points high. It is set before
    // the data so that the pages are filled at that height.
    pager->setTopRatio(0.25);
    pager->delegate = loader;
    window->addSubview(pager);
    pager->setData(pictures({"a", "b", "c"}));
    // The requests go out from left to right: the last item, the first, then the second.
    EXPECT_EQ(loader->requested, (std::vector<std::string>{"c", "a", "b"}));
    auto middle = std::static_pointer_cast<QJScrollView>(pager->pages()[1]);
    EXPECT_EQ(middle->frame().size.height, 360);
    auto picture = middle->viewForZooming();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture, pager->currentImgView());
    // 640 x 320 fitted into the 320 x 360 page at 0.5, and not centred vertically.
    EXPECT_TRUE(middle->isTopRatio);
    EXPECT_FALSE(middle->centerZoomingView);
    EXPECT_EQ(picture->frame().size, (CGSize{320, 160}));
    EXPECT_TRUE(pager->currentImage);
}

TEST_F(QJScrollViewTest, PagerKeepsThePreviousPictureUntilALoadFinishes)
{
    auto loader = std::make_shared<PictureLoader>();
    auto pager = QJCirculateImageZoom::initWithFrame({{0, 0}, {320, 480}}, {});
    pager->delegate = loader;
    window->addSubview(pager);
    pager->setData(pictures({"a", "b"}));
    auto middle = std::static_pointer_cast<QJScrollView>(pager->pages()[1]);
    auto before = middle->viewForZooming();
    // From here on loads stay open, so the new list can ask for its picture but has nothing to
    // show. The page must keep its old zooming view instead of going blank.
    loader->answer = false;
    pager->setData(pictures({"x"}));
    EXPECT_EQ(middle->viewForZooming(), before);
}

TEST_F(QJScrollViewTest, PagerReportsSwipesAndSingleTapsOnly)
{
    auto loader = std::make_shared<PictureLoader>();
    auto pager = QJCirculateImageZoom::initWithFrame({{0, 0}, {320, 480}}, {});
    pager->delegate = loader;
    window->addSubview(pager);
    pager->setData(pictures({"a"}));
    // Each of the three pages asks for its own picture, even when one item fills them all.
    EXPECT_EQ(loader->requested, (std::vector<std::string>{"a", "a", "a"}));
    EXPECT_TRUE(loader->scrolled.empty());  // showing sends no report

    auto strip = pager->scrollView();
    strip->beginDragging();
    strip->dragBy({-200, 0});
    strip->endDragging({-1000, 0});
    advance(1);
    // A swipe with a single item lands on that item again and is still reported, as index 0.
    EXPECT_EQ(loader->scrolled, (std::vector<long>{0}));

    nw::tapAt({160, 240});
    nw::tapAt({160, 240});
    advance(1);
    // The pair of taps belongs to the page's zoom, so the pager passes nothing on; the lone tap
    // that follows is reported with the page itself and its index.
    EXPECT_TRUE(loader->clicked.empty());
    nw::tapAt({160, 240});
    advance(1);
    ASSERT_EQ(loader->clicked.size(), 1u);
    EXPECT_EQ(loader->clicked[0].first, pager->pages()[1]);
    EXPECT_EQ(loader->clicked[0].second, 0);
}

TEST_F(QJScrollViewTest, OlderViewerStartsOnItsIndexZoomsThePageInViewAndHidesOnATap)
{
    auto viewer = zoomView::init();
    // The index is set before the data, since setDataArray uses it to place the strip: 1 x 320 =
    // 320.
    viewer->index = 1;
    viewer->setDataArray({"http://pic.example/a.png", "http://pic.example/b.png", "http://pic.example/c.png"});
    window->addSubview(viewer);
    auto strip = viewer->scrollview();
    EXPECT_EQ(strip->contentSize(), (CGSize{960, 568}));
    EXPECT_EQ(strip->contentOffset(), (CGPoint{320, 0}));
    ASSERT_EQ(strip->subviews().size(), 3u);
    auto second = std::static_pointer_cast<UIScrollView>(strip->subviews()[1]);
    EXPECT_DOUBLE_EQ(second->maximumZoomScale, 3);
    // The zooming view depends on which scroll view asks: a page gives its first subview, while
    // the outer strip gets null and so cannot be zoomed.
    EXPECT_EQ(viewer->viewForZoomingInScrollView(*second), second->subviews()[0]);
    EXPECT_FALSE(viewer->viewForZoomingInScrollView(*strip));

    viewer->index = 5;  // beyond the pictures: the strip starts where it is
    viewer->setDataArray({"http://pic.example/a.png"});
    EXPECT_EQ(strip->contentOffset(), (CGPoint{320, 0}));

    nw::tapAt({100, 100});
    advance(1);
    EXPECT_TRUE(viewer->hidden());
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
