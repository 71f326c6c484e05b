/*
 * Fetches the client's news lists, articles, topics and comments, sends its posts and payment
 * requests, and hands each result to a completion as records, or none on failure. Methods build a
 * parameter object and pass it with a DOVuzaTool wrapper to listCall, which adds the offline
 * cache, or to serverCall, which does not; channels, channel adverts, topics and comment replies
 * take their own paths. Cache reads and writes all run on the main queue. A completion may run
 * before the method returns, later on the main queue, or wherever the wrapper calls back, so
 * callers cannot count on one of these.
 */
#include "api/news/dovuza_data.hpp"

#include <algorithm>

#include "api/news/dovuza_tool.hpp"
#include "api/news/nested_records.hpp"
#include "api/requests/h_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/stores/qj_status_database.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/core/file_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"

namespace {

using Records = DOVuzaData::Records;
using Completion = DOVuzaData::Completion;
using Wrapper = void (*)(const Json&, DOVuzaTool::Success, DOVuzaTool::Failure);

constexpr double kOfflineDelay = 0.5;
// This channel is asked for differently: the list and picture calls replace its number and send
// another "place", and it alone has top notices.
constexpr std::int64_t kHeadlineChannel = 8;
constexpr const char* kGuestName = "游客";

// How one sort of record is cached: name and channel pick the list, recordClass is rebuilt on
// reading, and idKey is the id field handed to the database. Focus pictures and top notices of
// channel 8 share the channel, class and id key; only their names keep them apart, so two kinds
// must not share a name.
struct Kind {
    const char* name;
    const char* recordClass;
    const char* idKey;
};

constexpr Kind kChannels{"newschannel", "DOVuzaCategory", "mobilecolumnid"};
constexpr Kind kNews{"news", "DOVuza", "newsid"};
constexpr Kind kFocus{"focusfigure", "DOVuzaPicture", "newsid"};
constexpr Kind kTopNotice{"topnotice", "DOVuzaPicture", "newsid"};
constexpr Kind kVisual{"visual", "DOVuzaVisual", "albumId"};
constexpr Kind kLive{"live", "DOVuzaLive", "LiveID"};
constexpr Kind kVideo{"video", "DOVuzaVideo", "videoid"};
constexpr Kind kAbout{"aboutnews", "DOVuza", "newsid"};
constexpr Kind kTopic{"topic", "QJTopic", "projectid"};
constexpr Kind kDetail{"newsdetail", "DOVuzaDetail", "newsid"};

// State 0 counts as offline. This is checked before a call; one that fails afterwards answers none
// and does not fall back to the cache.
bool online() { return QJNetwork::checkNetworkState() != 0; }

// The block is queued even when the caller is on the main queue, so it never runs inside the
// current block.
void onMain(std::function<void()> block) { dispatch_async(dispatch_get_main_queue(), std::move(block)); }

// From listCall and serverCall, none means there was no answer, while an empty list means an
// answer without rows; page 1 offline with nothing cached is also an empty list.
void deliver(const Completion& completion, std::optional<Records> records)
{
    if (completion) completion(std::move(records));
}

// A record of the class named, filled from the dictionary; null when the class is unknown.
std::shared_ptr<QJModel> recordOf(const std::string& className, const Json& dictionary)
{
    auto record = std::dynamic_pointer_cast<QJModel>(DOVuzaTool::modelClassNamed(className)());
    if (record) record->initWithDictionary(dictionary);
    return record;
}

// The result can be shorter than the array: elements that are not objects, or whose class cannot
// be made, are dropped. [{...}, 5, {...}] of a known class gives two records; a value that is no
// array gives an empty list.
Records recordsOfArray(const Json& array, const std::string& className)
{
    Records records;
    if (!array.is_array()) return records;
    for (const auto& element : array)
        if (element.is_object())
            if (auto record = recordOf(className, element)) records.push_back(std::move(record));
    return records;
}

// Replaces the dictionaries under `key` by records of the class.
void nest(QJModel& record, const std::string& key, const std::string& className)
{
    // A record that cannot hold nested records is left as it is.
    if (auto holder = dynamic_cast<nw::api::NestedRecords*>(&record))
        holder->setNestedRecords(key, recordsOfArray(record.valueForKey(key), className));
}

// The most rows the feed cache keeps for one list: a page of any list the client shows is far
// smaller, and a reply with more rows than asked for has no more claim on the disk.
constexpr std::size_t kMaxCachedRows = 100;

// The rows to keep of a list reply: the page size the call asked for, else the fixed bound.
std::size_t rowsToKeep(const Json& parameters) { return nw::rowsAskedFor(parameters, kMaxCachedRows); }

void writeCache(const Records& records, const Kind& kind, const std::string& channel,
                std::size_t keep = kMaxCachedRows)
{
    // With keep 10 and 25 rows, rows 0 to 9 are saved. The cut is made on a copy, so the caller's
    // list keeps all 25.
    if (records.size() > keep) {
        NSLog("Feed cache: kept %zu of %zu rows of %s", keep, records.size(), kind.name);
        Records first(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(keep));
        QJStatusDatabase::sharedDatabase().saveStatusDictArray(first, kind.name, channel, kind.idKey);
        return;
    }
    QJStatusDatabase::sharedDatabase().saveStatusDictArray(records, kind.name, channel, kind.idKey);
}

// Rebuilds the cached records of one kind and channel in the order the database hands them over.
// An archive that cannot be read back is skipped, which shortens the list instead of failing it.
Records readCache(const Kind& kind, const std::string& channel, std::int64_t limit = 0)
{
    QJStatusParam param;
    param.access_token = kind.name;
    param.channel = channel;
    param.count = limit;
    Records records;
    const auto factory = nw::ClassRegistry<nw::Model>::factory(kind.recordClass);
    const nw::ModelClass type = factory ? nw::ModelClass(factory) : DOVuzaTool::modelClassNamed(kind.recordClass);
    QJStatusDatabase::sharedDatabase().forEachCachedStatus(param, 0, [&](std::span<const std::uint8_t> archive) {
        auto record = std::dynamic_pointer_cast<QJModel>(type());
        if (record && record->initWithArchivedDictionary(archive)) records.push_back(std::move(record));
    });
    return records;
}

// Sends the call; success hands the records (after `convert`), failure none.
void serverCall(Wrapper wrapper, const Json& parameters, Completion completion,
                std::function<void(Records&)> convert = nullptr)
{
    // The network state is not checked here, so what happens offline is left to the wrapper.
    // `convert` changes the list before the completion sees it.
    wrapper(
        parameters,
        [completion, convert](std::shared_ptr<QJModel> envelope) {
            Records records = envelope->dataOf<QJModel>();
            if (convert) convert(records);
            deliver(completion, std::move(records));
        },
        [completion](const nw::HttpError&) { deliver(completion, std::nullopt); });
}

// The list rule: online, the server's records (kept when `store`); offline, page 1 from the cache
// and none for other pages.
void listCall(Wrapper wrapper, const Json& parameters, const Kind& kind, const std::string& channel, bool store,
              bool offlineAnswer, std::int64_t limit, Completion completion)
{
    // With offlineAnswer false the refusal comes at once, inside the call; with true the cache is
    // read later on the main queue. The paged calls pass pageIndex == 1 for both flags, so only
    // the page that gets stored is answered from the cache.
    if (!online()) {
        if (!offlineAnswer) return deliver(completion, std::nullopt);
        onMain([kind, channel, limit, completion] { deliver(completion, readCache(kind, channel, limit)); });
        return;
    }
    wrapper(
        parameters,
        [kind, channel, store, keep = rowsToKeep(parameters), completion](std::shared_ptr<QJModel> envelope) {
            Records records = envelope->dataOf<QJModel>();
            // The list is copied for the queued write but its records are shared, so a completion
            // that changes a record can change what is saved. The completion does not wait for the
            // write.
            if (store) onMain([records, kind, channel, keep] { writeCache(records, kind, channel, keep); });
            deliver(completion, std::move(records));
        },
        [completion](const nw::HttpError&) { deliver(completion, std::nullopt); });
}

std::string memberId() { return QJUser::share()->userid; }

// The member's id and name for the comment calls: guests send -1 and "游客".
void addCommenter(Json& parameters)
{
    if (!QJUser::isLogin()) {
        parameters["userid"] = -1;
        parameters["username"] = kGuestName;
        return;
    }
    auto member = QJUser::share();
    // A signed-in member without an id or a name gets the guest's value for that field alone; the
    // id is then the text "-1", where a guest sends a number.
    parameters["userid"] = member->userid.empty() ? std::string("-1") : member->userid;
    parameters["username"] = member->userName.empty() ? std::string(kGuestName) : member->userName;
}

// Channels without a name are left out (with a console line): the channel bar cannot show them,
// and a list of them must not take the place of one it can show.
Records namedChannels(Records records)
{
    // Returning true drops the channel. Cached lists pass through here too, so a cache holding
    // only nameless channels counts as empty and channels() fetches instead.
    std::erase_if(records, [](const std::shared_ptr<QJModel>& channel) {
        if (!QJTool::isEmptyString(channel->valueForKey("mobilecolumnname"))) return false;
        NSLog("Channel list: channel %s has no name and is left out",
              nw::description(channel->valueForKey("mobilecolumnid")).c_str());
        return true;
    });
    return records;
}

// Converts two levels: the topic's "column" array, then each column's "news" array. The inner
// level is done before the columns are moved into the topic.
void convertTopic(QJModel& topic)
{
    auto holder = dynamic_cast<nw::api::NestedRecords*>(&topic);
    if (!holder) return;
    Records columns = recordsOfArray(topic.valueForKey("column"), "QJTopicColumn");
    for (auto& column : columns) nest(*column, "news", "QJTopicNewsItem");
    holder->setNestedRecords("column", std::move(columns));
}

}  // namespace

