/*
 * Turns each show-post request into a parameter object, hands it to a QJShmTool call and unpacks
 * the envelope into typed records. Topic and post reads go through showCachedRead, which looks at
 * the network first and either sends the call or turns to the stored copy; actions and search
 * words go through showSend, which has no offline path. Likers, comments and picture uploads run
 * their own flow because their replies must be reshaped or joined before delivery. The status
 * database is the state these calls share, and one ShowSlot value serves both the read and the
 * save of a call.
 */
#include "community/posts/data/qj_shm_data.hpp"

#include <algorithm>

#include "api/session/member_session.hpp"
#include "community/posts/data/qj_shm_tool.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/stores/qj_status_database.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/log.hpp"
#include "platform/core/values.hpp"

namespace {

template <class T> using List = QJShmData::List<T>;
template <class T> using Answer = QJShmData::Answer<T>;
using ShowWrapper = void (*)(const Json&, QJTool::Success, QJTool::Failure);

constexpr const char* kShowGuestName = "游客";
constexpr std::int64_t kShowSourceType = 4;
// The most rows one read shows and keeps: a page of any show list is far smaller.
constexpr std::size_t kShowMostRows = 100;

// Asked once, before a call is sent. A connection lost after that ends in the failure handler,
// which delivers none and does not turn to the slot.
bool showOnline() { return QJNetwork::checkNetworkState() != 0; }

// The block is queued even when the caller is already on the main thread, so it runs only after
// the current main-queue work has finished.
void showOnMain(std::function<void()> block) { dispatch_async(dispatch_get_main_queue(), std::move(block)); }

// An unset completion is skipped, so callers may pass none. A nullopt tells the receiver that the
// read failed or had no answer; an empty list is a valid answer without rows.
template <class T> void showDeliver(const Answer<T>& completion, std::optional<List<T>> records)
{
    if (completion) completion(std::move(records));
}

// A missing word and an empty one both count as no search, so a screen that passes "" still gets
// the kept feed.
bool showHasWord(const std::optional<std::string>& word) { return word && !word->empty(); }

// Where one read keeps its copy.
struct ShowSlot {
    // `kind` and `channel` find the rows on a read and label them on a save; `idKey` is used by
    // the save alone.
    std::string kind, channel, idKey;
};

// Rebuilds the records of one slot from their archives. A row that fails to unpack is left out and
// the rest are kept, so the result can be shorter than what was stored, or empty.
template <class T> List<T> showReadSlot(const ShowSlot& slot)
{
    QJStatusParam param;
    // The field carries the slot's kind here, not a member's token. It has to be the same text
    // that showWriteSlot passes, or the saved rows are not found.
    param.access_token = slot.kind;
    param.channel = slot.channel;
    List<T> records;
    // The lambda fills the local `records` by reference, so the walk over the rows must be
    // finished when this call returns.
    QJStatusDatabase::sharedDatabase().forEachCachedStatus(param, 0, [&](std::span<const std::uint8_t> archive) {
        auto record = std::make_shared<T>();
        if (record->initWithArchivedDictionary(archive)) records.push_back(std::move(record));
    });
    return records;
}

template <class T> void showWriteSlot(const List<T>& records, const ShowSlot& slot)
{
    QJStatusDatabase::sharedDatabase().saveStatusDictArray(records, slot.kind, slot.channel, slot.idKey);
}

// Sends the call; success hands the records of type T (after `convert`), failure none.
template <class T>
void showSend(ShowWrapper wrapper, const Json& parameters, Answer<T> completion,
              std::function<void(List<T>&)> afterDelivery = nullptr)
{
    // Each handler holds its own copy of the completion, because the reply may come after this
    // function has returned.
    wrapper(
        parameters,
        [completion, afterDelivery](std::shared_ptr<QJModel> envelope) {
            List<T> records = envelope->dataOf<T>();
            if (afterDelivery) afterDelivery(records);
            showDeliver(completion, std::optional<List<T>>(records));
        },
        [completion](const nw::HttpError&) { showDeliver<T>(completion, std::nullopt); });
}

// A read with an offline copy. Online the reply's records go to the completion and, when `keep`,
// into the slot afterwards. Offline the slot's rows (filtered by `pick`) come on the main queue when
// `answerOffline`, else an empty list there (`emptyOffline`) or none at once.
template <class T>
void showCachedRead(ShowWrapper wrapper, const Json& parameters, const ShowSlot& slot, bool keep, bool answerOffline,
                    bool emptyOffline, Answer<T> completion, std::function<bool(const T&)> pick = nullptr)
{
    // Offline the wrapper is not called at all. The order of the tests matters: `answerOffline`
    // wins over `emptyOffline`, and with both false the caller gets none.
    if (!showOnline()) {
        if (answerOffline) {
            // The slot is read inside the queued block, not before it. The main queue runs in
            // order, so a save queued by an earlier reply is written before this read looks.
            showOnMain([slot, pick, completion] {
                List<T> records = showReadSlot<T>(slot);
                if (pick) std::erase_if(records, [&](const std::shared_ptr<T>& record) { return !pick(*record); });
                showDeliver(completion, std::optional<List<T>>(std::move(records)));
            });
        } else if (emptyOffline) {
            showOnMain([completion] { showDeliver(completion, std::optional<List<T>>(List<T>())); });
        } else {
            // This answer comes before the method returns, unlike the two queued ones above, so a
            // caller must have its own state ready before it calls.
            showDeliver<T>(completion, std::nullopt);
        }
        return;
    }
    // A reply with more rows than the page asked for shows and keeps only the page.
    const std::size_t asked = nw::rowsAskedFor(parameters, kShowMostRows);
    // The handlers capture by value, as the slot and the parameters belong to a call that may be
    // over when the reply comes.
    wrapper(
        parameters,
        [slot, keep, completion, asked](std::shared_ptr<QJModel> envelope) {
            List<T> records = envelope->dataOf<T>();
            // The cut comes before both the delivery and the save, so screen and slot hold the
            // same rows. With `asked` at 20, a reply of 35 rows becomes the first 20, and one of
            // 12 stays as it is.
            if (records.size() > asked) {
                NSLog("Show list: kept %zu of %zu rows", asked, records.size());
                records.resize(asked);
            }
            // The list is copied, not moved, because the save below still needs it. Both copies
            // point to the same record objects, so a field the completion changes at once is also
            // changed in what gets saved.
            showDeliver(completion, std::optional<List<T>>(records));
            if (keep) showOnMain([records, slot] { showWriteSlot(records, slot); });
        },
        [completion](const nw::HttpError&) { showDeliver<T>(completion, std::nullopt); });
}

// A missing word becomes "", so the "searchkey" parameter is sent with every list call and is a
// string each time.
Json showWordOf(const std::optional<std::string>& word) { return word.value_or(""); }

}  // namespace

