#include "platform/core/stored_value.hpp"

#include "platform/core/values.hpp"

#include <bit>
#include <cstring>
#include <limits>

namespace nw {

Json jsonData(Bytes bytes) { return Json::binary(std::move(bytes)); }

Json jsonDate(NSDate date)
{
    double seconds = date.timeIntervalSince1970();
    std::uint64_t raw = std::bit_cast<std::uint64_t>(seconds);
    Bytes bytes(8);
    for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(raw >> (56 - 8 * i));
    return Json::binary(std::move(bytes), kDateSubtype);
}

bool isJsonData(const Json& value) { return value.is_binary() && !value.get_binary().has_subtype(); }

bool isJsonDate(const Json& value)
{
    return value.is_binary() && value.get_binary().has_subtype() && value.get_binary().subtype() == kDateSubtype &&
           value.get_binary().size() == 8;
}

std::optional<Bytes> dataFromJson(const Json& value)
{
    if (!isJsonData(value)) return std::nullopt;
    return static_cast<const Bytes&>(value.get_binary());
}

std::optional<NSDate> dateFromJson(const Json& value)
{
    if (!isJsonDate(value)) return std::nullopt;
    std::uint64_t raw = 0;
    for (std::uint8_t b : value.get_binary()) raw = (raw << 8) | b;
    return NSDate(std::bit_cast<double>(raw));
}

Bytes encodeStoredValue(const Json& value)
{
    // The writer recurses, and a deeper value could not be read back: refuse it.
    if (jsonDepth(value, kMaxStoredDepth) >= kMaxStoredDepth) return {};
    return Json::to_cbor(value);
}

namespace {

// Walks CBOR items without building them, to refuse input whose nesting would make the recursive
// parser go too deep. Anything else that is wrong is left to the parser to find.
bool nestingWithin(std::span<const std::uint8_t> b, std::size_t maxDepth)
{
    constexpr std::uint64_t kOpenEnded = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t> open;  // items still expected by each open container
    std::size_t pos = 0;
    const std::size_t n = b.size();
    for (;;) {
        if (pos >= n) return false;
        const std::uint8_t initial = b[pos++];
        const unsigned major = initial >> 5;
        const unsigned info = initial & 31u;
        bool finished = true;
        if (initial == 0xFF) {
            if (open.empty() || open.back() != kOpenEnded) return false;
            open.pop_back();
        } else {
            std::uint64_t arg = info;
            bool openEnded = false;
            if (info >= 24 && info <= 27) {
                std::size_t size = std::size_t{1} << (info - 24);
                if (n - pos < size) return false;
                arg = 0;
                for (std::size_t i = 0; i < size; ++i) arg = (arg << 8) | b[pos++];
            } else if (info == 31 && major >= 2 && major <= 5) {
                openEnded = true;
            } else if (info > 27) {
                return false;
            }
            switch (major) {
            case 2:
            case 3:
                if (openEnded) {
                    open.push_back(kOpenEnded);
                    finished = false;
                } else {
                    if (arg > n - pos) return false;
                    pos += static_cast<std::size_t>(arg);
                }
                break;
            case 4:
            case 5: {
                if (openEnded) {
                    open.push_back(kOpenEnded);
                    finished = false;
                    break;
                }
                if (arg > n - pos) return false;  // every item takes at least one byte
                std::uint64_t items = major == 5 ? arg * 2 : arg;
                if (items > 0) {
                    open.push_back(items);
                    finished = false;
                }
                break;
            }
            case 6:  // a tag applies to the one item that follows
                open.push_back(1);
                finished = false;
                break;
            default:
                break;
            }
            if (open.size() > maxDepth) return false;
        }
        if (!finished) continue;
        // One item is complete: count it against the containers that hold it.
        for (;;) {
            if (open.empty()) return pos == n;
            if (open.back() == kOpenEnded) break;
            if (--open.back() > 0) break;
            open.pop_back();
        }
    }
}

// Reads the CBOR that encodeStoredValue writes (definite lengths, texts as map keys, whole and
// single or double precision numbers, data with or without a one-byte tag) straight into the tree,
// texts copied in one piece. Anything else, and anything malformed, makes it give up so that the
// general reader below decides; it never accepts what that reader would refuse.
class StoredValueFastReader {
public:
    explicit StoredValueFastReader(std::span<const std::uint8_t> bytes) : b_(bytes) {}

