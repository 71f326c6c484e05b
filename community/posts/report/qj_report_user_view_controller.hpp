#pragma once
// "举报": the reader reports a post, a comment or a live discussion message as abusive. Four
// fixed reasons ("淫秽色情", "营销诈骗", "地域攻击", "其它理由"); the last opens a text box whose text
// is sent instead of the word. The red "举报" button sends one "set.discussreport.add" through
// DOVuzaData::commentReportUserWithCommentId (headid, member or guest -1 / "游客", comment,
// reporttype). One opening reports once: taps while the call is on its way send nothing more, and
// after the answer every tap shows "您已经举报过啦".
//
// Outcome, as toasts (QJNetworkHUD::showError): "举报成功" (and the text box emptied) only when the
// reply's first record has "state" 1; another state shows that record's "msg"; a failed call or a
// reply without a record "举报失败". Checks before sending: no reason "请选择举报理由", no text
// "举报内容不能为空".
//
// The two forms:
//   QJReportUserViewController  pushed; registry "QJReportUserViewController" {"targetId", "reportType"}.
//                               Report types of its openers: 0 a news comment (article pages and
//                               comment lists), 1 a show post, 2 a comment on a show post. A text
//                               of only spaces and tabs is refused (line breaks are sent).
//   RQTipViewController         presented modally by the live room's discussion tab; registry
//                               "RQTipViewController" {"commentId"} (also "newsId", "userId",
//                               "userName", "userNolvet", kept only). Sends commentId
//                               with report type 0 and refuses only an exactly empty text. Any tap
//                               on its bar dismisses it and posts "diss" once it has gone.
//
// Both lift their content above the keyboard so that the text box and the button stay visible:
// the scroll view's y is 64 while H - resHeight - keyboard > 0, else that (negative) value.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/news/dovuza_data.hpp"
#include "comments/views/small_comment_views.hpp"
#include "foundation/screens/qj_view_controller_plus.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/scroll_view.hpp"
#include "ui-kit/text/qj_text_view.hpp"

namespace nw::posts {

// The body the two report forms share.
class ReportForm : public QJBackViewController, public UIScrollViewDelegate {
public:
    static constexpr CGFloat kTop = 64, kRow = 55, kHeading = 44;

    std::int64_t targetId = 0;
    std::int64_t reportType = 0;
    // True until the report call has answered.
    bool reportStatus = true;
    // True while the report call is on its way.
    bool reportSending = false;
    std::vector<std::string> items;
    CGRect tmpFrame{};
    double resHeight = 0;

    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }
    std::shared_ptr<UIView> packView() const { return packView_.lock(); }
    std::shared_ptr<QJTextView> textView() const { return textView_.lock(); }
    std::shared_ptr<UIButton> btnReport() const { return btnReport_.lock(); }
    std::shared_ptr<QJReportUserItem> selectedItem() const { return selectedItem_.lock(); }
    // The reason row of a tag (1 to 4); none for another tag.
    std::shared_ptr<QJReportUserItem> itemWithTag(long tag) const;

    // What a report call's answer shows, and whether it counts as reported (the text box empties).
    struct Outcome {
        std::string text;
        bool reported = false;
    };
    static Outcome outcomeOf(const std::optional<DOVuzaData::Records>& records);

    // ---- UIViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ~ReportForm() override;

    // ---- the form's own actions
    void itemClicked(const std::shared_ptr<QJReportUserItem>& item);
    void btnReportClicked();
    void keyboardWillChange(const NSNotification& notification);

protected:
    virtual CGFloat scrollHeight() const;
    // Whether a text may be sent as the report's content.
    virtual bool acceptsContent(const std::string& content) const;
    virtual std::int64_t reportedId() const { return targetId; }

private:
    void initConfig();

    std::weak_ptr<UIScrollView> scrollView_;
    std::weak_ptr<UIView> packView_;
    std::weak_ptr<QJTextView> textView_;
    std::weak_ptr<UIButton> btnReport_;
    std::weak_ptr<QJReportUserItem> selectedItem_;
    std::vector<std::weak_ptr<QJReportUserItem>> itemViews_;
};

void registerReportScreens();

}  // namespace nw::posts

class QJReportUserViewController : public nw::posts::ReportForm {
public:
    static constexpr const char* kClassName = "QJReportUserViewController";
    static std::shared_ptr<QJReportUserViewController> initWithTargetId(std::int64_t targetId, std::int64_t reportType);
};

class RQTipViewController : public nw::posts::ReportForm {
public:
    static constexpr const char* kClassName = "RQTipViewController";
    static constexpr const char* kDismissedNotification = "diss";

    std::int64_t newsId = 0;
    std::int64_t commentId = 0;
    std::int64_t userId = 0;
    std::string userName;
    std::string userNolvet;

    // ---- QJViewControllerPlus
    bool navgationBarPlusDidClicked(long side, long index) override;
    using nw::posts::ReportForm::navgationBarPlusDidClicked;

protected:
    CGFloat scrollHeight() const override;
    bool acceptsContent(const std::string& content) const override { return !content.empty(); }
    std::int64_t reportedId() const override { return commentId; }
};
