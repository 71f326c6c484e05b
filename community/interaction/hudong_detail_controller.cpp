/*
 * Draws one published item with its comments and likers below it, and sends its deletion.
 * HuDongFrameModel works out the rectangles, which TableHeaderView copies and the controller uses
 * for the header's height. The controller feeds one table from two lists, comments and likers;
 * currentSelectButtonTag decides which of them the rows, heights and requests refer to. A tap on
 * the middle bar switches the list, and a tap on the bottom bar refreshes the counts and the list
 * on show. Replies arrive later, so their handlers hold the screen weakly or not at all.
 */
#include "community/interaction/hudong_detail_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/requests/tq_http_requset.hpp"
#include "app-kit/share/share_text.hpp"
#include "comments/views/comment_look.hpp"
#include "community/interaction/hu_dong_view_controller.hpp"
#include "community/interaction/interaction_look.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/alert.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/back_controls.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using nw::interaction::rgb;
using nw::interaction::textIn;

namespace {

// A liker row of 60 is the 40 point portrait of HuDongDetailZanCell with 10 above and below. The
// empty row of 200 holds the picture of HuDongDetailNullCell (30 to 130) and its text (140 to
// 180). A change to those frames needs a matching change here.
constexpr CGFloat kItemBar = 64, kItemActionBar = 44, kNullRowHeight = 200, kLikerRowHeight = 60;
constexpr CGFloat kRowInset = 55;
constexpr const char* kNoComments = "还没有评论哦，快来抢沙发吧";
constexpr const char* kNoLikes = "还没有收到赞哦";
constexpr const char* kDeleteQuestion = "确定要删除您发表的这条我秀吗?";
// Each cell class has its own identifier, because the table hands back waiting cells by this name
// alone; a shared name could bring a liker cell where a comment cell is expected.
constexpr const char* kNullIdentifier = "HuDongDetailZanNull";
constexpr const char* kLikerIdentifier = "HuDongDetailZan";
constexpr const char* kCommentIdentifier = "HuDongDetailCell";
constexpr const char* kItemListPageSize = "10";

// The size is asked for at each call rather than kept, but frames already computed from it stay as
// they are until they are set again.
CGFloat itemWidth() { return UIScreen::mainScreen()->bounds().size.width; }
CGFloat itemHeight() { return UIScreen::mainScreen()->bounds().size.height; }
UIColor tabRed() { return UIColor::colorWithRed(0.714, 0.161, 0.184, 1); }

}  // namespace

// ---- HuDongFrameModel

void HuDongFrameModel::setHdDataModel(const std::shared_ptr<HuDongModel>& item)
{
    // The item is stored before the null check, so a null item replaces the former one while the
    // rectangles keep their former values (zero at first). Code that reads the rectangles has to
    // check hdDataModel() itself, as setFrameModel does.
    item_ = item;
    if (!item) return;
    const CGFloat W = itemWidth();
    iconViewF = CGRectMake(10, 10, 45, 45);
    const CGSize name = nw::sizeWithFont(nw::interaction::shownName(item->username), UIFont::systemFontOfSize(14));
    authorLabelF = CGRectMake(65, 20, name.width, name.height);
    const CGSize date = nw::sizeWithFont(nw::interaction::datePart(item->addtime), UIFont::systemFontOfSize(13));
    // The date hangs directly under the name, so its position follows from the measured name
    // height: a name 17 high starting at 20 puts the date at 37.
    timeLabelF = CGRectMake(65, CGRectGetMaxY(authorLabelF), date.width, date.height);
    // The text wraps at the screen width less 10 on each side, and the huge height means that it
    // is never cut. An item without attributed text takes no room.
    const CGSize text = item->attributedText()
                            ? nw::boundingRectWithSize(*item->attributedText(), CGSizeMake(W - 20, 1e9),
                                                       NSStringDrawingUsesLineFragmentOrigin)
                                  .size
                            : CGSizeZero;
    contentLabelF = CGRectMake(10, 60, text.width, text.height);
    const std::size_t pictures = item->images().size();
    // Pictures bring a gap of 10 above them; without any, an empty rectangle at the end of the
    // text keeps the next step the same for both cases. With text ending at 100, pictures start at
    // 110, while without them the rectangle stays at 100 and bottomViewF starts at 110.
    if (pictures > 0) {
        const CGSize grid = WXPhotosView::sizeWithPhotosCount(pictures, W);
        photosF = CGRectMake(10, CGRectGetMaxY(contentLabelF) + 10, grid.width, grid.height);
    } else {
        photosF = CGRectMake(10, CGRectGetMaxY(contentLabelF), 0, 0);
    }
    bottomViewF = CGRectMake(10, CGRectGetMaxY(photosF) + 10, W - 20, 1);
}