// ---- channels and lists

void DOVuzaData::channels(Completion completion)
{
    const Json parameters = {{"mobilecolumnid", "1"}};
    // The cache is read first even when online. If it has a channel to show, the completion gets
    // that list and the server's reply only renews the cache for a later call, so the completion
    // is not run twice.
    onMain([parameters, completion] {
        Records cached = namedChannels(readCache(kChannels, kChannels.name));
        if (!cached.empty()) {
            // Queued, so the refresh starts after the cached list has been delivered below.
            onMain([parameters] {
                DOVuzaTool::getNewsCategoryWithParam(
                    parameters,
                    [](std::shared_ptr<QJModel> envelope) {
                        Records records = namedChannels(envelope->dataOf<QJModel>());
                        onMain([records] { writeCache(records, kChannels, kChannels.name); });
                    },
                    nullptr);
            });
            return deliver(completion, std::move(cached));
        }
        DOVuzaTool::getNewsCategoryWithParam(
            parameters,
            [completion](std::shared_ptr<QJModel> envelope) {
                Records records = namedChannels(envelope->dataOf<QJModel>());
                onMain([records] { writeCache(records, kChannels, kChannels.name); });
                deliver(completion, std::move(records));
            },
            [completion](const nw::HttpError&) { deliver(completion, std::nullopt); });
    });
}

