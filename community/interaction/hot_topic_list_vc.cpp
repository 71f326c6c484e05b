/*
 * Shows topics page by page and, on a tap, either opens the topic or hands it back to whoever
 * asked for a choice. Replies become records in one list, topics, which the table callbacks read
 * by row, while page_ holds the last page taken and so fixes the next one to ask for. A reply that
 * finds the screen alive ends in endPulls, whether or not it brought records. The record, the
 * notification and the search header are built by separate functions that do not depend on the
 * list's state.
 */
#include "community/interaction/hot_topic_list_vc.hpp"

#include "api/requests/tq_http_request.hpp"
#include "community/interaction/wx_cell.hpp"
#include "foundation/models/tq_tool.hpp"
#include "ui-kit/bars/back_controls.hpp"
#include "ui-kit/lists/image_views.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {
constexpr CGFloat kTopicBar = 64;
}  // namespace

// ---- the record

std::shared_ptr<WXListTopicModel> WXListTopicModel::withDictionary(const Json& dictionary)
{
    // Null tells the loops that fill the list to skip this entry.
    if (!dictionary.is_object()) return nullptr;
    auto topic = std::make_shared<WXListTopicModel>();
    topic->id = nw::integerValue(nw::objectForKey(dictionary, "id"));
    // Pairs each key with the field it fills. A missing value, or one that is no string, leaves
    // the field empty: a record whose details are null still gives a topic.
    for (auto [key, field] :
         {std::pair{"title", &WXListTopicModel::title}, std::pair{"details", &WXListTopicModel::details},
          std::pair{"images", &WXListTopicModel::images}})
        if (const Json* value = nw::objectForKey(dictionary, key); value && value->is_string())
            (*topic).*field = value->get<std::string>();
    return topic;
}

Json WXListTopicModel::dictionary() const
{
    // Writes the same four keys that withDictionary reads, so a topic can be rebuilt from this
    // dictionary.
    return {{"id", id}, {"title", title}, {"details", details}, {"images", images}};
}

// ---- the row

std::shared_ptr<HotTopicListCell> HotTopicListCell::cellWithTableView(UITableView& tableView)
{
    return tableView.dequeueOrMakeCell<HotTopicListCell>(kIdentifier);
}

// Only creates the views. Their frames are set in layoutSubviews, because they depend on the
// cell's width, which can change later.
void HotTopicListCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier)
{
    UITableViewCell::initWithStyle(style, reuseIdentifier);
    leftImageView = UIView::make<UIImageView>();
    leftImageView->contentMode = UIViewContentModeScaleAspectFill;
    // Aspect fill lets a picture that is not square run past its frame, so it is cut to the 50 pt
    // square.
    leftImageView->setClipsToBounds(true);
    topicTitleLabel = UIView::make<UILabel>();
    topicTitleLabel->textColor = UIColor::blackColor();
    topicDetailsLabel = UIView::make<UILabel>();
    topicDetailsLabel->font = UIFont::systemFontOfSize(13);
    topicDetailsLabel->textColor = UIColor::grayColor();
    for (const auto& view :
         std::initializer_list<std::shared_ptr<UIView>>{leftImageView, topicTitleLabel, topicDetailsLabel})
        contentView()->addSubview(view);
}

void HotTopicListCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGFloat width = bounds().size.width;
    leftImageView->setFrame(CGRectMake(10, 10, 50, 50));
    // Title and details share the picture's 50 pt as two thirds and one third, so the text ends
    // level with the picture at 10 + 33.3 + 16.7 = 60. The width minus 75 leaves 5 pt free at the
    // right edge.
    topicTitleLabel->setFrame(CGRectMake(70, 10, width - 75, 50.0 * 2 / 3));
    topicDetailsLabel->setFrame(CGRectMake(70, CGRectGetMaxY(topicTitleLabel->frame()), width - 75, 50.0 / 3));
}

void HotTopicListCell::setWxListTopicModel(const std::shared_ptr<WXListTopicModel>& topic)
{
    // A null topic leaves the cell as it was, including what a reused cell showed before.
    if (!topic) return;
    nw::showWebPicture(leftImageView, topic->images, "");
    topicTitleLabel->setText(topic->title);
    topicDetailsLabel->setText(topic->details);
}

void postChosenTopic(const WXListTopicModel& topic)
{
    NSNotificationCenter::defaultCenter().postNotificationName(
        HotTopicListVC::kChooseTopicFinishNotification, nullptr,
        {{HotTopicListVC::kChooseTopicFinishNotification, topic.dictionary()}});
}

std::shared_ptr<UIView> makeTopicSearchHeader(std::function<void()> open)
{
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::make<UIView>(CGRectMake(0, 0, W, 40));
    header->setBackgroundColor(UIColor::colorWithRed(228 / 255.0, 229 / 255.0, 230 / 255.0, 1));
    auto box = UIView::make<UIView>(CGRectMake(8, 7, W - 16, 26));
    box->setBackgroundColor(UIColor::whiteColor());
    box->layer()->cornerRadius = 5;
    box->setClipsToBounds(true);
    auto icon = UIView::make<UIImageView>(CGRectMake(5, 3, 20, 20));
    icon->setImage(UIImage::imageNamed("icon_search"));
    box->addSubview(icon);
    auto label = UIView::make<UILabel>(CGRectMake(30, 0, W - 16 - 30, 26));
    label->setText("搜索");
    label->textColor = UIColor::grayColor();
    box->addSubview(label);
    header->addSubview(box);
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    // The button has no look of its own. It covers the whole header and is added last, so it lies
    // above the box and takes a tap anywhere, margins included.
    button->setFrame(header->bounds());
    button->addTarget(
        nullptr, "seacherViewClick:",
        [open](const std::shared_ptr<UIControl>&) {
            if (open) open();
        },
        UIControlEventTouchUpInside);
    header->addSubview(button);
    return header;
}

