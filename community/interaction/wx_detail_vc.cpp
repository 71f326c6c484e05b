/*
 * Runs the page of a single post: the post as the table's header, a bar that switches the rows
 * between comments and likes, and an action bar at the bottom. Both lists are fetched when the
 * page loads and kept side by side, so the switch only changes a tag and reloads the table, whose
 * row methods read the list that the tag picks. Requests run on a background queue and hand their
 * replies to the main queue, where the lists, page numbers and views are changed. Counts live in
 * the shared post, and the bars are given new titles from it after a change.
 */
#include "community/interaction/wx_detail_vc.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "api/session/member_session.hpp"
#include "community/interaction/interaction_look.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/counts.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"
#include "ui-kit/lists/image_views.hpp"

using nw::interaction::rgb;
using nw::interaction::screenH;
using nw::interaction::screenW;
using nw::interaction::textIn;

namespace {

constexpr CGFloat kWXDetailBar = 64, kActionBar = 44;
constexpr const char* kDetailTitle = "详情";
constexpr const char* kDetailRed = "#E60006";

}  // namespace

// ---- WXDetailMiddleToolBar

void WXDetailMiddleToolBar::initWithFrame(CGRect frame)
{
    UIImageView::initWithFrame(frame);
    userInteractionEnabled = true;
    setBackgroundColor(UIColor::whiteColor());
    shareButton = creatButtonWithTag(0);
    // The share button gets a title but stays hidden, and layoutSubviews gives it no frame.
    shareButton->setHidden(true);
    // The tags of these two buttons are the page's list numbers, so the page can take a tapped
    // button's tag directly as the current list.
    commentButton = creatButtonWithTag(WXDetailVC::kComments);
    zanButton = creatButtonWithTag(WXDetailVC::kLikes);
    verticalDivider_ = UIView::make<UIView>();
    verticalDivider_->setBackgroundColor(UIColor::grayColor());
    addSubview(verticalDivider_);
    horizontalDivider_ = UIView::make<UIView>();
    horizontalDivider_->setBackgroundColor(rgb(232, 233, 232));
    addSubview(horizontalDivider_);
}

std::shared_ptr<UIButton> WXDetailMiddleToolBar::creatButtonWithTag(long tag)
{
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->tag = tag;
    button->titleLabel()->font = UIFont::systemFontOfSize(15);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::orangeColor(), UIControlStateSelected);
    // The bar owns the button and the button owns this handler, so a strong pointer here would
    // keep the bar alive for good.
    std::weak_ptr<WXDetailMiddleToolBar> weak = sharedAs<WXDetailMiddleToolBar>();
    button->addTarget(
        nullptr, "subButtonClick:",
        [weak](const std::shared_ptr<UIControl>& sender) {
            if (auto self = weak.lock()) self->subButtonClick(std::static_pointer_cast<UIButton>(sender));
        },
        UIControlEventTouchUpInside);
    addSubview(button);
    return button;
}

// Also selects the comment button and reports it to the new delegate before returning, so the
// delegate must be ready for the call. The buttons must exist by then, which initWithFrame sees
// to.
void WXDetailMiddleToolBar::setDelegate(const std::shared_ptr<WXDetailMiddleToolBarDelegate>& delegate)
{
    delegate_ = delegate;
    subButtonClick(commentButton);
}

void WXDetailMiddleToolBar::setWxDataModel(const std::shared_ptr<WXDataModel>& post)
{
    if (!post) return;
    shareButton->setTitle("分享 " + std::to_string(post->sharecount), UIControlStateNormal);
    commentButton->setTitle("评论 " + std::to_string(post->commentcount), UIControlStateNormal);
    zanButton->setTitle("赞 " + std::to_string(post->praisecount), UIControlStateNormal);
    // The buttons are as wide as their titles, so a count going from 9 to 10 moves everything to
    // its right.
    setNeedsLayout();
}