// ---- TableHeaderView

void TableHeaderView::initWithFrame(CGRect frame)
{
    UIView::initWithFrame(frame);
    // The header's height is computed by HuDongFrameModel and not by the views, so whatever
    // reaches beyond that height is cut off instead of being drawn over the rows.
    setClipsToBounds(true);
    setBackgroundColor(UIColor::whiteColor());
    iconView = UIView::make<UIImageView>();
    iconView->contentMode = UIViewContentModeScaleAspectFill;
    iconView->setClipsToBounds(true);
    authorLabel = nw::interaction::greyLabel(14);
    timeLabel = nw::interaction::greyLabel(13);
    contentLabel = UIView::make<WXContentLabel>();
    photosView = UIView::make<WXPhotosView>();
    for (const auto& view :
         std::initializer_list<std::shared_ptr<UIView>>{iconView, authorLabel, timeLabel, contentLabel, photosView})
        addSubview(view);
}

// Copies the rectangles and fills the views from the same item, so that text and measured size
// agree. The fonts of the labels (14 and 13) have to stay equal to those measured in
// HuDongFrameModel::setHdDataModel, or names and dates are cut short. A frame without an item
// leaves the header untouched.
void TableHeaderView::setFrameModel(const HuDongFrameModel& frame)
{
    const auto& item = frame.hdDataModel();
    if (!item) return;
    iconView->setFrame(frame.iconViewF);
    // Half the width as radius turns the square into a circle, 22.5 for the 45 point portrait; it
    // cuts the picture only because the view clips to its bounds.
    iconView->layer()->cornerRadius = frame.iconViewF.size.width / 2;
    nw::comments::showPortrait(iconView, item->portrait, "circle");
    authorLabel->setText(nw::interaction::shownName(item->username));
    authorLabel->setFrame(frame.authorLabelF);
    timeLabel->setText(nw::interaction::datePart(item->addtime));
    timeLabel->setFrame(frame.timeLabelF);
    contentLabel->setAttributedText(item->attributedText().value_or(NSAttributedString()));
    contentLabel->setFrame(frame.contentLabelF);
    const auto pictures = item->images();
    photosView->setHidden(pictures.empty());
    photosView->setPic_urls(pictures);
    photosView->setFrame(frame.photosF);
}

// ---- HDDetailMiddleToolBar

void HDDetailMiddleToolBar::initWithFrame(CGRect frame)
{
    WXDetailMiddleToolBar::initWithFrame(frame);
    // layoutSubviews measures the titles with the system font at 14, so the font set here and the
    // one used there must change together.
    for (const auto& button : {commentButton, zanButton}) {
        button->titleLabel()->font = UIFont::systemFontOfSize(14);
        button->setTitleColor(tabRed(), UIControlStateSelected);
    }
    followedLine = UIView::make<UIView>();
    followedLine->setBackgroundColor(tabRed());
    addSubview(followedLine);
}

// The button widths follow from their titles, so new counts need a new layout: going from 9 to 10
// widens a title and moves everything to its left.
void HDDetailMiddleToolBar::setHdDataModel(const HuDongModel& item)
{
    commentButton->setTitle("评论 " + std::to_string(item.commentcount), UIControlStateNormal);
    zanButton->setTitle("点赞 " + std::to_string(item.praisecount), UIControlStateNormal);
    setNeedsLayout();
}