namespace nw::posts {

// There is no fallback for a signed-in member whose id is empty: that gives "" as well, the same
// as a guest.
std::string readerId() { return QJUser::isLogin() ? QJUser::share()->userid : std::string(); }

// A signed-in member with an empty id is treated like a guest, so the result is never empty.
std::string actorId()
{
    if (!QJUser::isLogin()) return "-1";
    const std::string id = QJUser::share()->userid;
    return id.empty() ? std::string("-1") : id;
}

// The name falls back on its own, apart from the id: a member with an id but no name sends that id
// together with the guest's name.
std::string actorName()
{
    if (!QJUser::isLogin()) return kShowGuestName;
    const std::string name = QJUser::share()->userName;
    return name.empty() ? std::string(kShowGuestName) : name;
}

}  // namespace nw::posts

// ---- topics

void QJShmData::shmHottopic(Answer<QJShmHottopic> completion)
{
    // A fixed request for the first three topics. Its slot has another kind than the paged list's,
    // so the short list and the full first page do not mix.
    const Json parameters = {{"pageIndex", 1}, {"pageSize", 3}};
    showCachedRead<QJShmHottopic>(&QJShmTool::getShmHottopicWithParam, parameters, {"shmhottopic", "shmhottopic", "id"},
                                  true, true, false, std::move(completion));
}

void QJShmData::shmHottopicWithId(std::int64_t topicId, Answer<QJShmHottopic> completion)
{
    const Json parameters = {{"id", topicId}};
    // The topic id is the channel, so topic 7 reads and writes channel "7" only. That is why no
    // `pick` filter is needed here, unlike in the post detail.
    showCachedRead<QJShmHottopic>(&QJShmTool::getShmHottopicDetailWithParam, parameters,
                                  {"shmhottopicdetail", std::to_string(topicId), "id"}, true, true, false,
                                  std::move(completion));
}

