// A reply body from the news server, taken the whole way the client takes it: the transport's
// reply, the JSON read and the envelope check, then the records the news facade makes (lists,
// article, topic with its columns, album, comments, ads), the feed cache they are written to, the
// action-reply record, the newer envelope model and the member record kept in the settings.
#include "api/models/qj_response.hpp"
#include "api/news/dovuza_data.hpp"
#include "api/requests/api_request_layer.hpp"
#include "api/requests/request_support.hpp"
#include "api/session/member_session.hpp"
#include "comments/models/dovuza_comment.hpp"
#include "foundation/models/rq_model.hpp"
#include "fuzz/support.hpp"
#include "news/article/article_records.hpp"
#include "news/home/news_records.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/net/scripted_transport.hpp"

namespace {

void keep(const std::optional<DOVuzaData::Records>& records)
{
    if (!records) return;
    for (const auto& record : *records) {
        (void)record->description();
        (void)NSKeyedArchiver::archivedDataWithRootObject(record);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nw::fuzz::headless();
    nw::registerModelClass<QJResponse>();
    nw::news::registerHomeRecords();
    nw::news::registerArticleRecords();
    nw::comments::registerCommentRecords();
    nw::api::registerRequestLayer();
    NSUserDefaults::standardUserDefaults().setBool(true, nw::api::kIsLoginKey);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    const std::string body(reinterpret_cast<const char*>(data), size);
    auto& transport = nw::fuzz::headless();
    transport.setFallback(nw::ScriptedTransport::Reply::text(body, "application/json"));
    transport.clearRecord();

    DOVuzaData::channels(keep);
    DOVuzaData::newsWithCid(3, 1, keep);
    DOVuzaData::imagesWithCid(8, keep);
    DOVuzaData::newsDetailWithNewsId(42, keep);
    DOVuzaData::topicWithCollectId(7, keep);
    DOVuzaData::visualDetailWithNewsId(5, 2, keep);
    DOVuzaData::newsCommentWithNewsId(42, true, 10, 1, keep);
    DOVuzaData::newsAdvWithChannelId(3, keep);
    RQModel::postParames<RQPictureModel>(Json{{"a", 1}}, "get.picture.list",
                                         [](std::vector<std::shared_ptr<RQPictureModel>> models, auto) {
                                             for (const auto& model : models) (void)model->description();
                                         });
    nw::fuzz::settle();

    // The older request classes read the same body themselves.
    Json reply = nw::api::parseReply(body);
    (void)QJResponse::modelOfDictionary(reply)->description();
    if (reply.is_object() && reply.contains("data") && reply["data"].is_array() && !reply["data"].empty() &&
        reply["data"][0].is_object()) {
        nw::api::storeMemberRecord(reply["data"][0]);
        if (auto member = TQUser::sharedUser()) (void)member->description();
        (void)UserInfoToolHB::userName();
        nw::fuzz::settle();
    }
    return 0;
}