// Places the parts from right to left, since each position depends on the one before. At width 375
// with a like title 50 wide, the like button starts at 315, the divider at 305, and the comment
// button ends at 295. The call goes to UIImageView's layout and passes over that of
// WXDetailMiddleToolBar, whose positions are therefore not applied first.
void HDDetailMiddleToolBar::layoutSubviews()
{
    UIImageView::layoutSubviews();
    const CGFloat h = bounds().size.height, W = bounds().size.width;
    const UIFont font = UIFont::systemFontOfSize(14);
    const CGFloat zanWidth = nw::sizeWithFont(zanButton->titleForState(UIControlStateNormal).value_or(""), font).width;
    const CGFloat commentWidth =
        nw::sizeWithFont(commentButton->titleForState(UIControlStateNormal).value_or(""), font).width;
    zanButton->setFrame(CGRectMake(W - zanWidth - 10, 0, zanWidth, h - 1));
    const CGFloat t = 0.7 * font.lineHeight();
    verticalDivider_->setFrame(CGRectMake(zanButton->frame().origin.x - 10, (h - 1 - t) / 2, 2, t));
    commentButton->setFrame(CGRectMake(verticalDivider_->frame().origin.x - 10 - commentWidth, 0, commentWidth, h - 1));
    // The red line is 2 high and sits at the lower edge of the selected button, just above the
    // bottom divider, because the buttons stop one point short of the bar. With no selected button
    // it keeps its last frame.
    if (auto selected = lastSelectedButton.lock()) {
        const CGRect under = selected->frame();
        followedLine->setFrame(CGRectMake(under.origin.x, CGRectGetMaxY(under) - 2, under.size.width, 2));
    }
    horizontalDivider_->setFrame(CGRectMake(0, h - 1, W, 1));
}

// ---- HuDongStatusToolBar

void HuDongStatusToolBar::initWithFrame(CGRect frame)
{
    WXStatusToolBar::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    // The controller observes this same notification name and answers it with needLogin, so the
    // two places have to use one constant.
    detailLoginNotification = nw::interaction::kHuDongDetailNeedLoginNotification;
    shareSuffix = nw::share::downloadSuffix();
    showsCountTitles = false;
    tellsOnlyTakenLikes = true;
    for (auto& divider : divider_) divider->setHidden(true);
    // The comment button is made to look like an input box: its own images are removed in three
    // states, the box becomes the background, and a grey label inside it carries the prompt. It
    // remains a button, so nothing is typed here.
    commentButton->setImage(nullptr, UIControlStateNormal);
    commentButton->setImage(nullptr, UIControlStateHighlighted);
    commentButton->setImage(nullptr, UIControlStateSelected);
    commentButton->setBackgroundImage(UIImage::imageNamed("input_box_long"), UIControlStateNormal);
    commentButton->setBackgroundImage(UIImage::imageNamed("input_box_long"), UIControlStateSelected);
    commentLabel = UIView::make<UILabel>();
    commentLabel->setText("写评论...");
    commentLabel->font = UIFont::systemFontOfSize(13);
    commentLabel->textColor = UIColor::grayColor();
    commentButton->addSubview(commentLabel);
    const std::pair<std::shared_ptr<UIButton>, const char*> looks[] = {{zanButton, "xiangqing_zan"},
                                                                       {shareButton, "xiangqing_zhuanfa"}};
    for (const auto& [button, image] : looks)
        for (auto state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
            button->setImage(UIImage::imageNamed(image), state);
}

// Divides the width into sixths: four for the input box, one each for like and share. At width 360
// the box runs from 10 to 230, like from 230 to 290 and share from 290 to 350. As the box starts
// at 10 but is 20 narrower than its four sixths, the last 10 points stay free. The layout of
// WXStatusToolBar is passed over here too.
void HuDongStatusToolBar::layoutSubviews()
{
    UIImageView::layoutSubviews();
    const CGFloat h = bounds().size.height, b = bounds().size.width / 6;
    commentButton->setFrame(CGRectMake(10, 10, 4 * b - 20, h - 15));
    commentLabel->setFrame(CGRectMake(3, 0, 4 * b - 20, h - 18));
    zanButton->setFrame(CGRectMake(CGRectGetMaxX(commentButton->frame()), 0, b, h));
    shareButton->setFrame(CGRectMake(CGRectGetMaxX(zanButton->frame()), 0, b, h));
}

// ---- rows

std::shared_ptr<HuDongDetailNullCell> HuDongDetailNullCell::creatCellWithTableView(UITableView& tableView,
                                                                                   const std::string& identifier)
{
    return tableView.dequeueOrMakeCell<HuDongDetailNullCell>(identifier);
}

void HuDongDetailNullCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    selectionStyle = UITableViewCellSelectionStyleNone;
    const CGFloat W = itemWidth();
    photoView = UIView::make<UIImageView>(CGRectMake((W - 100) / 2, 30, 100, 100));
    photoView->contentMode = UIViewContentModeScaleAspectFill;
    desLabel = UIView::make<UILabel>(CGRectMake(0, 140, W, 40));
    desLabel->font = UIFont::systemFontOfSize(14);
    desLabel->textColor = UIColor::lightGrayColor();
    desLabel->textAlignment = NSTextAlignmentCenter;
    contentView()->addSubview(photoView);
    contentView()->addSubview(desLabel);
}

