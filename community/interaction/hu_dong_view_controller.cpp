/*
 * Lists the signed-in member's own items and opens the one tapped. Each record of a reply becomes
 * an item inside an InteractionFrameModel, which measures it once; the table then reads heights
 * and frames from dataArr without measuring again. The member's id is read in viewDidLoad, and
 * without it no list request goes out. A notification with an item's id removes its row, and
 * coming back to the screen loads page 1 again.
 */
#include "community/interaction/hu_dong_view_controller.hpp"

#include "api/requests/tq_http_request.hpp"
#include "community/interaction/interaction_look.hpp"
#include "community/interaction/other_cell_data_model.hpp"
#include "community/interaction/wx_cell.hpp"
#include "foundation/categories/layout_categories.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_makers.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/graphics/text_layout.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/back_controls.hpp"
#include "ui-kit/bars/screen_bars.hpp"

using nw::interaction::textIn;

namespace {

// Posted when an item has been deleted; the observer below reads the item's "sourceid" from the
// user info.
constexpr const char* kDeleteFinished = "deleteCellFinish";
constexpr CGFloat kBarHeight = 64, kHuDongMargin = 10, kCountWidth = 65, kCountHeight = 19;
constexpr CGFloat kTextFont = 16, kColumnFont = 14, kDateFont = 13;
constexpr const char* kOwnItemsPageSize = "10";
constexpr const char* kAllKinds = "0";
constexpr long kShowKind = 4;

// The table is made with this same width, so frames worked out before any cell exists still fit
// the rows.
CGFloat itemsWidth() { return UIScreen::mainScreen()->bounds().size.width; }
std::string columnText(const HuDongModel& item) { return "【" + item.columname + "】"; }

// Every field of the item, its post fields included, as the detail is handed it.
Json itemRecord(const HuDongModel& item)
{
    Json record = Json::object();
    // Walks the schema instead of naming fields, so a property added there is passed on too. Null
    // values are left out, so the receiver finds no key for them.
    for (const auto* property : item.schema().allProperties())
        if (Json value = item.valueForKey(property->name); !value.is_null()) record[property->name] = std::move(value);
    return record;
}

}  // namespace

std::string nw::interaction::datePart(const std::string& time)
{
    // Cuts at the first blank: "day time" gives "day". A text without a blank comes back whole,
    // and an empty one stays empty.
    const auto blank = time.find(' ');
    return blank == std::string::npos ? time : time.substr(0, blank);
}

// ---- InteractionFrameModel

void InteractionFrameModel::setHdDataModel(const std::shared_ptr<HuDongModel>& item)
{
    // A null item is stored, but the frames and the height keep their old values; the cell refuses
    // such a frame model. For a real item the frames are built from top to bottom, each from the
    // one before, so the order of the assignments matters.
    item_ = item;
    if (!item) return;
    const CGFloat W = itemsWidth();
    // The height of 1e9 stands for no limit. Width and font must match those of the content label,
    // or the text would wrap differently from what was measured and be cut off.
    const CGFloat h =
        NSString_QJExt::sizeOfTextWithMaxSize(item->details().value_or(""), CGSizeMake(W - 2 * kHuDongMargin, 1e9),
                                              UIFont::systemFontOfSize(kTextFont))
            .height;
    contentLabelF = CGRectMake(kHuDongMargin, kHuDongMargin, W - 2 * kHuDongMargin, h);
    // Works from the number of pictures, not their sizes, so the height of a row is known before a
    // picture is loaded.
    photosF = WXPhotosView::frameBelow(item->images().size(), W, kHuDongMargin, CGRectGetMaxY(contentLabelF),
                                       kHuDongMargin);
    // The bottom row hangs below the picture frame even when there are no pictures, so
    // frameBelow's answer counts in that case too.
    const CGFloat y = CGRectGetMaxY(photosF) + kHuDongMargin;
    const CGSize column = nw::sizeWithFont(columnText(*item), UIFont::systemFontOfSize(kColumnFont));
    sourceTypeF = CGRectMake(5, y, column.width, column.height);
    separator1F = CGRectMake(CGRectGetMaxX(sourceTypeF), y + 4, 1, 11);
    commentCountF = CGRectMake(CGRectGetMaxX(separator1F), y, kCountWidth, kCountHeight);
    separator2F = CGRectMake(CGRectGetMaxX(commentCountF), y + 4, 1, 11);
    zanCountF = CGRectMake(CGRectGetMaxX(separator2F), y, kCountWidth, kCountHeight);
    const CGSize date = nw::sizeWithFont(nw::interaction::datePart(item->addtime), UIFont::systemFontOfSize(kDateFont));
    // Placed from the right edge: at a width of 320, a date 75 wide starts at 235. Text and font
    // must be those the cell shows.
    timeLabF = CGRectMake(W - kHuDongMargin - date.width, y, date.width, date.height);
    // Has to come after the column frame is set, as the row ends 5 pt below it.
    cellHeight = CGRectGetMaxY(sourceTypeF) + 5;
}

