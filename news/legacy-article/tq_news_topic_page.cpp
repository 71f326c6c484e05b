// The older special topic page, its header picture, its pair rows and their tiles.
#include "news/legacy-article/tq_news_topic_page.hpp"

#include <algorithm>

#include "api/requests/tq_http_request.hpp"
#include "foundation/models/tq_tool.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "news/home/cells/row_look.hpp"
#include "news/legacy/cells/tq_news_cell.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/color.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/layer.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "ui-kit/lists/list_load_state.hpp"

namespace {

constexpr const char* kTopicLine = "#EEEEEE";
constexpr const char* kTopicBackground = "#F4F4F4";
// Height of a column's header, which viewForHeaderInSection fills exactly: a 10 point gap whose
// last point is a line, a 29 point name label and a closing line of 1 point.
constexpr CGFloat kTopicColumnHeader = 40;
// Two rows of four tags. The footer's heights of 50 and 100 points have room for one and two rows,
// so a larger limit needs a taller footer too.
constexpr long kTopicMaxTags = 8;

CGFloat topicScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
bool topicSmallScreen() { return UIScreen::mainScreen()->bounds().size.height <= 480; }

// The sizes are those of the screen mode, in pixels, unlike the point sizes used for layout.
// Either portrait size selects the 15 point font instead of 14 for tile titles and tags.
bool topicPlusScreen()
{
    auto mode = UIScreen::mainScreen()->currentMode();
    if (!mode) return false;
    const CGSize size = mode->size;
    return (size.width == 1125 && size.height == 2001) || (size.width == 1242 && size.height == 2208);
}

using nw::news::recordText;

std::shared_ptr<UIView> topicLine(CGRect frame)
{
    auto line = UIView::make<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithHexString(kTopicLine));
    return line;
}

// Decides whether a column is laid out two items to a row. Row count, row height, cell class and
// tap handling all ask this one function, so they stay in step when a kind is added here.
bool topicPairColumn(const Json& column)
{
    const auto kind = nw::integerValue(nw::objectForKey(column, "typeid"));
    return kind == 9 || kind == 10;
}

// Returns a reference into the column, or to a shared empty array when "news" is missing or not an
// array. Callers can therefore take size() without a check, but must not keep the reference after
// the column is gone.
const Json& topicItems(const Json& column)
{
    static const Json none = Json::array();
    const Json* items = nw::objectForKey(column, "news");
    return items && items->is_array() ? *items : none;
}

}  // namespace

// ---- the header picture

std::shared_ptr<TQShowSpecialTopicImageView> TQShowSpecialTopicImageView::make(CGRect frame, const Json& array, long)
{
    // The view's final height is known only after the note has been measured, so the frame passed
    // in covers just the picture and is corrected at the end.
    auto header = UIView::make<TQShowSpecialTopicImageView>(frame);
    header->dataArray = array.is_array() ? array : Json::array();
    header->scrollView = UIView::make<UIScrollView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    header->scrollView->pagingEnabled = true;
    header->scrollView->showsHorizontalScrollIndicator = false;
    header->addSubview(header->scrollView);
    header->noteLabel = UIView::make<UILabel>(CGRectZero);
    header->noteLabel->font = UIFont::systemFontOfSize(13);
    header->noteLabel->setBackgroundColor(UIColor::clearColor());
    header->noteLabel->textColor = UIColor::colorWithHexString("#E60006");
    header->noteLabel->numberOfLines = 0;
    header->addSubview(header->noteLabel);

    // An empty array gives an empty record, so the view is still built, with the default picture;
    // tapImage then ignores taps because index 0 is out of range.
    const Json record = header->dataArray.empty() ? Json::object() : header->dataArray[0];
    header->imageView = UIView::make<UIImageView>(header->scrollView->bounds());
    header->imageView->tag = 0;
    // The recogniser added below needs this, since image views ignore touches by default.
    header->imageView->userInteractionEnabled = true;
    header->imageView->contentMode = UIViewContentModeScaleAspectFill;
    header->imageView->setClipsToBounds(true);
    header->scrollView->addSubview(header->imageView);
    // The default picture is set before the address is looked at, so a record without a usable
    // "projectimage" still shows something.
    header->imageView->setImage(UIImage::imageNamed("gallery_default@2x.png"));
    const Json* picture = nw::objectForKey(record, "projectimage");
    if (picture && picture->is_string() && !picture->get<std::string>().empty())
        nw::showWebPicture(header->imageView, picture->get<std::string>(), "gallery_default@2x.png");
    // The image view belongs to the header and holds the tap action, so a strong pointer here
    // would form a cycle and keep the header alive.
    std::weak_ptr<TQShowSpecialTopicImageView> weak = std::static_pointer_cast<TQShowSpecialTopicImageView>(header->shared_from_this());
    header->imageView->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>(
        nw::weakCall(weak, &TQShowSpecialTopicImageView::tapImage, 0)));

    header->noteLabel->setText(recordText(record, "notes"));
    const CGSize note = header->noteLabel->sizeThatFits(CGSizeMake(300, 900));
    // The measured height is dropped for an empty text, so that a missing note adds nothing to the
    // header's height.
    const CGFloat noteHeight = header->noteLabel->text().empty() ? 0 : note.height;
    header->noteLabel->setFrame(CGRectMake(10, CGRectGetMaxY(header->imageView->frame()), note.width, noteHeight));
    CGRect box = header->frame();
    box.size.height = CGRectGetMaxY(header->noteLabel->frame());
    // The view grows by the note's height and moves up by the same amount, which keeps its bottom
    // edge in place. With a frame at y 0, 180 high, and a 16 point note, the label starts at 180,
    // the height becomes 196 and the origin -16, so the bottom is still at 180.
    box.origin.y -= noteHeight;
    header->setFrame(box);
    return header;
}