void QJShmData::shmHottopicWithPageIndex(std::int64_t pageIndex, std::int64_t pageSize,
                                         Answer<QJShmHottopic> completion)
{
    shmHottopicWithPageIndex(pageIndex, pageSize, std::nullopt, std::move(completion));
}

void QJShmData::shmHottopicWithPageIndex(std::int64_t pageIndex, std::int64_t pageSize,
                                         const std::optional<std::string>& searchKey, Answer<QJShmHottopic> completion)
{
    const Json parameters = {{"pageIndex", pageIndex}, {"pageSize", pageSize}, {"searchkey", showWordOf(searchKey)}};
    // These two flags choose the offline behaviour. Page 1 without a word is kept and answered
    // from the slot; page 1 with a word passes false, false, true and gets an empty list; page 2
    // passes three times false and gets none.
    const bool firstPage = pageIndex == 1, search = showHasWord(searchKey);
    showCachedRead<QJShmHottopic>(&QJShmTool::getShmHottopicWithParam, parameters,
                                  {"shmhottopiclist", "shmhottopiclist", "id"}, firstPage && !search,
                                  firstPage && !search, firstPage && search, std::move(completion));
}

// ---- posts

void QJShmData::shmShowmeWithPageIndex(std::int64_t pageIndex, std::int64_t pageSize, Answer<QJShmShowme> completion)
{
    // Without a topic the id 0 is used, both as "topicid" and in the slot's channel, which becomes
    // "shmshome0".
    shmShowmeWithPageIndex(pageIndex, pageSize, 0, std::nullopt, std::move(completion));
}

void QJShmData::shmShowmeWithPageIndex(std::int64_t pageIndex, std::int64_t pageSize,
                                       const std::optional<std::string>& searchKey, Answer<QJShmShowme> completion)
{
    shmShowmeWithPageIndex(pageIndex, pageSize, 0, searchKey, std::move(completion));
}

void QJShmData::shmShowmeWithPageIndexTopic(std::int64_t pageIndex, std::int64_t pageSize, std::int64_t topicId,
                                            Answer<QJShmShowme> completion)
{
    shmShowmeWithPageIndex(pageIndex, pageSize, topicId, std::nullopt, std::move(completion));
}

void QJShmData::shmShowmeWithPageIndex(std::int64_t pageIndex, std::int64_t pageSize, std::int64_t topicId,
                                       const std::optional<std::string>& searchKey, Answer<QJShmShowme> completion)
{
    const Json parameters = {
        {"pageIndex", pageIndex},          {"pageSize", pageSize}, {"sourcetype", kShowSourceType},
        {"userid", nw::posts::readerId()}, {"topicid", topicId},   {"searchkey", showWordOf(searchKey)}};
    const bool firstPage = pageIndex == 1, search = showHasWord(searchKey);
    // The topic id is part of the channel: topic 12 uses "shmshome12", so its first page does not
    // mix with that of the feed without a topic.
    showCachedRead<QJShmShowme>(&QJShmTool::getShmShowmeWithParam, parameters,
                                {"shmshome", "shmshome" + std::to_string(topicId), "sourceid"}, firstPage && !search,
                                firstPage && !search, firstPage && search, std::move(completion));
}

void QJShmData::shmShowmeDetailWithId(std::int64_t postId, Answer<QJShmShowme> completion)
{
    // Offline, a post other than the saved one gives an empty list, not none, because the filter
    // removes rows after the slot was read. Callers must check for a first record before using it.
    const Json parameters = {
        {"sourceid", postId}, {"userid", nw::posts::readerId()}, {"picwidth", 640}, {"picheight", 320}};
    // One slot for every post: offline only the post it was saved for answers.
    showCachedRead<QJShmShowme>(
        &QJShmTool::getShmShowmeDetailWithParam, parameters, {"shmshomedetail", "shmshomedetail", "sourceid"}, true,
        true, false, std::move(completion), [postId](const QJShmShowme& post) { return post.sourceid == postId; });
}

// ---- actions