    bool read(Json& out) { return item(out, 0) && pos_ == b_.size(); }

private:
    static constexpr std::size_t kFastDepth = 64;

    bool argument(unsigned info, std::uint64_t& arg) { return nw::readCborArgument(b_, pos_, info, arg); }

    bool bytesOf(std::uint64_t length, const std::uint8_t*& start)
    {
        if (length > b_.size() - pos_) return false;
        start = b_.data() + pos_;
        pos_ += static_cast<std::size_t>(length);
        return true;
    }

    bool item(Json& out, std::size_t depth)
    {
        if (depth > kFastDepth || pos_ >= b_.size()) return false;
        const std::uint8_t initial = b_[pos_++];
        const unsigned major = initial >> 5;
        const unsigned info = initial & 31u;
        std::uint64_t arg = 0;
        const std::uint8_t* start = nullptr;
        switch (major) {
        case 0:
            if (!argument(info, arg)) return false;
            out = arg;
            return true;
        case 1:
            if (!argument(info, arg) || arg > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return false;
            out = -1 - static_cast<std::int64_t>(arg);
            return true;
        case 2:
            if (!argument(info, arg) || !bytesOf(arg, start)) return false;
            out = Json::binary(Bytes(start, start + arg));
            return true;
        case 3:
            if (!argument(info, arg) || !bytesOf(arg, start)) return false;
            out = std::string(reinterpret_cast<const char*>(start), static_cast<std::size_t>(arg));
            return true;
        case 4: {
            if (!argument(info, arg) || arg > b_.size() - pos_) return false;
            out = Json::array();
            auto& items = out.get_ref<Json::array_t&>();
            items.resize(static_cast<std::size_t>(arg));
            for (Json& element : items)
                if (!item(element, depth + 1)) return false;
            return true;
        }
        case 5: {
            if (!argument(info, arg) || arg > b_.size() - pos_) return false;
            out = Json::object();
            auto& members = out.get_ref<Json::object_t&>();
            for (std::uint64_t i = 0; i < arg; ++i) {
                if (pos_ >= b_.size() || (b_[pos_] >> 5) != 3) return false;
                const unsigned keyInfo = b_[pos_++] & 31u;
                std::uint64_t keyLength = 0;
                if (!argument(keyInfo, keyLength) || !bytesOf(keyLength, start)) return false;
                std::string key(reinterpret_cast<const char*>(start), static_cast<std::size_t>(keyLength));
                Json value;
                if (!item(value, depth + 1)) return false;
                // Keys come sorted from the writer, so the end is the right hint; a repeated key
                // keeps its last value, as the general reader does.
                members.insert_or_assign(members.end(), std::move(key), std::move(value));
            }
            return true;
        }
        case 6: {
            // A one-byte tag on data: data with that subtype.
            if (info != 24 || !argument(info, arg)) return false;
            if (pos_ >= b_.size() || (b_[pos_] >> 5) != 2) return false;
            const unsigned dataInfo = b_[pos_++] & 31u;
            std::uint64_t length = 0;
            if (!argument(dataInfo, length) || !bytesOf(length, start)) return false;
            out = Json::binary(Bytes(start, start + length), static_cast<std::uint8_t>(arg));
            return true;
        }
        default:
            break;
        }
        switch (initial) {
        case 0xF4: out = false; return true;
        case 0xF5: out = true; return true;
        case 0xF6: out = nullptr; return true;
        case 0xFA: {
            std::uint64_t raw = 0;
            if (!argument(26, raw)) return false;
            out = static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
            return true;
        }
        case 0xFB: {
            std::uint64_t raw = 0;
            if (!argument(27, raw)) return false;
            out = std::bit_cast<double>(raw);
            return true;
        }
        default:
            return false;
        }
    }

    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<Json> decodeStoredValue(std::span<const std::uint8_t> bytes)
{
    Json fast;
    if (StoredValueFastReader(bytes).read(fast)) return fast;
    if (bytes.empty() || !nestingWithin(bytes, kMaxStoredDepth)) return std::nullopt;
    try {
        Json value = Json::from_cbor(bytes.begin(), bytes.end(), /*strict=*/true, /*allow_exceptions=*/false,
                                     Json::cbor_tag_handler_t::store);
        if (value.is_discarded()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace nw
