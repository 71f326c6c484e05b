#include "community/reports/detail/hh_report_comment_detail.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/tools/qj_tool.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/keyboard.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/toast.hpp"
#include "platform/ui/window.hpp"

namespace {

constexpr const char* kCmtsEmptyComment = "请输入评论内容";
constexpr const char* kCmtsPostFailed = "评论失败";
constexpr const char* kCmtsNoComments = "暂无评论";
constexpr const char* kCmtsGuestName = "游客";
constexpr double kCmtsSettle = 0.5, kCmtsClose = 0.4;
constexpr CGFloat kCmtsBar = 49, kCmtsTop = 20;

void cmtsToast(const std::string& text, double duration)
{
    if (auto window = UIWindow::keyWindow()) nw::makeToast(window, text, duration, nw::ToastPosition::center());
}

bool cmtsVerified(const Json& reply) { return nw::integerValue(nw::objectForKey(reply, "verification")) == 1; }

std::string cmtsTextOf(const Json& values, const char* key)
{
    const Json* found = nw::objectForKey(values, key);
    if (!found) return "";
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_integer()) return std::to_string(found->get<std::int64_t>());
    return found->is_number() ? found->dump() : "";
}

}  // namespace

namespace nw::reports {

std::shared_ptr<WXDeatilCommentModel> reportComment(const Json& record)
{
    auto model = QJModel::modelOfDictionary<WXDeatilCommentModel>(record);
    model->setIsBaoLiao(true);
    return model;
}

}  // namespace nw::reports

HHReportCommentDetail::~HHReportCommentDetail()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (commentView) commentView->removeFromSuperview();
    if (clearColorView) clearColorView->removeFromSuperview();
}

std::string HHReportCommentDetail::reportId() const
{
    if (!str.empty()) return str;
    return sourceModel ? sourceModel->sourceid : std::string();
}

// ---- UIViewController

void HHReportCommentDetail::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGFloat W = nw::comments::mainWidth(), H = nw::comments::mainHeight();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    pageIndexComment = 1;

    pullTableView = UITableView::withStyle<PullTableView>(CGRectMake(0, kCmtsTop, W, H - kCmtsBar - kCmtsTop), UITableViewStylePlain);
    pullTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    pullTableView->setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 236 / 255.0, 236 / 255.0, 1));
    pullTableView->setDataSource(sharedAs<UITableViewDataSource>());
    pullTableView->setDelegate(sharedAs<UITableViewDelegate>());
    pullTableView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    pullTableView->setPullLastRefreshDate(NSDate::date());
    root->addSubview(pullTableView);

    std::weak_ptr<HHReportCommentDetail> weak = sharedAs<HHReportCommentDetail>();
    replyView = TQReplyView::make(CGRectMake(0, root->bounds().size.height - kCmtsBar, W, kCmtsBar), 1);
    replyView->faceButton->addTarget(nullptr, "backLastViewController",
                                     nw::weakCall(weak, &HHReportCommentDetail::backLastViewController),
                                     UIControlEventTouchUpInside);
    auto opener = UIButton::buttonWithType(UIButtonTypeCustom);
    opener->setFrame(replyView->replyTextField->bounds());
    opener->addTarget(nullptr, "popCommentView", nw::weakCall(weak, &HHReportCommentDetail::popCommentView),
                      UIControlEventTouchUpInside);
    replyView->replyTextField->addSubview(opener);
    root->addSubview(replyView);

    clearColorView = UIView::make<UIView>(CGRectMake(0, 0, W, H));
    clearColorView->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    clearColorView->setHidden(true);
    clearColorView->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &HHReportCommentDetail::takeBackCommentView)));
    commentView = UIView::make<TQCommentView>(CGRectMake(0, H, W, nw::comments::OlderSheet::kHeight));
    commentView->titleLab()->setText("写评论");
    commentView->setHidden(true);
    commentView->cancelBtn()->addTarget(nullptr, "takeBackCommentView",
                                        nw::weakCall(weak, &HHReportCommentDetail::takeBackCommentView),
                                        UIControlEventTouchUpInside);
    commentView->sureBtn()->addTarget(nullptr, "sendReply", nw::weakCall(weak, &HHReportCommentDetail::sendReply),
                                      UIControlEventTouchUpInside);
    if (auto window = UIWindow::keyWindow()) {
        window->addSubview(clearColorView);
        window->addSubview(commentView);
    }

    NSNotificationCenter::defaultCenter().addObserver(
        this, nw::weakForward(weak, &HHReportCommentDetail::keyboardWillChange), UIKeyboardWillChangeFrameNotification);
    pullTableView->setPullTableIsRefreshing(true);
    requestData(false);
}