void WXDetailMiddleToolBar::subButtonClick(const std::shared_ptr<UIButton>& button)
{
    // The old button is cleared before the new one is set; in the other order a second tap on the
    // same button would leave it unselected.
    if (auto last = lastSelectedButton.lock()) last->setSelected(false);
    button->setSelected(true);
    lastSelectedButton = button;
    if (auto listener = delegate_.lock()) listener->WXDetailMiddleToolBarClickSubButton(*this, button);
}

// Places the parts from left to right, each from the right edge of the one before. With a comment
// title 60 wide, the divider stands at 10 + 60 + 5 = 75 and the like button at 75 + 2 + 5 = 82.
void WXDetailMiddleToolBar::layoutSubviews()
{
    UIImageView::layoutSubviews();
    // The last point of the height is left for the horizontal line.
    const CGFloat h = bounds().size.height - 1;
    // Must match the title font set in creatButtonWithTag, or the measured widths no longer fit
    // the titles.
    const UIFont font = UIFont::systemFontOfSize(15);
    const CGFloat commentWidth =
        nw::sizeWithFont(commentButton->titleForState(UIControlStateNormal).value_or(""), font).width;
    const CGFloat zanWidth = nw::sizeWithFont(zanButton->titleForState(UIControlStateNormal).value_or(""), font).width;
    commentButton->setFrame(CGRectMake(10, 0, commentWidth, h));
    const CGFloat lineHeight = font.lineHeight();
    verticalDivider_->setFrame(
        CGRectMake(CGRectGetMaxX(commentButton->frame()) + 5, (h - lineHeight) / 2, 2, lineHeight));
    zanButton->setFrame(CGRectMake(CGRectGetMaxX(verticalDivider_->frame()) + 5, 0, zanWidth, h));
    horizontalDivider_->setFrame(CGRectMake(0, h, bounds().size.width, 1));
}

// ---- rows

std::shared_ptr<WXDetailShareZanCell> WXDetailShareZanCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<WXDetailShareZanCell>(kIdentifier);
}

void WXDetailShareZanCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    iconView = UIView::make<UIImageView>(CGRectMake(10, 5, 40, 40));
    // Half of the 40 pt side, which together with the clipping makes the portrait a circle.
    iconView->layer()->cornerRadius = 20;
    iconView->setClipsToBounds(true);
    contentView()->addSubview(iconView);
    // The name starts at 60: the 10 pt margin, the 40 pt portrait and another 10 pt.
    authorLabel = UIView::make<UILabel>(CGRectMake(60, 10, screenW() - 60, 30));
    authorLabel->font = UIFont::systemFontOfSize(14);
    authorLabel->textColor = UIColor::grayColor();
    contentView()->addSubview(authorLabel);
}

// Cells are reused, so both the picture and the name are set on each call and nothing of the
// previous liker stays.
void WXDetailShareZanCell::setWxDeatilShareZanModel(const Json& liker)
{
    nw::showWebPicture(iconView, textIn(liker, "portrait"), "circle");
    // This record spells its key "userName", unlike the "username" of a post.
    authorLabel->setText(nw::interaction::shownName(textIn(liker, "userName")));
}

std::shared_ptr<WXDetailNullCell> WXDetailNullCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<WXDetailNullCell>(kIdentifier);
}

void WXDetailNullCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    nullLabel = UIView::make<UILabel>();
    nullLabel->font = UIFont::systemFontOfSize(14);
    nullLabel->textColor = UIColor::grayColor();
    nullLabel->textAlignment = NSTextAlignmentCenter;
    contentView()->addSubview(nullLabel);
}

// The label is made without a frame and takes the content view's size here, so the notice stays
// centred when the cell is resized.
void WXDetailNullCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    nullLabel->setFrame(contentView()->bounds());
}

void WXDetailNullCell::setNullLabelText(const std::string& text) { nullLabel->setText(text); }

// ---- WXDetailVC