void HuDongDetailNullCell::setPhotoViewWithImageName(const std::string& imageName, const std::string& text)
{
    photoView->setImage(UIImage::imageNamed(imageName));
    desLabel->setText(text);
}

std::shared_ptr<HuDongDetailZanCell> HuDongDetailZanCell::creatCellWithTableView(UITableView& tableView,
                                                                                 const std::string& identifier)
{
    return tableView.dequeueOrMakeCell<HuDongDetailZanCell>(identifier);
}

void HuDongDetailZanCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    photoView = UIView::make<UIImageView>(CGRectMake(10, 10, 40, 40));
    // The radius is half of the fixed 40 point size, so the two have to change together for the
    // portrait to stay round.
    photoView->layer()->cornerRadius = 20;
    photoView->setClipsToBounds(true);
    nameLabel = UIView::make<UILabel>(CGRectMake(65, 15, itemWidth() - 55, 30));
    nameLabel->font = UIFont::systemFontOfSize(14);
    contentView()->addSubview(photoView);
    contentView()->addSubview(nameLabel);
}

void HuDongDetailZanCell::setPhotoViewWithURLString(const std::string& address, const std::string& name)
{
    nw::comments::showPortrait(photoView, address, "circle");
    nameLabel->setText(name);
}

std::shared_ptr<HuDongDetailCell> HuDongDetailCell::creatCellWithTable(UITableView& tableView,
                                                                       const std::string& identifier)
{
    return tableView.dequeueOrMakeCell<HuDongDetailCell>(identifier);
}

void HuDongDetailCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    iconView = UIView::make<UIImageView>();
    iconView->setClipsToBounds(true);
    authorLabel = nw::interaction::greyLabel(14);
    timeLabel = nw::interaction::greyLabel(12);
    contentLabel = UIView::make<UILabel>();
    contentLabel->numberOfLines = 0;
    for (const auto& view :
         std::initializer_list<std::shared_ptr<UIView>>{iconView, authorLabel, timeLabel, contentLabel})
        contentView()->addSubview(view);
}

void HuDongDetailCell::setWxDeatilCommentFrameModel(const std::shared_ptr<WXDeatilCommentFrameModel>& frame)
{
    // Without a comment the cell returns before changing anything, so a reused cell would still
    // show its former row.
    if (!frame || !frame->wxDeatilCommentDataModel()) return;
    const auto& comment = *frame->wxDeatilCommentDataModel();
    iconView->setFrame(frame->iconViewF);
    iconView->layer()->cornerRadius = frame->iconViewF.size.width / 2;
    nw::comments::showPortrait(iconView, comment.portrait, "circle");
    authorLabel->setText(nw::interaction::shownName(comment.username));
    authorLabel->setFrame(frame->authorLabelF);
    const std::string date = nw::interaction::datePart(comment.commenttime);
    timeLabel->setText(date);
    // The label shows only the date part of the time, so its size is measured from that text, and
    // the frame model supplies just the origin. The font size 12 must match the one given to
    // timeLabel in initWithStyle.
    const CGSize dateSize = nw::sizeWithFont(date, UIFont::systemFontOfSize(12));
    timeLabel->setFrame(
        CGRectMake(frame->timeLabelF.origin.x, frame->timeLabelF.origin.y, dateSize.width, dateSize.height));
    contentLabel->setAttributedText(comment.commentAttributedText());
    contentLabel->setFrame(frame->contentLabelF);
}

// ---- HudongDetailController

HudongDetailController::~HudongDetailController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

