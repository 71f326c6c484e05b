/*
 * Shows the member's questions in a table below a 64-point bar, with a tip as the footer and a
 * floating button for asking a new one. initViews builds the table and initData then requests the
 * list, adjusts the bar and prepares the empty view. The reply fills rows, which the table
 * callbacks read from then on, and toggles the empty view. Tapping a row or the button makes the
 * next screen by name and pushes it.
 */
#include "government/questions/reply_progress_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "government/hall/hall_look.hpp"
#include "government/questions/question_screens.hpp"
#include "government/hall/rq_affair_column_view.hpp"
#include "government/questions/cells/reply_prog_table_view_cell.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/controls/button_utility.hpp"

namespace {

using namespace nw::government;

constexpr CGFloat kProgressBar = 64;
constexpr const char* kProgressBackground = "#f4f4f4";
constexpr const char* kTip = " 温馨提示：回复有效期为一个月";

}  // namespace

// ---- the base life cycle

void ReplyProgressViewController::initViews()
{
    view()->setBackgroundColor(UIColor::whiteColor());
    CreateTableView();
}

// Expects initViews to have run, because the reply reloads the table built there. The button is
// added here, after the table, and so lies above it; added earlier it would be covered by the
// table.
void ReplyProgressViewController::initData()
{
    refershData();
    RewriteNavBar();
    nullView();
}

// The default style gives dark status bar text. It is an app-wide setting, so viewWillDisappear
// puts the light style back for the next screen; the two calls must stay paired.
void ReplyProgressViewController::viewWillAppear(bool animated)
{
    BaseNavViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleDefault);
}

void ReplyProgressViewController::viewWillDisappear(bool animated)
{
    BaseNavViewController::viewWillDisappear(animated);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

void ReplyProgressViewController::CreateTableView()
{
    const CGFloat width = screenWidth(), height = screenHeight();
    tableView = UITableView::withStyle(CGRect{0, kProgressBar, width, height - kProgressBar}, UITableViewStylePlain);
    tableView->setBackgroundColor(UIColor::colorWithHexString(kProgressBackground));
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    tableView->setTableFooterView(footView());
    view()->addSubview(tableView);
}

// Guests ask for the list as well, with an empty user id and "ischecked" set to "1". Every call
// replaces the whole list; there is no paging.
void ReplyProgressViewController::refershData()
{
    const bool member = TQUser::isLogin();
    const Json parameters = {{"isrecommend", ""}, {"userid", memberIdOrEmpty()}, {"ischecked", member ? "0" : "1"}};
    // A weak pointer lets the screen be released while the request is running; a reply that
    // arrives afterwards is dropped.
    std::weak_ptr<ReplyProgressViewController> weak = sharedAs<ReplyProgressViewController>();
    TQHTTPRequest::post(parameters, "get.institutions.questionlist", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            // Leaves before rows is touched, so a failed reply keeps both the list
                            // and the state of the empty view.
                            if (!isGoodList(reply, error) || !reply.is_object()) return failedToast(self->view());
                            self->rows = reply["data"];
                            self->tableView->reloadData();
                            // The same cached view is used on every reply, so repeated empty
                            // replies do not stack copies. It sits inside the table and is taken
                            // out again once there are rows.
                            auto empty = self->nullView();
                            if (self->rows.empty()) {
                                self->tableView->addSubview(empty);
                                empty->setHidden(false);
                            } else {
                                empty->setHidden(true);
                                empty->removeFromSuperview();
                            }
                        });
}

