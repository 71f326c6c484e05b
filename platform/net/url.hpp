#pragma once
// Addresses: NSURL with the phone parser's validity rule, its parts, and the escaping helpers the
// request code uses.
//
// Validity: a text is a URL when it is not empty and every byte is printable ASCII other than
// space, '"', '<', '>', '\', '^', '`', '{', '|', '}', and every '%' starts an escape of two hex
// digits. Texts with spaces or raw non-ASCII characters give no URL; escape them first.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/json.hpp"

class NSURL {
public:
    static std::optional<NSURL> URLWithString(std::string_view text);
    // "file://" + the absolute path, escaped; a relative path is taken against the current folder.
    static NSURL fileURLWithPath(std::string_view path);

    const std::string& absoluteString() const { return text_; }
    // The scheme as written, without ':' ("" for a relative address).
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    // -1 when the address names no port.
    int port() const { return port_; }
    // Percent-decoded path ("" when there is none). For "tel:123" the path is "123".
    std::string path() const;
    const std::string& escapedPath() const { return path_; }
    // Raw query after '?', none when there is no '?'. "http://h/?" has an empty query.
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }
    bool isFileURL() const { return scheme_ == "file"; }
    // Query items in order, names and values percent-decoded ('+' stays '+').
    std::vector<std::pair<std::string, std::string>> queryItems() const;
    // The last path component, decoded.
    std::string lastPathComponent() const;

    bool operator==(const NSURL& other) const { return text_ == other.text_; }

private:
    NSURL() = default;
    std::string text_;
    std::string scheme_;
    std::string host_;
    int port_ = -1;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

namespace nw {

// `stringByAddingPercentEscapesUsingEncoding:` with UTF-8: escapes every byte that may not stand
// in a URL (space, non-ASCII, controls, '"<>\^`{|}' and '%' itself when it starts no escape) and
// keeps the reserved characters, so an address stays an address.
std::string addingPercentEscapes(std::string_view text);
// Escapes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~) and `keep`.
std::string percentEncode(std::string_view text, std::string_view keep = "");
// `stringByRemovingPercentEncoding`: none when an escape is malformed or the result is not UTF-8.
std::optional<std::string> removingPercentEncoding(std::string_view text);

// The form encoding of parameters used for query strings and form bodies: names in ascending
// order, "name=value" joined with '&', names and values escaped (everything but unreserved
// characters, '?' and '/'). Numbers are written as text, true/false as 1/0, null as "";
// arrays as "name[]=v" per element, nested objects as "name[key]=v".
std::string formEncode(const Json& parameters);
// Appends `query` to `address`: after '&' when the address already has a query (even an empty
// one, "http://h/?"), else after '?'. An empty query leaves the address as it is.
std::string appendingQuery(std::string_view address, std::string_view query);
// Splits "a=1&b=2" into decoded pairs ('+' as space when `plusAsSpace`).
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query, bool plusAsSpace = false);
// The address without the query items whose name is one of `names` (and without the '?' or '&'
// that led them); the other items keep their order and text, a fragment stays at the end.
std::string withoutQueryItems(std::string_view address, std::initializer_list<std::string_view> names);

}  // namespace nw
