#pragma once
// The room's four speak lists and the requests that fill them ("get.live.speak"), without views:
//
//   pinned          type 2, pageSize 1                      replaces `topArray`
//   timeline        type 0, pageSize 10                     page 1 replaces `modelsArray` (an empty
//                   + lastspeaktime of the current speak    page 1 keeps it), older pages append;
//                                                           each appended speak becomes current
//   new host speaks type 0, pageSize 0, orderby 1,          each record in turn on top; a speak
//                   lastspeaktime of the first row ("")     already listed is not listed again
//   discussion      type 1, pageSize 10                     `listModelsArray`, the reference page
//   newer speaks    type 1, pageSize 0, orderby 1,          each record in turn on top of
//                   lastspeaktime of the reference speak    `dissModelsArray`
//
// The reference speak is element 1 of the reference page after a discussion push (`isSocket`),
// element 0 otherwise, and none when the page holds fewer than two. An older page with no cursor
// asks nothing. A failed reply changes nothing (the screen only ends its refresher).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "live/models/rq_live_speak_model.hpp"
#include "platform/core/json.hpp"

namespace nw::live {

using Speaks = std::vector<std::shared_ptr<RQLiveSpeakModel>>;

// The speaks of an accepted reply's "data", in order.
Speaks speaksOfReply(const Json& reply);

struct SpeakLists {
    static constexpr int kPageSize = 10;
    static constexpr const char* kCall = "get.live.speak";

    Speaks topArray;
    Speaks modelsArray;
    Speaks listModelsArray;
    Speaks dissModelsArray;
    std::shared_ptr<RQLiveSpeakModel> speakListModel;
    std::shared_ptr<RQLiveSpeakModel> speakDiscussModel;
    long newsReplyCount = 0;
    bool isSocket = false;

    static Json topParameters(const std::string& liveID);
    static Json firstPageParameters(const std::string& liveID);
    // None when no speak gives the cursor.
    std::optional<Json> olderPageParameters(const std::string& liveID) const;
    Json newSpeakParameters(const std::string& liveID) const;
    static Json discussionParameters(const std::string& liveID);
    Json newDiscussionParameters(const std::string& liveID) const;

    void applyTop(Speaks speaks);
    // Returns true when an older page came back empty: the timeline has ended.
    bool applyPage(Speaks speaks, bool older);
    // Returns how many speaks were put on top.
    std::size_t applyNewSpeaks(const Speaks& speaks);
    // Returns whether the newer speaks are to be asked for.
    bool applyDiscussion(Speaks speaks);
    // Returns whether any arrived.
    bool applyNewDiscussion(const Speaks& speaks);

    std::shared_ptr<RQLiveSpeakModel> referenceSpeak() const;
};

// A list that pushes mark stale: one reload in flight at a time, and one more after it when pushes
// came meanwhile, however many they were.
struct StaleReload {
    bool inFlight = false;
    bool owed = false;

    // True when the reload is to start now; false when one is in flight (another is then owed).
    bool begin()
    {
        if (inFlight) {
            owed = true;
            return false;
        }
        inFlight = true;
        return true;
    }
    // The reload in flight has ended: true when another is owed and is to start now.
    bool end()
    {
        inFlight = false;
        const bool again = owed;
        owed = false;
        return again;
    }
};

}  // namespace nw::live