// ---- InteractionCell

std::shared_ptr<InteractionCell> InteractionCell::creatCellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<InteractionCell>(kIdentifier);
}

void InteractionCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    // Makes a label and also adds it to the content view, so the callers below only need to keep
    // the pointer.
    auto label = [this](CGFloat size, const UIColor& colour, NSTextAlignment alignment) {
        auto made = UIView::make<UILabel>();
        made->font = UIFont::systemFontOfSize(size);
        made->textColor = colour;
        made->textAlignment = alignment;
        contentView()->addSubview(made);
        return made;
    };
    contentLabel = label(kTextFont, UIColor::blackColor(), NSTextAlignmentLeft);
    // Zero means any number of lines; the measured height counts on the text wrapping.
    contentLabel->numberOfLines = 0;
    photosView = UIView::make<WXPhotosView>();
    contentView()->addSubview(photosView);
    sourceTypeLabel = label(kColumnFont, UIColor::redColor(), NSTextAlignmentLeft);
    separator1 = UIView::make<UIView>();
    separator2 = UIView::make<UIView>();
    for (const auto& line : {separator1, separator2}) {
        line->setBackgroundColor(UIColor::lightGrayColor());
        contentView()->addSubview(line);
    }
    commentCountLabel = label(kColumnFont, UIColor::grayColor(), NSTextAlignmentCenter);
    zanCountLabel = label(kColumnFont, UIColor::grayColor(), NSTextAlignmentCenter);
    timeLabel = label(kDateFont, UIColor::grayColor(), NSTextAlignmentLeft);
}

void InteractionCell::setDataFrameInteract(const std::shared_ptr<InteractionFrameModel>& frame)
{
    // Without a frame or an item the cell keeps what it showed before.
    if (!frame || !frame->hdDataModel()) return;
    const auto& item = *frame->hdDataModel();
    contentLabel->setText(item.details().value_or(""));
    contentLabel->setFrame(frame->contentLabelF);
    const auto pictures = item.images();
    // Set on each fill and in both directions, because a cell hidden for an item without pictures
    // may be reused for one that has some.
    photosView->setHidden(pictures.empty());
    photosView->setPic_urls(pictures);
    photosView->setFrame(frame->photosF);
    sourceTypeLabel->setText(columnText(item));
    sourceTypeLabel->setFrame(frame->sourceTypeF);
    separator1->setFrame(frame->separator1F);
    separator2->setFrame(frame->separator2F);
    commentCountLabel->setText(std::to_string(item.commentcount) + "评论");
    commentCountLabel->setFrame(frame->commentCountF);
    zanCountLabel->setText(std::to_string(item.praisecount) + "点赞");
    zanCountLabel->setFrame(frame->zanCountF);
    timeLabel->setText(nw::interaction::datePart(item.addtime));
    timeLabel->setFrame(frame->timeLabF);
}

// ---- HuDongViewController

