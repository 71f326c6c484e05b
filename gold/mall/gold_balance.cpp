/*
 * Reads single records and values out of server replies and copies a freshly fetched gold balance
 * into the stored member record.
 */
#include "gold/mall/gold_balance.hpp"

#include "api/requests/tq_http_request.hpp"
#include "api/session/member_session.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/values.hpp"

namespace nw::gold {

std::string recordText(const Json& record, const char* key)
{
    const Json* value = objectForKey(record, key);
    return value && !value->is_null() ? description(*value) : std::string();
}

const Json* firstDataRecord(const Json& reply)
{
    // The result points into `reply` itself, so it may be used only while that Json lives
    // unchanged.
    const Json* data = objectForKey(reply, "data");
    return data && data->is_array() && !data->empty() ? &(*data)[0] : nullptr;
}

void reloadMemberGold(std::function<void(const Json* record)> done)
{
    TQHTTPRequest::post({{"userid", UserInfoToolHB::userLoginID()}}, "get.member.information", "Method",
                        [done = std::move(done)](const Json& reply, const std::optional<HttpError>& error) {
                            const Json* data =
                                error || !TQTool::checkData(reply) ? nullptr : objectForKey(reply, "data");
                            const Json* record =
                                data && !data->empty() && (*data)[0].is_object() ? &(*data)[0] : nullptr;
                            // The member may have signed out while the call was under way; then
                            // nothing is stored, though `done` still gets the record.
                            if (record && TQUser::isLogin()) {
                                // The whole stored record is read, two keys are replaced and it is
                                // written back, so its other fields survive.
                                Json stored = UserInfoToolHB::userLoginInfoDictionary().value_or(Json::object());
                                stored["priceNum"] = integerValue(objectForKey(*record, "priceNum"));
                                stored["HomeGold"] = integerValue(objectForKey(*record, "HomeGold"));
                                api::storeMemberRecord(stored);
                            }
                            // Runs on failure too, with a null record; callers with nothing to do
                            // pass nullptr.
                            if (done) done(record);
                        });
}

}  // namespace nw::gold
