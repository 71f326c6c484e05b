// The older gallery page: fetch, the three recycled photo views, and the bar's actions.
#include "news/legacy-article/tq_atlas_detail_view_controller.hpp"

#include <algorithm>
#include <cmath>

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "app-kit/share/share_text.hpp"
#include "comments/screens/tq_comment_view_controller.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/screens/login_push.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/background_call.hpp"
#include "foundation/tools/unit.hpp"
#include "news/home/cells/row_look.hpp"
#include "news/legacy-article/legacy_article_rules.hpp"
#include "news/legacy-article/older_page_views.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/device/photo_library.hpp"
#include "platform/graphics/color.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace {

// Shows a gallery of any length with three image views that are moved and refilled as the user
// pages. viewDidLoad builds the views and starts the fetch; the reply comes back to
// tableViewReloadData, which stores the photos, rebuilds the three views and shows either the
// first caption or a reloader. From then on scrollViewDidScroll keeps the views around
// currentScrollPage, and their tags tell the download and share actions which one is in the
// centre. Slow calls run in the background and reach the page through weak pointers.
constexpr const char* kGalleryPlaceholder = "gallery_default.png";
constexpr const char* kGalleryPagePlaceholder = "gallery_default@2x.png";
constexpr const char* kGalleryNoServer = "服务器无响应，请稍后重试";

using nw::news::recordText;

// Only a missing or null value counts as absent; an empty text counts as present and can therefore
// replace an earlier value where several keys are tried in turn.
bool galleryHas(const Json& record, const char* key)
{
    const Json* value = nw::objectForKey(record, key);
    return value && !value->is_null();
}

// The result points into the reply, so it is valid only as long as the caller keeps that reply.
// Null covers a missing, non-array or empty "data".
const Json* galleryFirstRecord(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    if (!data || !data->is_array() || data->empty()) return nullptr;
    return &(*data)[0];
}

}  // namespace

// Has to run before the view loads, because viewDidLoad reads the title and the request ids from
// this record. Anything but an object becomes an empty object, so later key lookups have something
// to work on.
void TQAtlasDetailViewController::initWithDataDictionary(const Json& dictionary)
{
    init();
    dataDictionary = dictionary.is_object() ? dictionary : Json::object();
}

void TQAtlasDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(UIColor::blackColor());
    const CGRect bounds = view()->bounds();
    const CGFloat W = bounds.size.width, H = bounds.size.height;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat SW = screen.size.width, SH = screen.size.height;

    replyView = TQReplyView::make(CGRectMake(0, SH - kBarHeight, SW, kBarHeight), 0);
    if (replyView->backgroundImageView)
        replyView->backgroundImageView->setImage(Unit::createImageWithColor(UIColor::colorWithWhite(0, 0)));
    replyView->setBackgroundColor(UIColor::clearColor());
    // The selected picture also serves as the highlighted one, so a pressed button looks like a
    // selected one. A button the bar does not have is skipped before its images are touched.
    auto wire = [this](const std::shared_ptr<UIButton>& button, const char* normal, const char* selected,
                       const char* name, void (TQAtlasDetailViewController::*action)()) {
        if (!button) return;
        button->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
        button->setImage(UIImage::imageNamed(selected), UIControlStateSelected);
        button->setImage(UIImage::imageNamed(selected), UIControlStateHighlighted);
        nw::news::olderpage::wireButton(*this, button, name, action);
    };
    wire(replyView->faceButton, "back_btn_white", "back_btn_white_h", "backLastViewController",
         &TQAtlasDetailViewController::backLastViewController);
    wire(replyView->commentButton, "pinglun_btn_white", "pinglun_btn_white_h", "showComment",
         &TQAtlasDetailViewController::showComment);
    wire(replyView->shareButton, "share_btn_white", "share_btn_white_h", "showShareView",
         &TQAtlasDetailViewController::showShareView);
    wire(replyView->markButton, "like_btn_white", "like_btn_white_h", "markTheAtlas",
         &TQAtlasDetailViewController::markTheAtlas);

    downLoadButton = UIButton::buttonWithType(UIButtonTypeCustom);
    downLoadButton->setFrame(CGRectMake(SW - 200, 8.5, 32, 32));
    downLoadButton->setBackgroundImage(UIImage::imageNamed("download_btn_white"), UIControlStateNormal);
    downLoadButton->setBackgroundImage(UIImage::imageNamed("download_btn_white_h"), UIControlStateHighlighted);
    nw::news::olderpage::wireButton(*this, downLoadButton, "downLoadPhoto",
                                    &TQAtlasDetailViewController::downLoadPhoto);
    replyView->addSubview(downLoadButton);

    photoScrollView = UIView::make<UIScrollView>(CGRectMake(0, 0, W, H - kFooterHeight));
    // Paging makes the scroll view rest on whole multiples of its width, which is what the page
    // arithmetic in pageOf and scrollViewDidScroll is built on.
    photoScrollView->pagingEnabled = true;
    photoScrollView->setDelegate(sharedAs<UIScrollViewDelegate>());
    view()->addSubview(photoScrollView);

    titleLabel = UIView::make<UILabel>(CGRectMake(10, H - kFooterHeight, 250, 30));
    photoNumberLabel = UIView::make<UILabel>(CGRectMake(260, H - kFooterHeight, SW - 260, 30));
    for (const auto& label : {titleLabel, photoNumberLabel}) {
        label->setBackgroundColor(UIColor::clearColor());
        label->font = UIFont::boldSystemFontOfSize(15);
        label->textColor = UIColor::whiteColor();
        view()->addSubview(label);
    }
    std::string title;
    // The last key present wins, not the first: a record with "title" A and "albumTitle" B shows
    // B.
    for (const char* key : {"title", "tlilte", "albumTitle"})
        if (galleryHas(dataDictionary, key)) title = recordText(dataDictionary, key);
    titleLabel->setText(title);

    // Screens up to 480 high get a fixed 308; taller ones scale it with their width, so a width of
    // 375 gives 375 / 320 * 308, about 361.
    const CGFloat lineWidth = SH <= 480 ? 308 : SW / 320 * 308;
    lineImageView = UIView::make<UIImageView>(CGRectMake((SW - lineWidth) / 2, H - 105, lineWidth, 2));
    lineImageView->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(lineImageView);

    contentTextView = UIView::make<UITextView>(CGRectMake(0, H - 103, SW, 60));
    contentTextView->setBackgroundColor(UIColor::clearColor());
    contentTextView->textColor = UIColor::whiteColor();
    contentTextView->editable = false;
    view()->addSubview(contentTextView);

    // The bar goes in last and so lies above the caption and the photos. The request follows once
    // all the views exist, since its reply fills the bar, the labels and the scroll view.
    view()->addSubview(replyView);
    requestGallery();
}

// Gives up the whole page, and with it the loaded photos, instead of trimming them; the pop is not
// animated.
void TQAtlasDetailViewController::didReceiveMemoryWarning()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}

// ---- fetch

void TQAtlasDetailViewController::requestGallery()
{
    Json parameters = Json::object();
    // Both keys write the same parameter, so "albumId" replaces "connectid" when the record has
    // both.
    if (galleryHas(dataDictionary, "connectid")) parameters["albumid"] = recordText(dataDictionary, "connectid");
    if (galleryHas(dataDictionary, "albumId")) parameters["albumid"] = recordText(dataDictionary, "albumId");
    if (galleryHas(dataDictionary, "newsid")) parameters["newsid"] = recordText(dataDictionary, "newsid");
    if (TQUser::isLogin()) parameters["userid"] = UserInfoToolHB::userLoginID();
    // The background work captures the parameters and not the page, and the answer goes through
    // this weak pointer, so leaving the page during a slow call does not keep it alive.
    std::weak_ptr<TQAtlasDetailViewController> weak = sharedAs<TQAtlasDetailViewController>();
    // The synchronous call runs on a background queue; the main thread never waits for it.
    nw::callInBackground(
        [parameters] {
            Json reply = TQHTTPRequset::getAdListDetial(parameters);
            NSLog("获取图集详细：%s", reply.dump().c_str());
            return reply;
        },
        nw::weakForward(weak, &TQAtlasDetailViewController::tableViewReloadData));
}

void TQAtlasDetailViewController::showReloader()
{
    // A retry that fails again comes back here while the first reloader is still up; without this
    // test a second one would be laid over it.
    if (reloader) return;
    const CGRect bounds = view()->bounds();
    std::weak_ptr<TQAtlasDetailViewController> weak = sharedAs<TQAtlasDetailViewController>();
    nw::showListReloader(reloader, view(), CGRectMake(0, 20, bounds.size.width, bounds.size.height - 20 - kBarHeight),
                         nw::reloadRetry(weak, &TQAtlasDetailViewController::requestGallery));
}

