/*
 * Shows the comments of one source item in a paged table with a bar for writing a new one. Pulling
 * the table calls loadPage, which fetches in the background and hands the reply to pageArrived on
 * the main queue, where rows, page index and total change together. A sent comment is not inserted
 * locally: the sheet gets a callback that loads page 1 again. When the screen disappears, the last
 * known total is written back to the item.
 */
#include "comments/screens/comment_detail_vc.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "comments/views/comment_look.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/lists/gif_refreshers.hpp"
#include "ui-kit/lists/refresh_gif.hpp"

namespace {

// Pause in seconds between the arrival of a reply and its use in the table.
constexpr double kSourceListSettle = 0.5;
constexpr CGFloat kSourceListBar = 49, kSourceListTop = 20;

// "verification" by its integer value: the number 1 and the text "1" alike.
bool sourceListVerified(const Json& reply)
{
    return nw::integerValue(nw::objectForKey(reply, "verification")) == 1;
}

}  // namespace

void CommentDetailVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    const CGFloat W = nw::comments::mainWidth(), H = nw::comments::mainHeight();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    pageIndexComment = 1;

    // The height leaves out the top strip and the bar: on a screen 667 high the table starts at
    // 20, is 598 high and ends at 618, leaving 49 for the bar.
    table_ = UITableView::withStyle(CGRectMake(0, kSourceListTop, W, H - kSourceListBar - kSourceListTop),
                                    UITableViewStylePlain);
    table_->separatorStyle = UITableViewCellSeparatorStyleNone;
    table_->setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 236 / 255.0, 236 / 255.0, 1));
    table_->setDataSource(sharedAs<UITableViewDataSource>());
    table_->setDelegate(sharedAs<UITableViewDelegate>());
    // The screen owns the table and the sheet, so callbacks holding it strongly would form a cycle
    // and keep it alive.
    std::weak_ptr<CommentDetailVC> weak = sharedAs<CommentDetailVC>();
    // The first callback serves the pull down (page 1), the second the pull up (next page).
    nw::addGifRefreshers(*table_, shared_from_this(), "loadPage", nw::weakCall(weak, &CommentDetailVC::loadPage, false),
                         "loadPage", nw::weakCall(weak, &CommentDetailVC::loadPage, true));
    root->addSubview(table_);

    sheet_ = nw::comments::OlderCommentSheet::withReplyBar(root, nw::weakCall(weak, &CommentDetailVC::back),
                                                           nw::weakCall(weak, &CommentDetailVC::sendReply));
    // Comes last because it starts the first load, which needs the table, its data source and the
    // sheet in place. Nothing else here calls loadPage.
    if (auto header = table_->refreshHeader()) header->beginRefreshing();
}

void CommentDetailVC::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    // total_ stays empty until a first page brings an integer total; until then the item keeps the
    // count it had.
    if (otherCellDataModel && total_) otherCellDataModel->setCommentcount(*total_);
}

// ---- loading

void CommentDetailVC::loadPage(bool append)
{
    // The wanted page is passed along and not stored yet. At page 3 a pull up asks for 4; if that
    // fails the index is still 3, and the next pull asks for 4 again.
    const std::int64_t page = append ? pageIndexComment + 1 : 1;
    // Page number and size are sent as text, so page 2 goes out as "2".
    const Json parameters = {{"sourceid", otherCellDataModel ? otherCellDataModel->sourceid() : std::string()},
                             {"pageIndex", std::to_string(page)},
                             {"pageSize", "10"}};
    NSLog("source comments: %s", parameters.dump().c_str());
    std::weak_ptr<CommentDetailVC> weak = sharedAs<CommentDetailVC>();
    // getSourceReply returns the reply directly, so it would hold up the main thread while it
    // waits. The parameters are copied into the block, which therefore reads no field of the
    // screen off the main thread.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters, append, page] {
        Json reply = TQHTTPRequset::getSourceReply(parameters);
        dispatch_after(kSourceListSettle, dispatch_get_main_queue(),
                       nw::weakCall(weak, &CommentDetailVC::pageArrived, reply, append, page));
    });
}