WXDetailVC::~WXDetailVC() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// Builds the page from the frames outward: the frame model gets the post first, because the
// header's height and the action bar both draw on it. The requests come last, when the table they
// reload is in place.
void WXDetailVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = nw::interaction::ownBarPage(*this, UIColor::whiteColor());
    const CGFloat W = screenW(), H = screenH();
    dataFrameModelWX = std::make_shared<WXDataFrameModel>();
    dataFrameModelWX->isLimitTextLength = false;
    if (post_) dataFrameModelWX->setWxDataModel(post_);
    std::weak_ptr<WXDetailVC> weak = sharedAs<WXDetailVC>();

    auto bar = UIView::make<KWWhiteNavigationBarChange>(CGRectMake(0, 0, W, kWXDetailBar));
    bar->navTitle->setText(kDetailTitle);
    bar->navTitle->textColor = UIColor::colorWithHexString(kDetailRed);
    bar->rightButton->setHidden(true);
    bar->backButton->addTarget(nullptr, "popController", nw::weakCall(weak, &WXDetailVC::popController),
                               UIControlEventTouchUpInside);
    root->addSubview(bar);

    tableView = UITableView::withStyle<PullTableView>(CGRectMake(0, kWXDetailBar, W, H - kWXDetailBar - kActionBar),
                                                      UITableViewStylePlain);
    tableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    tableView->setBackgroundColor(UIColor::whiteColor());
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    tableView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    // The post is drawn by the same cell class that a list row uses, made directly with an empty
    // identifier and not taken from the table's reuse pool.
    header = UITableViewCell::withStyle<WXCell>(UITableViewCellStyleDefault, "");
    header->isWXDetailController = true;
    header->setDataFrameModelWX(dataFrameModelWX);
    // The divider is 1 pt high, so its bottom less 1 is its top: the header ends just above it.
    // The clipping below then cuts off what the row layout places from there on, the divider, the
    // action strip and the grey gap.
    header->setFrame(CGRectMake(0, 0, W, CGRectGetMaxY(dataFrameModelWX->bottomViewF) - 1));
    header->setClipsToBounds(true);
    header->contentView()->setClipsToBounds(true);
    tableView->setTableHeaderView(header);
    root->addSubview(tableView);

    statusToolBar = UIView::make<WXStatusToolBar>(CGRectMake(0, H - kActionBar, W, kActionBar));
    statusToolBar->setBackgroundColor(rgb(234, 234, 234));
    statusToolBar->statusToolBarBelongTo = 2;
    // The bar shares the page's frame model and through it the same post object, so both sides
    // work on one set of counts.
    statusToolBar->wxDataFrameModel = dataFrameModelWX;
    statusToolBar->delegate = sharedAs<WXStatusToolBarButtonClickDelegate>();
    if (post_) statusToolBar->showCounts(*post_);
    root->addSubview(statusToolBar);
    // Added after the table, so it is drawn over it: the table ends at H - 44 and the line covers
    // its last point.
    auto line = UIView::make<UIView>(CGRectMake(0, H - kActionBar - 1, W, 1));
    line->setBackgroundColor(rgb(218, 219, 219));
    root->addSubview(line);

    requestDataButtonType(kComments, false);
    requestDataButtonType(kLikes, false);
    // The handler holds the page weakly, and the destructor removes the observer by the same
    // `this` that is registered here.
    NSNotificationCenter::defaultCenter().addObserver(this,
                                                      nw::weakCall(weak, &WXDetailVC::needLoginNotificationWXDetail),
                                                      nw::interaction::kDetailNeedLoginNotification);
}