// Runs for the first reply and again after each retry. It starts from a clean set of image views
// each time, because the paging code expects exactly three of them, one page apart.
void TQAtlasDetailViewController::tableViewReloadData(const Json& reply)
{
    if (!photoScrollView) return;
    // The loop walks a copy of the list, since removing a subview changes the list it came from.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(photoScrollView->subviews()))
        if (std::dynamic_pointer_cast<UIImageView>(subview)) subview->removeFromSuperview();

    const Json* data = nw::objectForKey(reply, "data");
    // A reply without an array leaves the earlier photos in place; on a first load that means an
    // empty array, which leads to the reloader below.
    if (data && data->is_array()) {
        photoMutabelArray = *data;
        std::int64_t marks = 0;
        // The button describes the gallery as a whole: one photo with a positive "iscollection" is
        // enough to select it, provided none is negative.
        for (const auto& photo : photoMutabelArray) marks += nw::integerValue(nw::objectForKey(photo, "iscollection"));
        replyView->markButton->setSelected(marks > 0);
    }
    if (const Json* total = nw::objectForKey(reply, "total"); total && !total->is_null())
        commentNumberMutableString = nw::description(total);

    auto& badge = *replyView->markLabel;
    badge.setHidden(false);
    // The badge caps the count: 999 is shown as it is, 1000 becomes "999+".
    const std::string count = nw::integerValue(commentNumberMutableString) >= 1000 ? std::string("999+")
                                                                                   : commentNumberMutableString;
    badge.setText(count);
    const CGFloat textWidth = Unit::widthWithString(count, badge.font);
    CGRect badgeFrame = badge.frame();
    // A text 20 wide gets a badge of 28, while anything up to 10 wide gets the fixed 12, so a
    // single narrow digit does not shrink it further.
    badgeFrame.size.width = textWidth > 10 ? textWidth + 8 : 12;
    badge.setFrame(badgeFrame);

    const CGFloat W = view()->bounds().size.width;
    const CGFloat height = photoScrollView->frame().size.height;
    const long count_ = static_cast<long>(photoMutabelArray.size());
    // Five photos in a view 320 wide make the content 1600 wide, one page per photo.
    photoScrollView->setContentSize(CGSizeMake(W * static_cast<CGFloat>(count_), height));
    const long tags[] = {kLeftTag, kCentreTag, kRightTag};
    for (long i = 0; i < 3; ++i) {
        // The views start at pages -1, 0 and 1. The left one lies outside the content at first,
        // but it has to exist so that the first step forward can move it to page 2.
        auto imageView = UIView::make<UIImageView>(CGRectMake(W * static_cast<CGFloat>(i - 1), 0, W, height));
        imageView->tag = tags[i];
        imageView->contentMode = UIViewContentModeScaleAspectFit;
        photoScrollView->addSubview(imageView);
        // There is no photo for page -1, and with a single photo none for page 1 either; loadPage
        // must not be called for them, as it does not check its index.
        if (i == 0 || i - 1 >= count_) continue;
        loadPage(*imageView, i - 1, true);
    }
    // Matches the places just given to the views. scrollViewDidScroll measures its next step from
    // this number and photoView computes the centre from it.
    currentScrollPage = 0;
    if (count_ > 0) {
        setContentString(0);
        // The reloader is taken down only once there are photos, and the pointer is cleared so
        // that showReloader can put up a new one later.
        if (reloader) {
            reloader->dismiss();
            reloader.reset();
        }
    } else {
        // A failed or empty gallery offers a reload rather than a black page.
        showReloader();
    }
}

// An index outside the photos leaves the number and caption as they are. Index 0 of 5 photos reads
// "1/5".
void TQAtlasDetailViewController::setContentString(long index)
{
    if (index < 0 || index >= static_cast<long>(photoMutabelArray.size())) return;
    photoNumberLabel->setText(std::to_string(index + 1) + "/" + std::to_string(photoMutabelArray.size()));
    contentTextView->setText(recordText(photoMutabelArray[static_cast<std::size_t>(index)], "explain"));
}

