/*
 * Builds the album page and keeps its parts in step. A request started at the end of viewDidLoad
 * brings the picture records, which initDataCallBack splits into parallel lists: addresses for the
 * pager and captions for the box. From then on the pager's index leads: circulateImageDidScroll
 * picks the caption and stores currntIndex, which showSharePop uses to find the record in datas.
 * datas stays disengaged until a load succeeds, and the right bar buttons do nothing while it is.
 * initWithNewsId has to run before the view loads, because the request uses the ids it stores.
 */
#include "news/article/album/dovuza_album_view_controller.hpp"

#include <cstdlib>

#include "api/session/member_session.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/article/article_replies.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/device/photo_library.hpp"
#include "platform/graphics/color.hpp"
#include "platform/net/web_image.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/drawn_pictures.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace {

constexpr CGFloat kAlbumBarHeight = 64;
constexpr CGFloat kAlbumBottomBar = 49;
constexpr CGFloat kAlbumBoxHeight = 180;
constexpr CGFloat kAlbumPagerBottom = 130;
constexpr CGFloat kAlbumBoxMargin = 12;
constexpr double kAlbumHudLimit = 3.0;
constexpr std::int64_t kAlbumCollectType = 2;
constexpr const char* kAlbumLoading = "加载中";
constexpr const char* kAlbumPlaceholder = "gallery_default";
constexpr const char* kAlbumSaved = "存储照片成功";
constexpr const char* kAlbumSavedMessage = "您已将照片存储于图片库中，打开照片程序即可查看。";
constexpr const char* kAlbumSavedButton = "确定";
constexpr const char* kAlbumSaveFailed = "温馨提示";
constexpr const char* kAlbumSaveFailedButton = "知道了";
constexpr const char* kAlbumEmpty = "暂无图片";
// The values double as positions in rightViews(), so they must follow the order in which
// QJVisualBaseViewController::viewDidLoad hands the buttons to setRightViews.
enum AlbumRightIndex : long { kAlbumShareIndex = 0, kAlbumFavouriteIndex = 1, kAlbumSaveIndex = 2 };

}  // namespace

// ---- QJVisualBaseViewController

void QJVisualBaseViewController::viewDidLoad()
{
    QJViewControllerPlus::viewDidLoad();
    // The system bar is hidden without animation because this page draws its own bar with the back
    // and right buttons.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    setPadding(10);
    setShadowColor(UIColor::blackColor());
    setBackgroundColor(UIColor::blackColor());
    view()->setBackgroundColor(UIColor::blackColor());
    setLeftView(nw::news::articleBarButton("back2_new"));
    setRightViews({nw::news::articleBarButton("fenxiang2_new"), nw::news::articleBarButton("shoucang2_new", "shoucanganxia_new"),
                   nw::news::articleBarButton("xiazai_new")});
}

bool QJVisualBaseViewController::navgationBarPlusDidClicked(const std::shared_ptr<UIView>&, long side, long)
{
    // Handles the back side alone; a subclass calls this first and then deals with the right side
    // itself.
    if (side == QJNavgationBarProtocol::SideLeft)
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    return true;
}

// ---- DOVuzaAlbumViewController

void DOVuzaAlbumViewController::initWithNewsId(std::int64_t news, std::int64_t album, const std::string& title,
                                               const std::optional<std::string>& image)
{
    // init() runs before the fields are stored. Only the first address of the cover list is kept,
    // and an absent list stays absent until value_or("") turns it into an empty string for
    // favourites and share reports.
    init();
    newsId = news;
    albumId = album;
    albumTitle = title;
    albumImage = nw::news::albumCoverImage(image);
}