// Builds the screen in an order that matters: the rectangles come first because the header's
// height is taken from them, and the middle bar gets its delegate last because the resulting tab
// choice uses the table and the bar at once. The item and ishuDongVC are read here, so they have
// to be set before the view loads. Without an item the bars are still built, but without counts or
// like state.
void HudongDetailController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = nw::interaction::ownBarPage(*this, UIColor::whiteColor());
    const CGFloat W = itemWidth(), H = itemHeight();
    std::weak_ptr<HudongDetailController> weak = sharedAs<HudongDetailController>();

    dataFraModelHD = std::make_shared<HuDongFrameModel>();
    dataFraModelHD->setHdDataModel(dataModelHD);

    // The table fills the space between the two bars: on a screen 667 high it starts at 64 and is
    // 559 high, ending where the bottom bar begins.
    tableView = UITableView::withStyle<PullTableView>(CGRectMake(0, kItemBar, W, H - kItemBar - kItemActionBar),
                                                      UITableViewStylePlain);
    tableView->setBackgroundColor(UIColor::whiteColor());
    tableView->separatorInset = UIEdgeInsetsZero;
    // bottomViewF is one point high, so taking 1 from its lower edge ends the header where that
    // line would start, 10 below the pictures.
    auto header = UIView::make<TableHeaderView>(CGRectMake(0, 0, W, CGRectGetMaxY(dataFraModelHD->bottomViewF) - 1));
    header->setFrameModel(*dataFraModelHD);
    tableView->setTableHeaderView(header);
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    tableView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    root->addSubview(tableView);

    // This bar is not added to the root: viewForHeaderInSection hands it to the table, which
    // places it under the item and, in the plain style, holds it at the top while the rows scroll.
    middleBar = UIView::make<HDDetailMiddleToolBar>(CGRectMake(0, 0, W, WXDetailMiddleToolBar::kHeight));
    if (dataModelHD) middleBar->setHdDataModel(*dataModelHD);

    statusToolBar = UIView::make<HuDongStatusToolBar>(CGRectMake(0, H - kItemActionBar, W, kItemActionBar));
    statusToolBar->delegate = sharedAs<WXStatusToolBarButtonClickDelegate>();
    statusToolBar->statusToolBarBelongTo = 2;
    if (dataModelHD) {
        auto frame = std::make_shared<WXDataFrameModel>();
        frame->setWxDataModel(dataModelHD);
        statusToolBar->wxDataFrameModel = frame;
        statusToolBar->zanButton->setSelected(dataModelHD->isparised != 0);
    }
    root->addSubview(statusToolBar);
    // The line covers the last point of the table just above the bottom bar, so it has to be added
    // after the table to be seen.
    auto line = UIView::make<UIView>(CGRectMake(0, H - kItemActionBar - 1, W, 1));
    line->setBackgroundColor(rgb(218, 219, 219));
    root->addSubview(line);

    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, W, kItemBar));
    navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    navBar->titleLable->setText("");
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    nw::popOnTap(navBar->leftBtn, sharedAs<UIViewController>());
    // The delete button appears only if the opener set ishuDongVC; deleteItem checks the same flag
    // again before it asks.
    navBar->rightBtn->setHidden(!ishuDongVC);
    navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("lajixiang_btn"), UIControlStateNormal);
    navBar->rightBtn->setBackgroundImage(UIImage::imageNamed("lajixiang_btn"), UIControlStateHighlighted);
    navBar->rightBtn->addTarget(nullptr, "deleteItem", nw::weakCall(weak, &HudongDetailController::deleteItem),
                                UIControlEventTouchUpInside);
    root->addSubview(navBar);

    // The observer is registered under this object's address and calls through a weak pointer; the
    // destructor removes it by the same address.
    NSNotificationCenter::defaultCenter().addObserver(this, nw::weakCall(weak, &HudongDetailController::needLogin),
                                                      nw::interaction::kHuDongDetailNeedLoginNotification);
    // Choosing the comments tab loads it.
    middleBar->setDelegate(sharedAs<WXDetailMiddleToolBarDelegate>());
}

// Any tag other than kComments is treated as the likers, so a third tab would need a branch here
// and in the other places that test the tag.
bool HudongDetailController::tabIsEmpty(long tab) const { return tab == kComments ? comments.empty() : likers.empty(); }