// The tag is the index of the tapped picture's record in dataArray. The range check covers an
// empty array, and the listener is held weakly, so a tap after it has gone does nothing.
void TQShowSpecialTopicImageView::tapImage(long tag)
{
    if (tag < 0 || tag >= static_cast<long>(dataArray.size())) return;
    if (auto listener = delegate.lock()) listener->ImageView(*this, dataArray[static_cast<std::size_t>(tag)]);
}

// ---- tiles

void MediaView::initWithFrame(CGRect frame)
{
    UIControl::initWithFrame(frame);
    setBackgroundColor(UIColor::whiteColor());
    const CGFloat w = frame.size.width;
    photoView = UIView::make<UIImageView>(CGRectMake(10, 10, w - 20, (w - 20) * 3 / 4));
    photoView->setClipsToBounds(true);
    addSubview(photoView);
    // Called for its side effect: it creates the play mark inside the picture, so photoView must
    // exist by now.
    money();
    titleLabel = UIView::make<UILabel>(CGRectMake(10, CGRectGetMaxY(photoView->frame()) + 10, w - 20, 15));
    titleLabel->font = UIFont::systemFontOfSize(topicPlusScreen() ? 15 : 14);
    titleLabel->setText("新闻标题");
    addSubview(titleLabel);
    heigh = CGRectGetMaxY(titleLabel->frame()) + 10;
}

// Creates the 52 by 52 play mark on first use, centred on the picture, and returns the same view
// afterwards. VideoCell uses it to show or hide the mark.
std::shared_ptr<UIImageView> MediaView::money()
{
    if (!money_) {
        const CGRect picture = photoView->bounds();
        money_ = UIView::make<UIImageView>(CGRectMake(picture.size.width / 2 - 26, picture.size.height / 2 - 26, 52, 52));
        money_->setImage(UIImage::imageNamed("play_btn"));
        photoView->addSubview(money_);
    }
    return money_;
}

void MediaView::model(const Json& item)
{
    titleLabel->setText(recordText(item, "padtlilte"));
    const std::string pictures = recordText(item, "breviaryimges");
    // "breviaryimges" may list several addresses separated by commas, and the tile shows the
    // first: "a.jpg,b.jpg" gives "a.jpg". Without a comma, find returns npos and substr keeps the
    // whole text.
    nw::showWebPicture(photoView, pictures.substr(0, pictures.find(',')), "list_default");
}

void VideoCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    const CGFloat W = topicScreenWidth();
    setBackgroundColor(UIColor::whiteColor());
    selectionStyle = UITableViewCellSelectionStyleNone;
    leftView = UIView::make<MediaView>(CGRectMake(0, 0, W / 2, 160));
    rightView = UIView::make<MediaView>(CGRectMake(W / 2, 0, W / 2, 160));
    // The tags carry the side: the tap handler subtracts 100, so the block receives 0 for the left
    // tile and 1 for the right.
    leftView->tag = 100;
    rightView->tag = 101;
    // The cell owns the tiles and the tiles own their actions, so the actions hold the cell weakly
    // to avoid a cycle.
    std::weak_ptr<VideoCell> weak = std::static_pointer_cast<VideoCell>(shared_from_this());
    for (const auto& tile : {leftView, rightView}) {
        tile->addTarget(nullptr, "selectView:", [weak](const std::shared_ptr<UIControl>& sender) {
            auto self = weak.lock();
            if (self && self->block && sender) self->block(sender->tag - 100);
        }, UIControlEventTouchUpInside);
        contentView()->addSubview(tile);
    }
    // The tiles are made with a provisional height; the cell takes the height they worked out from
    // their width, and both separator lines are placed by it.
    cellHight = leftView->heigh;
    setFrame(CGRectMake(0, 0, W, cellHight));
    contentView()->addSubview(topicLine(CGRectMake(0, cellHight - 1, W, 1)));
    contentView()->addSubview(topicLine(CGRectMake(W / 2 - 0.5, 0, 1, cellHight)));
}

// Picks the items of this row out of the column's whole list, fills the tiles and returns what was
// picked. Row r shows items 2r and 2r+1. With five items, row 1 gets items 2 and 3, row 2 gets
// item 4 alone, and row 3 gets an empty pair.
Json VideoCell::dataArray(const Json& items, const NSIndexPath& indexPath, bool isVideo)
{
    Json pair = Json::array();
    const std::size_t r = static_cast<std::size_t>(std::max(0L, indexPath.row));
    const std::size_t count = items.is_array() ? items.size() : 0;
    if (count >= 2 * r + 2) {
        pair.push_back(items[2 * r]);
        // The case of an odd count, where the last row has a left item but no right one.
        pair.push_back(items[2 * r + 1]);
    } else if (count % 2 == 1 && 2 * r < count) {
        pair.push_back(items[2 * r]);
    }
    refershCell(pair, isVideo);
    return pair;
}

// Cells are reused, so each call sets the visibility of both tiles and both marks again. Otherwise
// a row with a single item could still show the right tile of an earlier row.
void VideoCell::refershCell(const Json& pair, bool isVideo)
{
    leftView->money()->setHidden(!isVideo);
    rightView->money()->setHidden(!isVideo);
    leftView->setHidden(pair.empty());
    rightView->setHidden(pair.size() < 2);
    if (!pair.empty()) leftView->model(pair[0]);
    if (pair.size() >= 2) rightView->model(pair[1]);
}

// Replaces the earlier block. The page calls this each time it hands out a cell, because the block
// carries the index path and a reused cell would otherwise report its former row.
void VideoCell::selectCellView(std::function<void(long side)> newBlock) { block = std::move(newBlock); }

// ---- the page

void TQNewsSpecialTopicViewController1::initWithDataDictionary(const Json& dictionary)
{
    init();
    dataDictionary = dictionary.is_object() ? dictionary : Json::object();
}

void TQNewsSpecialTopicViewController1::viewDidLoad()
{
    UIViewController::viewDidLoad();
    pageSize = 10;
    hidesBottomBarWhenPushed = true;
    view()->setBackgroundColor(UIColor::colorWithHexString(kTopicBackground));
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat barHeight = 64;
    navBar = UIView::make<KWNavigationBar>(CGRectMake(0, 0, screen.size.width, barHeight));
    navBar->leftBtn->setHidden(false);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black"), UIControlStateNormal);
    navBar->leftBtn->setBackgroundImage(UIImage::imageNamed("back_btn_black_h"), UIControlStateHighlighted);
    std::weak_ptr<TQNewsSpecialTopicViewController1> weak = sharedAs<TQNewsSpecialTopicViewController1>();
    navBar->leftBtn->addTarget(shared_from_this(), "backLastViewController", [weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    }, UIControlEventTouchUpInside);
    navBar->titleLable->setText("专题");
    view()->addSubview(navBar);

    myTableView = UITableView::withStyle<PullTableView>(
        CGRectMake(0, barHeight, screen.size.width, screen.size.height - barHeight), UITableViewStylePlain);
    myTableView->separatorStyle = UITableViewCellSeparatorStyleNone;
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UIScrollViewDelegate>());
    myTableView->setPullDelegate(sharedAs<PullTableViewDelegate>());
    myTableView->setPullLastRefreshDate(NSDate::date());
    // Shows the refresh indicator for the first load, which did not start with a pull;
    // topicArrived switches it off.
    myTableView->setPullTableIsRefreshing(true);
    view()->addSubview(myTableView);
    refersshData();
}