// Fetches one page of either list. Without `more` it asks for page 1 and the reply replaces the
// likes; with `more` it asks for the page after the last one taken, and the likes are appended.
void WXDetailVC::requestDataButtonType(long list, bool more)
{
    // An id set beforehand wins over the post's own, and the id found here is kept for later
    // requests.
    if (wxID.empty() && post_) wxID = post_->sourceid;
    // Any number other than kLikes means comments, here and in the choice of method, key and page
    // counter below.
    const bool commentsList = list != kLikes;
    const std::optional<long>& taken = commentsList ? commentPage_ : likePage_;
    // The counter moves only after a good reply, so a failed load is asked for again: with page 2
    // taken, `more` asks for 3, and after a failure for 3 once more. With no page taken yet it
    // asks for 1.
    const long page = more && taken ? *taken + 1 : 1;
    Json parameters = {{"pageIndex", std::to_string(page)}, {"pageSize", "10"}};
    // The two services name the same post id differently.
    parameters[commentsList ? "sourceid" : "clueid"] = wxID;
    parameters["Method"] = commentsList ? "get.interact.commentlist" : "get.source.praiselist";
    std::weak_ptr<WXDetailVC> weak = sharedAs<WXDetailVC>();
    // The request returns its reply directly, so it is run off the main queue to keep the page
    // responsive. The parameters are captured by value because this method has returned by the
    // time the block runs.
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, parameters, commentsList, page, more] {
        Json reply = TQHTTPRequset::requestForPostWithbodyDictionary(parameters, true, true);
        dispatch_async(dispatch_get_main_queue(), [weak, reply, commentsList, page, more] {
            // The page may have been closed while the request was under way; the reply is then
            // dropped.
            auto self = weak.lock();
            if (!self) return;
            // On a failed reply the lists and counters stay as they were, and the code after this
            // block still runs.
            if (TQTool::checkData(reply) && nw::integerValue(nw::objectForKey(reply, "verification")) == 1) {
                const Json& data = reply["data"];
                if (commentsList) {
                    self->takeComments(data, more);
                    self->commentPage_ = page;
                } else {
                    if (!more) self->likers.clear();
                    // The likers sit under "supportlist" in the first element of "data"; with
                    // empty data there is no list, and a first page then leaves the likes empty.
                    const Json* list = data.empty() ? nullptr : nw::objectForKey(data[0], "supportlist");
                    if (list && list->is_array())
                        for (const auto& liker : *list)
                            if (liker.is_object()) self->likers.push_back(liker);
                    self->likePage_ = page;
                }
            }
            if (!self->tableView) return;
            self->tableView->reloadData();
            // Reached after failed replies too, because otherwise the refresh or load-more
            // indicator would keep running.
            self->tableView->setPullTableIsRefreshing(false);
            self->tableView->setPullTableIsLoadingMore(false);
        });
    });
}

// Picks the cell by the chosen list and the row. A row past the end of that list, such as row 0 of
// an empty one, gets the notice that there are no comments or no likes.
std::shared_ptr<UITableViewCell> WXDetailVC::cellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (showsComments() && row < comments.size()) {
        auto cell = WXDetailCommentCell::cellWithTableView(table);
        cell->setWxDeatilCommentFrameModel(comments[row]);
        return cell;
    }
    if (!showsComments() && row < likers.size()) {
        auto cell = WXDetailShareZanCell::cellWithTableView(table);
        cell->setWxDeatilShareZanModel(likers[row]);
        return cell;
    }
    auto cell = WXDetailNullCell::cellWithTableView(table);
    cell->setNullLabelText(showsComments() ? kNoComments : kNoLikes);
    return cell;
}

// Makes the same tests in the same order as cellForRowAtIndexPath; a change to one must be made in
// the other, or cells get the height of another kind.
std::optional<CGFloat> WXDetailVC::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Comment heights were worked out with the comment's frames, so nothing is measured while the
    // table scrolls.
    if (showsComments() && row < comments.size()) return comments[row]->cellHeight;
    if (!showsComments() && row < likers.size()) return WXDetailShareZanCell::kHeight;
    return WXDetailNullCell::kHeight;
}

