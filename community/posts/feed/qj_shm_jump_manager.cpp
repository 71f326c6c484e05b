/*
 * Turns a kind number and a type-erased object into a screen push, and passes records through JSON
 * arguments by number. jumpWithVc recovers the object's type and builds the arguments, then push
 * makes the screen and shows it. recordArgument files a weak pointer in one process-wide map under
 * a fresh number, and recordOf finds that number and locks the pointer. The map keeps no record
 * alive, so someone else must hold the record until the screen has taken it. Map and counter have
 * no lock, so calls belong on one thread.
 */
#include "community/posts/feed/qj_shm_jump_manager.hpp"

#include <map>

#include "comments/models/qj_reply_model.hpp"
#include "community/posts/models/show_records.hpp"
#include "foundation/screens/screen_registry.hpp"
#include "platform/ui/navigation_controller.hpp"
#include "ui-kit/text/link_label.hpp"

namespace {

// Records passed by token: kept only until the screen's maker takes them.
std::map<std::int64_t, std::weak_ptr<QJModel>>& handedRecords()
{
    static std::map<std::int64_t, std::weak_ptr<QJModel>> records;
    return records;
}

// any_cast matches the exact stored type, so obj must hold a shared_ptr of T itself; a pointer to
// its base or derived class gives null, as does an empty any.
template <class T> std::shared_ptr<T> as(const std::any& obj)
{
    if (const auto* typed = std::any_cast<std::shared_ptr<T>>(&obj)) return *typed;
    return nullptr;
}

void push(const std::shared_ptr<UINavigationController>& nav, const char* className, const Json& arguments,
          bool hideTabBar)
{
    if (!nav) return;
    auto screen = nw::ScreenRegistry::make(className, arguments);
    if (!screen) return;
    // The flag must be set before the push, because the navigation controller reads it while
    // pushing.
    if (hideTabBar) screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(screen, true);
}

}  // namespace

namespace nw::posts {

Json recordArgument(const std::shared_ptr<QJModel>& record)
{
    static std::int64_t next = 0;
    // A null record becomes JSON null, which recordOf turns back into a null pointer.
    if (!record) return nullptr;
    auto& records = handedRecords();
    // Dead entries are dropped on each new hand-over, which keeps the map to about the records
    // still alive. Numbers start at 1 and are not reused, so an old token can't reach a newer
    // record.
    std::erase_if(records, [](const auto& entry) { return entry.second.expired(); });
    records[++next] = record;
    return {{"record", next}};
}

std::shared_ptr<QJModel> recordOf(const Json& arguments, const char* key)
{
    if (!arguments.is_object()) return nullptr;
    const auto found = arguments.find(key);
    if (found == arguments.end() || !found->is_object()) return nullptr;
    const auto token = found->find("record");
    if (token == found->end() || !token->is_number_integer()) return nullptr;
    const auto entry = handedRecords().find(token->get<std::int64_t>());
    // The entry stays in the map, so the same token can be read again while the record lives;
    // afterwards lock gives null.
    return entry == handedRecords().end() ? nullptr : entry->second.lock();
}

}  // namespace nw::posts

void QJShmJumpManager::jumpWithVc(const std::shared_ptr<UINavigationController>& nav, const std::any& obj, long type)
{
    switch (type) {
    case 0: {
        auto topic = as<QJShmHottopic>(obj);
        if (!topic || topic->id < 1) return push(nav, "QJShowmeTopicViewController", Json::object(), false);
        return push(nav, "QJShowmeTopicDetailViewController", {{"model", nw::posts::recordArgument(topic)}}, false);
    }
    case 1:
        if (auto post = as<QJShmShowme>(obj))
            push(nav, "QJShowmeDetailViewController", {{"model", nw::posts::recordArgument(post)}}, true);
        return;
    case 2: {
        std::int64_t userid = 0;
        // Posts and likers both carry a userid, so the two types are tried in turn and lead to the
        // same arguments.
        if (auto post = as<QJShmShowme>(obj))
            userid = post->userid;
        else if (auto liker = as<QJShmSupportItem>(obj))
            userid = liker->userid;
        else
            return;
        return push(nav, "RQPersonDynamicVC", {{"type", "others"}, {"otherID", std::to_string(userid)}}, true);
    }
    case 3:
        // reportType tells the screen what targetId means: 1 goes with a post's sourceid, 2 with a
        // reply's commentId.
        if (auto post = as<QJShmShowme>(obj))
            return push(nav, "QJReportUserViewController", {{"targetId", post->sourceid}, {"reportType", 1}}, false);
        if (auto reply = as<QJReplyModel>(obj))
            return push(nav, "QJReportUserViewController", {{"targetId", reply->commentId}, {"reportType", 2}}, false);
        return;
    case 4:
        if (auto item = as<QJLinkLabelItem>(obj))
            push(nav, "QJShowmeTopicDetailViewController", {{"id", item->itemId}}, false);
        return;
    case 5: {
        Json arguments = Json::object();
        // Without a topic the "model" key is left out altogether, and recordOf then returns null.
        if (auto topic = as<QJShmHottopic>(obj)) arguments["model"] = nw::posts::recordArgument(topic);
        return push(nav, "QJShowmePublishViewController", arguments, false);
    }
    default: return;
    }
}