void TQNewsSpecialTopicViewController1::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    Unit::statusWithStyle(UIStatusBarStyleLightContent);
}

// Asks for the topic, both on first load and as the retry of the reload view. The row's
// "connectid" is sent as "projectid" and left out when missing or null. The reply handler holds
// the page weakly, so a reply after the page has closed is dropped.
void TQNewsSpecialTopicViewController1::refersshData()
{
    Json parameters{{"pageSize", pageSize}, {"pageIndex", 1}};
    if (const Json* id = nw::objectForKey(dataDictionary, "connectid"); id && !id->is_null()) parameters["projectid"] = *id;
    std::weak_ptr<TQNewsSpecialTopicViewController1> weak = sharedAs<TQNewsSpecialTopicViewController1>();
    TQHTTPRequest::post(parameters, "get.project.detial", "Method",
                        [weak](const Json& reply, const std::optional<nw::HttpError>& error) {
                            if (auto self = weak.lock()) self->topicArrived(reply, error.has_value());
                        });
}

void TQNewsSpecialTopicViewController1::topicArrived(const Json& reply, bool failed)
{
    // Both indicators stop before the reply is judged, so a failure does not leave one spinning.
    myTableView->setPullTableIsRefreshing(false);
    myTableView->setPullTableIsLoadingMore(false);
    const Json* data = nw::objectForKey(reply, "data");
    // A transport error, a reply that checkData rejects, and a "data" that is missing, not an
    // array or empty all count as failure. A topic already on screen then stays as it was.
    if (failed || !TQTool::checkData(reply) || !data || !data->is_array() || data->empty()) {
        // Before any topic was shown the kit's reload view offers another try.
        if (dataDic.is_null() && !reloader) {
            const CGRect frame = myTableView->frame();
            std::weak_ptr<TQNewsSpecialTopicViewController1> weak = sharedAs<TQNewsSpecialTopicViewController1>();
            nw::showListReloader(reloader, view(), frame,
                                 nw::reloadRetry(weak, &TQNewsSpecialTopicViewController1::refersshData));
        }
        return;
    }
    if (reloader) {
        reloader->dismiss();
        reloader.reset();
    }
    dataDic = (*data)[0];
    // Starts from an empty object so that a key missing in the new topic does not keep its value
    // from the previous one. The header picture and its tap see just the five keys copied below.
    showImageMutableDictionary = Json::object();
    for (const char* key : {"projectid", "projectname", "projectimage", "imgtonewsid", "imgtonewstype"})
        if (const Json* value = nw::objectForKey(dataDic, key)) showImageMutableDictionary[key] = *value;
    navBar->titleLable->setText(recordText(dataDic, "projectname"));
    const Json* columns = nw::objectForKey(dataDic, "column");
    // Without columns the list is empty and the table has no sections at all, so the header
    // picture is not shown either.
    listMutableArray = columns && columns->is_array() ? *columns : Json::array();
    myTableView->reloadData();
}

// Section 0 is the header picture, so column i of the list sits in section i + 1. Null for section
// 0 and for sections past the end. The pointer leads into listMutableArray and must not be kept
// across a reload, which replaces the list.
const Json* TQNewsSpecialTopicViewController1::column(long section) const
{
    if (section < 1 || section > static_cast<long>(listMutableArray.size())) return nullptr;
    return &listMutableArray[static_cast<std::size_t>(section - 1)];
}

long TQNewsSpecialTopicViewController1::numberOfSectionsInTableView(UITableView&)
{
    return listMutableArray.empty() ? 0 : static_cast<long>(listMutableArray.size()) + 1;
}

long TQNewsSpecialTopicViewController1::numberOfRowsInSection(UITableView&, long section)
{
    if (section == 0) return 1;
    const Json* shown = column(section);
    if (!shown) return 0;
    const auto count = static_cast<long>(topicItems(*shown).size());
    // Rounds up so that an odd last item gets its own row: five items make three rows.
    return topicPairColumn(*shown) ? (count + 1) / 2 : count;
}

