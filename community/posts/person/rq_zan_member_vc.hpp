#pragma once
// "详情": every member who liked a person-page item, as a grid of round avatars. Opened by the
// likers strip's arrow on the person-page details (registry "RQZanMemberVC" {"arrMember": the
// liker dictionaries}); it asks the server nothing. A liker opens the person page; a guest liker
// (id 0) shows "暂无法查看游客个人动态" instead.
#include <memory>

#include "community/posts/cells/round_picture_cell.hpp"
#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/collection_view.hpp"

class RQZanMemberCell : public nw::posts::RoundPictureCell {
public:
    static constexpr const char* kIdentifier = "RQZanMemberCell";
    // 35 pt below 736 pt of height, else W / 375 × 35.
    static CGFloat side();
};

class RQZanMemberVC : public BaseMallViewController,
                      public UICollectionViewDataSource,
                      public UICollectionViewDelegate {
public:
    static constexpr const char* kClassName = "RQZanMemberVC";
    Json arrMember = Json::array();
    std::shared_ptr<UICollectionView> collectionView;

    void viewDidLoad() override;
    void initViews() override;
    // ---- UICollectionViewDataSource
    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 const NSIndexPath& indexPath) override;
    // ---- UICollectionViewDelegate
    void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
};

namespace nw::posts {
void registerZanMemberScreen();
}  // namespace nw::posts
