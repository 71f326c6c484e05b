#include "comments/screens/comment_detail_vc.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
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
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

constexpr const char* kSourceListEmpty = "请输入评论内容";
constexpr const char* kSourceListFailed = "评论失败";
constexpr double kSourceListSettle = 0.5, kSourceListClose = 0.4;
constexpr CGFloat kSourceListBar = 49, kSourceListTop = 20;

void sourceListToast(const std::string& text, double duration)
{
    if (auto window = UIWindow::keyWindow()) nw::makeToast(window, text, duration, nw::ToastPosition::center());
}

// "verification" by its integer value: the number 1 and the text "1" alike.
bool sourceListVerified(const Json& reply)
{
    return nw::integerValue(nw::objectForKey(reply, "verification")) == 1;
}

std::string sourceListText(const Json& values, const char* key)
{
    auto found = values.is_object() ? values.find(key) : values.end();
    if (!values.is_object() || found == values.end()) return "";
    return found->is_string() ? found->get<std::string>() : found->is_number() ? found->dump() : "";
}

}  // namespace

CommentDetailVC::~CommentDetailVC()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (commentView_) commentView_->removeFromSuperview();
    if (clearColorView_) clearColorView_->removeFromSuperview();
}

void CommentDetailVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGFloat W = nw::comments::mainWidth(), H = nw::comments::mainHeight();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    pageIndexComment = 1;

    table_ = UITableView::withStyle(CGRectMake(0, kSourceListTop, W, H - kSourceListBar - kSourceListTop),
                                    UITableViewStylePlain);
    table_->separatorStyle = UITableViewCellSeparatorStyleNone;
    table_->setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 236 / 255.0, 236 / 255.0, 1));
    table_->setDataSource(sharedAs<UITableViewDataSource>());
    table_->setDelegate(sharedAs<UITableViewDelegate>());
    std::weak_ptr<CommentDetailVC> weak = sharedAs<CommentDetailVC>();
    auto& provider = QJRefreshProvider::sharedInstance();
    table_->setRefreshHeader(provider.headerGifWithTarget(shared_from_this(), "loadPage",
                                                          nw::weakCall(weak, &CommentDetailVC::loadPage, false)));
    table_->setRefreshFooter(provider.footerGifWithTarget(shared_from_this(), "loadPage",
                                                          nw::weakCall(weak, &CommentDetailVC::loadPage, true)));
    root->addSubview(table_);

    replyView_ = TQReplyView::make(CGRectMake(0, root->bounds().size.height - kSourceListBar, W, kSourceListBar), 1);
    replyView_->faceButton->addTarget(nullptr, "back", [weak](const std::shared_ptr<UIControl>&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto header = self->table_->refreshHeader()) header->endRefreshing();
        if (auto footer = self->table_->refreshFooter()) footer->endRefreshing();
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    }, UIControlEventTouchUpInside);
    auto opener = UIButton::buttonWithType(UIButtonTypeCustom);
    opener->setFrame(replyView_->replyTextField->bounds());
    opener->addTarget(nullptr, "popCommentView", nw::weakCall(weak, &CommentDetailVC::popCommentView),
                      UIControlEventTouchUpInside);
    replyView_->replyTextField->addSubview(opener);
    root->addSubview(replyView_);

    clearColorView_ = UIView::make<UIView>(CGRectMake(0, 0, W, H));
    clearColorView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    clearColorView_->setHidden(true);
    clearColorView_->addGestureRecognizer(
        UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &CommentDetailVC::takeBackCommentView)));
    commentView_ = UIView::make<TQCommentView>(CGRectMake(0, H, W, nw::comments::OlderSheet::kHeight));
    commentView_->titleLab()->setText("写评论");
    commentView_->setHidden(true);
    commentView_->cancelBtn()->addTarget(nullptr, "takeBackCommentView",
                                         nw::weakCall(weak, &CommentDetailVC::takeBackCommentView),
                                         UIControlEventTouchUpInside);
    commentView_->sureBtn()->addTarget(nullptr, "sendReply", nw::weakCall(weak, &CommentDetailVC::sendReply),
                                       UIControlEventTouchUpInside);
    if (auto window = UIWindow::keyWindow()) {
        window->addSubview(clearColorView_);
        window->addSubview(commentView_);
    }

    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakForward(weak, &CommentDetailVC::keyboardWillChange),
                                                      UIKeyboardWillChangeFrameNotification);
    if (auto header = table_->refreshHeader()) header->beginRefreshing();
}

void CommentDetailVC::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    if (otherCellDataModel && total_) otherCellDataModel->setCommentcount(*total_);
}

// ---- loading

void CommentDetailVC::loadPage(bool append)
{
    const std::int64_t page = append ? pageIndexComment + 1 : 1;
    const Json parameters = {{"sourceid", otherCellDataModel ? otherCellDataModel->sourceid() : std::string()},
                             {"pageIndex", std::to_string(page)},
                             {"pageSize", "10"}};
    NSLog("source comments: %s", parameters.dump().c_str());
    std::weak_ptr<CommentDetailVC> weak = sharedAs<CommentDetailVC>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters, append, page] {
        Json reply = TQHTTPRequset::getSourceReply(parameters);
        dispatch_after(kSourceListSettle, dispatch_get_main_queue(),
                       nw::weakCall(weak, &CommentDetailVC::pageArrived, reply, append, page));
    });
}

