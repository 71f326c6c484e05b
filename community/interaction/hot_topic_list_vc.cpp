#include "community/interaction/hot_topic_list_vc.hpp"

#include "api/requests/tq_http_requset.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "foundation/tools/unit.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/notification_center.hpp"
#include "platform/core/values.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/bars/screen_bars.hpp"

namespace {
constexpr CGFloat kTopicBar = 64;
constexpr const char* kTopicRow = "HotTopicListCell";
}  // namespace

// ---- the record

std::shared_ptr<WXListTopicModel> WXListTopicModel::withDictionary(const Json& dictionary)
{
    if (!dictionary.is_object()) return nullptr;
    auto topic = std::make_shared<WXListTopicModel>();
    topic->id = nw::integerValue(nw::objectForKey(dictionary, "id"));
    for (auto [key, field] :
         {std::pair{"title", &WXListTopicModel::title}, std::pair{"details", &WXListTopicModel::details},
          std::pair{"images", &WXListTopicModel::images}})
        if (const Json* value = nw::objectForKey(dictionary, key); value && value->is_string())
            (*topic).*field = value->get<std::string>();
    return topic;
}

Json WXListTopicModel::dictionary() const
{
    return {{"id", id}, {"title", title}, {"details", details}, {"images", images}};
}

// ---- the list

void HotTopicListVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    Unit::statusWithStyle(UIStatusBarStyleDefault);
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    myTableView = UITableView::withStyle(CGRectMake(0, kTopicBar, W, root->bounds().size.height - kTopicBar),
                                         UITableViewStylePlain);
    myTableView->setDataSource(sharedAs<UITableViewDataSource>());
    myTableView->setDelegate(sharedAs<UITableViewDelegate>());
    root->addSubview(myTableView);

    auto bar = UIView::make<KWWhiteNavigationBarChange>(CGRectMake(0, 0, W, kTopicBar));
    bar->navTitle->setText("热门话题");
    bar->rightButton->setHidden(true);
    bar->backButton->setFrame(CGRectMake(5, 20, 44, 44));
    bar->backButton->setBackgroundImage(UIImage::imageNamed("back_btn_yellow"), UIControlStateNormal);
    std::weak_ptr<HotTopicListVC> weak = sharedAs<HotTopicListVC>();
    bar->backButton->addTarget(nullptr, "back", [weak](const std::shared_ptr<UIControl>&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
    }, UIControlEventTouchUpInside);
    root->addSubview(bar);

    dispatch_async(dispatch_get_global_queue(0, 0), [weak] {
        Json reply = TQHTTPRequset::requestForPostWithbodyDictionary(
            {{"Method", "get.interact.topiclist"}, {"pageSize", "10"}}, true, true);
        dispatch_async(dispatch_get_main_queue(), [weak, reply] {
            if (auto self = weak.lock()) self->showTopics(reply);
        });
    });
}

void HotTopicListVC::showTopics(const Json& reply)
{
    const Json* data = nw::objectForKey(reply, "data");
    if (!data || !data->is_array()) return;
    topics.clear();
    for (const auto& record : *data)
        if (auto topic = WXListTopicModel::withDictionary(record)) topics.push_back(topic);
    if (myTableView) myTableView->reloadData();
}

std::shared_ptr<UITableViewCell> HotTopicListVC::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(kTopicRow);
    if (!cell) cell = UITableViewCell::withStyle<UITableViewCell>(UITableViewCellStyleDefault, kTopicRow);
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->textLabel()->setText(row < topics.size() ? "#" + topics[row]->title + "#" : std::string());
    cell->textLabel()->font = UIFont::systemFontOfSize(16);
    return cell;
}

void HotTopicListVC::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!isAutoPopController || row >= topics.size()) return;
    NSNotificationCenter::defaultCenter().postNotificationName(kChooseTopicFinishNotification, nullptr,
                                                               {{kChooseTopicFinishNotification, topics[row]->dictionary()}});
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

namespace nw::interaction {

void registerTopicPicker()
{
    ScreenRegistry::registerScreen(HotTopicListVC::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<HotTopicListVC>();
        screen->isAutoPopController = arguments.is_object() && arguments.value("isAutoPopController", false);
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}

}  // namespace nw::interaction