HuDongViewController::~HuDongViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void HuDongViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    hidesBottomBarWhenPushed = true;
    auto root = nw::interaction::ownBarPage(*this, UIColor::whiteColor());
    const Json member = NSUserDefaults::standardUserDefaults().objectForKey("infoDic");
    // With no stored member the id stays empty, and requestNetworkisload then only ends the pull
    // indicators.
    if (member.is_object()) memberId_ = textIn(member, "userid");
    const CGFloat W = itemsWidth();
    std::weak_ptr<HuDongViewController> weak = sharedAs<HuDongViewController>();

    tableView = UITableView::withStyle<PullTableView>(
        CGRectMake(0, kBarHeight, W, root->bounds().size.height - kBarHeight), UITableViewStylePlain);
    // An empty footer keeps a plain table from drawing separator lines for the unused space below
    // the last row.
    tableView->setTableFooterView(UIView::make<UIView>());
    tableView->separatorInset = UIEdgeInsetsZero;
    tableView->setDataSource(sharedAs<UITableViewDataSource>());
    tableView->setDelegate(sharedAs<UITableViewDelegate>());
    tableView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    root->addSubview(tableView);

    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, W, kBarHeight));
    navBar->backgroudView->setImage(UIImage::imageNamed("top_white_64"));
    navBar->titleLable->setText(kTitle);
    navBar->titleLable->textColor = UIColor::colorWithHexString("#000000");
    navBar->titleLable->setHidden(false);
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    nw::popOnTap(navBar->leftBtn, sharedAs<UIViewController>());
    root->addSubview(navBar);

    // The closure holds the screen weakly. A strong pointer would keep the screen alive through
    // the notification centre, and the destructor that removes the observer would never run.
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [weak](const NSNotification& notification) {
            auto self = weak.lock();
            if (self && notification.userInfo.is_object())
                self->deleteCellFinish(textIn(notification.userInfo, "sourceid"));
        },
        kDeleteFinished);
    // Switched on before the request, since without a member id the request ends the pulls at once
    // and the indicator would otherwise stay on.
    tableView->setPullTableIsRefreshing(true);
    requestNetworkisload(false);
}

void HuDongViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // Back from a detail: page 1 again, so the rows of earlier pages are not lost.
    if (appeared_) requestNetworkisload(false);
    // Set after the test, so the first appearance does not repeat the request viewDidLoad has
    // already made.
    appeared_ = true;
}

void HuDongViewController::requestNetworkisload(bool isload)
{
    if (memberId_.empty()) return endPulls();
    // With pageIndex at 2, loading more asks for page 3 and a refresh for page 1. The member
    // changes only when a reply is taken, so a failed page is asked for again.
    const long page = isload ? pageIndex + 1 : 1;
    const Json parameters = {{"pageIndex", page},
                             {"pageSize", kOwnItemsPageSize},
                             {"sourcetype", kAllKinds},
                             {"userid", memberId_},
                             {"ownerid", memberId_}};
    std::weak_ptr<HuDongViewController> weak = sharedAs<HuDongViewController>();
    TQHTTPRequest::post(parameters, "get.interact.list", "Method",
                        [weak, page, isload](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (!error && TQTool::checkData(reply)) {
                                // Cleared only for a good reply, so a failed refresh leaves the
                                // rows in place.
                                if (!isload) self->dataArr.clear();
                                for (const auto& record : reply["data"])
                                    if (auto item = HuDongModel::withDictionary(record)) {
                                        // Measured here, once for each item. Only frames with a
                                        // real item are added to dataArr; didSelectRowAtIndexPath
                                        // and deleteCellFinish rely on that and use hdDataModel()
                                        // without a null test.
                                        auto frame = std::make_shared<InteractionFrameModel>();
                                        frame->setHdDataModel(item);
                                        self->dataArr.push_back(frame);
                                    }
                                self->pageIndex = page;
                            }
                            self->endPulls();
                        });
}