// ---- the list

void HotTopicListVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    auto root = nw::interaction::ownBarPage(*this, UIColor::colorWithHexString("#F4F4F4"));
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    // The header's tap closure lives in the table, which this screen owns, so it may hold the
    // screen only weakly.
    std::weak_ptr<HotTopicListVC> weak = sharedAs<HotTopicListVC>();
    auto table = UITableView::withStyle<PullTableView>(
        CGRectMake(0, kTopicBar, W, root->bounds().size.height - kTopicBar), UITableViewStylePlain);
    table->separatorStyle = UITableViewCellSeparatorStyleNone;
    table->setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 236 / 255.0, 236 / 255.0, 1));
    table->setDataSource(sharedAs<UITableViewDataSource>());
    table->setDelegate(sharedAs<UITableViewDelegate>());
    table->setPullDelegate(sharedAs<PullTableViewDelegate>());
    table->setTableHeaderView(makeTopicSearchHeader(nw::weakCall(weak, &HotTopicListVC::seacherViewClick)));
    myTableView = table;
    root->addSubview(myTableView);

    auto bar = nw::yellowBackBar(sharedAs<UIViewController>(), CGRectMake(0, 0, W, kTopicBar), "热门话题");
    bar->rightButton->setHidden(true);
    root->addSubview(bar);

    // Setting the indicator is separate from loading, so the request follows by hand; endPulls
    // switches the indicator off again.
    table->setPullTableIsRefreshing(true);
    requestWXTopicData(false);
}

void HotTopicListVC::requestWXTopicData(bool more)
{
    // After pages 1 and 2, more asks for page 3 and a refresh for page 1. More before any page was
    // taken also asks for page 1.
    const long page = more && page_ ? *page_ + 1 : 1;
    std::weak_ptr<HotTopicListVC> weak = sharedAs<HotTopicListVC>();
    TQHTTPRequest::post({{"pageIndex", std::to_string(page)}, {"pageSize", "10"}}, "get.interact.topiclist", "Method",
                        [weak, page, more](const Json& reply, const std::optional<nw::HttpError>& error) {
                            auto self = weak.lock();
                            if (!self) return;
                            if (!error && TQTool::checkData(reply)) {
                                // Old rows go only once a good reply is in hand. page_ moves under
                                // the same condition, so if page 3 fails while page_ is 2, the
                                // next pull asks for 3 again.
                                if (!more) self->topics.clear();
                                for (const auto& record : reply["data"])
                                    if (auto topic = WXListTopicModel::withDictionary(record))
                                        self->topics.push_back(topic);
                                self->page_ = page;
                            }
                            self->endPulls();
                        });
}

void HotTopicListVC::endPulls()
{
    // The member is typed as a plain table, and the pull flags belong to PullTableView. The cast
    // also gives null before viewDidLoad has made the table.
    auto table = std::dynamic_pointer_cast<PullTableView>(myTableView);
    if (!table) return;
    table->reloadData();
    table->setPullTableIsRefreshing(false);
    table->setPullTableIsLoadingMore(false);
}

void HotTopicListVC::showTopics(const Json& reply)
{
    // Takes a reply that is already there instead of asking for one, and replaces all rows. It
    // must be a first page, since page_ becomes 1 and the next load of more asks for page 2.
    // Without a table yet, only the records are stored.
    const Json* data = nw::objectForKey(reply, "data");
    if (!data || !data->is_array()) return;
    topics.clear();
    for (const auto& record : *data)
        if (auto topic = WXListTopicModel::withDictionary(record)) topics.push_back(topic);
    page_ = 1;
    if (myTableView) myTableView->reloadData();
}

void HotTopicListVC::loadPulledPage(bool more)
{
    requestWXTopicData(more);
}

std::shared_ptr<UITableViewCell> HotTopicListVC::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = HotTopicListCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end of the list gets a cell without new content instead of reading outside
    // the vector.
    if (row < topics.size()) cell->setWxListTopicModel(topics[row]);
    return cell;
}

void HotTopicListVC::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= topics.size()) return;
    auto navigation = navigationController();
    // In picking mode the topic is posted before the pop, and it is posted even when there is no
    // navigation controller to pop from.
    if (isAutoPopController) {
        postChosenTopic(*topics[row]);
        if (navigation) navigation->popViewControllerAnimated(true);
        return;
    }
    // The page is made by name through the registry, with its arguments as JSON, so this code
    // needs no header of that screen.
    auto page = nw::ScreenRegistry::make("TopicDetailVC", {{"topicID", topics[row]->id},
                                                           {"topicTitle", topics[row]->title},
                                                           {"reportNewsVCsourceType", reportNewsVCsourceType}});
    if (page && navigation) navigation->pushViewController(page, true);
}

void HotTopicListVC::seacherViewClick()
{
    // The search gets both settings of this list, so a topic found there can be treated the same
    // way as one tapped here.
    auto search =
        nw::ScreenRegistry::make("HotTopicListSeacherVC", {{"isAutoPopController", isAutoPopController},
                                                           {"reportNewsVCsourceType", reportNewsVCsourceType}});
    if (!search) return;
    // Has to be set before the push, which is when the navigation controller reads it.
    search->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(search, false);
}

namespace nw::interaction {

// From here on the registry can make the list by its class name. The factory sets the mode and the
// source type before it returns the screen, so they are in place when viewDidLoad runs after the
// push.
void registerTopicPicker() { registerTopicScreen<HotTopicListVC>(); }

}  // namespace nw::interaction