void ReplyProgressViewController::RewriteNavBar()
{
    // The navigation controller's own bar is hidden because this screen draws its title in
    // labelTitle.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    labelTitle->setText(kTitle);
    labelTitle->font = UIFont::systemFontOfSize(20);
    labelTitle->textColor = UIColor::colorWithRed(0.25, 0.25, 0.26, 1);
    for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
        btnRight->setImage(nullptr, state);

    const CGFloat width = screenWidth(), height = screenHeight();
    KWTiWenBtn = UIButton::buttonWithType(UIButtonTypeSystem);
    KWTiWenBtn->tag = kAskTag;
    // Measured from the right and bottom edges: on a 375 by 667 screen the button starts at (311,
    // 558) and ends at (355, 602), which leaves 20 points on the right and 65 below.
    KWTiWenBtn->setFrame(CGRect{width - 64, height - 109, 44, 44});
    KWTiWenBtn->setBackgroundImage(UIImage::imageNamed("kw_fabiao"), UIControlStateNormal);
    KWTiWenBtn->setBackgroundImage(UIImage::imageNamed("kw_fabiao"), UIControlStateSelected);
    std::weak_ptr<ReplyProgressViewController> weak = sharedAs<ReplyProgressViewController>();
    // The screen owns the button, so the button's action holds the screen only weakly; a strong
    // pointer would keep both alive for good.
    KWTiWenBtn->addTarget(nullptr, "askQuestion", nw::weakCall(weak, &ReplyProgressViewController::askQuestion),
                          UIControlEventTouchUpInside);
    view()->addSubview(KWTiWenBtn);
}

// Built on the first call and kept, so later calls return the same view.
std::shared_ptr<UIView> ReplyProgressViewController::footView()
{
    if (footView_) return footView_;
    const CGFloat width = screenWidth();
    footView_ = UIView::make<UIView>(CGRect{0, 0, width, scaledV(50)});
    footView_->setBackgroundColor(UIColor::colorWithHexString(kProgressBackground));
    const auto mode = UIScreen::mainScreen()->currentMode();
    // currentMode gives pixels, not points: 640 by 1136 is the four-inch display. It gets a base
    // width of 200 instead of 175 before scaling.
    const bool fourInch = mode && mode->size.width == 640 && mode->size.height == 1136;
    auto tip = UIButton::buttonWithType(UIButtonTypeCustom);
    tip->setFrame(CGRect{14, 8, scaledH(fourInch ? 200 : 175), 23});
    tip->setTitle(kTip, UIControlStateNormal);
    tip->setTitleColor(UIColor::colorWithHexString("#333333"), UIControlStateNormal);
    tip->titleLabel()->font = UIFont::systemFontOfSize(plusSize(12, 14));
    tip->setImage(UIImage::imageNamed("kw_prompt"), UIControlStateNormal);
    UIButton_Utility::setImagePosition(*tip, UIButton_Utility::ImagePositionLeft, 4);
    footView_->addSubview(tip);
    return footView_;
}

// Created hidden and cached; only the reply handler shows it. Its height is the screen's less the
// 64-point bar, which matches the table, for example 603 on a 667-point screen.
std::shared_ptr<RQAffairNullView> ReplyProgressViewController::nullView()
{
    if (!nullView_) {
        nullView_ =
            RQAffairNullView::make(CGRect{0, 0, screenWidth(), screenHeight() - kProgressBar}, "kw_wutiwen", kEmpty);
        nullView_->setHidden(true);
    }
    return nullView_;
}

// ---- UITableViewDataSource

long ReplyProgressViewController::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(rows.size()); }

// rows is the only source for the cells, so it must be replaced and the table reloaded together,
// as the reply handler does.
std::shared_ptr<UITableViewCell> ReplyProgressViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                    const NSIndexPath& indexPath)
{
    auto cell = table.dequeueOrMakeCell<ReplyProgTableViewCell>(ReplyProgTableViewCell::kReuseIdentifier);
    cell->refershCell(recordAt(rows, indexPath.row));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> ReplyProgressViewController::heightForRowAtIndexPath(UITableView& table,
                                                                            const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<ReplyProgTableViewCell>(cellForRowAtIndexPath(table, indexPath));
    return cell ? cell->cellHeigh : 0;
}

// The row's highlight is cleared first so that it is gone when the member comes back. The whole
// record goes along as "dataDic", and the page it opens accepts it only as an object.
void ReplyProgressViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    nw::questions::pushScreen(*this, nw::ScreenRegistry::make("OfficialReplyDetailViewController",
                                                              {{"dataDic", recordAt(rows, indexPath.row)}}));
}

// ---- the screen's own

void ReplyProgressViewController::askQuestion()
{
    nw::questions::pushScreen(*this, nw::ScreenRegistry::make("AskQuestionViewController"));
}
