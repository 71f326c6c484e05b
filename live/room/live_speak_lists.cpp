/*
 * Builds the request parameters for a live room's speak lists and folds the replies back into
 * those lists. A reply goes through speaksOfReply, which makes shared models of its records, and
 * then into one of the apply methods. The cursors are read from the lists themselves, so what one
 * apply method leaves behind decides what the next request asks for.
 */
#include "live/room/live_speak_lists.hpp"

#include <algorithm>

#include "platform/data/model.hpp"

namespace nw::live {

Speaks speaksOfReply(const Json& reply)
{
    Speaks speaks;
    if (!reply.is_object()) return speaks;
    auto data = reply.find("data");
    if (data == reply.end() || !data->is_array()) return speaks;
    for (const auto& record : *data) {
        // A record that is not an object is replaced by an empty one and still goes to the model
        // maker. A null model is dropped, so a list can be shorter than the reply but holds no
        // null.
        auto speak = nw::modelOfDictionary<RQLiveSpeakModel>(record.is_object() ? record : Json::object());
        if (speak) speaks.push_back(std::move(speak));
    }
    return speaks;
}

Json SpeakLists::topParameters(const std::string& liveID) { return {{"liveid", liveID}, {"type", 2}, {"pageSize", 1}}; }

Json SpeakLists::firstPageParameters(const std::string& liveID)
{
    return {{"liveid", liveID}, {"type", 0}, {"pageSize", kPageSize}};
}

std::optional<Json> SpeakLists::olderPageParameters(const std::string& liveID) const
{
    if (!speakListModel || speakListModel->speaktime.empty()) return std::nullopt;
    return Json{{"liveid", liveID}, {"type", 0}, {"pageSize", kPageSize}, {"lastspeaktime", speakListModel->speaktime}};
}

Json SpeakLists::newSpeakParameters(const std::string& liveID) const
{
    const std::string last = modelsArray.empty() ? "" : modelsArray.front()->speaktime;
    return {{"liveid", liveID}, {"type", 0}, {"pageSize", 0}, {"lastspeaktime", last}, {"orderby", 1}};
}

Json SpeakLists::discussionParameters(const std::string& liveID)
{
    return {{"liveid", liveID}, {"type", 1}, {"pageSize", kPageSize}};
}

std::shared_ptr<RQLiveSpeakModel> SpeakLists::referenceSpeak() const
{
    if (listModelsArray.size() < 2) return nullptr;
    return listModelsArray[isSocket ? 1 : 0];
}

Json SpeakLists::newDiscussionParameters(const std::string& liveID) const
{
    auto reference = referenceSpeak();
    return {{"liveid", liveID}, {"type", 1}, {"pageSize", 0}, {"lastspeaktime", reference ? reference->speaktime : ""},
            {"orderby", 1}};
}

void SpeakLists::applyTop(Speaks speaks) { topArray = std::move(speaks); }

bool SpeakLists::applyPage(Speaks speaks, bool older)
{
    if (speaks.empty()) return older;
    if (!older) modelsArray.clear();
    for (auto& speak : speaks) {
        // The cursor is copied before the move empties `speak`. After a page of ten it is the
        // tenth speak, whose time olderPageParameters sends.
        speakListModel = speak;
        modelsArray.push_back(std::move(speak));
    }
    return false;
}

std::size_t SpeakLists::applyNewSpeaks(const Speaks& speaks)
{
    std::size_t added = 0;
    for (const auto& speak : speaks) {
        // The check runs against the growing list, so a speak repeated within one reply is also
        // added once. New records A, B, C end up as C, B, A above the old rows.
        const bool listed = std::any_of(modelsArray.begin(), modelsArray.end(),
                                        [&](const auto& row) { return row->speakid == speak->speakid; });
        if (listed) continue;
        modelsArray.insert(modelsArray.begin(), speak);
        ++added;
    }
    newsReplyCount = 0;
    return added;
}

bool SpeakLists::applyDiscussion(Speaks speaks)
{
    listModelsArray = std::move(speaks);
    return !listModelsArray.empty();
}

bool SpeakLists::applyNewDiscussion(const Speaks& speaks)
{
    dissModelsArray.clear();
    for (const auto& speak : speaks) {
        dissModelsArray.insert(dissModelsArray.begin(), speak);
        speakDiscussModel = speak;
    }
    return !speaks.empty();
}

}  // namespace nw::live