void DOVuzaData::newsWithCid(std::int64_t cid, std::int64_t pageIndex, Completion completion)
{
    // Channel 8 sends coulmntype 0 and place 103; channel 12 would send coulmntype 12 and place 0.
    // The cache is keyed by the channel number in both cases.
    const bool headline = cid == kHeadlineChannel;
    const Json parameters = {{"gallery", 2},          {"coulmntype", headline ? 0 : cid}, {"articletype", 0},
                             {"place", headline ? 103 : 0}, {"istop", 0},                 {"iscommend", 0},
                             {"pageSize", 10},        {"pageIndex", pageIndex}};
    // Offline the cache is asked for 10 rows, the page size of the online call; change both
    // together.
    listCall(DOVuzaTool::getNewsListWithParam, parameters, kNews, std::to_string(cid), pageIndex == 1,
             pageIndex == 1, 10, std::move(completion));
}

void DOVuzaData::imagesWithCid(std::int64_t cid, Completion completion)
{
    // There are no pages here, so each successful reply is stored and each offline call reads the
    // cache. Channel 8 sends an empty text as coulmntype with place 102, other channels their
    // number with place 104.
    const bool headline = cid == kHeadlineChannel;
    Json parameters = {{"gallery", 2}, {"place", headline ? 102 : 104}};
    parameters["coulmntype"] = headline ? Json("") : Json(cid);
    listCall(DOVuzaTool::getNewsPictureWithParam, parameters, kFocus, std::to_string(cid), true, true, 0,
             std::move(completion));
}

void DOVuzaData::topWithCid(std::int64_t cid, Completion completion)
{
    // Other channels are answered none at once, without a call. The cache channel "8" below is
    // kHeadlineChannel written as text and must change with it.
    if (cid != kHeadlineChannel) return deliver(completion, std::nullopt);
    const Json parameters = {{"gallery", 2}, {"place", 101}, {"topnum", 3}};
    listCall(DOVuzaTool::getNewsPictureWithParam, parameters, kTopNotice, "8", true, true, 0, std::move(completion));
}

