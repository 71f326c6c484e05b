/*
 * Shows the likers of one post as a grid filled by a single request. initWithId stores the post
 * id, viewDidLoad builds the empty grid and puts load off by a short delay, and load's answer
 * replaces supportData, which the data source and delegate methods read. The screen refers weakly
 * to its views, and the load callbacks refer weakly to the screen, so an answer that comes after
 * closing changes nothing.
 */
#include "community/posts/detail/qj_showme_support_list_view_controller.hpp"

#include "community/posts/cells/show_look.hpp"
#include "community/posts/data/qj_shm_data.hpp"
#include "community/posts/feed/qj_shm_jump_manager.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/load_state_views.hpp"

namespace {
constexpr CGFloat kLikersTop = 64, kLikerSide = 30;
// Both times count from viewDidLoad, so the request has about 2.5 s (3.0 - 0.5) before the HUD
// goes without an answer.
constexpr double kLikersDelay = 0.5, kLikersHudLimit = 3.0;
}  // namespace

// ---- QJShmSupportAllListCell

void QJShmSupportAllListCell::setModel(const std::shared_ptr<QJShmSupportItem>& model)
{
    if (model) nw::showWebPicture(picture, model->portrait, "dongtai_dianzan_show");
}

// ---- QJShowmeSupportListViewController

std::shared_ptr<QJShowmeSupportListViewController> QJShowmeSupportListViewController::initWithId(std::int64_t postId)
{
    auto screen = UIViewController::make<QJShowmeSupportListViewController>();
    screen->Id = postId;
    screen->hidesBottomBarWhenPushed = true;
    return screen;
}

std::int64_t QJShowmeSupportListViewController::pageSize()
{
    if (nw::isLargePhoneScreen()) return 78;
    if (nw::isScreenMode(640, 960)) return 54;
    return 72;
}

void QJShowmeSupportListViewController::viewDidLoad()
{
    QJShowmeDetailBaseViewController::viewDidLoad();
    const CGFloat W = nw::posts::screenW(), H = nw::posts::screenH();
    const CGFloat s = nw::posts::scaledW(1);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->itemSize = CGSizeMake(kLikerSide * s, kLikerSide * s);
    // The left inset leaves room for the like icon: at a scale of 1 the icon spans 10 to 27 and
    // the pictures start at 37.
    layout->sectionInset = UIEdgeInsetsMake(nw::posts::scaledH(20), 37 * s, 0, 30 * s);
    auto grid = UICollectionView::withLayout(CGRectMake(0, kLikersTop, W, H - kLikersTop), layout);
    grid->setBackgroundColor(UIColor::whiteColor());
    grid->setDataSource(sharedAs<UICollectionViewDataSource>());
    grid->setDelegate(sharedAs<UICollectionViewDelegate>());
    grid->registerClassForCellWithReuseIdentifier<QJShmSupportAllListCell>(QJShmSupportAllListCell::kIdentifier);
    view()->addSubview(grid);
    collectionView_ = grid;

    auto like = UIButton::buttonWithType(UIButtonTypeCustom);
    like->setImage(UIImage::imageNamed("dongtai_xiangqing_zan_show"), UIControlStateNormal);
    // Centres the icon on the first row of pictures: at a scale of 1, y is 20 + (30 - 17) / 2 =
    // 26.5, so its middle lies at 35, like that of a 30-point picture starting at 20.
    like->setFrame(CGRectMake(10 * s, 20 * s + (30 * s - 17 * s) / 2, 17 * s, 17 * s));
    like->setHidden(true);
    grid->addSubview(like);
    btnSupport_ = like;

    // Captures nothing of the screen, so the HUD is taken down even when the screen has been
    // closed by then.
    dispatch_after(kLikersHudLimit, dispatch_get_main_queue(), [] { QJNetworkHUD::hideHud(); });
    QJNetworkHUD::showHud();
    std::weak_ptr<QJShowmeSupportListViewController> weak = sharedAs<QJShowmeSupportListViewController>();
    dispatch_after(kLikersDelay, dispatch_get_main_queue(),
                   nw::weakCall(weak, &QJShowmeSupportListViewController::load));
}

void QJShowmeSupportListViewController::viewWillAppear(bool animated)
{
    QJShowmeDetailBaseViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void QJShowmeSupportListViewController::load()
{
    std::weak_ptr<QJShowmeSupportListViewController> weak = sharedAs<QJShowmeSupportListViewController>();
    QJShmData::shmShowmeSupportListWithId(Id, 1, pageSize(), [weak](auto likers) {
        // The HUD goes before the screen is looked up, so a closed screen or an empty answer can't
        // leave it standing.
        QJNetworkHUD::hideHud();
        auto self = weak.lock();
        if (!self) return;
        // The icon appears even after an empty or failed answer; only the pictures depend on
        // likers having come.
        if (auto like = self->btnSupport()) like->setHidden(false);
        if (!likers || likers->empty()) return;
        self->supportData = *likers;
        if (auto grid = self->collectionView()) grid->reloadData();
    });
}

long QJShowmeSupportListViewController::numberOfItemsInSection(UICollectionView&, long)
{
    return static_cast<long>(supportData.size());
}

std::shared_ptr<UICollectionViewCell>
QJShowmeSupportListViewController::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                          const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<QJShmSupportAllListCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(QJShmSupportAllListCell::kIdentifier, indexPath));
    const auto item = static_cast<std::size_t>(indexPath.item());
    // An index past the end leaves the cell without a new model. A negative item becomes a huge
    // std::size_t in the cast and fails the same test.
    if (cell && item < supportData.size()) cell->setModel(supportData[item]);
    return cell;
}

void QJShowmeSupportListViewController::didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath)
{
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item < supportData.size()) QJShmJumpManager::jumpWithVc(navigationController(), supportData[item], 2);
}

namespace nw::posts {

void registerSupportListScreen()
{
    ScreenRegistry::registerScreen(QJShowmeSupportListViewController::kClassName, [](const Json& arguments) {
        // Arguments that are not a JSON object give the id 0, and the screen is still built.
        const std::int64_t id = arguments.is_object() ? nw::integerValue(arguments.value("id", Json())) : 0;
        return std::static_pointer_cast<UIViewController>(QJShowmeSupportListViewController::initWithId(id));
    });
}

}  // namespace nw::posts