void CommentDetailVC::pageArrived(const Json& reply, bool append, std::int64_t page)
{
    if (sourceListVerified(reply)) {
        // Moved only after the reply is verified, which is what lets a failed page be asked for
        // again.
        pageIndexComment = page;
        std::vector<std::shared_ptr<WXDeatilCommentFrameModel>> rows;
        const Json data = reply.value("data", Json());
        if (data.is_array())
            for (const auto& record : data) {
                // Entries that are no dictionaries are skipped, so a page of ten can give fewer
                // rows.
                if (!record.is_object()) continue;
                // Rows are kept as frame models because the table asks each for its content and
                // for its cellHeight.
                auto frame = std::make_shared<WXDeatilCommentFrameModel>();
                frame->setWxDeatilCommentDataModel(QJModel::modelOfDictionary<WXDeatilCommentModel>(record));
                rows.push_back(frame);
            }
        // Page 1 replaces the rows, a later page goes behind them.
        if (append) commentModelArray.insert(commentModelArray.end(), rows.begin(), rows.end());
        else commentModelArray = std::move(rows);
        const Json total = reply.value("total", Json());
        // Only page 1 updates the total; a missing or non-integer one leaves the earlier value
        // standing.
        if (!append && total.is_number_integer()) total_ = total.get<std::int32_t>();
    } else if (!append) {
        // A first page that failed keeps the rows and says the network failed.
        TQTool::showMessage(view());
    }
    // From here on success and failure run alike, so that a failed request also ends both refresh
    // animations.
    table_->reloadData();
    if (auto header = table_->refreshHeader()) header->endRefreshing();
    if (auto footer = table_->refreshFooter()) footer->endRefreshing();
}

// ---- table

long CommentDetailVC::numberOfRowsInSection(UITableView&, long) { return static_cast<long>(commentModelArray.size()); }

std::shared_ptr<UITableViewCell> CommentDetailVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                        const NSIndexPath& indexPath)
{
    // The cell comes from the table view, so it may have shown another row; setting the frame
    // model gives it this row's content.
    auto cell = WXDetailCommentCell::cellWithTableView(tableView);
    cell->setWxDeatilCommentFrameModel(commentModelArray.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<CGFloat> CommentDetailVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // Uses the same row index as cellForRowAtIndexPath, so both must see the same array;
    // pageArrived changes it and reloads in one go on the main queue. at() throws on a row out of
    // range.
    return commentModelArray.at(static_cast<std::size_t>(indexPath.row))->cellHeight;
}

std::optional<CGFloat> CommentDetailVC::heightForHeaderInSection(UITableView&, long) { return kHeaderHeight; }

std::shared_ptr<UIView> CommentDetailVC::viewForHeaderInSection(UITableView&, long) { return headerViewForTitle(); }

std::shared_ptr<UIView> CommentDetailVC::headerViewForTitle()
{
    // Built at the first request and then reused, as the table can ask for it many times. A title
    // or time changed later does not show.
    if (!header_)
        header_ = nw::comments::olderListHeader(otherCellDataModel ? otherCellDataModel->title() : std::string(),
                                                otherCellDataModel ? otherCellDataModel->addtime() : std::string());
    return header_;
}

// ---- the sheet

void CommentDetailVC::popCommentView() { sheet_->pop(); }

// Needs the loaded view: the sheet is made in viewDidLoad.
void CommentDetailVC::takeBackCommentView() { sheet_->takeBack(); }

void CommentDetailVC::back()
{
    // Both refreshers are stopped before the screen is popped.
    if (auto header = table_->refreshHeader()) header->endRefreshing();
    if (auto footer = table_->refreshFooter()) footer->endRefreshing();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void CommentDetailVC::sendReply()
{
    const std::string text = sheet_->typedText();
    // Empty text ends here with the sheet's own message, and nothing is posted.
    if (text.empty()) return sheet_->sayEmpty();
    std::weak_ptr<CommentDetailVC> weak = sharedAs<CommentDetailVC>();
    // The request function is passed as a pointer, so the sheet does the posting while this screen
    // supplies the item id, the text and what follows.
    sheet_->post(&TQHTTPRequset::setInteractCommentAdd,
                 otherCellDataModel ? otherCellDataModel->sourceid() : std::string(), text,
                 nw::weakCall(weak, &CommentDetailVC::loadPage, false));
}

namespace nw::comments {

void registerSourceCommentScreens()
{
    // The factory runs each time the screen is asked for, so each one gets its own item.
    ScreenRegistry::registerScreen(CommentDetailVC::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<CommentDetailVC>();
        // Missing arguments give an item with empty texts. The comment count written on leaving
        // goes into this item, not into the dictionary the opener passed.
        screen->otherCellDataModel = std::make_shared<DictionarySourceItem>(
            arguments.is_object() ? arguments.value("otherCellDataModel", Json::object()) : Json::object());
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::comments
