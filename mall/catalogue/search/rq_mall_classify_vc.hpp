#pragma once
// "分类", the mall's second tab: the first-level goods classes in a narrow table on the left
// ("get.goods.class"), the second-level classes of the selected one as a grid of pictures on the
// right ("get.goods.class" with "headid"), and over that grid, while the first class is selected,
// the category ad ("get.ad.list" AppgoodsclassAD). The loading picture covers the page and the
// mall's tab bar until the ad answers. A failed call changes nothing and says nothing; with no
// first-level classes nothing more is asked.
//
// Taps: a class row shows its second level (the grid keeps the old one until the reply); a
// second-level item opens RQMallSearchDetailsVC by its "classid" without a search box; the ad
// follows the mall ad jump rule; the search box at the top opens RQMallSearchVC.
#include <memory>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/collection_view.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class RQMallClassifyVC : public UIViewController,
                         public UITableViewDataSource,
                         public UITableViewDelegate,
                         public UICollectionViewDataSource,
                         public UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kClassName = "RQMallClassifyVC";
    static constexpr const char* kHeaderIdentifier = "headCollect";

    std::vector<Json> arrData;
    std::vector<Json> arrGoods;
    std::shared_ptr<UITableView> tableViewDefault;
    std::shared_ptr<UICollectionView> collect;
    std::shared_ptr<UICollectionReusableView> headView;
    std::shared_ptr<UIControl> searchView;
    // The selected first-level row.
    long isAd = 0;
    std::shared_ptr<UIImageView> imgAd;
    std::shared_ptr<RQLoadingView> loadAnimotion;
    // The category ad row once it has arrived.
    std::optional<Json> modelAd;

    // ---- UIViewController
    void viewDidLoad() override;
    void initViews();
    void initData();

    // ---- UITableViewDataSource / UITableViewDelegate
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- UICollectionViewDataSource / UICollectionViewDelegateFlowLayout
    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 const NSIndexPath& indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                                const std::string& kind,
                                                                                const NSIndexPath& indexPath) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                          long section) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                 const NSIndexPath&) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;

    // ---- the page's own actions
    void initDataForAd();
    void initDataForGoodsCollection(std::int64_t classId);
    void imgClickedForAd();
    void btnClickedForSearchVc();

    // The sizes for the screen: the table's width and one grid item.
    static CGFloat tableWidth();
    static CGSize itemSize();

private:
    void makeTopBar();
};

namespace nw::mall {
// Registers RQMallClassifyVC.
void registerClassifyPage();
}  // namespace nw::mall