// The caller must pass a page that exists: it indexes the photo array directly, so each call is
// preceded by a range test.
void TQAtlasDetailViewController::loadPage(UIImageView& imageView, long page, bool firstPhotos)
{
    auto shown = std::static_pointer_cast<UIImageView>(imageView.shared_from_this());
    shown->contentMode = UIViewContentModeScaleAspectFit;
    const std::string address = recordText(photoMutabelArray[static_cast<std::size_t>(page)], "imagesUrl");
    if (firstPhotos) {
        // Setting the placeholder before the request also clears what a recycled view showed for
        // its former page, so the old photo does not stand under the new page while loading. The
        // first photos return here and skip the network setting below.
        shown->setImage(UIImage::imageNamed(kGalleryPlaceholder));
        nw::showWebPicture(shown, address, kGalleryPlaceholder);
        return;
    }
    shown->setImage(UIImage::imageNamed(kGalleryPagePlaceholder));
    const bool wifiOnly = NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture");
    // With the setting on and a network status other than 1, the address is withheld and an empty
    // one is passed on. With the setting off, the status is not even asked for.
    const bool offWifi = wifiOnly && CheckNetwork::checkCurrentNetWorkStatus() != 1;
    nw::showWebPicture(shown, offWifi ? std::string() : address, kGalleryPlaceholder);
}

// Finds a view by tag and place together, since two views can carry the same tag at either end of
// the gallery. The place counts on the left, centre and right tags being consecutive numbers: for
// the centre on page 4 at a width of 320 it is 1280. If no view stands there, the first one with
// the tag is returned.
std::shared_ptr<UIImageView> TQAtlasDetailViewController::photoView(long tag) const
{
    if (!photoScrollView) return nullptr;
    // A view left at an end keeps its old tag; the one beside the current page wins.
    const CGFloat place = photoScrollView->frame().size.width * static_cast<CGFloat>(currentScrollPage + tag - kCentreTag);
    std::shared_ptr<UIImageView> found;
    for (const auto& subview : photoScrollView->subviews()) {
        auto imageView = std::dynamic_pointer_cast<UIImageView>(subview);
        if (!imageView || imageView->tag != tag) continue;
        // Exact comparison of the coordinates works because the views are placed by the same
        // product of page and width.
        if (imageView->frame().origin.x == place) return imageView;
        if (!found) found = imageView;
    }
    return found;
}

// ---- paging

long TQAtlasDetailViewController::pageOf(const UIScrollView& scrollView)
{
    const CGFloat W = view()->bounds().size.width;
    // The division is cut off, not rounded: at a width of 320 an offset of 639 is still page 1 and
    // 640 is page 2. Going forward the page changes on arrival, going back as soon as the page is
    // left. A small negative offset from bouncing gives 0, and so does a view without width.
    return W > 0 ? static_cast<long>(scrollView.contentOffset().x / W) : 0;
}

// Called for each change of the offset but does its work only when the page number changes. It
// then moves the view left behind to the far side, so that the current page keeps a loaded
// neighbour in the direction of travel.
void TQAtlasDetailViewController::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (&scrollView != photoScrollView.get()) return;
    const long p = pageOf(scrollView);
    const long c = currentScrollPage;
    if (p == c) return;
    const CGFloat W = view()->bounds().size.width;
    const long count = static_cast<long>(photoMutabelArray.size());
    // The three photo views, whatever their tags say now.
    std::vector<std::shared_ptr<UIImageView>> views;
    for (const auto& subview : photoScrollView->subviews())
        if (auto imageView = std::dynamic_pointer_cast<UIImageView>(subview)) views.push_back(imageView);
    auto at = [W](long page) { return W * static_cast<CGFloat>(page); };
    auto move = [](UIImageView& imageView, CGFloat x) {
        CGRect frame = imageView.frame();
        frame.origin.x = x;
        imageView.setFrame(frame);
    };

    // A jump of more than one page fits none of the single steps below: from page 1 to 5, all
    // three views would lie behind and be stacked on page 6. They are laid out afresh on pages 4,
    // 5 and 6 instead, and the loops below then only confirm the tags.
    if (std::labs(p - c) > 1 && views.size() == 3) {
        const long tags[] = {kLeftTag, kCentreTag, kRightTag};
        for (long i = 0; i < 3; ++i) {
            const long page = p - 1 + i;
            move(*views[static_cast<std::size_t>(i)], at(page));
            views[static_cast<std::size_t>(i)]->tag = tags[i];
            // Around the first or last page one of the three has no photo; it is emptied so that
            // it does not keep a picture from its earlier place.
            if (page >= 0 && page < count) loadPage(*views[static_cast<std::size_t>(i)], page, false);
            else views[static_cast<std::size_t>(i)]->setImage(nullptr);
        }
    }
    if (p > c) {
        // From page 1 to 2 at a width of 320 the views stand at 0, 320 and 640: the one at 640
        // becomes the centre, the one at 320 the left, and the one at 0 moves to 960 and loads
        // page 3.
        for (const auto& imageView : views) {
            const CGFloat x = imageView->frame().origin.x;
            if (x >= at(p) && x < at(p + 1)) {
                imageView->tag = kCentreTag;
            } else if (x >= at(p - 1) && x < at(p)) {
                imageView->tag = kLeftTag;
            } else if (x < at(p - 1) && p != count - 1) {
                // Not reached on the last page, where nothing follows. The view two pages back
                // stays where it is with its old tag, and a step back finds it already in place as
                // the left neighbour.
                move(*imageView, at(p + 1));
                imageView->tag = kRightTag;
                if (p + 1 < count) loadPage(*imageView, p + 1, false);
                else imageView->setImage(nullptr);
            }
        }
    } else {
        // The mirror of the forward case: from page 3 to 2 the views at 640 and 960 become centre
        // and right, and the one at 1280 moves to 320 and loads page 1. On page 0 nothing is
        // moved, as no page lies before it.
        for (const auto& imageView : views) {
            const CGFloat x = imageView->frame().origin.x;
            if (x >= at(p) && x < at(p + 1)) {
                imageView->tag = kCentreTag;
            } else if (x >= at(p + 1) && x < at(p + 2)) {
                imageView->tag = kRightTag;
            } else if (x >= at(p + 2) && p != 0) {
                move(*imageView, at(p - 1));
                imageView->tag = kLeftTag;
                if (p - 1 >= 0 && p - 1 < count) loadPage(*imageView, p - 1, false);
            }
        }
    }
    // Has to follow every page change, or the next call would compare against a page the views
    // have already left.
    currentScrollPage = p;
}

void TQAtlasDetailViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    if (&scrollView != photoScrollView.get()) return;
    // The number and caption change when the scrolling has come to rest, not with each page passed
    // on the way.
    setContentString(pageOf(scrollView));
}

// ---- actions

bool TQAtlasDetailViewController::hasPicture(const std::shared_ptr<UIImageView>& imageView) const
{
    if (!imageView) return false;
    auto picture = imageView->image();
    if (!picture) return false;
    // This compares image objects, not their contents, so it relies on imageNamed handing out the
    // same object for the same name each time.
    return picture != UIImage::imageNamed(kGalleryPlaceholder) && picture != UIImage::imageNamed(kGalleryPagePlaceholder);
}

void TQAtlasDetailViewController::downLoadPhoto()
{
    // A photo still showing its placeholder (or no photo at all) is not saved.
    auto centre = photoView(kCentreTag);
    if (!hasPicture(centre)) return;
    auto picture = centre->image();
    const CGSize size = picture->size();
    const CGFloat scale = picture->scale();
    std::weak_ptr<TQAtlasDetailViewController> weak = sharedAs<TQAtlasDetailViewController>();
    // The size is in points and the album call is given pixels: 320 by 240 at scale 2 becomes 640
    // by 480.
    nw::PhotoAlbum::saveImage(static_cast<int>(std::lround(size.width * scale)),
                              static_cast<int>(std::lround(size.height * scale)),
                              [weak](const std::optional<std::string>& error) {
                                  // Saving may end after the page was left; in that case neither
                                  // the error nor the success alert is shown.
                                  if (!weak.lock()) return;
                                  if (error) {
                                      UIAlertView::make("温馨提示", *error, nullptr, "知道了", {})->show();
                                      return;
                                  }
                                  UIAlertView::make("存储照片成功", "您已将照片存储于图片库中，打开照片程序即可查看。",
                                                    nullptr, "确定", {})
                                      ->show();
                              });
}

void TQAtlasDetailViewController::showShareView()
{
    // Before any photo arrived there is nothing to share.
    if (photoMutabelArray.empty() || !photoScrollView) return;
    auto navigation = navigationController();
    const CGRect frame = (navigation ? navigation->view() : view())->bounds();
    shareView = ShareView::make(frame, "");
    // The clamp keeps an offset bounced past either end on a real photo. Its upper bound is at
    // least 0 because an empty gallery has already returned above.
    const long index = std::clamp(pageOf(*photoScrollView), 0L, static_cast<long>(photoMutabelArray.size()) - 1);
    const Json& photo = photoMutabelArray[static_cast<std::size_t>(index)];
    shareView->shareString = recordText(photo, "title") + nw::share::gallerySuffix();
    shareView->URL = recordText(photo, "url");
    if (auto centre = photoView(kCentreTag)) shareView->image = centre->image();
    shareView->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    (navigation ? navigation->view() : view())->addSubview(shareView);
    shareView->showHeadView();
}

