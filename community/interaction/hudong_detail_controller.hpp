#pragma once
// The older detail of one interaction item: the publisher's picture, name and date over the text
// with its topic links and the pictures; a strip with "评论 N" and "点赞 N" switching between the
// item's comments ("get.interact.commentlist" by "sourceid") and its likers
// ("get.source.praiselist" by "clueid"), each tab paged on its own, pull down for page 1 and up for
// the next (a page counts only when its reply is taken); the older action bar at the foot
// comments, likes and shares. Empty tabs show "还没有评论哦，快来抢沙发吧" and "还没有收到赞哦".
// Opened from "我的互动" for a show item with deletion offered, and from the me tab's message
// screens without (registry "HudongDetailController", {"dataModelHD": the item, "ishuDongVC"}).
// The bin asks "确定要删除您发表的这条我秀吗?"; "确定" leaves and deletes ("set.interact.list"
// with the member as "releaseuid"); only a first record with "state" 1 counts, which posts
// "deleteCellFinish" with the item's "sourceid", otherwise its "msg" shows in an alert.
// A guest's like offers the login.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comments/views/wx_detail_comment_cell.hpp"
#include "community/interaction/detail_tabs.hpp"
#include "community/interaction/wx_cell.hpp"
#include "community/interaction/wx_detail_vc.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"

class KWNavigationBar;

namespace nw::interaction {
inline const char* const kHuDongDetailNeedLoginNotification = "HuDongDetailNeedLoginNotification";
inline const char* const kDeleteCellFinishNotification = "deleteCellFinish";
}  // namespace nw::interaction

// The header's layout for the item at the screen width.
class HuDongFrameModel {
public:
    void setHdDataModel(const std::shared_ptr<HuDongModel>& item);
    const std::shared_ptr<HuDongModel>& hdDataModel() const { return item_; }
    CGRect iconViewF{}, authorLabelF{}, timeLabelF{}, contentLabelF{}, photosF{}, bottomViewF{};

private:
    std::shared_ptr<HuDongModel> item_;
};

// The item in full above the tabs.
class TableHeaderView : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void setFrameModel(const HuDongFrameModel& frame);
    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UILabel> authorLabel, timeLabel;
    std::shared_ptr<WXContentLabel> contentLabel;
    std::shared_ptr<WXPhotosView> photosView;
};

// The tab strip: "评论 N" and "点赞 N" from the right edge, the chosen one red and underlined.
class HDDetailMiddleToolBar : public WXDetailMiddleToolBar {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    void setHdDataModel(const HuDongModel& item);
    std::shared_ptr<UIView> followedLine;
};

// The older action bar: a long "写评论..." box, like and share.
class HuDongStatusToolBar : public WXStatusToolBar {
public:
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    std::shared_ptr<UILabel> commentLabel;
};

class HuDongDetailNullCell : public UITableViewCell {
public:
    static std::shared_ptr<HuDongDetailNullCell> creatCellWithTableView(UITableView& tableView,
                                                                        const std::string& identifier);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setPhotoViewWithImageName(const std::string& imageName, const std::string& text);
    std::shared_ptr<UIImageView> photoView;
    std::shared_ptr<UILabel> desLabel;
};

class HuDongDetailZanCell : public UITableViewCell {
public:
    static std::shared_ptr<HuDongDetailZanCell> creatCellWithTableView(UITableView& tableView,
                                                                       const std::string& identifier);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setPhotoViewWithURLString(const std::string& address, const std::string& name);
    std::shared_ptr<UIImageView> photoView;
    std::shared_ptr<UILabel> nameLabel;
};

// A comment: picture, name and date part over the text, as high as the comment row.
class HuDongDetailCell : public UITableViewCell {
public:
    static std::shared_ptr<HuDongDetailCell> creatCellWithTable(UITableView& tableView, const std::string& identifier);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setWxDeatilCommentFrameModel(const std::shared_ptr<WXDeatilCommentFrameModel>& frame);
    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UILabel> authorLabel, timeLabel, contentLabel;
};

class HudongDetailController : public UIViewController,
                               public InteractionDetailTabs,
                               public WXDetailMiddleToolBarDelegate,
                               public WXStatusToolBarButtonClickDelegate {
public:
    static constexpr const char* kClassName = "HudongDetailController";
    ~HudongDetailController() override;

    std::shared_ptr<HuDongModel> dataModelHD;
    bool ishuDongVC = false;
    // The item's row in the list that opened it, sent back with a deletion.
    std::optional<long> indexRow;

    std::shared_ptr<HuDongFrameModel> dataFraModelHD;
    std::shared_ptr<KWNavigationBar> navBar;
    std::shared_ptr<HDDetailMiddleToolBar> middleBar;
    std::shared_ptr<HuDongStatusToolBar> statusToolBar;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, long) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- WXDetailMiddleToolBarDelegate
    void WXDetailMiddleToolBarClickSubButton(WXDetailMiddleToolBar& bar,
                                             const std::shared_ptr<UIButton>& button) override;
    // ---- WXStatusToolBarButtonClickDelegate
    void WXStatusToolBarClickButton(WXStatusToolBar& bar, const std::shared_ptr<UIButton>& button) override;

    // Page 1 of the tab, or with `isAddData` the page after the tab's last taken one.
    void requestDataButtonType(long tab, bool isAddData) override;
    // The bin: asks, then leaves and deletes.
    void deleteItem();
    void confirmedDelete();

private:
    bool tabIsEmpty(long tab) const;
    void endPulls();
    void needLogin();
    long commentPage_ = 0, likePage_ = 0;
};

namespace nw::interaction {
void registerItemDetailScreen();
}  // namespace nw::interaction