void QJShmData::shmShowmeAddWithTitle(const std::string& title, const std::string& content, const std::string& topicId,
                                      const std::string& images, Answer<QJResponse> completion)
{
    // `topicId` is text here, while the list calls take it as a number; it goes into the
    // parameters as given.
    const Json parameters = {{"sourcetype", kShowSourceType},
                             {"sourceway", 1},
                             {"userid", nw::posts::actorId()},
                             {"username", nw::posts::actorName()},
                             {"title", title},
                             {"details", content},
                             {"topicid", topicId},
                             {"images", images}};
    showSend<QJResponse>(&QJShmTool::setShmShowmeWithParam, parameters, std::move(completion));
}

void QJShmData::shmShowmeDeleteWithId(std::int64_t postId, Answer<QJResponse> completion)
{
    // The acting member's id travels as "releaseuid" in this call, not as "userid" like in its
    // neighbours.
    showSend<QJResponse>(&QJShmTool::deleteShmShowmeWithParam,
                         {{"sourceid", postId}, {"releaseuid", nw::posts::actorId()}}, std::move(completion));
}

void QJShmData::shmShowmeSettopWithId(std::int64_t postId, Answer<QJResponse> completion)
{
    showSend<QJResponse>(&QJShmTool::settopShmShowmeWithParam, {{"sourceid", postId}, {"userid", nw::posts::actorId()}},
                         std::move(completion));
}

void QJShmData::shmShowmeSupportWithId(std::int64_t postId, Answer<QJResponse> completion)
{
    // This action sends readerId, not actorId, so a guest goes out as "" and not as "-1". The post
    // id is called "clueid" here.
    showSend<QJResponse>(&QJShmTool::supportShmShowmeWithParam,
                         {{"clueid", postId}, {"operationtype", 2}, {"userid", nw::posts::readerId()}},
                         std::move(completion));
}

// ---- likers and comments

void QJShmData::shmShowmeSupportListWithId(std::int64_t postId, std::int64_t pageIndex, std::int64_t pageSize,
                                           Answer<QJShmSupportItem> completion)
{
    // The likers do not use showCachedRead, since the reply wraps them in a summary record while
    // the slot holds the bare likers. The offline rules are therefore spelled out again below.
    const ShowSlot slot{"shmshomesupportlist", std::to_string(postId), "userid"};
    if (!showOnline()) {
        if (pageIndex != 1) return showDeliver<QJShmSupportItem>(completion, std::nullopt);
        showOnMain(
            [slot, completion] { showDeliver(completion, std::optional(showReadSlot<QJShmSupportItem>(slot))); });
        return;
    }
    const Json parameters = {{"clueid", postId}, {"pageIndex", pageIndex}, {"pageSize", pageSize}};
    QJShmTool::supportListShmShowmeWithParam(
        parameters,
        [slot, pageIndex, completion](std::shared_ptr<QJModel> envelope) {
            List<QJShmSupportItem> likers;
            // Only the first summary is read. Its `supportlist` is still raw JSON, so its shape is
            // tested before use: a missing or odd list yields no likers, which is delivered as an
            // empty list, not as a failure. Entries that are no objects are skipped, so [{…},
            // null, {…}] gives two likers.
            auto summaries = envelope->dataOf<QJShmSupport>();
            if (!summaries.empty() && summaries.front()->supportlist.is_array())
                for (const auto& entry : summaries.front()->supportlist)
                    if (entry.is_object()) likers.push_back(QJModel::modelOfDictionary<QJShmSupportItem>(entry));
            showDeliver(completion, std::optional(likers));
            // Only page 1 is stored, because the slot is what page 1 shows offline; a later page
            // written there would appear as the first.
            if (pageIndex == 1) showOnMain([likers, slot] { showWriteSlot(likers, slot); });
        },
        [completion](const nw::HttpError&) { showDeliver<QJShmSupportItem>(completion, std::nullopt); });
}

void QJShmData::shmShowmeCommentWithId(std::int64_t postId, std::int64_t commentId, const std::string& content,
                                       Answer<QJResponse> completion)
{
    // The post id is named "clueid" when a comment is added but "sourceid" when comments are
    // listed.
    const Json parameters = {{"clueid", postId},
                             {"headid", commentId},
                             {"comment", content},
                             {"userid", nw::posts::actorId()},
                             {"username", nw::posts::actorName()}};
    showSend<QJResponse>(&QJShmTool::commentShmShowmeWithParam, parameters, std::move(completion));
}

