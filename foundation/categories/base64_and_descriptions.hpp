#pragma once
// Base64 on data, readable console descriptions of arrays and dictionaries, and read-outs of the
// app's version, build, identifier, language and device model.
//
// The descriptions are for development output: code never prints member records or tokens with
// them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"
#include "platform/core/stored_value.hpp"

namespace NSData_Base64 {

// Standard Base64 ("+", "/"). White space and "=" are skipped wherever they stand. Nothing for a
// text that is not ASCII, holds another character, or ends in a lone character; empty data for
// an empty text or none.
std::optional<nw::Bytes> dataWithBase64EncodedString(std::optional<std::string_view> text);
// Standard Base64 with "=" padding and no line breaks.
std::string base64Encoding(const nw::Bytes& data);

}  // namespace NSData_Base64

class Base64 {
public:
    // Strict decoding: line feeds and carriage-return/line-feed pairs are skipped and at most two
    // "=" may end the text; anything else outside the alphabet, "=" before the end, or a lone
    // final character gives empty data.
    static nw::Bytes decodeString(std::string_view text);
};

namespace NSArray_Log {

// "(\n", "\t<element>,\n" for each element, ")". Texts show as they are, nested arrays and
// dictionaries in the same form.
std::string descriptionWithLocale(const Json& array, const Json& locale = nullptr);

}  // namespace NSArray_Log

namespace NSDictionary_Log {

// "{\n", "\t<key> = <value>;\n" for each entry, "}\n".
std::string descriptionWithLocale(const Json& dictionary, const Json& locale = nullptr);

}  // namespace NSDictionary_Log

namespace NSObject_EXT {

// The bundle's "CFBundleShortVersionString".
std::string ai_version();
// The bundle's "CFBundleVersion" as an integer.
std::int64_t ai_build();
std::string ai_identifier();
// The device's language and region ("zh-CN").
std::string ai_currentLanguage();
// The machine name the kernel reports for the hardware.
std::string ai_deviceModel();

}  // namespace NSObject_EXT
