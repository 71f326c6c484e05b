/*
 * Lays out the people handed over in arrMember as a grid of square pictures and opens the tapped
 * person's activity page. The list comes complete with the screen's arguments, so the grid makes
 * no list request and has no paging. The page is the grid's data source and delegate, and
 * arrMember backs the count, the pictures and the taps, so an item index is also an index into
 * that array.
 */
#include "community/posts/person/rq_zan_member_vc.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/posts/person/person_calls.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr const char* kZanTitle = "详情";
constexpr CGFloat kZanBar = 64, kZanGap = 12;

}  // namespace

// 35 below 736 pt of height, else scaled by width: 414 wide gives 38.64.
CGFloat RQZanMemberCell::side() { return nw::posts::screenH() < 736 ? 35 : nw::posts::screenW() / 375 * 35; }

void RQZanMemberVC::viewDidLoad()
{
    BaseMallViewController::viewDidLoad();
    labelTitle->setText(kZanTitle);
}

void RQZanMemberVC::initViews()
{
    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH(), side = RQZanMemberCell::side();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->itemSize = CGSizeMake(side, side);
    layout->minimumLineSpacing = kZanGap;
    layout->minimumInteritemSpacing = kZanGap;
    // With these insets a 375 pt screen has 351 usable points: seven cells need 7 x 35 + 6 x 12 =
    // 317, an eighth would need 364.
    layout->sectionInset = UIEdgeInsetsMake(15, kZanGap, 15, kZanGap);
    collectionView = UICollectionView::withLayout(CGRectMake(0, kZanBar, W, H - kZanBar), layout);
    collectionView->setBackgroundColor(UIColor::whiteColor());
    collectionView->setDataSource(sharedAs<UICollectionViewDataSource>());
    collectionView->setDelegate(sharedAs<UICollectionViewDelegate>());
    // The class must be registered before the first dequeue, which finds it by this identifier.
    collectionView->registerClassForCellWithReuseIdentifier<RQZanMemberCell>(RQZanMemberCell::kIdentifier);
    view()->addSubview(collectionView);
}

long RQZanMemberVC::numberOfItemsInSection(UICollectionView&, long)
{
    // Anything but an array counts as an empty grid.
    return arrMember.is_array() ? static_cast<long>(arrMember.size()) : 0;
}

std::shared_ptr<UICollectionViewCell> RQZanMemberVC::cellForItemAtIndexPath(UICollectionView& grid,
                                                                            const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RQZanMemberCell>(
        grid.dequeueReusableCellWithReuseIdentifier(RQZanMemberCell::kIdentifier, indexPath));
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (!cell || index >= arrMember.size()) return cell;
    const std::string address = arrMember[index].value("portrait", "");
    // Set on every pass, because a reused cell still holds the picture of the person it showed
    // before.
    nw::showWebPicture(cell->picture, address, "dongtai_dianzan");
    return cell;
}

void RQZanMemberVC::didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (index >= arrMember.size()) return;
    const Json id = arrMember[index].value("userid", Json());
    // An id of 0 has no page to open, so the tap is answered with a toast.
    if (nw::integerValue(id) == 0) return nw::posts::person::toast(view(), nw::posts::person::kGuestPage);
    // The id is passed on as received; the person page's registration accepts text and integers.
    auto page = nw::ScreenRegistry::make("RQPersonDynamicVC", {{"type", "others"}, {"otherID", id}});
    if (page && navigationController()) navigationController()->pushViewController(page, true);
}

namespace nw::posts {

void registerZanMemberScreen()
{
    ScreenRegistry::registerScreen(RQZanMemberVC::kClassName, [](const Json& arguments) {
        auto page = UIViewController::make<RQZanMemberVC>();
        // An argument that is not an array is ignored, and arrMember keeps its initial value.
        if (arguments.is_object() && arguments.value("arrMember", Json()).is_array())
            page->arrMember = arguments["arrMember"];
        page->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::posts