std::shared_ptr<UIView> WXDetailVC::viewForHeaderInSection(UITableView&, long)
{
    if (!middleBar) {
        // Assigned before setDelegate, because that call reports the comment button and makes the
        // page reload its table. A header request during the reload then finds this bar and does
        // not make a second one.
        middleBar = UIView::make<WXDetailMiddleToolBar>(CGRectMake(0, 0, screenW(), WXDetailMiddleToolBar::kHeight));
        middleBar->setDelegate(sharedAs<WXDetailMiddleToolBarDelegate>());
        middleBar->setWxDataModel(post_);
    }
    return middleBar;
}

// A tap on a comment opens the input view for an answer to it. Rows of likes and the empty notice
// only lose their selection, and without a post there is no id to answer under.
void WXDetailVC::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!showsComments() || row >= comments.size() || !post_) return;
    const auto& comment = comments[row]->wxDeatilCommentDataModel();
    if (!comment) return;
    const std::string name = nw::interaction::shownName(comment->username);
    // "clueid" is the post and "headid" the comment being answered.
    Json parameters = {{"clueid", post_->sourceid}, {"headid", comment->commentid}};
    if (UserInfoToolHB::userIsLogin()) {
        parameters["userid"] = UserInfoToolHB::userLoginID();
        parameters["username"] = UserInfoToolHB::userName().value_or("");
    } else {
        // A guest sends a name but no "userid".
        parameters["username"] = nw::interaction::kGuestName;
    }
    if (!commentViewHB) {
        commentViewHB = UIView::make<CommentViewHB>();
        commentViewHB->sendNetWorkInterface = "set.interact.commentadd";
        commentViewHB->delegate = sharedAs<CommentViewHBDelegate>();
    }
    // The view is made once and reused, so the parameters and the prompt are replaced at each tap;
    // otherwise an answer would go to the comment tapped before.
    commentViewHB->sendDic = parameters;
    commentViewHB->placeholderComment = "回复" + name + ":";
    commentViewHB->popCommentView();
}

// Switches the list without a request, since viewDidLoad asked for both. The middle bar also calls
// this while it is being set up, through setDelegate.
void WXDetailVC::WXDetailMiddleToolBarClickSubButton(WXDetailMiddleToolBar&, const std::shared_ptr<UIButton>& button)
{
    currentSelectButtonTag = button->tag;
    if (tableView) tableView->reloadData();
}

void WXDetailVC::WXStatusToolBarClickButton(WXStatusToolBar&, const std::shared_ptr<UIButton>& button)
{
    currentSelectButtonTag = button->tag;
    // The post is shared with the action bar, which may have changed a count, so the titles are
    // read from it again.
    if (middleBar) middleBar->setWxDataModel(post_);
    // Remembered until the page closes, when popController passes it to whoever opened the page.
    if (button->tag == kLikes) isPraised = 1;
    // Asks for the first page of the list that belongs to the tapped button; the table is reloaded
    // when the reply arrives.
    requestDataButtonType(currentSelectButtonTag, false);
}

// Fetches both lists anew so that the new comment can appear, and raises the count at once without
// waiting for the replies. The count is raised in the shared post, so other views of that record
// find it when they next read it.
void WXDetailVC::commentViewHBDidCommentFinishSuccess(CommentViewHB&)
{
    requestDataButtonType(kComments, false);
    requestDataButtonType(kLikes, false);
    if (!post_) return;
    post_->commentcount = nw::saturatingAdd<std::int64_t>(post_->commentcount, 1);
    if (statusToolBar)
        statusToolBar->commentButton->setTitle(std::to_string(post_->commentcount), UIControlStateNormal);
}

void WXDetailVC::needLoginNotificationWXDetail() { nw::interaction::offerLogin(sharedAs<UIViewController>()); }

void WXDetailVC::popController()
{
    // The block is optional and runs before the pop, so the opener has the praise state by the
    // time its own screen returns.
    if (refreshCellBlock) refreshCellBlock(isPraised);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
