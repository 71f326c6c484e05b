/*
 * Computes hex digests through OpenSSL's one-shot call and converts between bytes and Base64 text
 * by shifting bits. Both digests share one helper and differ only in the algorithm passed to it.
 * The encoder looks symbols up in a table while the decoder works them out from character ranges,
 * so the two orders must stay the same.
 */
#include "platform/core/crypto_hash.hpp"

#include <openssl/evp.h>

#include <memory>

namespace nw {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string digestHex(const EVP_MD* type, std::string_view bytes, HexCase hexCase)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A zero return means the digest could not be made; callers then get an empty string instead
    // of 32 or 40 digits.
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &size, type, nullptr)) return {};
    const char* digits = hexCase == HexCase::upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 0x0F];
    }
    return out;
}

int alphabetIndex(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string md5Hex(std::string_view bytes, HexCase hexCase) { return digestHex(EVP_md5(), bytes, hexCase); }

std::string sha1Hex(std::string_view bytes, HexCase hexCase) { return digestHex(EVP_sha1(), bytes, hexCase); }

std::string base64Encode(std::string_view bytes, bool lineBreaks64)
{
    std::string plain;
    plain.reserve((bytes.size() + 2) / 3 * 4);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        plain += kAlphabet[(v >> 18) & 63];
        plain += kAlphabet[(v >> 12) & 63];
        plain += kAlphabet[(v >> 6) & 63];
        plain += kAlphabet[v & 63];
    }
    // The last one or two bytes are padded with zero bits. "M" (0x4D) gives v = 0x4D0000, indexes
    // 19 and 16, hence "TQ==".
    if (std::size_t rest = bytes.size() - i) {
        unsigned v = data[i] << 16;
        if (rest == 2) v |= data[i + 1] << 8;
        plain += kAlphabet[(v >> 18) & 63];
        plain += kAlphabet[(v >> 12) & 63];
        plain += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        plain += '=';
    }
    if (!lineBreaks64) return plain;
    std::string out;
    for (std::size_t at = 0; at < plain.size(); at += 64) {
        if (at) out += "\r\n";
        out.append(plain, at, 64);
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text)
{
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    int symbols = 0;  // alphabet characters read
    int padding = 0;
    for (char c : text) {
        if (c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = alphabetIndex(c);
        if (v < 0 || padding) return std::nullopt;  // unknown character, or data after padding
        // Old bits shift out at the top of the unsigned value harmlessly, as no more than 12
        // pending bits matter.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        ++symbols;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    int tail = symbols % 4;
    // A lone last symbol carries six bits, too few for a byte.
    if (tail == 1) return std::nullopt;
    // Padding may be left out, but if present it must complete the group of four: "TQ" and "TQ=="
    // pass, "TQ=" does not.
    if (padding && (padding > 2 || (tail + padding) % 4 != 0)) return std::nullopt;
    return out;
}

}  // namespace nw
