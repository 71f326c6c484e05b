/*
 * Lists the envelope's mapped properties and archives a model as one dictionary, which decoding
 * feeds back through initWithDictionary.
 */
#include "foundation/models/qj_model.hpp"

#include "platform/core/keyed_archive.hpp"

namespace {
// Encoding and decoding must share this key; changing it cuts off archives already written.
constexpr const char* kDictionaryKey = "dictionary";
}

const nw::ModelSchema& QJModel::modelSchema()
{
    static const nw::ModelSchema schema("QJModel", nullptr, {
        nw::property("total", &QJModel::total),
        nw::property("error", &QJModel::error),
    });
    return schema;
}

void QJModel::encodeWithCoder(NSCoder& coder) const
{
    coder.encodeObject(dictionary(), kDictionaryKey);
}

void QJModel::initWithCoder(const NSCoder& coder)
{
    initWithDictionary(coder.decodeValueForKey(kDictionaryKey));
}
