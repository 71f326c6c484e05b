/*
 * Ties each discover list to a request wrapper, fixed parameters and a slot in the feed cache, and
 * sends all four through one template, `disRead`. The template checks the network once: with none
 * it decodes the slot's rows, otherwise it calls the wrapper, which goes through QJDisTool to
 * DOVuzaTool. A successful reply is saved to the same slot, so what the online path stores is what
 * the offline path later reads.
 */
#include "community/square/data/qj_dis_data.hpp"

#include "api/news/dovuza_tool.hpp"
#include "foundation/models/network_probes.hpp"
#include "foundation/stores/qj_status_database.hpp"
#include "news/article/article_records.hpp"
#include "news/home/news_records.hpp"
#include "platform/core/dispatch.hpp"
#include "platform/net/http.hpp"

namespace {

using DisWrapper = void (*)(const Json&, QJTool::Success, QJTool::Failure);

// Where one list keeps its copy: the kind serves as kind and channel.
struct DisSlot {
    // Both texts are bare pointers copied into blocks that run later, so a slot must be built from
    // string literals or other storage that outlives those blocks.
    const char* kind;
    const char* rowKey;
};

// `T` must be the record class the wrapper asks for: all wrappers share one signature, so the
// compiler can't catch a mismatch.
template <class T>
void disRead(DisWrapper wrapper, const Json& parameters, DisSlot slot, QJDisData::Answer<T> completion)
{
    using List = QJDisData::List<T>;
    if (QJNetwork::checkNetworkState() == 0) {
        dispatch_async(dispatch_get_main_queue(), [slot, completion] {
            QJStatusParam param;
            param.access_token = slot.kind;
            param.channel = slot.kind;
            List records;
            // The callback fills the local list by reference, which relies on every row being
            // delivered before this call returns.
            QJStatusDatabase::sharedDatabase().forEachCachedStatus(
                param, 0, [&records](std::span<const std::uint8_t> archive) {
                    auto record = std::make_shared<T>();
                    // A row that fails to decode is skipped, so five stored rows with one
                    // unreadable give four records and no error.
                    if (record->initWithArchivedDictionary(archive)) records.push_back(std::move(record));
                });
            if (completion) completion(std::move(records));
        });
        return;
    }
    wrapper(
        parameters,
        [slot, completion](std::shared_ptr<QJModel> envelope) {
            List records = envelope->dataOf<T>();
            // Copying the list copies only its pointers: a change the completion makes to a record
            // can still reach the cache.
            dispatch_async(dispatch_get_main_queue(), [records, slot] {
                // The kind goes in twice to match `access_token` and `channel` in the offline
                // branch; change both places together.
                QJStatusDatabase::sharedDatabase().saveStatusDictArray(records, slot.kind, slot.kind, slot.rowKey);
            });
            if (completion) completion(records);
        },
        [completion](const nw::HttpError&) {
            // `nullopt` keeps a failed call apart from a reply without records; the error's
            // details are dropped here.
            if (completion) completion(std::nullopt);
        });
}

}  // namespace

const nw::ModelSchema& QJDisPlugin::modelSchema()
{
    // Built once, on the first call, on top of the QJModel schema. "Plugid" is also the row key
    // `disPlugin` passes, so the two texts have to stay equal.
    static const nw::ModelSchema schema("QJDisPlugin", &QJModel::modelSchema(),
                                        {
                                            nw::property("Plugid", &QJDisPlugin::Plugid),
                                            nw::property("isshowhead", &QJDisPlugin::isshowhead),
                                            nw::property("Plugname", &QJDisPlugin::Plugname),
                                            nw::property("Plugaddress", &QJDisPlugin::Plugaddress),
                                            nw::property("Plugdescription", &QJDisPlugin::Plugdescription),
                                            nw::property("Plugstate", &QJDisPlugin::Plugstate),
                                            nw::property("icon", &QJDisPlugin::icon),
                                        });
    return schema;
}

// ---- QJDisTool

void QJDisTool::dataWithParamDict(const Json& paramDict, const std::string& method, const nw::ModelClass& modelClass,
                                  Success success, Failure failure)
{
    DOVuzaTool::dataWithParamDict(paramDict, method, modelClass, std::move(success), std::move(failure));
}

void QJDisTool::getDisAdvtWithParam(const Json& param, Success success, Failure failure)
{
    dataWithParamDict(param, "get.news.picture", nw::modelClass<DOVuzaPicture>(), std::move(success),
                      std::move(failure));
}

void QJDisTool::getDisBroadcastWithParam(const Json& param, Success success, Failure failure)
{
    dataWithParamDict(param, "get.news.picture", nw::modelClass<DOVuzaPicture>(), std::move(success),
                      std::move(failure));
}

void QJDisTool::getDisCategoryWithParam(const Json& param, Success success, Failure failure)
{
    dataWithParamDict(param, "get.nextcolumn.list", nw::modelClass<DOVuzaCategory>(), std::move(success),
                      std::move(failure));
}

void QJDisTool::getDisPluginWithParam(const Json& param, Success success, Failure failure)
{
    dataWithParamDict(param, "get.plug.list", nw::modelClass<QJDisPlugin>(), std::move(success), std::move(failure));
}

// ---- QJDisData

void QJDisData::disAdvOfTop(Answer<DOVuzaPicture> completion)
{
    // This list and `disBroadcast` share method, record class and row key; only the kind keeps
    // their stored copies apart.
    disRead<DOVuzaPicture>(&QJDisTool::getDisAdvtWithParam, {{"gallery", 2}, {"place", 106}}, {"distopadv", "newsid"},
                           std::move(completion));
}

void QJDisData::disBroadcast(Answer<DOVuzaPicture> completion)
{
    disRead<DOVuzaPicture>(&QJDisTool::getDisBroadcastWithParam, {{"gallery", 2}, {"place", 107}, {"topnum", 4}},
                           {"broadcast", "newsid"}, std::move(completion));
}

void QJDisData::disCategory(Answer<DOVuzaCategory> completion)
{
    disRead<DOVuzaCategory>(&QJDisTool::getDisCategoryWithParam, {{"mobilecolumnid", "2"}},
                            {"discolumn", "mobilecolumnid"}, std::move(completion));
}

void QJDisData::disPlugin(Answer<QJDisPlugin> completion)
{
    disRead<QJDisPlugin>(&QJDisTool::getDisPluginWithParam, Json::object(), {"plugin", "Plugid"},
                         std::move(completion));
}

namespace nw::square {

void registerSquareRecords() { nw::registerModelClass<QJDisPlugin>(); }

}  // namespace nw::square
