#pragma once
// The older gallery page: the photos of one gallery on black, side by side in a pager of three
// recycled image views (tags 1213 left, 1214 centre, 1215 right), the title with "2/8", the
// caption, and a clear comment bar with back, save, comments (badge, "999+" from 1000), share and
// favourite. Reached through the screen registry: "TQAtlasDetailViewController" with
// "dataDictionary" (a list row, favourite or push record: "albumId" or "connectid", "newsid",
// "title"/"tlilte"/"albumTitle", "CoverImageUrl"/"breviaryimges").
//
// Calls: "get.atlas.detial" (photos in "data", the comment count in "total"),
// "set.member.collection" / "set.delete.collection"; both run off the main thread.
//
// Failure: a failed or empty gallery shows the kit's reload view, whose "重新加载" asks again.
#include <memory>
#include <string>

#include "app-kit/share/share_view.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class TQAtlasDetailViewController : public UIViewController, public UIScrollViewDelegate {
public:
    static constexpr long kLeftTag = 1213;
    static constexpr long kCentreTag = 1214;
    static constexpr long kRightTag = 1215;
    static constexpr CGFloat kFooterHeight = 135;
    static constexpr CGFloat kBarHeight = 49;

    // `initWithDataDictionary:`.
    void initWithDataDictionary(const Json& dictionary);

    Json dataDictionary = Json::object();
    Json photoMutabelArray = Json::array();
    std::string commentNumberMutableString;
    long currentScrollPage = 0;

    std::shared_ptr<UIScrollView> photoScrollView;
    std::shared_ptr<UILabel> titleLabel, photoNumberLabel;
    std::shared_ptr<UIImageView> lineImageView;
    std::shared_ptr<UITextView> contentTextView;
    std::shared_ptr<TQReplyView> replyView;
    std::shared_ptr<UIButton> downLoadButton;
    std::shared_ptr<ShareView> shareView;
    std::shared_ptr<XTNetReloader> reloader;

    // ---- UIViewController
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    // ---- UIScrollViewDelegate
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // The reply of "get.atlas.detial" laid out (`tableViewReloadData:`).
    void tableViewReloadData(const Json& reply);
    // Photo i's number and caption (`setContentString:`).
    void setContentString(long index);
    // The image view of the pager with that tag; none before the gallery came.
    std::shared_ptr<UIImageView> photoView(long tag) const;

    // ---- the page's actions
    void downLoadPhoto();
    void showComment();
    void showShareView();
    void markTheAtlas();
    void backLastViewController();

private:
    void requestGallery();
    void showReloader();
    void favouriteDone(bool removing, const Json& reply);
    void loadPage(UIImageView& imageView, long page, bool firstPhotos);
    long pageOf(const UIScrollView& scrollView);
    bool hasPicture(const std::shared_ptr<UIImageView>& imageView) const;
};

namespace nw::news {
// TQAtlasDetailViewController.
void registerLegacyGalleryScreen();
}  // namespace nw::news
