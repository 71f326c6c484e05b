/*
 * Puts two cipher classes on top of the same DES and MD5 helpers. Text encryption in both goes
 * through encryptParams, which converts to GB18030 and returns hex, while the data methods work on
 * raw bytes with a separate key and vector. Only FBEncryptorDES can decrypt, starting from
 * leniently read hex. Failures come back as an empty string from the text encryption and as none
 * from the optional results.
 */
#include <cctype>

#include "api/cipher/fb_encryptor_des.hpp"
#include "api/cipher/request_signing.hpp"
#include "api/cipher/tq_3des_encrypt.hpp"
#include "platform/core/crypto.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"

namespace {

// CommonCrypto's status codes, as the console lines report them.
constexpr int kCCParamError = -4300;
constexpr int kCCDecodeError = -4304;

// Cuts or zero-fills to exactly 8 bytes: "abc" gains five zero bytes, and "123456789" loses its 9.
std::string eightBytes(std::string_view bytes)
{
    std::string out(bytes.substr(0, 8));
    out.resize(8, '\0');
    return out;
}

std::optional<std::string> desData(bool encrypt, std::string_view input, std::string_view key,
                                   const std::optional<std::string>& iv)
{
    std::string k = eightBytes(key);
    std::string v = eightBytes(iv.value_or(std::string()));
    return encrypt ? nw::crypto::desCbcEncrypt(input, k, v) : nw::crypto::desCbcDecrypt(input, k, v);
}

std::string encryptText(std::string_view text, std::string_view keyString)
{
    // Padding adds at least one byte, so even an empty text encrypts to some hex. An empty result
    // therefore always means failure.
    if (auto params = nw::api::encryptParams(text, keyString)) return *params;
    NSLog("[ERROR] request cipher failed: Params left empty");
    return {};
}

}  // namespace

// ---- TQ3DESEncrypt

std::string TQ3DESEncrypt::encrypt(std::string_view text, std::string_view keyString)
{
    return encryptText(text, keyString);
}

std::string TQ3DESEncrypt::decrypt(const std::optional<std::string>& text, std::string_view)
{
    return text.value_or(std::string());
}

// The same digest as FBEncryptorDES::md5 but in upper case; the two differ as strings, so they
// cannot be swapped where text is compared.
std::string TQ3DESEncrypt::md5(std::string_view text) { return nw::crypto::hexUpper(nw::api::md5OfCString(text)); }

std::optional<std::string> TQ3DESEncrypt::encryptData(std::string_view plain, std::string_view key,
                                                      const std::optional<std::string>& iv)
{
    return desData(true, plain, key, iv);
}

std::string TQ3DESEncrypt::hexStringForData(std::string_view bytes) { return nw::crypto::hexUpper(bytes); }

// ---- FBEncryptorDES

std::string FBEncryptorDES::encrypt(std::string_view text, std::string_view keyString)
{
    return encryptText(text, keyString);
}

std::optional<std::string> FBEncryptorDES::decrypt(std::string_view hexText, std::string_view keyString)
{
    // The key's bytes are used as given, while encrypt converts its key to GB18030 first. For an
    // ASCII key both give the same 8 bytes.
    std::string key = eightBytes(keyString);
    auto plain = decryptData(dataForHexString(hexText), key, key);
    // A wrong key can still produce valid padding by chance, so the text check is a second filter.
    // Text rejected here gets no console line.
    if (!plain || !nw::isValidUTF8(*plain)) return std::nullopt;
    return plain;
}

std::string FBEncryptorDES::md5(std::string_view text) { return nw::crypto::hexLower(nw::api::md5OfCString(text)); }

std::optional<std::string> FBEncryptorDES::encryptData(std::string_view plain, std::string_view key,
                                                       const std::optional<std::string>& iv)
{
    auto out = desData(true, plain, key, iv);
    // The helper gives only a result or none, so the printed status is a fixed code and does not
    // tell causes apart.
    if (!out) NSLog("[ERROR] failed to encrypt|CCCryptoStatus: %d", kCCParamError);
    return out;
}

std::optional<std::string> FBEncryptorDES::decryptData(std::string_view cipher, std::string_view key,
                                                       const std::optional<std::string>& iv)
{
    auto out = desData(false, cipher, key, iv);
    if (!out) NSLog("[ERROR] failed to decrypt| CCCryptoStatus: %d", kCCDecodeError);
    return out;
}

std::string FBEncryptorDES::hexStringForData(std::string_view bytes) { return nw::crypto::hexUpper(bytes); }

std::string FBEncryptorDES::dataForHexString(std::string_view hexText)
{
    auto value = [](char c) -> int {
        // tolower is undefined for negative values, which a plain char above 127 can have, hence
        // the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return 0;
    };
    std::string out;
    out.reserve(hexText.size() / 2 + 1);
    // "4a7" gives the bytes 0x4A and 0x70: the lone 7 becomes a high half. "g1" gives 0x01, as g
    // counts as 0.
    for (std::size_t i = 0; i < hexText.size(); i += 2) {
        int high = value(hexText[i]);
        int low = i + 1 < hexText.size() ? value(hexText[i + 1]) : 0;
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return out;
}
