#include "api/models/qj_response.hpp"

#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace {

void setText(const Json& dictionary, const char* key, std::string& field)
{
    const Json* value = nw::objectForKey(dictionary, key);
    if (!value || value->is_null()) return;
    if (value->is_string()) {
        field = value->get<std::string>();
    } else if (value->is_number() || value->is_boolean()) {
        field = nw::description(*value);
    }
}

void setInteger(const Json& dictionary, const char* key, std::int64_t& field)
{
    const Json* value = nw::objectForKey(dictionary, key);
    if (!value || value->is_null()) return;
    field = nw::integerValue(value);
}

}  // namespace

std::shared_ptr<QJResponse> QJResponse::modelOfDictionary(const Json& dictionary)
{
    auto model = std::make_shared<QJResponse>();
    if (!dictionary.is_object()) return model;
    setInteger(dictionary, "total", model->total);
    if (const Json* data = nw::objectForKey(dictionary, "data"); data && data->is_array()) model->data = *data;
    setText(dictionary, "error", model->error);
    setText(dictionary, "userid", model->userid);
    setInteger(dictionary, "state", model->state);
    setText(dictionary, "msg", model->msg);
    setInteger(dictionary, "recode", model->recode);
    setText(dictionary, "gift", model->gift);
    return model;
}

Json QJResponse::dictionary() const
{
    Json out = Json::object();
    if (!userid.empty()) out["userid"] = userid;
    if (state != 0) out["state"] = state;
    if (!msg.empty()) out["msg"] = msg;
    if (recode != 0) out["recode"] = recode;
    if (!gift.empty()) out["gift"] = gift;
    return out;
}

namespace nw {

std::optional<std::string> URLDecodedString(std::string_view text)
{
    return stringByRemovingPercentEncoding(text, true);
}

}  // namespace nw