// Asks for page 1, or with isAddData for the page after the last one taken of that tab. The page
// number moves only when a reply is accepted: after page 2 a failed request for page 3 leaves
// likePage_ at 2, and the next pull asks for 3 again. Both tabs send the same item id, but under
// different keys and to different methods. Without an item it just ends the pull indicators.
void HudongDetailController::requestDataButtonType(long tab, bool isAddData)
{
    if (!dataModelHD) return endPulls();
    const long page = isAddData ? (tab == kComments ? commentPage_ : likePage_) + 1 : 1;
    Json parameters = {{"pageIndex", page}, {"pageSize", kItemListPageSize}};
    parameters[tab == kComments ? "sourceid" : "clueid"] = dataModelHD->sourceid;
    const char* method = tab == kComments ? "get.interact.commentlist" : "get.source.praiselist";
    std::weak_ptr<HudongDetailController> weak = sharedAs<HudongDetailController>();
    TQHTTPRequest::post(
        parameters, method, "Method",
        [weak, tab, page, isAddData](const Json& reply, const std::optional<nw::HttpError>& error) {
            auto self = weak.lock();
            if (!self) return;
            // A reply counts only without a transport error, with checkData passed and
            // "verification" equal to 1; otherwise both the rows and the page number stay as they
            // were.
            if (!error && TQTool::checkData(reply) && nw::integerValue(nw::objectForKey(reply, "verification")) == 1) {
                if (tab == kComments) {
                    self->takeComments(reply["data"], isAddData);
                    self->commentPage_ = page;
                } else {
                    // The old likers are dropped only now, once the new first page has been
                    // accepted, so a failed refresh does not empty the list. A further page is
                    // appended.
                    if (!isAddData) self->likers.clear();
                    // The server wraps the likers in the first record's
                    // "supportlist"; a bare liker record is taken as it is.
                    for (const auto& record : reply["data"]) {
                        const Json* list = nw::objectForKey(record, "supportlist");
                        if (list && list->is_array()) {
                            for (const auto& liker : *list)
                                if (liker.is_object()) self->likers.push_back(liker);
                        } else if (record.is_object() && record.contains("userName")) {
                            self->likers.push_back(record);
                        }
                    }
                    self->likePage_ = page;
                }
            }
            // Runs for accepted and refused replies alike, since a pull indicator left running
            // would suggest that a request is still open.
            self->endPulls();
        });
}

void HudongDetailController::endPulls()
{
    if (tableView) nw::interaction::endPulls(*tableView);
}

std::shared_ptr<UITableViewCell> HudongDetailController::cellForRowAtIndexPath(UITableView& table,
                                                                               const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    // An empty tab is drawn as one explanatory row, and this test has to come before any indexing,
    // because the row then has no entry in comments or likers. The height method makes the same
    // test, so cell and height always describe the same kind of row.
    if (tabIsEmpty(currentSelectButtonTag)) {
        auto cell = HuDongDetailNullCell::creatCellWithTableView(table, kNullIdentifier);
        // An inset as wide as the screen pushes the separator out of view, so no line is drawn
        // under the empty row.
        cell->separatorInset = UIEdgeInsetsMake(0, itemWidth(), 0, 0);
        if (currentSelectButtonTag == kComments)
            cell->setPhotoViewWithImageName("xiangqing_pinglun", kNoComments);
        else
            cell->setPhotoViewWithImageName("xiangqing_zan", kNoLikes);
        return cell;
    }
    if (currentSelectButtonTag == kComments) {
        auto cell = HuDongDetailCell::creatCellWithTable(table, kCommentIdentifier);
        cell->separatorInset = UIEdgeInsetsMake(0, kRowInset, 0, 0);
        cell->setWxDeatilCommentFrameModel(comments[row]);
        return cell;
    }
    auto cell = HuDongDetailZanCell::creatCellWithTableView(table, kLikerIdentifier);
    cell->separatorInset = UIEdgeInsetsMake(0, kRowInset, 0, 0);
    cell->setPhotoViewWithURLString(textIn(likers[row], "portrait"), textIn(likers[row], "userName"));
    return cell;
}

std::optional<CGFloat> HudongDetailController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (tabIsEmpty(currentSelectButtonTag)) return kNullRowHeight;
    if (currentSelectButtonTag == kComments) return comments[static_cast<std::size_t>(indexPath.row)]->cellHeight;
    return kLikerRowHeight;
}

std::shared_ptr<UIView> HudongDetailController::viewForHeaderInSection(UITableView&, long) { return middleBar; }

void HudongDetailController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
}

// A tab that already has rows is shown at once without a request; an empty one asks for page 1,
// and does so again each time it is chosen while still empty. The table is reloaded in either
// case, because the rows now come from the other list, and the bar is laid out again so that the
// red line moves under the chosen button.
void HudongDetailController::WXDetailMiddleToolBarClickSubButton(WXDetailMiddleToolBar&,
                                                                 const std::shared_ptr<UIButton>& button)
{
    currentSelectButtonTag = button->tag == kLikes ? kLikes : kComments;
    if (tabIsEmpty(currentSelectButtonTag)) {
        tableView->setPullTableIsRefreshing(true);
        requestDataButtonType(currentSelectButtonTag, false);
    }
    tableView->reloadData();
    middleBar->setNeedsLayout();
}