void DOVuzaAlbumViewController::viewDidLoad()
{
    QJVisualBaseViewController::viewDidLoad();
    datas.reset();
    swipeModel.clear();
    swipeBoxModel.clear();
    limitNumber = 4;
    // Loaded once and kept, because loadedCurrentImage recognises an unloaded picture by comparing
    // against this very object.
    placeholder_ = UIImage::imageNamed(kAlbumPlaceholder);

    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat W = screen.size.width, H = screen.size.height;
    auto root = view();
    // On a 375 by 667 screen the pager is 667 - 130 - 64 - 49 = 424 high and ends at y 488, while
    // the caption box starts at 667 - 180 - 49 = 438. The box therefore covers the lowest 50
    // points of the pager, which is why it is added after it.
    swipeImage = QJCirculateImage::initWithFrame(
        CGRectMake(0, kAlbumBarHeight, W, H - kAlbumPagerBottom - kAlbumBarHeight - kAlbumBottomBar), {});
    swipeImage->setContentMode(UIViewContentModeScaleAspectFit);
    swipeImage->delegate = sharedAs<QJCirculateImageDelegate>();
    root->addSubview(swipeImage);
    box = QJSwipeAlbumBox::make(CGRectMake(0, H - kAlbumBoxHeight - kAlbumBottomBar, W, kAlbumBoxHeight));
    // margin is a plain field that triggers no layout; the box picks it up at its next layout, at
    // the latest when setTotal or setModel forces one.
    box->margin = kAlbumBoxMargin;
    box->delegate = sharedAs<QJSwipeAlbumBoxDelegate>();
    root->addSubview(box);
    backBar = QJBackBar::make(CGRectMake(0, root->bounds().size.height - kAlbumBottomBar, W, kAlbumBottomBar), 0, 1);
    backBar->delegate = sharedAs<QJBackBarDelegate>();
    root->addSubview(backBar);
    std::weak_ptr<DOVuzaAlbumViewController> weak = sharedAs<DOVuzaAlbumViewController>();
    // Added last so that it lies above the pager, box and comment bar when the share panel dims
    // the page. The weak pointer keeps the cover, which the page owns, from owning the page in
    // return.
    commentCover = nw::news::makeDimmingCover(CGRectMake(0, 0, W, H),
                                              nw::weakCall(weak, &DOVuzaAlbumViewController::commentCoverTap));
    root->addSubview(commentCover);
    // Comes last because the answer touches box, backBar and swipeImage, which must exist by then.
    initData();
}