// Heights scale with the screen width from a 320 point design: at 375 points the header picture is
// 210.9375 high and an ordinary row 90.3125. Small screens use fixed values, equal to the result
// for 320.
std::optional<CGFloat> TQNewsSpecialTopicViewController1::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const CGFloat W = topicScreenWidth();
    if (indexPath.section == 0) return topicSmallScreen() ? 180 : W / 320 * 180;
    const Json* shown = column(indexPath.section);
    // Must agree with MediaView's layout. The 45 is the 10 points above the picture, 10 below it,
    // the 15 point title and 10 at the bottom; at 320 points wide this gives 45 + 105 = 150, the
    // tile's `heigh`.
    if (shown && topicPairColumn(*shown)) return 45 + (W / 2 - 20) * 3 / 4;
    return topicSmallScreen() ? 80 : W / 320 * 60 + 20;
}

std::optional<CGFloat> TQNewsSpecialTopicViewController1::heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? 0 : kTopicColumnHeader;
}

std::optional<CGFloat> TQNewsSpecialTopicViewController1::heightForFooterInSection(UITableView&, long section)
{
    if (section != 0 || listMutableArray.empty()) return 0;
    // Four tags fit in a row, so the fifth column starts a second one.
    return listMutableArray.size() >= 5 ? 100 : 50;
}

std::shared_ptr<UIView> TQNewsSpecialTopicViewController1::viewForHeaderInSection(UITableView&, long section)
{
    const Json* shown = column(section);
    if (!shown) return nullptr;
    const CGFloat W = topicScreenWidth();
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, kTopicColumnHeader));
    header->setBackgroundColor(UIColor::colorWithHexString(kTopicBackground));
    header->addSubview(topicLine(CGRectMake(0, 9, W, 1)));
    auto name = UIView::make<UILabel>(CGRectMake(0, 10, W, 29));
    name->font = UIFont::systemFontOfSize(15);
    name->textColor = UIColor::colorWithHexString("#8C8C8C");
    name->setBackgroundColor(UIColor::whiteColor());
    name->setText("  " + recordText(*shown, "columnname"));
    header->addSubview(name);
    header->addSubview(topicLine(CGRectMake(10, 39, W - 10, 1)));
    return header;
}

// The tag bar is the footer of section 0, which puts it between the header picture and the first
// column. Each tag jumps to its column's section.
std::shared_ptr<UIView> TQNewsSpecialTopicViewController1::viewForFooterInSection(UITableView& tableView, long section)
{
    if (section != 0 || listMutableArray.empty()) return nullptr;
    const CGFloat W = topicScreenWidth();
    auto tags = UIView::make<UIView>(CGRectMake(0, 0, W, *heightForFooterInSection(tableView, 0)));
    tags->setBackgroundColor(UIColor::whiteColor());
    const long count = static_cast<long>(listMutableArray.size());
    std::weak_ptr<TQNewsSpecialTopicViewController1> weak = sharedAs<TQNewsSpecialTopicViewController1>();
    for (long i = 0; i < std::min(count, kTopicMaxTags); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // Four equal buttons with 10 points around each. At a width of 320 the step is 77.5 and
        // the button 67.5 wide, so they start at 10, 87.5, 165 and 242.5 and the last ends at 310.
        button->setFrame(CGRectMake((W - 10) / 4 * static_cast<CGFloat>(i % 4) + 10,
                                    static_cast<CGFloat>(i / 4) * 40 + 10, (W - 50) / 4, 30));
        button->layer()->borderWidth = 1;
        button->layer()->borderColor = UIColor::colorWithHexString(kTopicLine);
        button->layer()->cornerRadius = 15;
        button->titleLabel()->font = UIFont::systemFontOfSize(topicPlusScreen() ? 15 : 14);
        button->titleLabel()->lineBreakMode = NSLineBreakByTruncatingTail;
        button->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
        // With exactly eight columns the last tag still shows its column's name. From nine on it
        // reads "更多" and leads to the eighth column, below which the remaining ones follow.
        const bool more = i == kTopicMaxTags - 1 && count > kTopicMaxTags;
        button->setTitle(more ? std::string("更多") : recordText(listMutableArray[static_cast<std::size_t>(i)], "columnname"),
                         UIControlStateNormal);
        button->tag = kTagBase + i;
        button->addTarget(shared_from_this(), "jump:", [weak](const std::shared_ptr<UIControl>& sender) {
            auto self = weak.lock();
            if (self && sender) self->jump(sender->tag);
        }, UIControlEventTouchUpInside);
        tags->addSubview(button);
    }
    return tags;
}

