#pragma once
// One post of the interaction channel: its title, date and text (from the row record the opener
// holds) and, for a little-reporter post, the reporter card ("author_big") with the reporter's
// number, name and school; a bottom bar with back, the post's comments (count badge) and share.
//
// Routes: a result of the little-reporter search (little-reporter mode), the interaction home's
// post rows and the member's own posts (registry "LittleReportDetailVC", {"otherCellDataModel":
// the row record, "isFromLittleReport": true for column 5}).
// Calls, little-reporter mode only, one after the other and synchronously while the view loads:
// "get.interact.detial" {"sourceid", "userid" of the stored member} gives "小记者编号:" and "学校：";
// "get.member.information" {"userid": the author} gives "姓名：". Each reply counts only with
// "verification" 1; otherwise its card lines stay empty, without a message.
// The comments page writes its count of loaded comments into the same record; the badge shows it
// each time the page appears. OtherDetailVC is the same page with a dark red badge.
#include <memory>

#include "comments/views/tq_reply_view.hpp"
#include "community/interaction/other_cell_data_model.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/view_controller.hpp"

class LittleReportDetailVC : public UIViewController {
public:
    static constexpr const char* kClassName = "LittleReportDetailVC";
    static constexpr CGFloat kBarHeight = 49;

    std::shared_ptr<OtherCellDataModel> otherCellDataModel;
    bool isFromLittleReport = false;

    // ---- views, made on first read
    std::shared_ptr<UIScrollView> scrollView();
    std::shared_ptr<UIView> headerViewForTitle();
    std::shared_ptr<UIImageView> imageViewTitleLeft();
    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<UILabel> resourceLabel();
    std::shared_ptr<UILabel> textLabelMiddle();
    std::shared_ptr<UIImageView> userNameImageView();
    std::shared_ptr<UILabel> littleReportNumber();
    std::shared_ptr<UILabel> nameLabel();
    std::shared_ptr<UILabel> classLabel();
    std::shared_ptr<TQReplyView> replyView();

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- actions
    void setReplyViewCommentNumber();
    void requestUseInfoData();
    void showShareView();
    void showComment();
    void backLastViewController();

protected:
    virtual UIColor badgeColour() const;

private:
    void layoutPage();
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIView> header_;
    std::shared_ptr<UIImageView> marker_, card_;
    std::shared_ptr<UILabel> title_, date_, text_, number_, name_, school_;
    std::shared_ptr<TQReplyView> replyView_;
};

// The same page with the badge in RGB (144, 26, 35); no route opens it yet.
class OtherDetailVC : public LittleReportDetailVC {
public:
    static constexpr const char* kClassName = "OtherDetailVC";
    void requestData() { requestUseInfoData(); }

protected:
    UIColor badgeColour() const override;
};
