// The JSON reader and what is built on a read value: the conversions of numbers and texts, the
// "%@" text, the writer, model properties, stored values and keyed archives read back from files.
// The first byte picks how the rest is read; every way runs on every input.
#include <span>

#include "fuzz/support.hpp"
#include "platform/core/keyed_archive.hpp"
#include "platform/core/stored_value.hpp"
#include "platform/core/values.hpp"
#include "platform/data/model.hpp"

namespace {

void convert(const Json& value)
{
    (void)nw::integerValue(value);
    (void)nw::intValue(value);
    (void)nw::doubleValue(value);
    (void)nw::floatValue(value);
    (void)nw::boolValue(value);
    (void)nw::description(value);
    for (auto kind : {nw::PropertyKind::Text, nw::PropertyKind::OptionalText, nw::PropertyKind::Integer,
                      nw::PropertyKind::Real, nw::PropertyKind::Boolean, nw::PropertyKind::Value})
        for (auto nulls : {nw::NullValues::Empty, nw::NullValues::Absent}) (void)nw::convertForProperty(kind, value, nulls);
}

void useValue(const Json& value)
{
    convert(value);
    (void)NSJSONSerialization::dataWithJSONObject(value);
    (void)NSJSONSerialization::dataWithJSONObject(value, NSJSONWritingPrettyPrinted);
    if (value.is_object() || value.is_array()) {
        for (const auto& element : value) convert(element);
    }
    auto archived = NSKeyedArchiver::archivedDataWithRootValue(value);
    (void)NSKeyedUnarchiver::unarchiveValueWithData(archived);
}

}  // namespace

NW_FUZZ_HEADLESS_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Texts as numbers and flags.
    (void)nw::integerValue(text);
    (void)nw::intValue(text);
    (void)nw::doubleValue(text);
    (void)nw::floatValue(text);
    (void)nw::boolValue(text);
    convert(Json(std::string(text)));

    // The one reader of JSON text in the client: a value or none.
    if (auto value = NSJSONSerialization::JSONObjectWithData(text)) useValue(*value);

    // Stored values and archives as files hold them.
    std::span<const std::uint8_t> bytes(data, size);
    if (auto stored = nw::decodeStoredValue(bytes)) useValue(*stored);
    (void)NSKeyedUnarchiver::unarchiveValueWithData(bytes);
    (void)NSKeyedUnarchiver::unarchiveObjectWithData(bytes);
    (void)NSKeyedUnarchiver::unarchiveObjectArrayWithData(bytes);
    return 0;
}
