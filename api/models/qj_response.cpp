/*
 * Gives the reply record its key-to-field table for filling and archiving, and decodes URL-escaped
 * text.
 */
#include "api/models/qj_response.hpp"

#include "platform/core/text.hpp"

const nw::ModelSchema& QJResponse::modelSchema()
{
    // Built once, on first use; QJModel's schema is the parent, so the envelope fields need no
    // entries here.
    static const nw::ModelSchema schema("QJResponse", &QJModel::modelSchema(),
                                        {
                                            nw::property("userid", &QJResponse::userid),
                                            nw::property("state", &QJResponse::state),
                                            nw::property("msg", &QJResponse::msg),
                                            nw::property("recode", &QJResponse::recode),
                                            nw::property("gift", &QJResponse::gift),
                                        });
    return schema;
}

namespace nw {

std::optional<std::string> URLDecodedString(std::string_view text)
{
    // The true makes "+" read as a space.
    return stringByRemovingPercentEncoding(text, true);
}

}  // namespace nw