// Rewrites the title of the tab that matches the pressed button from the item's current count,
// then loads page 1 of the tab on show, which may be the other one. With the comments open, a like
// changes the like title and reloads the comments. A button with another tag changes nothing and
// sends no request.
void HudongDetailController::WXStatusToolBarClickButton(WXStatusToolBar&, const std::shared_ptr<UIButton>& button)
{
    if (!dataModelHD || !button) return;
    if (button->tag == kComments)
        middleBar->commentButton->setTitle("评论" + std::to_string(dataModelHD->commentcount), UIControlStateNormal);
    else if (button->tag == kLikes)
        middleBar->zanButton->setTitle("点赞" + std::to_string(dataModelHD->praisecount), UIControlStateNormal);
    else
        return;
    middleBar->setNeedsLayout();
    requestDataButtonType(currentSelectButtonTag, false);
}

void HudongDetailController::deleteItem()
{
    if (!ishuDongVC) return;
    auto alert = UIAlertView::make("", kDeleteQuestion, nullptr, "确定", {"取消"});
    std::weak_ptr<HudongDetailController> weak = sharedAs<HudongDetailController>();
    // The alert holds the screen weakly, so an open question does not keep a closed screen alive.
    // The confirming title "确定" was passed in the cancel position and "取消" as the other button,
    // which is why the cancel index means yes here; swapping the titles would reverse the answer.
    alert->onClick = [weak](UIAlertView& shown, long index) {
        auto self = weak.lock();
        if (self && index == shown.cancelButtonIndex) self->confirmedDelete();
    };
    alert->show();
}

// Leaves the screen first and sends the request afterwards. The caller's locked pointer keeps this
// object alive through the pop, so the item can still be read below it.
void HudongDetailController::confirmedDelete()
{
    if (!dataModelHD) return;
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    const std::string sourceid = dataModelHD->sourceid;
    const auto member = nw::interaction::actingMember();
    const Json parameters = {{"sourceid", sourceid}, {"releaseuid", member.userid.value_or("")}};
    // The notice is complete before the request starts and is copied into the handler, which does
    // not touch the screen, as that may be gone when the reply comes. The row index is added only
    // if the opener gave one.
    Json notice = {{"sourceid", sourceid}};
    if (indexRow) notice["index"] = *indexRow;
    TQHTTPRequest::post(parameters, "set.interact.list", "Method",
                        [notice](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (error || !TQTool::checkData(reply)) return;
                            const auto outcome = nw::interaction::actionReplyOf(reply);
                            // The list hears of the deletion only after the server has reported
                            // state 1, so a row is not removed for a refused request; for another
                            // state the member sees the server's message.
                            if (outcome.state == 1)
                                NSNotificationCenter::defaultCenter().postNotificationName(
                                    nw::interaction::kDeleteCellFinishNotification, nullptr, notice);
                            else
                                TQTool::showAlert(outcome.msg);
                        });
}

void HudongDetailController::needLogin() { nw::interaction::offerLogin(sharedAs<UIViewController>()); }

namespace nw::interaction {

// Registers how the screen is made from its arguments. Without "dataModelHD" the item stays null,
// which the methods above check for.
void registerItemDetailScreen()
{
    registerPushedScreen<HudongDetailController>(HudongDetailController::kClassName, [](HudongDetailController& screen, const Json& arguments) {
        if (const Json* item = nw::objectForKey(arguments, "dataModelHD"))
            screen.dataModelHD = HuDongModel::withDictionary(*item);
        const Json* deletes = nw::objectForKey(arguments, "ishuDongVC");
        // Deleting is allowed only by a real boolean true; a missing value, the number 1 or the
        // text "true" all leave it off. In the same way "row" is taken only as an integer, and
        // otherwise indexRow is left as it was.
        screen.ishuDongVC = deletes && deletes->is_boolean() && deletes->get<bool>();
        if (const Json* row = nw::objectForKey(arguments, "row"); row && row->is_number_integer())
            screen.indexRow = row->get<long>();
    });
}

}  // namespace nw::interaction