void TQAtlasDetailViewController::showComment()
{
    auto list = TQCommentViewController::initWithCommentDictionary(dataDictionary, true);
    list->newsDictionary = dataDictionary;
    // The list gets the first photo's record whichever photo is on screen, and none while the
    // gallery has not loaded.
    if (!photoMutabelArray.empty()) list->pictureDic = photoMutabelArray[0];
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

void TQAtlasDetailViewController::backLastViewController()
{
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Sends an add or a removal depending on whether the button is selected now. The button itself is
// not touched here; favouriteDone changes it once the server has accepted, so a failed call leaves
// it as it was.
void TQAtlasDetailViewController::markTheAtlas()
{
    if (!TQUser::isLogin()) {
        nw::pushLoginScreen(*this);
        return;
    }
    const bool removing = replyView->markButton->selected();
    Json parameters{{"userid", UserInfoToolHB::userLoginID()}};
    // An absent or null source leaves the target alone, so when several copies write one target,
    // the last source present wins.
    auto copy = [&](const char* to, const char* from) {
        if (galleryHas(dataDictionary, from)) parameters[to] = dataDictionary[from];
    };
    copy("connectid", "connectid");
    copy("sourceid", "albumId");
    copy("connectname", "albumTitle");
    if (removing) {
        // The removal sends this value as text and the addition sends it as a number; the two
        // branches are separate requests with their own fields.
        parameters["connecttype"] = "1";
        copy("breviaryimges", "CoverImageUrl");
    } else {
        parameters["connecttype"] = 1;
        parameters["othertype"] = 2;
        // Replaces the "albumTitle" copied above when the record has a "tlilte", for additions
        // only.
        copy("connectname", "tlilte");
        copy("breviaryimges", "CoverImageUrl");
        if (galleryHas(dataDictionary, "breviaryimges")) {
            const std::string pictures = recordText(dataDictionary, "breviaryimges");
            // Only the first of several addresses is sent, in place of the cover: "a.jpg,b.jpg"
            // gives "a.jpg". Without a comma the search finds nothing and the whole text is taken.
            parameters["breviaryimges"] = pictures.substr(0, pictures.find(','));
        }
    }
    std::weak_ptr<TQAtlasDetailViewController> weak = sharedAs<TQAtlasDetailViewController>();
    // The direction is fixed at the moment of the tap and travels with the call, so the reply is
    // read for the request that was made, whatever the button shows by then.
    nw::callInBackground([removing, parameters] { return nw::news::olderpage::favouriteCall(removing, parameters); },
                    nw::weakForward(weak, &TQAtlasDetailViewController::favouriteDone, removing));
}

void TQAtlasDetailViewController::favouriteDone(bool removing, const Json& reply)
{
    const Json* record = galleryFirstRecord(reply);
    // The server's own text is preferred, for refusals as well; a reply without a record or with
    // an empty "msg" gets the fixed no-answer text.
    const std::string message = record && !recordText(*record, "msg").empty() ? recordText(*record, "msg")
                                                                               : std::string(kGalleryNoServer);
    const bool accepted = record && nw::integerValue(nw::objectForKey(*record, "state")) == 1;
    if (removing && accepted) {
        // An accepted removal clears the button and posts the notification before leaving, so
        // observers are told first. If the stack holds no "CollectionViewController", the page
        // stays open.
        replyView->markButton->setSelected(false);
        NSNotificationCenter::defaultCenter().postNotificationName("shanchu");
        if (auto navigation = navigationController())
            if (auto list = nw::ScreenRegistry::findInStack(navigation->viewControllers(), "CollectionViewController"))
                navigation->popToViewController(list, true);
    }
    // Only an accepted add ("state" 1) marks the button.
    if (!removing && accepted) replyView->markButton->setSelected(true);
    // Shown for every outcome, also after the page has popped itself.
    UIAlertView::make("", message, nullptr, "确定", {})->show();
}

namespace nw::news {

void registerLegacyGalleryScreen()
{
    ScreenRegistry::registerScreen("TQAtlasDetailViewController", [](const Json& arguments) {
        auto page = UIViewController::make<TQAtlasDetailViewController>();
        // A missing "dataDictionary" is replaced by an empty object, so the page still opens, with
        // no title and no album id in its request.
        const Json* record = objectForKey(arguments, "dataDictionary");
        page->initWithDataDictionary(record ? *record : Json::object());
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::news
