#pragma once
// Values kept in stores (user defaults, keyed archives): a Json tree in which integers, reals,
// booleans, texts, arrays and dictionaries are the Json kinds, and two more kinds ride on Json's
// binary values:
//   - data (raw bytes): a binary value without a subtype;
//   - a date: a binary value with the subtype kDateSubtype holding the seconds since 1970 as an
//     8-byte big-endian IEEE double.
// encodeStoredValue writes such a tree as CBOR (binary subtypes become CBOR tags) and
// decodeStoredValue reads it back with every kind intact. Decoding never throws: bytes that are
// not a well-formed value give nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/date.hpp"
#include "platform/core/json.hpp"

namespace nw {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kDateSubtype = 100;

Json jsonData(Bytes bytes);
Json jsonDate(NSDate date);
bool isJsonData(const Json& value);
bool isJsonDate(const Json& value);
// The bytes of a data value; nothing for any other kind.
std::optional<Bytes> dataFromJson(const Json& value);
// The date of a date value; nothing for any other kind.
std::optional<NSDate> dateFromJson(const Json& value);

// Empty for a value nested kMaxStoredDepth levels or deeper (one more level may be taken by a
// date's or data's tag), which could not be read back.
Bytes encodeStoredValue(const Json& value);
// Nothing when the bytes are empty, truncated, corrupt, have bytes left over or nest deeper than
// kMaxStoredDepth.
std::optional<Json> decodeStoredValue(std::span<const std::uint8_t> bytes);

constexpr std::size_t kMaxStoredDepth = 256;

// The argument of a CBOR head whose additional information is `info`, read from `bytes` at `pos`
// (which moves past it); false for indefinite or reserved lengths and for bytes that end too soon.
inline bool readCborArgument(std::span<const std::uint8_t> bytes, std::size_t& pos, unsigned info, std::uint64_t& arg)
{
    if (info < 24) {
        arg = info;
        return true;
    }
    if (info > 27) return false;
    const std::size_t size = std::size_t{1} << (info - 24);
    if (bytes.size() - pos < size) return false;
    arg = 0;
    for (std::size_t i = 0; i < size; ++i) arg = (arg << 8) | bytes[pos++];
    return true;
}

}  // namespace nw