void DOVuzaData::visualWithCid(std::int64_t cid, std::int64_t pageIndex, Completion completion)
{
    // The channel is not sent: cid only picks the cache list the albums are kept in. liveWithCid
    // works the same way.
    const Json parameters = {{"gallery", 2}, {"pageSize", 10}, {"pageIndex", pageIndex}};
    listCall(DOVuzaTool::getNewsVisualWithParam, parameters, kVisual, std::to_string(cid), pageIndex == 1,
             pageIndex == 1, 0, std::move(completion));
}

void DOVuzaData::liveWithCid(std::int64_t cid, std::int64_t pageIndex, Completion completion)
{
    const Json parameters = {{"gallery", 2}, {"pageSize", 10}, {"pageIndex", pageIndex}};
    listCall(DOVuzaTool::getNewsLiveWithParam, parameters, kLive, std::to_string(cid), pageIndex == 1,
             pageIndex == 1, 0, std::move(completion));
}

void DOVuzaData::videoWithPageSize(std::int64_t pageSize, std::int64_t pageIndex, Completion completion)
{
    const Json parameters = {{"pageSize", pageSize}, {"pageIndex", pageIndex}};
    // Videos have no channel, so page 1 goes to the one cache list "0", whatever page size was
    // asked for.
    listCall(DOVuzaTool::getNewsVideoWithParam, parameters, kVideo, "0", pageIndex == 1, pageIndex == 1, 0,
             std::move(completion));
}

void DOVuzaData::newsAdvWithChannelId(std::int64_t channelId, Completion completion)
{
    DOVuzaTool::getNewsListAdvtWithParam(
        {{"adcolumnid", channelId}},
        [completion](std::shared_ptr<QJModel> envelope) {
            Records records = envelope->dataOf<QJModel>();
            // A reply without records is answered as none, since front() needs at least one. Only
            // the first record is passed on, after its two advert arrays have become DOVuzaAdv
            // records.
            if (records.empty()) return deliver(completion, std::nullopt);
            nest(*records.front(), "adlist", "DOVuzaAdv");
            nest(*records.front(), "lunbolist", "DOVuzaAdv");
            deliver(completion, Records{records.front()});
        },
        [completion](const nw::HttpError&) { deliver(completion, std::nullopt); });
}

// ---- article and what hangs on it

void DOVuzaData::newsDetailWithNewsId(std::int64_t newsId, Completion completion)
{
    const bool noPictures = NSUserDefaults::standardUserDefaults().boolForKey("isHavePicture");
    const Json parameters = {{"newsid", newsId}, {"userid", memberId()}};
    onMain([=] {
        // Checked inside the queued block, when the call is about to go out. Offline, an article
        // that is not cached gives an empty list, so callers must test for that as well as for
        // none.
        if (!online()) return deliver(completion, readCache(kDetail, std::to_string(newsId)));
        serverCall(DOVuzaTool::getNewsDetailWithParam, parameters, [noPictures, completion](std::optional<Records> records) {
            if (!records) return deliver(completion, std::nullopt);
            // The bodies are rewritten on the main queue. The lambda is mutable because it owns
            // the records and moves them on at the end; otherwise that move would copy the list.
            onMain([noPictures, completion, records = std::move(*records)]() mutable {
                const std::string placeholder =
                    "file://" + NSBundle::mainBundle().pathForResource("gallery_pic_d", "png");
                for (auto& record : records) {
                    const Json body = record->valueForKey("bodys");
                    if (!body.is_string()) continue;
                    const std::string html = body.get<std::string>();
                    record->setValueForKey(noPictures ? QJTool::htmlWithString(html, false, false, placeholder)
                                                      : QJTool::htmlWithString(html),
                                           "bodys");
                }
                deliver(completion, std::move(records));
            });
        });
    });
}

void DOVuzaData::newsAboutWithNewsId(std::int64_t newsId, std::int64_t pageSize, Completion completion)
{
    const std::string channel = std::to_string(newsId);
    // Handled before listCall so that the offline answer can be delayed; listCall's own offline
    // branch is reached only if the connection goes between the two checks.
    if (!online()) {
        onMain([channel, completion] {
            Records records = readCache(kAbout, channel);
            dispatch_after(kOfflineDelay, dispatch_get_main_queue(),
                           [records, completion] { deliver(completion, records); });
        });
        return;
    }
    listCall(DOVuzaTool::getNewsAboutWithParam, {{"newsid", newsId}, {"rowsnumber", pageSize}}, kAbout, channel, true,
             true, 0, std::move(completion));
}