void CommentDetailVC::pageArrived(const Json& reply, bool append, std::int64_t page)
{
    if (sourceListVerified(reply)) {
        pageIndexComment = page;
        std::vector<std::shared_ptr<WXDeatilCommentFrameModel>> rows;
        const Json data = reply.value("data", Json());
        if (data.is_array())
            for (const auto& record : data) {
                if (!record.is_object()) continue;
                auto frame = std::make_shared<WXDeatilCommentFrameModel>();
                frame->setWxDeatilCommentDataModel(QJModel::modelOfDictionary<WXDeatilCommentModel>(record));
                rows.push_back(frame);
            }
        if (append) commentModelArray.insert(commentModelArray.end(), rows.begin(), rows.end());
        else commentModelArray = std::move(rows);
        const Json total = reply.value("total", Json());
        if (!append && total.is_number_integer()) total_ = total.get<std::int32_t>();
    } else if (!append) {
        // A first page that failed keeps the rows and says the network failed.
        TQTool::showMessage(view());
    }
    table_->reloadData();
    if (auto header = table_->refreshHeader()) header->endRefreshing();
    if (auto footer = table_->refreshFooter()) footer->endRefreshing();
}

// ---- table

long CommentDetailVC::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(commentModelArray.size()); }

std::shared_ptr<UITableViewCell> CommentDetailVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath)
{
    auto cell = WXDetailCommentCell::cellWithTableView(tableView);
    cell->setWxDeatilCommentFrameModel(commentModelArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<CGFloat> CommentDetailVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return commentModelArray.at(static_cast<std::size_t>(indexPath.row))->cellHeight;
}

std::optional<CGFloat> CommentDetailVC::heightForHeaderInSection(UITableView&, long) { return kHeaderHeight; }

std::shared_ptr<UIView> CommentDetailVC::viewForHeaderInSection(UITableView&, long) { return headerViewForTitle(); }

std::shared_ptr<UIView> CommentDetailVC::headerViewForTitle()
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
    title->setText(otherCellDataModel ? otherCellDataModel->title() : std::string());
    header_->addSubview(title);
    auto source = nw::comments::commentLabel(nw::comments::fontByPhone(15, 14), UIColor::grayColor());
    source->setFrame(CGRectMake(16, CGRectGetMaxY(title->frame()) + 3, W - 16, 15));
    source->setText("来源: " + (otherCellDataModel ? otherCellDataModel->addtime() : std::string()));
    header_->addSubview(source);
    auto line = UIView::make<UIView>(CGRectMake(0, 79, W, 1));
    line->setBackgroundColor(UIColor::colorWithRed(232 / 255.0, 233 / 255.0, 232 / 255.0, 1));
    header_->addSubview(line);
    return header_;
}

// ---- the sheet

void CommentDetailVC::popCommentView()
{
    clearColorView_->setHidden(false);
    commentView_->setHidden(false);
    commentView_->textView()->becomeFirstResponder();
}

void CommentDetailVC::keyboardWillChange(const NSNotification& notification)
{
    nw::comments::followKeyboard(commentView_, notification);
}

void CommentDetailVC::takeBackCommentView()
{
    std::weak_ptr<TQCommentView> weakSheet = commentView_;
    nw::comments::lowerCommentSheet(commentView_, clearColorView_, [weakSheet] {
        if (auto sheet = weakSheet.lock()) sheet->textView()->resignFirstResponder();
    }, kSourceListClose);
}

void CommentDetailVC::sendReply()
{
    const std::string text = commentView_->textView()->text();
    if (text.empty()) {
        sourceListToast(kSourceListEmpty, 0.6);
        return;
    }
    commentView_->textView()->resignFirstResponder();
    replyView_->replyTextField->resignFirstResponder();
    clearColorView_->setHidden(true);
    commentView_->setHidden(true);
    const std::string sourceid = otherCellDataModel ? otherCellDataModel->sourceid() : std::string();
    Json parameters = {{"clueid", sourceid}};
    const Json info = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    if (info.is_object()) {
        parameters["userid"] = sourceListText(info, "userid");
        parameters["username"] = sourceListText(info, "userName");
    } else {
        parameters["username"] = "游客";
    }
    parameters["comment"] = text;
    std::weak_ptr<CommentDetailVC> weak = sharedAs<CommentDetailVC>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters] {
        Json reply = TQHTTPRequset::setInteractCommentAdd(parameters);
        dispatch_async(dispatch_get_main_queue(), [weak, reply] {
            auto self = weak.lock();
            if (!self) return;
            if (sourceListVerified(reply)) {
                const Json data = reply.value("data", Json());
                sourceListToast(data.is_array() && !data.empty() ? sourceListText(data[0], "msg") : std::string(), 1.0);
                self->loadPage(false);
            } else {
                sourceListToast(kSourceListFailed, 1.0);
            }
        });
    });
}

namespace nw::comments {

void registerSourceCommentScreens()
{
    ScreenRegistry::registerScreen(CommentDetailVC::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<CommentDetailVC>();
        screen->otherCellDataModel = std::make_shared<DictionarySourceItem>(
            arguments.is_object() ? arguments.value("otherCellDataModel", Json::object()) : Json::object());
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::comments
