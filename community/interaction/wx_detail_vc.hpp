#pragma once
// The detail of an interaction post, opened from a post row (the interaction home, the topic
// page, the post search) with the row's own record. The post in full is the table's header; the
// middle bar switches between its comments ("get.interact.commentlist") and its likers
// ("get.source.praiselist"), both loaded at open, without fetching again; the action bar at the
// bottom likes, comments and shares. A tapped comment opens a reply to it (a guest answers as
// "游客"). Empty lists show "暂无评论，快来抢沙发吧" and "暂无人点赞，快来点赞吧". A page becomes
// the list's page only when its reply is taken; a failure keeps the rows shown. Leaving by the
// back button tells the opener whether the member liked the post here (refreshCellBlock).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comments/views/comment_view_hb.hpp"
#include "comments/views/wx_detail_comment_cell.hpp"
#include "community/interaction/detail_tabs.hpp"
#include "community/interaction/wx_cell.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/view_controller.hpp"

class WXDetailMiddleToolBar;

class WXDetailMiddleToolBarDelegate {
public:
    virtual ~WXDetailMiddleToolBarDelegate() = default;
    virtual void WXDetailMiddleToolBarClickSubButton(WXDetailMiddleToolBar& bar,
                                                     const std::shared_ptr<UIButton>& button) = 0;
};

class WXDetailMiddleToolBar : public UIImageView {
public:
    static constexpr CGFloat kHeight = InteractionDetailTabs::kTabsHeight;
    void initWithFrame(CGRect frame) override;
    void layoutSubviews() override;
    // Stores the delegate and selects the comment button as if tapped.
    void setDelegate(const std::shared_ptr<WXDetailMiddleToolBarDelegate>& delegate);
    void setWxDataModel(const std::shared_ptr<WXDataModel>& post);
    void subButtonClick(const std::shared_ptr<UIButton>& button);
    std::shared_ptr<UIButton> shareButton, commentButton, zanButton;
    std::weak_ptr<UIButton> lastSelectedButton;

protected:
    std::shared_ptr<UIView> verticalDivider_, horizontalDivider_;

private:
    std::shared_ptr<UIButton> creatButtonWithTag(long tag);
    std::weak_ptr<WXDetailMiddleToolBarDelegate> delegate_;
};

class WXDetailShareZanCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "WXDetailShareZanCell";
    static constexpr CGFloat kHeight = 50;
    static std::shared_ptr<WXDetailShareZanCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setWxDeatilShareZanModel(const Json& liker);
    std::shared_ptr<UIImageView> iconView;
    std::shared_ptr<UILabel> authorLabel;
};

class WXDetailNullCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "nullCellID";
    static constexpr CGFloat kHeight = 100;
    static std::shared_ptr<WXDetailNullCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setNullLabelText(const std::string& text);
    std::shared_ptr<UILabel> nullLabel;
};

class WXDetailVC : public UIViewController,
                   public InteractionDetailTabs,
                   public WXDetailMiddleToolBarDelegate,
                   public WXStatusToolBarButtonClickDelegate,
                   public CommentViewHBDelegate {
public:
    static constexpr const char* kClassName = "WXDetailVC";
    static constexpr const char* kNoComments = "暂无评论，快来抢沙发吧";
    static constexpr const char* kNoLikes = "暂无人点赞，快来点赞吧";
    ~WXDetailVC() override;

    const std::shared_ptr<WXDataModel>& dataModelWX() const { return post_; }
    void setDataModelWX(const std::shared_ptr<WXDataModel>& post) { post_ = post; }
    std::function<void(long)> refreshCellBlock;
    std::string wxID;

    long isPraised = 0;
    std::shared_ptr<WXDataFrameModel> dataFrameModelWX;
    std::shared_ptr<WXCell> header;
    std::shared_ptr<WXDetailMiddleToolBar> middleBar;
    std::shared_ptr<WXStatusToolBar> statusToolBar;
    std::shared_ptr<CommentViewHB> commentViewHB;

    // ---- UIViewController
    void viewDidLoad() override;
    // ---- UITableViewDataSource
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    // ---- WXDetailMiddleToolBarDelegate
    void WXDetailMiddleToolBarClickSubButton(WXDetailMiddleToolBar& bar,
                                             const std::shared_ptr<UIButton>& button) override;
    // ---- WXStatusToolBarButtonClickDelegate
    void WXStatusToolBarClickButton(WXStatusToolBar& bar, const std::shared_ptr<UIButton>& button) override;
    // ---- CommentViewHBDelegate
    void commentViewHBDidCommentFinishSuccess(CommentViewHB& sender) override;

    // ---- actions
    // Loads a page of a list: 1, or the next after the one taken with `more`.
    void requestDataButtonType(long list, bool more) override;
    void popController();
    void needLoginNotificationWXDetail();

private:
    std::optional<long> commentPage_, likePage_;
    std::shared_ptr<WXDataModel> post_;
};