void DOVuzaData::newsAdvWithNewsId(std::int64_t newsId, Completion completion)
{
    serverCall(DOVuzaTool::getNewsAdvtWithParam, {{"adtype", "detailsleft"}, {"newsid", newsId}, {"userid", memberId()}},
               std::move(completion));
}

void DOVuzaData::newsSupportWithNewsId(std::int64_t newsId, Completion completion)
{
    serverCall(DOVuzaTool::setNewsSupportWithParam, {{"newsid", newsId}, {"userid", memberId()}}, std::move(completion));
}

void DOVuzaData::userCollectWithCollectId(std::int64_t collectId, std::int64_t newsId, std::int64_t type,
                                          const std::string& title, const std::string& image, Completion completion)
{
    // Collecting and sharing use the same server call; ShareCollectType tells them apart, 2 here
    // and 1 in userShareWithCollectId.
    const Json parameters = {{"userid", memberId()}, {"connectid", collectId}, {"connectname", title},
                             {"breviaryimges", image}, {"connecttype", 1},     {"othertype", type},
                             {"aboutnewsid", newsId},  {"ShareCollectType", 2}};
    serverCall(DOVuzaTool::setUserCollectWithParam, parameters, std::move(completion));
}

void DOVuzaData::userCollectWithCollectId(std::int64_t collectId, std::int64_t type, const std::string& title,
                                          const std::string& image, Completion completion)
{
    // Sends newsId as 0. The ids and the type are all plain integers, so the compiler would not
    // notice a swapped order.
    userCollectWithCollectId(collectId, 0, type, title, image, std::move(completion));
}

void DOVuzaData::userShareWithCollectId(std::int64_t collectId, std::int64_t type, const std::string& title,
                                        const std::string& image, Completion completion)
{
    const Json parameters = {{"userid", memberId()},    {"connectid", collectId}, {"connectname", title},
                             {"breviaryimges", image}, {"connecttype", 1},       {"othertype", type},
                             {"ShareCollectType", 1}};
    serverCall(DOVuzaTool::setUserCollectWithParam, parameters, std::move(completion));
}

// ---- albums, special topics, video

void DOVuzaData::visualDetailWithNewsId(std::int64_t newsId, std::int64_t cid, Completion completion)
{
    serverCall(DOVuzaTool::getNewsVisualDetailWithParam, {{"userid", memberId()}, {"newsid", newsId}, {"albumid", cid}},
               std::move(completion));
}

void DOVuzaData::topicWithCollectId(std::int64_t topicId, Completion completion)
{
    const std::string channel = std::to_string(topicId);
    if (!online()) {
        onMain([channel, completion] {
            Records records = readCache(kTopic, channel);
            // Unlike the lists, a topic missing from the cache answers none. A cached topic still
            // has its columns as dictionaries and needs convertTopic like a fresh one.
            if (records.empty()) return deliver(completion, std::nullopt);
            auto topic = records.front();
            convertTopic(*topic);
            dispatch_after(kOfflineDelay, dispatch_get_main_queue(),
                           [topic, completion] { deliver(completion, Records{topic}); });
        });
        return;
    }
    DOVuzaTool::getTopicWithParam(
        {{"projectid", topicId}},
        [channel, completion](std::shared_ptr<QJModel> envelope) {
            Records records = envelope->dataOf<QJModel>();
            onMain([records, channel, completion] {
                // Saving comes before convertTopic so that the cache keeps the plain reply. Both
                // work on the same record, so converting first could change what is archived.
                writeCache(records, kTopic, channel);
                if (records.empty()) return deliver(completion, std::nullopt);
                convertTopic(*records.front());
                deliver(completion, Records{records.front()});
            });
        },
        [completion](const nw::HttpError&) { deliver(completion, std::nullopt); });
}

void DOVuzaData::videoDetailWithVideoId(std::int64_t videoId, Completion completion)
{
    serverCall(DOVuzaTool::getNewsVideoDetailWithParam, {{"videoid", videoId}}, std::move(completion));
}

// ---- comments

void DOVuzaData::newsCommentWithNewsId(std::int64_t newsId, bool isHot, std::int64_t pageSize, std::int64_t pageIndex,
                                       Completion completion)
{
    const Json parameters = {{"newsid", newsId}, {"ishot", isHot}, {"pageSize", pageSize}, {"pageIndex", pageIndex}};
    serverCall(DOVuzaTool::getNewsCommentWithParam, parameters, std::move(completion), [](Records& comments) {
        // One level is converted: a "parentcomment" inside a parent stays as it came.
        for (auto& comment : comments) nest(*comment, "parentcomment", "DOVuzaComment");
    });
}