void HuDongViewController::endPulls()
{
    // There is no table before viewDidLoad. The full name is needed because this method hides the
    // free function of the same name.
    if (tableView) nw::interaction::endPulls(*tableView);
}

void HuDongViewController::loadPulledPage(bool more)
{
    requestNetworkisload(more);
}

std::shared_ptr<UITableViewCell> HuDongViewController::cellForRowAtIndexPath(UITableView& table,
                                                                             const NSIndexPath& indexPath)
{
    auto cell = InteractionCell::creatCellWithTableView(table);
    cell->separatorInset = UIEdgeInsetsZero;
    // The row must lie inside dataArr, as the index is not checked. Code that changes dataArr
    // therefore has to bring the table up to date in the same call, through endPulls or by
    // deleting the row.
    cell->setDataFrameInteract(dataArr[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<CGFloat> HuDongViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    return dataArr[static_cast<std::size_t>(indexPath.row)]->cellHeight;
}

void HuDongViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    // Comes first, so the highlight fades even when the tap opens nothing.
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataArr.size()) return;
    const auto item = dataArr[row]->hdDataModel();
    const long kind = static_cast<long>(nw::integerValue(item->sourceType));
    auto navigation = navigationController();
    // Kinds 1 to 3 need a record fetched first, kind 4 opens straight from the row's own data, and
    // other kinds, such as 0 or 5, do nothing.
    if (kind >= 1 && kind <= 3) return openLittleReport(item->sourceid);
    if (kind != kShowKind || !navigation) return;
    auto detail = nw::ScreenRegistry::make(
        "HudongDetailController", {{"dataModelHD", itemRecord(*item)}, {"row", indexPath.row}, {"ishuDongVC", true}});
    if (!detail) return;
    detail->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(detail, true);
}

void HuDongViewController::openLittleReport(const std::string& sourceid)
{
    std::weak_ptr<HuDongViewController> weak = sharedAs<HuDongViewController>();
    // The list call again, this time with one sourceid instead of a member and a page. Only the
    // first record is used, which is why an empty "data" is turned away before the index; a
    // failure shows nothing.
    TQHTTPRequest::post({{"sourcetype", kAllKinds}, {"sourceid", sourceid}}, "get.interact.list", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self || error || !TQTool::checkData(reply) || reply["data"].empty()) return;
                            // The record passes through the model and back to a dictionary, so the
                            // detail screen receives the model's own form of it and not the raw
                            // reply.
                            auto item = QJModel::modelOfDictionary<OtherCellDataModel>(reply["data"][0]);
                            auto detail = nw::ScreenRegistry::make("LittleReportDetailVC",
                                                                   {{"otherCellDataModel", item->dictionary()}});
                            // Asked for when the reply arrives, not at the tap, because the screen
                            // may have left the stack in the meantime.
                            auto navigation = self->navigationController();
                            if (detail && navigation) navigation->pushViewController(detail, true);
                        });
}

void HuDongViewController::deleteCellFinish(const std::string& sourceid)
{
    const auto at = std::find_if(dataArr.begin(), dataArr.end(),
                                 [&](const auto& frame) { return frame->hdDataModel()->sourceid == sourceid; });
    // A notification without an id gives an empty string, which could match an item that has no
    // id, so it is refused. An item on a page not yet loaded is simply not found.
    if (sourceid.empty() || at == dataArr.end()) return;
    // Taken before the erase, which makes the iterator invalid; the third item gives row 2.
    const long row = static_cast<long>(at - dataArr.begin());
    dataArr.erase(at);
    // The data has to shrink first: the table asks for the new number of rows while deleting and
    // expects one fewer.
    tableView->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(row, 0)}, UITableViewRowAnimationTop);
}

namespace nw::interaction {

void registerOwnItemScreens()
{
    // Makes the screen available under its class name to code that opens screens through the
    // registry.
    registerPushedScreen<HuDongViewController>(HuDongViewController::kClassName);
}

}  // namespace nw::interaction