void TQNewsSpecialTopicViewController1::jump(long tag)
{
    // Tag kTagBase + i stands for column i, which is section i + 1; the first tag therefore leads
    // to section 1.
    const long section = tag - (kTagBase - 1);
    // A column without items has no row to go to.
    if (numberOfRowsInSection(*myTableView, section) < 1) return;
    const NSIndexPath target = NSIndexPath::indexPathForRow(0, section);
    myTableView->selectRowAtIndexPath(target, true, UITableViewScrollPositionTop);
}

std::shared_ptr<UITableViewCell> TQNewsSpecialTopicViewController1::cellForRowAtIndexPath(UITableView& tableView,
                                                                                         const NSIndexPath& indexPath)
{
    const CGFloat W = topicScreenWidth();
    if (indexPath.section == 0) {
        // The header cell is built anew on each request instead of being dequeued, so its picture
        // comes straight from the current showImageMutableDictionary.
        auto cell = UITableViewCell::withStyle(UITableViewCellStyleDefault, "cell");
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        // Uses the same height function as the table, so the picture fills its row exactly.
        auto header = TQShowSpecialTopicImageView::make(CGRectMake(0, 0, W, *heightForRowAtIndexPath(tableView, indexPath)),
                                                        Json::array({showImageMutableDictionary}), 1);
        header->delegate = sharedAs<TQShowSpecialTopicImageViewDelegate>();
        cell->contentView()->addSubview(header);
        return cell;
    }
    const Json* shown = column(indexPath.section);
    // The temporary object is harmless here: having no "news", it makes topicItems return its
    // static empty array, not a reference into the temporary.
    const Json& items = shown ? topicItems(*shown) : topicItems(Json::object());
    if (shown && topicPairColumn(*shown)) {
        const bool video = nw::integerValue(nw::objectForKey(*shown, "typeid")) == 9;
        // Separate identifiers keep the reused cells of the two pair kinds apart.
        const char* identifier = video ? "atlasCell" : "atlasCell1";
        auto cell = tableView.dequeueOrMakeCell<VideoCell>(identifier);
        std::weak_ptr<TQNewsSpecialTopicViewController1> weak = sharedAs<TQNewsSpecialTopicViewController1>();
        cell->selectCellView(nw::weakForward(weak, &TQNewsSpecialTopicViewController1::selectCell, indexPath));
        cell->dataArray(items, indexPath, video);
        return cell;
    }
    auto cell = tableView.dequeueOrMakeCell<TQNewsCell>("newsCell");
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= items.size() || !items[row].is_object()) return cell;
    const Json& item = items[row];
    // The last row of a column has no separator below it.
    cell->lineImageView->setHidden(row + 1 == items.size());
    cell->titleLabel->setText(recordText(item, "cellphonetlilte"));
    const std::string pictureAddress = recordText(item, "breviaryimges");
    nw::showWebPicture(cell->imageView_TQ, pictureAddress, "list_default");
    const CGFloat thumbBottom = CGRectGetMaxY(cell->imageView_TQ->frame());
    // The mark is 28 wide and ends at 60 points from the right edge, where the count's label
    // begins. Both are placed from the thumbnail's bottom, as is the time below.
    cell->readImg()->setFrame(CGRectMake(W - 88, thumbBottom - 15, 28, 16));
    cell->readNumLab()->setFrame(CGRectMake(W - 60, thumbBottom - 15, 60, 18));
    cell->readNumLab()->textAlignment = NSTextAlignmentCenter;
    cell->readNumLab()->setText(recordText(item, "clickNum"));
    cell->timeLabe->setText(TQNewsCell::shortTime(recordText(item, "updatetime")));
    CGRect time = cell->timeLabe->frame();
    time.origin.y = thumbBottom - 15;
    cell->timeLabe->setFrame(time);
    const auto mark = nw::integerValue(nw::objectForKey(item, "articletype"));
    cell->setMarkInteger(mark);
    // A kind with a mark image needs room for it, so the time moves to 45 points right of the
    // thumbnail. The frame is set again with the y worked out above.
    if (!TQNewsCell::markImageName(mark).empty()) {
        time.origin.x = CGRectGetMaxX(cell->imageView_TQ->frame()) + 45;
        cell->timeLabe->setFrame(time);
    }
    cell->setIsReaded(nw::boolValue(nw::objectForKey(item, "isReaded_tq_tq_tq")));
    return cell;
}

