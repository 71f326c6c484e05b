#pragma once
// The data facade of the news module. Every operation takes its arguments and one completion,
// and calls the completion once (when it is set) with the records, or none when the call failed
// or there is nothing to give. Records are QJModel objects of the class each call names (see
// DOVuzaTool). Completions and all feed-cache work run on the main queue.
//
// Feed cache (QJStatusDatabase, table "t_status"): the list calls keep their first page under a
// kind and a channel and answer it when there is no network (QJNetwork::checkNetworkState() == 0):
//
//   kind          channel        record           id key           written            offline read
//   newschannel   "newschannel"  DOVuzaCategory   mobilecolumnid   every reply        always first
//   news          channel id     DOVuza           newsid           page 1             page 1, 10 rows
//   focusfigure   channel id     DOVuzaPicture    newsid           every reply        all rows
//   topnotice     "8"            DOVuzaPicture    newsid           every reply        all rows
//   visual        channel id     DOVuzaVisual     albumId          page 1             page 1
//   live          channel id     DOVuzaLive       LiveID           page 1             page 1
//   video         "0"            DOVuzaVideo      videoid          page 1             page 1
//   aboutnews     article id     DOVuza           newsid           every reply        all rows, 0.5 s
//   topic         topic id       QJTopic          projectid        every reply        first row, 0.5 s
//   newsdetail    article id     DOVuzaDetail     (never written)                     all rows
//
// A list keeps at most the page size its call asked for ("pageSize", "rowsnumber", "topnum"), and
// never more than 100 rows, whatever the reply holds. Only a reply that brings records replaces
// what is kept: a failed call, a reply that is no envelope with a "data" array ({"data": null},
// {}, a page of HTML, an array: the completion gets none) and an empty page (the completion gets
// no records) leave the cached copy as it was, for every kind alike.
//
// Offline beyond page 1 the completion gets none at once, before the call returns; so do the top
// notices of any channel but 8. Channels are answered from the cache whenever it holds any; the
// server's list then only rewrites the cache for the next call. A channel without a name
// ("mobilecolumnname" empty or blank) is left out of every channel list, cached or given, with a
// console line: the channel bar cannot show it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "foundation/tools/money.hpp"

class DOVuzaData {
public:
    using Records = std::vector<std::shared_ptr<QJModel>>;
    using Completion = std::function<void(std::optional<Records> records)>;

    // ---- channels and lists
    static void channels(Completion completion);
    static void newsWithCid(std::int64_t cid, std::int64_t pageIndex, Completion completion);
    static void imagesWithCid(std::int64_t cid, Completion completion);
    static void topWithCid(std::int64_t cid, Completion completion);
    static void visualWithCid(std::int64_t cid, std::int64_t pageIndex, Completion completion);
    static void liveWithCid(std::int64_t cid, std::int64_t pageIndex, Completion completion);
    static void videoWithPageSize(std::int64_t pageSize, std::int64_t pageIndex, Completion completion);
    // One DOVuzaListAdv whose "adlist" and "lunbolist" hold DOVuzaAdv records; none without a record.
    static void newsAdvWithChannelId(std::int64_t channelId, Completion completion);

    // ---- article and what hangs on it
    // Bodies rewritten by the picture setting ("isHavePicture"): on, every picture shows the local
    // placeholder and nothing is a link; off, every picture is a link to itself.
    static void newsDetailWithNewsId(std::int64_t newsId, Completion completion);
    static void newsAboutWithNewsId(std::int64_t newsId, std::int64_t pageSize, Completion completion);
    static void newsAdvWithNewsId(std::int64_t newsId, Completion completion);
    static void newsSupportWithNewsId(std::int64_t newsId, Completion completion);
    static void userCollectWithCollectId(std::int64_t collectId, std::int64_t newsId, std::int64_t type,
                                         const std::string& title, const std::string& image, Completion completion);
    static void userCollectWithCollectId(std::int64_t collectId, std::int64_t type, const std::string& title,
                                         const std::string& image, Completion completion);
    static void userShareWithCollectId(std::int64_t collectId, std::int64_t type, const std::string& title,
                                       const std::string& image, Completion completion);

    // ---- albums, special topics, video
    static void visualDetailWithNewsId(std::int64_t newsId, std::int64_t cid, Completion completion);
    // One QJTopic whose "column" holds QJTopicColumn records, each with its "news" as QJTopicNewsItem.
    static void topicWithCollectId(std::int64_t topicId, Completion completion);
    static void videoDetailWithVideoId(std::int64_t videoId, Completion completion);

    // ---- comments (each comment's "parentcomment" as DOVuzaComment records, one level deep)
    static void newsCommentWithNewsId(std::int64_t newsId, bool isHot, std::int64_t pageSize, std::int64_t pageIndex,
                                      Completion completion);
    static void commentReplyWithNewsId(std::int64_t newsId, std::int64_t commentId, const std::string& content,
                                       Completion completion);
    static void commentSupportWithCommentId(std::int64_t commentId, Completion completion);
    // The reply's records (DOVuzaSupport: a non-zero "state" of the first one means deleted); none on
    // failure.
    static void commentDeleteWithCommentId(std::int64_t commentId, Completion completion);
    static void commentReportUserWithCommentId(std::int64_t commentId, std::int64_t reportType,
                                               const std::string& content, Completion completion);

    // ---- search
    static void searchKeyWithChannel(std::int64_t channel, Completion completion);
    static void searchNewsWithKey(const std::string& key, std::int64_t pageIndex, Completion completion);

    // ---- tips to reporters
    static void reporterAwardListWithPageIndex(std::int64_t pageIndex, Completion completion);
    // The order parameters of a tip; "total_fee" travels as a number in yuan written from the
    // cents (880 → 8.8). These calls never touch a reply cache.
    static void reporterWeixinPayWithReporterid(std::int64_t reporterId, std::int64_t newsId, nw::money::Cents totalFee,
                                                Completion completion);
    static void reporterAlipayReporterid(std::int64_t reporterId, std::int64_t newsId, nw::money::Cents totalFee,
                                         Completion completion);
};