void QJShmData::shmShowmeCommentListWithId(std::int64_t postId, std::int64_t pageIndex, std::int64_t pageSize,
                                           Answer<DOVuzaComment> completion)
{
    const Json parameters = {{"sourceid", postId}, {"pageIndex", pageIndex}, {"pageSize", pageSize}};
    QJShmTool::commentListShmShowmeWithParam(
        parameters,
        [completion](std::shared_ptr<QJModel> envelope) {
            List<DOVuzaComment> comments = envelope->dataOf<DOVuzaComment>();
            // The elements are shared pointers, so the loop changes the records themselves. It
            // turns each comment's raw quoted comments into records, one level deep: quotes inside
            // a quoted comment are not visited.
            for (auto& comment : comments) {
                std::vector<std::shared_ptr<QJModel>> quoted;
                if (comment->parentcommentSource.is_array())
                    for (const auto& entry : comment->parentcommentSource)
                        if (entry.is_object()) quoted.push_back(QJModel::modelOfDictionary<DOVuzaComment>(entry));
                comment->setNestedRecords("parentcomment", std::move(quoted));
            }
            // The list can be moved, as nothing uses it afterwards: comments are not stored, and
            // offline this call has no copy to answer with.
            showDeliver(completion, std::optional(std::move(comments)));
        },
        [completion](const nw::HttpError&) { showDeliver<DOVuzaComment>(completion, std::nullopt); });
}

void QJShmData::shmShowmeCommentDeleteWithId(std::int64_t commentId, Answer<QJResponse> completion)
{
    // The comment id alone names the target; the post it belongs to is not sent.
    showSend<QJResponse>(&QJShmTool::commentDelShmShowmeWithParam,
                         {{"commentid", commentId}, {"userid", nw::posts::actorId()}}, std::move(completion));
}

// ---- search words

void QJShmData::searchKey(Answer<QJSearchKey> completion)
{
    showSend<QJSearchKey>(&QJShmTool::getSearchKeyWithParam, {{"isRecommend", 1}}, std::move(completion));
}

// ---- pictures

void QJShmData::uploadImage(const std::vector<HHTTPRequest::Picture>& pictures, Answer<QJImageResponse> completion)
{
    // Without this return the loop below would start no upload, no callback would run and the
    // completion would never be called.
    if (pictures.empty()) return showDeliver(completion, std::optional(List<QJImageResponse>()));
    // The progress shared by all uploads of one call. The counter has no lock, so the callbacks
    // must run one at a time.
    struct Round {
        List<QJImageResponse> results;
        std::size_t finished = 0;
        bool failed = false;
    };
    // Each callback holds a reference, so the round outlives this method and is released with the
    // last callback.
    auto round = std::make_shared<Round>();
    // Sized in advance with null records, so an upload can fill its own place whatever the order
    // in which the uploads finish.
    round->results.resize(pictures.size());
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        HHTTPRequest::postPicture(pictures[index], 1,
                                  [round, index, total = pictures.size(),
                                   completion](const Json& reply, const std::optional<nw::HttpError>& error) {
                                      std::shared_ptr<QJImageResponse> record;
                                      // `data` stays null when the reply is not an object. The
                                      // record is made only from an array whose first element is
                                      // an object; any other shape leaves it null.
                                      const Json* data = reply.is_object() ? nw::objectForKey(reply, "data") : nullptr;
                                      if (!error && data && data->is_array() && !data->empty() &&
                                          data->front().is_object())
                                          record = QJModel::modelOfDictionary<QJImageResponse>(data->front());
                                      // A missing record and one without a path both fail the
                                      // round. The other uploads still run on, and the round waits
                                      // for them.
                                      if (!record || record->path.empty()) {
                                          NSLog("Picture %zu of %zu was not uploaded", index + 1, total);
                                          round->failed = true;
                                      }
                                      round->results[index] = record;
                                      // Only the last callback gets past this line. With three
                                      // pictures the count goes 1, 2 and returns, then 3 and
                                      // delivers, so the completion runs once. Failed uploads must
                                      // be counted too, or the end would never be reached.
                                      if (++round->finished < total) return;
                                      // One failure withholds the whole list, so a delivered list
                                      // has no null records.
                                      if (round->failed) return showDeliver<QJImageResponse>(completion, std::nullopt);
                                      showDeliver(completion, std::optional(round->results));
                                  });
    }
}
