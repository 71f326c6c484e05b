#pragma once
// The older report page (ReportDetailController): two pages side by side. Page 1 holds the title,
// time, plain text, at most one picture and a voice button ("get.source.detial", checked as any
// envelope: a reply without a first record is an empty detail); page 2 is the older comment list,
// where comments are written and answered through the page's own send bar. The bottom bar offers
// favourite ("set.member.collection" / "set.delete.collection") and share (the row's "title");
// the white bar's comment button shows the count and turns to page 2. Favourite and comment calls
// are synchronous, on the main thread. A comment goes out in the member's "Nolvet" and "userid",
// or as "游客" without an id; a reply names the answered comment ("newsid", "headid") but is the
// member's own.
//
// Route: the interaction channel's older screen (registry "ReportDetailController",
// {"newsDictionary": the row}).
#include <memory>
#include <string>

#include "comments/screens/tq_comment_view_controller.hpp"
#include "comments/views/tq_reply_view.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/text_field.hpp"
#include "platform/ui/view_controller.hpp"

class KWWhiteNavigationBar;

class ReportDetailController : public UIViewController,
                               public UIScrollViewDelegate,
                               public UITextFieldDelegate,
                               public TQCommentViewControllerDelegate {
public:
    static constexpr const char* kClassName = "ReportDetailController";
    static constexpr const char* kNoAnswer = "服务器无响应，请稍后重试";
    static constexpr std::size_t kMaxReplyLength = 500;

    // A copy of the row, whose "articletype" 1 or 2 becomes "0".
    static std::shared_ptr<ReportDetailController> initWithNewsDictionary(const Json& row);

    Json dataDictionary;
    Json contentMutableDictionary = Json::object();
    Json currentDictionary;
    bool isHUODONG = false;
    bool isPress = false;

    std::shared_ptr<KWWhiteNavigationBar> navBar;
    std::shared_ptr<UIScrollView> allViewScrollView, gambitScrollView;
    std::shared_ptr<UILabel> titleLab, timeLab, contentLab;
    std::shared_ptr<UIImageView> imgview;
    std::shared_ptr<UIButton> videoBtn;
    std::shared_ptr<TQReplyView> replyView, trueReplyView;
    std::shared_ptr<UIView> clearColorView;
    std::shared_ptr<TQCommentViewController> commentViewController;

    ~ReportDetailController() override;

    // ---- UIViewController
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- UIScrollViewDelegate
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    // ---- UITextFieldDelegate
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& string) override;
    // ---- TQCommentViewControllerDelegate
    void commentViewControllerSelectDataDictionary(TQCommentViewController&, const Json& dictionary) override
    {
        currentDictionary = dictionary;
    }

    // ---- actions
    void setContentString(const Json& reply);
    void showComment();
    void backLastViewController();
    void markThisGambit();
    void replayComment();
    void likePress();
    void endEdit();
    void sendReply();
    void showShareView();

private:
    void keyboardMoved(CGFloat keyboardHeight, bool hiding);
    void showMessage(const Json& reply);
    CGFloat pageOneBottom_ = 0;
};

namespace nw::reports {
void registerOlderReportDetail();
}  // namespace nw::reports