// ---- loading

void HHReportCommentDetail::requestData(bool append)
{
    const std::int64_t page = append ? pageIndexComment + 1 : 1;
    const Json parameters = {{"sourceid", reportId()}, {"pageIndex", std::to_string(page)}, {"pageSize", "10"}};
    std::weak_ptr<HHReportCommentDetail> weak = sharedAs<HHReportCommentDetail>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters, append, page] {
        Json reply = TQHTTPRequset::getSourceReply(parameters);
        dispatch_after(kCmtsSettle, dispatch_get_main_queue(),
                       nw::weakCall(weak, &HHReportCommentDetail::pageArrived, reply, append, page));
    });
}

void HHReportCommentDetail::pageArrived(const Json& reply, bool append, std::int64_t page)
{
    const bool accepted = cmtsVerified(reply) && reply.value("data", Json()).is_array();
    if (accepted) {
        std::vector<std::shared_ptr<WXDeatilCommentFrameModel>> rows;
        for (const auto& record : reply["data"]) {
            if (!record.is_object()) continue;
            auto frame = std::make_shared<WXDeatilCommentFrameModel>();
            frame->setWxDeatilCommentDataModel(nw::reports::reportComment(record));
            rows.push_back(frame);
        }
        if (!append) {
            pageIndexComment = 1;
            commentModelArray = std::move(rows);
        } else if (!rows.empty()) {
            pageIndexComment = page;
            commentModelArray.insert(commentModelArray.end(), rows.begin(), rows.end());
        }
    } else {
        NSLog("report comments: page %lld failed", static_cast<long long>(page));
    }
    if (!append) showLoadState(!accepted);
    pullTableView->reloadData();
    pullTableView->setPullTableIsRefreshing(false);
    pullTableView->setPullTableIsLoadingMore(false);
}

void HHReportCommentDetail::showLoadState(bool failed)
{
    if (reloader) reloader->dismiss();
    reloader.reset();
    if (emptyView) emptyView->removeFromSuperview();
    emptyView.reset();
    if (!commentModelArray.empty()) return;
    // Under the header, which keeps the report's title.
    const CGRect table = pullTableView->frame();
    const CGRect area =
        CGRectMake(0, table.origin.y + kHeaderHeight, table.size.width, table.size.height - kHeaderHeight);
    if (failed) {
        std::weak_ptr<HHReportCommentDetail> weak = sharedAs<HHReportCommentDetail>();
        reloader = XTNetReloader::make(area, nw::weakCall(weak, &HHReportCommentDetail::requestData, false));
        reloader->showInView(view());
    } else {
        emptyView = RQNoDataView::make(area, 100, 100, 40);
        emptyView->imgView->setImage(UIImage::imageNamed("list_default"));
        emptyView->labTitle->setText(kCmtsNoComments);
        view()->insertSubviewBelow(emptyView, replyView);
    }
}

// ---- UITableViewDataSource

long HHReportCommentDetail::numberOfRowsInSection(UITableView&, long)
{
    return static_cast<long>(commentModelArray.size());
}

