#pragma once
// The album page. Reached from the album channel's rows, news rows of link type 6, the related rows
// of the article page and the special topic page, all through the screen registry:
// "DOVuzaAlbumViewController" with "newsId", "albumId", "title" and "image" (the cover list; its
// first comma-separated address is the album's picture in favourites and share reports).
//
// It asks `DOVuzaData::visualDetailWithNewsId` ("get.atlas.detial") once, with no refresh, and shows
// the pictures in an endless pager on black, the caption box over their lower part (title, "3/" and
// the total, time, text; a swipe up expands a long text, down collapses it) and the black comment
// bar, whose field and count open the album's comment list. The bar: back; from the right edge,
// share (the share panel on the shown picture, address "url?userid=<member id>", the share
// reported with the album's news id), favourite (the server toggles; a guest gets the login
// screen) and save (the shown picture to the photo library, said once the library took it).
//
// Failure: a failed load shows the kit's reload view ("重新加载" asks again); an album without
// pictures the kit's empty view. A picture that has not loaded (the placeholder) is never saved
// nor shared as the member's picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/news/dovuza_data.hpp"
#include "app-kit/share/share_strips.hpp"
#include "comments/views/qj_back_bar.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "news/article/album/qj_swipe_album_box.hpp"
#include "news/article/article_records.hpp"
#include "ui-kit/carousels/qj_circulate.hpp"
#include "ui-kit/lists/load_state_views.hpp"

// The black bar of the album page: back; share, favourite and save (right indexes 0, 1, 2).
class QJVisualBaseViewController : public QJViewControllerPlus {
public:
    void viewDidLoad() override;
    bool navgationBarPlusDidClicked(const std::shared_ptr<UIView>& view, long side, long index) override;
};

class DOVuzaAlbumViewController : public QJVisualBaseViewController,
                                  public QJCirculateImageDelegate,
                                  public QJSwipeAlbumBoxDelegate,
                                  public QJBackBarDelegate,
                                  public XXSharePopDelagate {
public:
    // `initWithNewsId:albumId:title:image:`: the cover list may be absent.
    void initWithNewsId(std::int64_t newsId, std::int64_t albumId, const std::string& title,
                        const std::optional<std::string>& image);

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- QJViewControllerPlus
    bool navgationBarPlusDidClicked(const std::shared_ptr<UIView>& view, long side, long index) override;

    // ---- QJCirculateImageDelegate
    void circulateImageWith(const std::shared_ptr<UIImageView>& imageView, const std::string& imageUrl,
                            std::function<void()> finish) override;
    void circulateImageDidScroll(long index) override;
    // ---- QJSwipeAlbumBoxDelegate
    void swipeAlbumBoxDidChange(long direction) override;
    // ---- QJBackBarDelegate
    void backBarDidClicked(QJBackBar& bar, long index) override;
    // ---- XXSharePopDelagate
    bool shareOver() override;
    bool shareClose() override;

    // ---- the page's own
    void showSharePop();
    void favouriteClicked(const std::shared_ptr<UIView>& button);
    void savePicture();
    void commentCoverTap();
    // The shown picture once it has loaded; null while the placeholder shows.
    std::shared_ptr<UIImage> loadedCurrentImage() const;

    std::int64_t newsId = 0, albumId = 0;
    std::string albumTitle;
    std::optional<std::string> albumImage;
    std::optional<std::vector<std::shared_ptr<DOVuzaVisualDetail>>> datas;
    std::vector<std::string> swipeModel;
    std::vector<std::shared_ptr<QJSwipeAlbumBoxModel>> swipeBoxModel;
    long currntIndex = 0;
    long limitNumber = 4;
    std::shared_ptr<QJCirculateImage> swipeImage;
    std::shared_ptr<QJSwipeAlbumBox> box;
    std::shared_ptr<QJBackBar> backBar;
    std::shared_ptr<XXSharePop> sharePop;
    std::shared_ptr<UIView> commentCover;
    std::shared_ptr<XTNetReloader> reloader;
    std::shared_ptr<RQNoDataView> emptyView;

private:
    void initData();
    void initDataCallBack(const std::optional<DOVuzaData::Records>& records);
    void showReloader();
    void closeSharePop();
    void push(const std::shared_ptr<UIViewController>& screen);
    std::shared_ptr<UIImage> placeholder_;
};

namespace nw::news {
// The first address of a comma-separated cover list; none for no list.
std::optional<std::string> albumCoverImage(const std::optional<std::string>& coverList);
void registerAlbumScreen();
}  // namespace nw::news
