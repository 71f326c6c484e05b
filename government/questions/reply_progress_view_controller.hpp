#pragma once
// "回复进度": the questions the member has put, each with its four-step progress, under the tip
// " 温馨提示：回复有效期为一个月". Opened by the government tab and the institution page (screen
// registry "ReplyProgressViewController", no arguments). A row opens the question page
// (OfficialReplyDetailViewController, {"dataDic": the row}); the floating button opens the form.
//
// Calls "get.institutions.questionlist" once on opening: {"isrecommend": "", "userid": the
// member's id ("" for a guest), "ischecked": "0" signed in, "1" for a guest}; the reply is the
// whole list. An empty list shows "您还没有发表任何提问~" over the table; a failed one toasts
// "数据请求失败" (centre, 0.6 s) and keeps what was shown.
#include <memory>

#include "foundation/screens/base_screens.hpp"
#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"

class RQAffairNullView;

class ReplyProgressViewController : public BaseNavViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "ReplyProgressViewController";
    static constexpr const char* kTitle = "回复进度";
    static constexpr const char* kEmpty = "您还没有发表任何提问~";
    static constexpr long kAskTag = 5552;

    // ---- the base life cycle
    void initViews() override;
    void initData() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // ---- UITableViewDataSource
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    // ---- UITableViewDelegate
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- the screen's own
    void CreateTableView();
    void refershData();
    void RewriteNavBar();
    void askQuestion();
    std::shared_ptr<UIView> footView();
    std::shared_ptr<RQAffairNullView> nullView();

    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIButton> KWTiWenBtn;
    Json rows = Json::array();

private:
    std::shared_ptr<UIView> footView_;
    std::shared_ptr<RQAffairNullView> nullView_;
};