void DOVuzaData::commentReplyWithNewsId(std::int64_t newsId, std::int64_t commentId, const std::string& content,
                                        Completion completion)
{
    Json parameters = {{"newsid", newsId}, {"headid", commentId}};
    addCommenter(parameters);
    parameters["comment"] = content;
    // The envelope's "verification" says whether the server took the post: a reply it did not take
    // comes as a refusal (the first record's "state" 0) that keeps the server's "msg".
    HHTTPRequest::getParameters(parameters, "set.discuss.list",
                                [completion](const Json& reply, const std::optional<nw::HttpError>& error) {
                                    if (error) return deliver(completion, std::nullopt);
                                    Records records =
                                        QJTool::parse(DOVuzaTool::modelClassNamed("DOVuzaSupport"), reply)
                                            ->dataOf<QJModel>();
                                    // With "verification" 0 and a first record of "state" 1, the
                                    // state becomes 0 and "msg" stays. A reply without records has
                                    // nothing to mark and is delivered as an empty list.
                                    if (nw::integerValue(nw::objectForKey(reply, "verification")) != 1 &&
                                        !records.empty())
                                        records.front()->setValueForKey(0, "state");
                                    deliver(completion, std::move(records));
                                });
}

void DOVuzaData::commentSupportWithCommentId(std::int64_t commentId, Completion completion)
{
    serverCall(DOVuzaTool::setNewsCommentSupportWithParam, {{"commendid", commentId}, {"userid", memberId()}, {"flag", 1}},
               std::move(completion));
}

void DOVuzaData::commentDeleteWithCommentId(std::int64_t commentId, Completion completion)
{
    serverCall(DOVuzaTool::delNewsCommentWithParam, {{"id", commentId}}, std::move(completion));
}

void DOVuzaData::commentReportUserWithCommentId(std::int64_t commentId, std::int64_t reportType,
                                                const std::string& content, Completion completion)
{
    Json parameters = {{"headid", commentId}};
    addCommenter(parameters);
    parameters["comment"] = content;
    parameters["reporttype"] = reportType;
    serverCall(DOVuzaTool::setNewsCommentReportUserWithParam, parameters, std::move(completion));
}

// ---- search

void DOVuzaData::searchKeyWithChannel(std::int64_t, Completion completion)
{
    serverCall(DOVuzaTool::getSearchKeyWithParam, {{"isRecommend", 1}}, std::move(completion));
}

void DOVuzaData::searchNewsWithKey(const std::string& key, std::int64_t pageIndex, Completion completion)
{
    // Asks the same server list as newsWithCid but through serverCall, so search results never
    // land in a channel's cached page.
    serverCall(DOVuzaTool::getNewsListWithParam, {{"searchkey", key}, {"pageSize", 10}, {"pageIndex", pageIndex}},
               std::move(completion));
}

// ---- tips to reporters

void DOVuzaData::reporterAwardListWithPageIndex(std::int64_t pageIndex, Completion completion)
{
    serverCall(DOVuzaTool::getReporterAwardListMeWithParam,
               {{"userid", memberId()}, {"pagesize", 10}, {"pageindex", pageIndex}}, std::move(completion));
}

void DOVuzaData::reporterWeixinPayWithReporterid(std::int64_t reporterId, std::int64_t newsId,
                                                 nw::money::Cents totalFee, Completion completion)
{
    // The fee is held in cents and converted to yuan only as the request is built, so callers must
    // not convert it first.
    serverCall(DOVuzaTool::getWeixinPayWithParam,
               {{"userid", memberId()},
                {"reporterid", reporterId},
                {"newsid", newsId},
                {"total_fee", nw::money::yuanNumber(totalFee)}},
               std::move(completion));
}

void DOVuzaData::reporterAlipayReporterid(std::int64_t reporterId, std::int64_t newsId, nw::money::Cents totalFee,
                                          Completion completion)
{
    // Sends the same fields as the Weixin payment, with the same conversion from cents; keep the
    // two in step.
    serverCall(DOVuzaTool::getAlipayWithParam,
               {{"userid", memberId()},
                {"reporterid", reporterId},
                {"newsid", newsId},
                {"total_fee", nw::money::yuanNumber(totalFee)}},
               std::move(completion));
}
