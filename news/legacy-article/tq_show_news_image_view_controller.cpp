// The full-screen image list: the turned table of pictures and its counter.
#include "news/legacy-article/tq_show_news_image_view_controller.hpp"

#include <cstdlib>
#include <numbers>

#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/scroll_view.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kImageListCell = "cell";
constexpr const char* kImageListPlaceholder = "gallery_default.png";
// Taken off the table's length along with the top bar's height.
constexpr CGFloat kImageListBottomBar = 49;

// Reads the leading number of the version text: "7.1.2" gives 7.1 and "10.3" gives 10.3, where
// comparing text would put "10" before "7". Text without a number gives 0 and counts as older.
bool imageListIsSeven()
{
    return std::strtod(UIDevice::currentDevice()->systemVersion().c_str(), nullptr) >= 7;
}

}  // namespace

void TQShowNewsImageViewController::init()
{
    UIViewController::init();
    // UIKit looks at this when the page is pushed, so it is set during init and not when the view
    // loads.
    hidesBottomBarWhenPushed = true;
}

void TQShowNewsImageViewController::initWithListArray(std::vector<std::string> list, long index)
{
    // The index is stored unchecked; `viewDidLoad` tests it against the list before scrolling.
    init();
    listArray = std::move(list);
    currentIndex = index;
}

void TQShowNewsImageViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Set on each appearance, since another screen may have changed the status bar; light text is
    // needed on the black background.
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

void TQShowNewsImageViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    const CGRect bounds = view()->bounds();
    const CGFloat W = bounds.size.width, H = bounds.size.height;
    const CGFloat SW = UIScreen::mainScreen()->bounds().size.width;
    const bool seven = imageListIsSeven();
    // From iOS 7 on the view also lies under the 20-point status bar, so the bar is 64 high
    // instead of 44, and the back button moves from 5 to 25 for the same reason.
    const CGFloat barBottom = seven ? 64 : 44;

    whiteNavigationBar = UIView::make<KWWhiteNavigationBar>(CGRectMake(0, 0, W, barBottom));
    view()->addSubview(whiteNavigationBar);
    auto back = whiteNavigationBar->backButton;
    back->setFrame(CGRectMake(10, seven ? 25 : 5, 32, 32));
    // The arrow is set as the background image below; an image left from the bar's own setup would
    // be drawn over it.
    back->setImage(nullptr, UIControlStateNormal);
    back->setImage(nullptr, UIControlStateHighlighted);
    back->setBackgroundImage(UIImage::imageNamed("back_btn_white"), UIControlStateNormal);
    back->setBackgroundImage(UIImage::imageNamed("back_btn_white"), UIControlStateHighlighted);
    if (whiteNavigationBar->navigationBarImageView) whiteNavigationBar->navigationBarImageView->setImage(nullptr);
    whiteNavigationBar->setBackgroundColor(UIColor::clearColor());
    if (whiteNavigationBar->commentButton) whiteNavigationBar->commentButton->setHidden(true);
    std::weak_ptr<TQShowNewsImageViewController> weak = sharedAs<TQShowNewsImageViewController>();
    back->addTarget(shared_from_this(), "backLastViewController", [weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    }, UIControlEventTouchUpInside);

    titleLabel = UIView::make<UILabel>(CGRectMake(0, H - 40, SW, 40));
    titleLabel->setBackgroundColor(UIColor::clearColor());
    titleLabel->textColor = UIColor::whiteColor();
    titleLabel->font = UIFont::systemFontOfSize(15);

    // Width and height are swapped because the table is turned a quarter. With W 320, H 568 and a
    // bar of 64 it is made 455 by 320 and appears 320 wide and 455 high.
    imageTableView = UITableView::withStyle(CGRectMake(0, 0, H - barBottom - kImageListBottomBar, W), UITableViewStylePlain);
    imageTableView->setCenter(CGPointMake(W / 2, H / 2));
    // A quarter turn counter-clockwise makes the rows run from left to right, so a sideways swipe
    // scrolls the table. It turns about the centre set just before, which therefore stays in
    // place. After this the frame no longer matches the bounds, so sizes are read from `bounds`.
    imageTableView->setTransform(CGAffineTransformMakeRotation(-std::numbers::pi / 2));
    imageTableView->setBackgroundColor(UIColor::clearColor());
    imageTableView->setBackgroundView(nullptr);
    imageTableView->separatorColor = UIColor::clearColor();
    // A page is as long as the table's bounds are high, which is W, and each row is W high, so one
    // swipe moves by one picture.
    imageTableView->pagingEnabled = true;
    imageTableView->showsVerticalScrollIndicator = false;
    imageTableView->setDataSource(sharedAs<UITableViewDataSource>());
    imageTableView->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->addSubview(imageTableView);
    view()->addSubview(titleLabel);

    // An index outside the list, or an empty list, skips the scroll, as there is no such row to go
    // to. The reload comes first so that the rows exist.
    if (currentIndex >= 0 && currentIndex < static_cast<long>(listArray.size())) {
        imageTableView->reloadData();
        imageTableView->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(currentIndex, 0),
                                               UITableViewScrollPositionMiddle, false);
    }
    // The index counts from 0 and the text from 1: index 2 of 5 pictures shows "3/5".
    titleLabel->setText(std::to_string(currentIndex + 1) + "/" + std::to_string(listArray.size()));
}