void TQNewsSpecialTopicViewController1::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Json* shown = column(indexPath.section);
    // Pair rows are skipped because their tiles report taps through selectCell, and the header
    // picture, which has no column, through its own delegate call.
    if (!shown || topicPairColumn(*shown)) return;
    const Json& items = topicItems(*shown);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < items.size()) push("NVRNewsDetailViewController", {{"newsDictionary", items[row]}});
}

void TQNewsSpecialTopicViewController1::selectCell(const NSIndexPath& indexPath, long side)
{
    NSLog("第%ld组--第%ld行Cell--第%ld个cellView", indexPath.section, indexPath.row, side);
    const Json* shown = column(indexPath.section);
    if (!shown) return;
    const Json& items = topicItems(*shown);
    // The inverse of VideoCell's pairing: row 2, right side, is item 5. The check below stops an
    // index past the end, such as the empty right half of an odd last row.
    const auto index = static_cast<std::size_t>(2 * indexPath.row + side);
    if (index >= items.size()) return;
    // Kind 9 opens the news detail screen and the other pair kind, 10, the album screen. The two
    // expect their record under different argument names.
    if (nw::integerValue(nw::objectForKey(*shown, "typeid")) == 9)
        push("NVRNewsDetailViewController", {{"newsDictionary", items[index]}});
    else
        push("TQAtlasDetailViewController", {{"dataDictionary", items[index]}});
}

void TQNewsSpecialTopicViewController1::ImageView(TQShowSpecialTopicImageView&, const Json& dictionary)
{
    // A header picture without a positive target id is not a link, so tapping it does nothing.
    // This check also ensures that showPushNews finds "imgtonewsid" in the record.
    if (nw::integerValue(nw::objectForKey(dictionary, "imgtonewsid")) > 0) showPushNews(dictionary);
}

// Chooses the screen by "imgtonewstype"; a missing or null kind opens nothing, while an unlisted
// one opens the news detail. The record must contain "imgtonewsid", which is read without a check.
void TQNewsSpecialTopicViewController1::showPushNews(const Json& record)
{
    UIApplication::sharedApplication()->applicationIconBadgeNumber = -1;
    const Json* kind = nw::objectForKey(record, "imgtonewstype");
    if (!kind || kind->is_null()) return;
    const Json id = record["imgtonewsid"];
    switch (nw::integerValue(kind)) {
    // Opens another page of this same class. The id goes in as "connectid" because that is the key
    // refersshData reads for its "projectid".
    case 13: return push("TQNewsSpecialTopicViewController1", {{"dataDictionary", {{"connectid", id}}}});
    case 10: return push("TQAtlasDetailViewController", {{"dataDictionary", {{"albumId", id}}}});
    case 5: return push("TQInterviewViewController", {{"stuioDictionary", {{"LiveID", id}}}});
    default: return push("NVRNewsDetailViewController", {{"newsDictionary", {{"newsid", id}}}});
    }
}

// The common way out of the page. Nothing happens when the page is not in a navigation controller
// or the registry returns no screen for the name.
void TQNewsSpecialTopicViewController1::push(const std::string& className, const Json& arguments)
{
    auto navigation = navigationController();
    auto screen = nw::ScreenRegistry::make(className, arguments);
    if (navigation && screen) navigation->pushViewController(screen, true);
}

namespace nw::news {

void registerLegacyTopicScreen()
{
    ScreenRegistry::registerScreen("TQNewsSpecialTopicViewController1", [](const Json& arguments) {
        auto page = UIViewController::make<TQNewsSpecialTopicViewController1>();
        const Json* record = objectForKey(arguments, "dataDictionary");
        // Runs while the page is being made, so the record is in place before the view loads.
        // Without "dataDictionary" the page still opens, but its request carries no "projectid".
        page->initWithDataDictionary(record ? *record : Json::object());
        return std::static_pointer_cast<UIViewController>(page);
    });
}

}  // namespace nw::news
