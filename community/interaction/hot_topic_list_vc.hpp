#pragma once
// The interaction channel's topic record (WXListTopicModel) and the hot topic list "热门话题"
// (HotTopicListVC): the topics of "get.interact.topiclist", ten a page, pull to refresh and load
// more, each row its picture, name and description (HotTopicListCell, 70 pt), under a search
// header that opens the topic search in the same mode. Browsing (from the interaction home) a
// topic opens its page; picking (from the post composer, isAutoPopController) a tapped topic is
// posted as "chooseTopicFinishNotification" (user info: the topic's dictionary under the same
// key) and the list pops itself. A page becomes the list's page only when its reply is taken; a
// failure keeps the rows and ends the pull indicators.
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/screens/screen_registry.hpp"
#include "platform/core/json.hpp"
#include "platform/core/values.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/pull_table_view.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"
#include "ui-kit/lists/pull_pages.hpp"

class WXListTopicModel {
public:
    std::int64_t id = 0;
    std::string title;
    std::string details;
    std::string images;

    // "id" (number or numeric text) and "title"; null for what is no dictionary.
    static std::shared_ptr<WXListTopicModel> withDictionary(const Json& dictionary);
    Json dictionary() const;
};

class HotTopicListCell : public UITableViewCell {
public:
    static constexpr const char* kIdentifier = "HotTopicListCellID";
    static constexpr CGFloat kHeight = 70;
    static std::shared_ptr<HotTopicListCell> cellWithTableView(UITableView& tableView);
    void initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setWxListTopicModel(const std::shared_ptr<WXListTopicModel>& topic);
    std::shared_ptr<UIImageView> leftImageView;
    std::shared_ptr<UILabel> topicTitleLabel, topicDetailsLabel;
};

class HotTopicListVC : public UIViewController,
                       public UITableViewDataSource,
                       public UITableViewDelegate,
                       public nw::PullPages {
public:
    static constexpr const char* kClassName = "HotTopicListVC";
    static constexpr const char* kChooseTopicFinishNotification = "chooseTopicFinishNotification";
    static constexpr CGFloat kRowHeight = HotTopicListCell::kHeight;

    bool isAutoPopController = false;
    std::string reportNewsVCsourceType;
    std::shared_ptr<UITableView> myTableView;
    std::vector<std::shared_ptr<WXListTopicModel>> topics;

    void viewDidLoad() override;
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(topics.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // ---- nw::PullPages
    void loadPulledPage(bool more) override;

    // Loads page 1, or the page after the one taken with `more`.
    void requestWXTopicData(bool more);
    // Fills the list from a reply of "get.interact.topiclist" (a reply without "data" keeps it).
    void showTopics(const Json& reply);
    void seacherViewClick();

private:
    void endPulls();
    std::optional<long> page_;
};

// Hands a picked topic to the composer: posts "chooseTopicFinishNotification" with it.
void postChosenTopic(const WXListTopicModel& topic);
// The search header of the topic lists ("搜索" in a white box); a tap runs `open`.
std::shared_ptr<UIView> makeTopicSearchHeader(std::function<void()> open);

namespace nw::interaction {
// Registers a topic screen made with {"isAutoPopController", "reportNewsVCsourceType"}.
template <class Screen> void registerTopicScreen()
{
    ScreenRegistry::registerScreen(Screen::kClassName, [](const Json& arguments) {
        auto screen = UIViewController::make<Screen>();
        screen->isAutoPopController = arguments.is_object() && arguments.value("isAutoPopController", false);
        if (const Json* type = nw::objectForKey(arguments, "reportNewsVCsourceType"); type && type->is_string())
            screen->reportNewsVCsourceType = type->get<std::string>();
        screen->hidesBottomBarWhenPushed = true;
        return std::static_pointer_cast<UIViewController>(screen);
    });
}
void registerTopicPicker();
}  // namespace nw::interaction