void DOVuzaAlbumViewController::viewWillAppear(bool animated)
{
    QJVisualBaseViewController::viewWillAppear(animated);
    // Set at each appearance and not once in viewDidLoad, so that coming back from a pushed screen
    // restores light text over the black page.
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

// Runs for the first load and again as the retry action of the reload view.
void DOVuzaAlbumViewController::initData()
{
    QJNetworkHUD::showHudTitle(kAlbumLoading);
    // Caps how long the loading message stays up if the answer is slow. The block captures
    // nothing, so it can run after the page is gone.
    dispatch_after(kAlbumHudLimit, dispatch_get_main_queue(), [] { QJNetworkHUD::hideHud(); });
    std::weak_ptr<DOVuzaAlbumViewController> weak = sharedAs<DOVuzaAlbumViewController>();
    DOVuzaData::visualDetailWithNewsId(newsId, albumId,
                                       nw::weakForward(weak, &DOVuzaAlbumViewController::initDataCallBack));
}

// Sorts the answer into three outcomes: no records at all means failure, records without a usable
// picture mean an empty album, and anything else fills the page. Failure disengages datas, whereas
// an empty album leaves it engaged with size 0, so code that indexes datas must check the range as
// well.
void DOVuzaAlbumViewController::initDataCallBack(const std::optional<DOVuzaData::Records>& records)
{
    QJNetworkHUD::hideHud();
    if (!records) {
        datas.reset();
        box->setHidden(true);
        showReloader();
        return;
    }
    datas.emplace();
    // Records of another class are dropped by the cast, so datas can be shorter than the answer;
    // the total shown in the box counts datas.
    for (const auto& record : *records)
        if (auto picture = std::dynamic_pointer_cast<DOVuzaVisualDetail>(record)) datas->push_back(picture);
    if (datas->empty()) {
        box->setHidden(true);
        const CGRect frame = swipeImage->frame();
        emptyView = RQNoDataView::make(frame, 150, 100, frame.size.height / 2 - 80);
        emptyView->setBackgroundColor(UIColor::blackColor());
        emptyView->imgView->setImage(placeholder_);
        emptyView->labTitle->setText(kAlbumEmpty);
        // Index 0 puts the empty view behind the page's other subviews, so the bars stay above it.
        view()->insertSubview(emptyView, 0);
        return;
    }
    // The comment count and favourite state are read from the first record and stand for the whole
    // album.
    const auto& first = datas->front();
    box->setHidden(false);
    box->setTotal(static_cast<long>(datas->size()));
    backBar->setCommentNumber(static_cast<long>(first->plnum));
    const auto& rights = rightViews();
    if (first->iscollection >= 1 && rights.size() > kAlbumFavouriteIndex)
        if (auto favourite = std::dynamic_pointer_cast<UIButton>(rights[kAlbumFavouriteIndex]))
            favourite->setSelected(true);
    // Both lists grow together, so one index addresses the same picture in swipeModel,
    // swipeBoxModel and datas. Skipping a record in just one of them would pair pictures with the
    // wrong captions.
    for (const auto& picture : *datas) {
        swipeModel.push_back(picture->imagesUrl);
        auto caption = std::make_shared<QJSwipeAlbumBoxModel>();
        caption->targetId = picture->imageid;
        caption->title = picture->title;
        caption->time = picture->UpdateTime;
        caption->content = picture->explain;
        swipeBoxModel.push_back(caption);
    }
    // The captions are complete before the pager gets its data, since circulateImageDidScroll
    // looks them up by the pager's index.
    box->setModel(swipeBoxModel.front());
    swipeImage->setData(swipeModel);
}

void DOVuzaAlbumViewController::showReloader()
{
    // While a reload view is held, a further failure does not stack another on top of it.
    if (reloader) return;
    std::weak_ptr<DOVuzaAlbumViewController> weak = sharedAs<DOVuzaAlbumViewController>();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    nw::showListReloader(
        reloader, view(),
        CGRectMake(0, kAlbumBarHeight, screen.size.width, screen.size.height - kAlbumBarHeight - kAlbumBottomBar),
        nw::reloadRetry(weak, &DOVuzaAlbumViewController::initData));
}

// ---- QJViewControllerPlus

bool DOVuzaAlbumViewController::navgationBarPlusDidClicked(const std::shared_ptr<UIView>& view, long side, long index)
{
    QJVisualBaseViewController::navgationBarPlusDidClicked(view, side, index);
    // The base class has already handled back. The right buttons wait for a successful load, as
    // sharing needs a record.
    if (side != QJNavgationBarProtocol::SideRight || !datas) return true;
    if (index == kAlbumShareIndex) showSharePop();
    else if (index == kAlbumFavouriteIndex) favouriteClicked(view);
    else if (index == kAlbumSaveIndex) savePicture();
    return true;
}

// ---- QJCirculateImageDelegate

void DOVuzaAlbumViewController::circulateImageWith(const std::shared_ptr<UIImageView>& imageView,
                                                   const std::string& imageUrl, std::function<void()> finish)
{
    // Shown at once, and left in place if the load fails, which in turn makes loadedCurrentImage
    // return null for that view.
    imageView->setImage(placeholder_);
    // The download may outlast the image view, so the callback holds it weakly and skips drawing
    // if it is gone.
    std::weak_ptr<UIImageView> weakView = imageView;
    nw::WebImageManager::shared().loadImage(
        {imageView.get(), 0}, imageUrl,
        [weakView, finish](const nw::WebImageRef& image, const std::optional<nw::WebImageError>&, nw::ImageCacheType,
                           const std::string&) {
            auto target = weakView.lock();
            if (target && image)
                if (auto picture = nw::pictureForView(*target, image->url, image->data)) target->setImage(picture);
            // Runs after success and failure alike, so the pager hears about the end of every load
            // that calls back.
            if (finish) finish();
        });
}

void DOVuzaAlbumViewController::circulateImageDidScroll(long index)
{
    // An index outside the captions, such as any index while the list is empty, is ignored and
    // currntIndex keeps its value.
    if (index < 0 || index >= static_cast<long>(swipeBoxModel.size())) return;
    box->setModel(swipeBoxModel[static_cast<std::size_t>(index)]);
    box->setIndex(index + 1);
    // Must follow setModel, because rowNumber() measures the new text. With limitNumber 4, moving
    // to a caption of 4 rows collapses an expanded box, while one of 5 rows leaves it as it is.
    if (box->rowNumber() <= limitNumber) box->setEnabledScroll(false);
    currntIndex = index;
}

// ---- QJSwipeAlbumBoxDelegate

void DOVuzaAlbumViewController::swipeAlbumBoxDidChange(long direction)
{
    // Down collapses whatever the length; up expands only a text longer than limitNumber rows, so
    // 4 rows stay put and 5 rows open.
    if (direction == 1) box->setEnabledScroll(false);
    else if (direction == 0 && box->rowNumber() > limitNumber) box->setEnabledScroll(true);
}

// ---- QJBackBarDelegate

void DOVuzaAlbumViewController::backBarDidClicked(QJBackBar&, long index)
{
    // Both indexes lead to the same comment list.
    if (index != 0 && index != 1) return;
    push(nw::ScreenRegistry::make("DOVuzaCommentViewController", {{"newsId", newsId}}));
}

void DOVuzaAlbumViewController::push(const std::shared_ptr<UIViewController>& screen)
{
    auto navigation = navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}

// ---- XXSharePopDelagate

bool DOVuzaAlbumViewController::shareClose()
{
    // The panel goes away before the report is sent, so closing does not wait for the server.
    closeSharePop();
    return true;
}

bool DOVuzaAlbumViewController::shareOver()
{
    closeSharePop();
    DOVuzaData::userShareWithCollectId(newsId, kAlbumCollectType, albumTitle, albumImage.value_or(""),
                                       [](std::optional<DOVuzaData::Records> records) {
                                           nw::news::showShareReport(records);
                                       });
    return true;
}

// ---- the page's own

std::shared_ptr<UIImage> DOVuzaAlbumViewController::loadedCurrentImage() const
{
    // Null covers three cases: no pager yet, no current image, or the placeholder still showing.
    // The last is a pointer comparison, not a comparison of pixels.
    auto image = swipeImage ? swipeImage->currentImage : nullptr;
    return image == placeholder_ ? nullptr : image;
}

void DOVuzaAlbumViewController::showSharePop()
{
    // Refuses while a panel is already open, and when currntIndex has no record, as in an empty
    // album where 0 >= 0.
    if (!datas || currntIndex < 0 || currntIndex >= static_cast<long>(datas->size()) || sharePop) return;
    const auto& picture = (*datas)[static_cast<std::size_t>(currntIndex)];
    sharePop = UIView::make<XXSharePop>(XXSharePop::standardFrame());
    sharePop->mediaType = ShareMediaTypeNews;
    // The placeholder is not the member's picture: the share then goes without one.
    sharePop->image = loadedCurrentImage();
    sharePop->shareTitle = picture->title;
    sharePop->shareString = picture->explain;
    sharePop->url = nw::news::memberShareAddress(picture->url);
    sharePop->delegate = sharedAs<XXSharePopDelagate>();
    nw::news::popInPanel(view(), sharePop, commentCover);
}

void DOVuzaAlbumViewController::closeSharePop()
{
    // The local copy keeps the panel alive for the fade while the member is cleared first, so a
    // new panel can be opened without waiting for the animation.
    auto panel = sharePop;
    sharePop.reset();
    nw::news::fadeOutPanel(panel, commentCover);
}

void DOVuzaAlbumViewController::commentCoverTap()
{
    if (sharePop) closeSharePop();
}

void DOVuzaAlbumViewController::favouriteClicked(const std::shared_ptr<UIView>& view)
{
    // A guest is sent to log in and the tap is not remembered; it has to be repeated afterwards.
    if (!TQUser::isLogin()) {
        push(nw::ScreenRegistry::make("LoginViewController"));
        return;
    }
    auto button = std::dynamic_pointer_cast<UIButton>(view);
    // The button is not switched here but handed to showFavouriteReply together with the answer.
    // The callback holds the button and not the page.
    DOVuzaData::userCollectWithCollectId(albumId, newsId, kAlbumCollectType, albumTitle, albumImage.value_or(""),
                                         [button](std::optional<DOVuzaData::Records> records) {
                                             nw::news::showFavouriteReply(records, button);
                                         });
}

void DOVuzaAlbumViewController::savePicture()
{
    auto image = loadedCurrentImage();
    if (!image) return;
    const CGSize size = image->size();
    const CGFloat scale = image->scale();
    // Size in points times scale gives pixels: 300 by 200 at scale 2 becomes 600 by 400.
    nw::PhotoAlbum::saveImage(static_cast<int>(size.width * scale), static_cast<int>(size.height * scale),
                              [](const std::optional<std::string>& error) {
                                  if (error) {
                                      UIAlertView::make(kAlbumSaveFailed, *error, nullptr, kAlbumSaveFailedButton, {})
                                          ->show();
                                      return;
                                  }
                                  UIAlertView::make(kAlbumSaved, kAlbumSavedMessage, nullptr, kAlbumSavedButton, {})
                                      ->show();
                              });
}

namespace nw::news {

std::optional<std::string> albumCoverImage(const std::optional<std::string>& coverList)
{
    if (!coverList) return std::nullopt;
    // Without a comma find returns npos and substr keeps the whole string. "a.jpg,b.jpg" gives
    // "a.jpg", and an empty list gives an empty string, not nullopt.
    return coverList->substr(0, coverList->find(','));
}

void registerAlbumScreen()
{
    ScreenRegistry::registerScreen("DOVuzaAlbumViewController", [](const Json& arguments) {
        auto page = UIViewController::make<DOVuzaAlbumViewController>();
        // A missing key, a string such as "12" or a fraction all give 0; no conversion is tried.
        auto integer = [&arguments](const char* key) -> std::int64_t {
            auto found = arguments.find(key);
            return found != arguments.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
        };
        // Keeps an absent image apart from an empty one, which albumCoverImage passes on; a
        // missing title becomes an empty string at the call below.
        auto text = [&arguments](const char* key) -> std::optional<std::string> {
            auto found = arguments.find(key);
            if (found == arguments.end() || !found->is_string()) return std::nullopt;
            return found->get<std::string>();
        };
        page->initWithNewsId(integer("newsId"), integer("albumId"), text("title").value_or(""), text("image"));
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::news