std::optional<CGFloat> TQShowNewsImageViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    // Must stay equal to the table's height before turning, or pages and rows would drift apart.
    return view()->bounds().size.width;
}

std::shared_ptr<UITableViewCell> TQShowNewsImageViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath)
{
    const CGRect bounds = view()->bounds();
    const CGFloat SW = UIScreen::mainScreen()->bounds().size.width;
    // The cell is turned back by the opposite quarter when it is created, and a reused cell keeps
    // that. The picture's scroll view is built anew for each use.
    auto cell = tableView.dequeueReusableCellWithIdentifier(kImageListCell);
    if (!cell) {
        cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, kImageListCell);
        cell->setBackgroundColor(UIColor::clearColor());
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        // Upright inside the turned table: the row is the table's width long and W high.
        cell->setBounds(CGRectMake(0, 0, bounds.size.width, tableView.bounds().size.width));
        cell->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
    }
    // A reused cell loses its picture first, so a page never shows two.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(cell->subviews())) {
        // Both loops walk over copies, because `removeFromSuperview` changes the list being
        // walked. The search covers the cell's direct subviews and one level below them.
        for (const auto& inner : std::vector<std::shared_ptr<UIView>>(subview->subviews()))
            if (inner->tag == kPictureTag) inner->removeFromSuperview();
        if (subview->tag == kPictureTag) subview->removeFromSuperview();
    }
    auto scroll = UIView::make<UIScrollView>(CGRectMake(0, 0, SW, bounds.size.height - 44));
    scroll->setBackgroundColor(UIColor::clearColor());
    // Equal limits switch zooming off.
    scroll->minimumZoomScale = 1.0;
    scroll->maximumZoomScale = 1.0;
    scroll->tag = kPictureTag;
    // These scroll views therefore report to `scrollViewDidScroll` too, which has to sort them
    // out.
    scroll->setDelegate(sharedAs<UIScrollViewDelegate>());
    auto picture = UIView::make<UIImageView>(scroll->frame());
    picture->contentMode = UIViewContentModeScaleAspectFit;
    picture->tag = kPictureTag;
    scroll->addSubview(picture);
    cell->addSubview(scroll);
    // The cast turns a negative row into a huge number, so the one comparison below catches both
    // ends; such a row is passed on with an empty address.
    const auto row = static_cast<std::size_t>(indexPath.row);
    nw::showWebPicture(picture, row < listArray.size() ? listArray[row] : std::string(), kImageListPlaceholder);
    return cell;
}

void TQShowNewsImageViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    // Ignores the scroll views inside the cells; their offsets say nothing about the page.
    if (!imageTableView || &scrollView != imageTableView.get()) return;
    const CGFloat W = view()->bounds().size.width;
    // The division is cut to a whole number: with W 320, an offset of 600 gives 1 and shows "2",
    // and 640 gives 2 and shows "3". Going forward, the counter thus changes when the next picture
    // has fully arrived. A small pull before the first picture still gives 0, and a width of 0 is
    // kept out of the division.
    const int page = W > 0 ? static_cast<int>(scrollView.contentOffset().y / W) : 0;
    titleLabel->setText(std::to_string(page + 1) + "/" + std::to_string(listArray.size()));
}

namespace nw::news {

void registerImageListScreen()
{
    ScreenRegistry::registerScreen("TQShowNewsImageViewController", [](const Json& arguments) {
        std::vector<std::string> list;
        // Without an array under "listArray" the list stays empty. Entries are turned into text by
        // `description`, so one that is not a string keeps its place and the indexes still match.
        if (const Json* addresses = objectForKey(arguments, "listArray"); addresses && addresses->is_array())
            for (const auto& address : *addresses) list.push_back(description(&address));
        auto page = UIViewController::make<TQShowNewsImageViewController>();
        page->initWithListArray(std::move(list), static_cast<long>(integerValue(objectForKey(arguments, "currentIndex"))));
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::news
