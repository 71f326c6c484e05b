#pragma once
// The interaction channel's topics as far as the composers need them: the topic record
// (WXListTopicModel: id and title) and the hot-topic list (HotTopicListVC), the topics of
// "get.interact.topiclist" under a white bar. As a picker (isAutoPopController) a tapped topic is
// posted as "chooseTopicFinishNotification" (user info: the topic's dictionary under the same
// key) and the list pops itself; otherwise a tap does nothing yet.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/table_view.hpp"
#include "platform/ui/view_controller.hpp"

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

class HotTopicListVC : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kClassName = "HotTopicListVC";
    static constexpr const char* kChooseTopicFinishNotification = "chooseTopicFinishNotification";
    static constexpr CGFloat kRowHeight = 50;

    bool isAutoPopController = false;
    std::string reportNewsVCsourceType;
    std::shared_ptr<UITableView> myTableView;
    std::vector<std::shared_ptr<WXListTopicModel>> topics;

    void viewDidLoad() override;
    long numberOfRowsInSection(UITableView&, long) override { return static_cast<long>(topics.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Fills the list from a reply of "get.interact.topiclist" (a reply without "data" keeps it).
    void showTopics(const Json& reply);
};

namespace nw::interaction {
void registerTopicPicker();
}  // namespace nw::interaction