std::shared_ptr<UITableViewCell> HHReportCommentDetail::cellForRowAtIndexPath(UITableView& tableView,
                                                                              const NSIndexPath& indexPath)
{
    auto cell = WXDetailCommentCell::cellWithTableView(tableView);
    cell->setWxDeatilCommentFrameModel(commentModelArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

// ---- UITableViewDelegate

std::optional<CGFloat> HHReportCommentDetail::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return commentModelArray.at(static_cast<std::size_t>(indexPath.row))->cellHeight;
}

std::optional<CGFloat> HHReportCommentDetail::heightForHeaderInSection(UITableView&, long) { return kHeaderHeight; }

std::shared_ptr<UIView> HHReportCommentDetail::viewForHeaderInSection(UITableView&, long)
{
    return headerViewForTitle();
}

std::shared_ptr<UIView> HHReportCommentDetail::headerViewForTitle()
{
    if (header_) return header_;
    const CGFloat W = nw::comments::mainWidth();
    header_ = UIView::make<UIView>(CGRectMake(0, 0, W, kHeaderHeight));
    header_->setBackgroundColor(UIColor::whiteColor());
    auto mark = UIView::make<UIImageView>(CGRectMake(0, 10, 6, 48));
    mark->setImage(UIImage::imageNamed("top_biaoqian"));
    header_->addSubview(mark);
    auto title = nw::comments::commentLabel(UIFont::boldSystemFontOfSize(nw::comments::sizeByPhone(21, 20)),
                                            UIColor::blackColor());
    title->setFrame(CGRectMake(16, 10, W - 32, 48));
    title->numberOfLines = 0;
    title->setText(!str.empty() ? cmtsTextOf(dicData, "title") : (sourceModel ? sourceModel->title : std::string()));
    header_->addSubview(title);
    auto source = nw::comments::commentLabel(nw::comments::fontByPhone(15, 14), UIColor::grayColor());
    source->setFrame(CGRectMake(16, CGRectGetMaxY(title->frame()) + 3, W - 16, 15));
    source->setText("来源: " + cmtsTextOf(dicData, "provideWay"));
    header_->addSubview(source);
    auto line = UIView::make<UIView>(CGRectMake(0, 79, W, 1));
    line->setBackgroundColor(UIColor::colorWithRed(232 / 255.0, 233 / 255.0, 232 / 255.0, 1));
    header_->addSubview(line);
    return header_;
}

// ---- PullTableViewDelegate

void HHReportCommentDetail::pullTableViewDidTriggerRefresh(PullTableView&) { requestData(false); }

void HHReportCommentDetail::pullTableViewDidTriggerLoadMore(PullTableView&) { requestData(true); }

// ---- the sheet

void HHReportCommentDetail::popCommentView()
{
    clearColorView->setHidden(false);
    commentView->setHidden(false);
    commentView->textView()->becomeFirstResponder();
}

void HHReportCommentDetail::keyboardWillChange(const NSNotification& notification)
{
    nw::comments::followKeyboard(commentView, notification);
}

void HHReportCommentDetail::takeBackCommentView()
{
    std::weak_ptr<TQCommentView> weakSheet = commentView;
    nw::comments::lowerCommentSheet(commentView, clearColorView, [weakSheet] {
        if (auto sheet = weakSheet.lock()) sheet->textView()->resignFirstResponder();
    }, kCmtsClose);
}

void HHReportCommentDetail::sendReply()
{
    const std::string text = commentView->textView()->text();
    if (QJTool::isEmptyString(text)) {
        cmtsToast(kCmtsEmptyComment, 0.6);
        return;
    }
    commentView->textView()->resignFirstResponder();
    replyView->replyTextField->resignFirstResponder();
    clearColorView->setHidden(true);
    commentView->setHidden(true);
    Json parameters = {{"clueid", reportId()}};
    const Json info = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    if (info.is_object()) {
        parameters["userid"] = cmtsTextOf(info, "userid");
        parameters["username"] = cmtsTextOf(info, "userName");
    } else {
        parameters["username"] = kCmtsGuestName;
    }
    parameters["comment"] = text;
    std::weak_ptr<HHReportCommentDetail> weak = sharedAs<HHReportCommentDetail>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters] {
        Json reply = TQHTTPRequset::setSourceCommentAdd(parameters);
        dispatch_async(dispatch_get_main_queue(), [weak, reply] {
            auto self = weak.lock();
            if (!self) return;
            if (cmtsVerified(reply)) {
                const Json data = reply.value("data", Json());
                cmtsToast(data.is_array() && !data.empty() ? cmtsTextOf(data[0], "msg") : std::string(), 1.0);
                self->requestData(false);
            } else {
                cmtsToast(kCmtsPostFailed, 1.0);
            }
        });
    });
}

void HHReportCommentDetail::backLastViewController()
{
    pullTableView->setPullTableIsRefreshing(false);
    pullTableView->setPullTableIsLoadingMore(false);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
