#pragma once
// "详情": every member who liked a post, as a grid of round pictures behind a like icon. Opened by
// the likers row's arrow on the post detail (registry "QJShowmeSupportListViewController", {"id"}).
// One call, 0.5 s after loading, with the HUD hidden after 3.0 s at the latest: likers page 1 of
// 78 on the large phones, 54 on 640 x 960 screens, 72 on others; no further page. Offline the
// first page from the feed cache. A tap on a liker opens the person page (router kind 2).
#include <cstdint>
#include <memory>
#include <vector>

#include "community/posts/cells/round_picture_cell.hpp"
#include "community/posts/feed/qj_showme_base_view_controller.hpp"
#include "community/posts/models/show_records.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/collection_view.hpp"

class QJShmSupportAllListCell : public nw::posts::RoundPictureCell {
public:
    static constexpr const char* kIdentifier = "support_list_cell_identifier_qj";
    void setModel(const std::shared_ptr<QJShmSupportItem>& model);
};

class QJShowmeSupportListViewController : public QJShowmeDetailBaseViewController,
                                          public UICollectionViewDataSource,
                                          public UICollectionViewDelegate {
public:
    static constexpr const char* kClassName = "QJShowmeSupportListViewController";
    static std::shared_ptr<QJShowmeSupportListViewController> initWithId(std::int64_t postId);
    // 78 on the large phones, 54 on 640 x 960, 72 on others.
    static std::int64_t pageSize();

    std::int64_t Id = 0;
    std::vector<std::shared_ptr<QJShmSupportItem>> supportData;
    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }
    std::shared_ptr<UIButton> btnSupport() const { return btnSupport_.lock(); }

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // ---- UICollectionViewDataSource
    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 const NSIndexPath& indexPath) override;
    // ---- UICollectionViewDelegate
    void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;

private:
    void load();
    std::weak_ptr<UICollectionView> collectionView_;
    std::weak_ptr<UIButton> btnSupport_;
};

namespace nw::posts {
void registerSupportListScreen();
}  // namespace nw::posts
