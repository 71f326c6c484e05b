#pragma once
// The older special topic page: the header picture, a block of rounded tags (one per column, at
// most eight, the eighth "更多" beyond) that scroll to their column, then one section per column:
// news rows (`TQNewsCell`) or, for video (typeid 9) and gallery (typeid 10) columns, pairs of
// picture tiles. Reached through the screen registry: "TQNewsSpecialTopicViewController1" with
// "dataDictionary" ({"connectid": topic id}). Rows open the older article page, gallery tiles the
// older gallery; the header picture its article, gallery, topic or interview.
//
// Call: "get.project.detial" ("projectid", "pageSize" 10, "pageIndex" 1) on load and every pull.
// Failure: before any topic was shown, a failed or empty reply shows the kit's reload view; later
// ones leave the page as it was.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/json.hpp"
#include "platform/ui/control.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/table_view_cell.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/load_state_views.hpp"

class TQShowSpecialTopicImageView;

class TQShowSpecialTopicImageViewDelegate {
public:
    virtual ~TQShowSpecialTopicImageViewDelegate() = default;
    // `ImageView:tapDictionary:`.
    virtual void ImageView(TQShowSpecialTopicImageView& view, const Json& dictionary) = 0;
};

// The header picture (show type 1: one picture with the record's "notes" under it).
class TQShowSpecialTopicImageView : public UIView {
public:
    static std::shared_ptr<TQShowSpecialTopicImageView> make(CGRect frame, const Json& array, long showType);

    std::weak_ptr<TQShowSpecialTopicImageViewDelegate> delegate;
    Json dataArray = Json::array();
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UILabel> noteLabel;
    std::shared_ptr<UIImageView> imageView;

    // A tap on the picture with that tag.
    void tapImage(long tag);
};

// One tile: the picture, the play mark and a one-line title.
class MediaView : public UIControl {
public:
    void initWithFrame(CGRect frame) override;
    // `model:`.
    void model(const Json& item);
    std::shared_ptr<UIImageView> money();

    std::shared_ptr<UIImageView> photoView;
    std::shared_ptr<UILabel> titleLabel;
    CGFloat heigh = 0;

private:
    std::shared_ptr<UIImageView> money_;
};

// Two tiles side by side (tags 100 and 101); `block` hears the tapped side, 0 or 1.
class VideoCell : public UITableViewCell {
public:
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    // `dataArray:indexPath:isVideo:`: the row's pair (or the last one alone), shown; returns it.
    Json dataArray(const Json& items, const NSIndexPath& indexPath, bool isVideo);
    void refershCell(const Json& pair, bool isVideo);
    void selectCellView(std::function<void(long side)> block);

    std::function<void(long side)> block;
    std::shared_ptr<MediaView> leftView, rightView;
    CGFloat cellHight = 0;
};

class TQNewsSpecialTopicViewController1 : public UIViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate,
                                          public PullTableViewDelegate,
                                          public TQShowSpecialTopicImageViewDelegate {
public:
    static constexpr long kTagBase = 555;

    void initWithDataDictionary(const Json& dictionary);

    Json dataDictionary = Json::object();
    Json dataDic;
    Json listMutableArray = Json::array();
    Json showImageMutableDictionary = Json::object();
    long pageSize = 0;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<PullTableView> myTableView;
    std::shared_ptr<XTNetReloader> reloader;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- UITableViewDataSource
    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- PullTableViewDelegate
    void pullTableViewDidTriggerRefresh(PullTableView&) override { refersshData(); }
    void pullTableViewDidTriggerLoadMore(PullTableView&) override { refersshData(); }

    // ---- TQShowSpecialTopicImageViewDelegate
    void ImageView(TQShowSpecialTopicImageView& view, const Json& dictionary) override;

    void refersshData();
    // A column tag (`jump:`).
    void jump(long tag);
    // A tile (`selectCell:cellView:`).
    void selectCell(const NSIndexPath& indexPath, long side);
    // The header's item (`showPushNews:`).
    void showPushNews(const Json& record);

private:
    const Json* column(long section) const;
    void push(const std::string& className, const Json& arguments);
    void topicArrived(const Json& reply, bool failed);
};

namespace nw::news {
// TQNewsSpecialTopicViewController1.
void registerLegacyTopicScreen();
}  // namespace nw::news
