/*
 * Wraps OpenSSL for DES-CBC and MD5, and converts between bytes and hex text. Both cipher
 * directions go through run, which builds a fresh context per call around one process-wide cipher
 * handle. Cipher and hex-decoding failures come back as nullopt, with no partial output. The
 * digest is raw bytes, so a caller wanting text passes it through a hex function.
 */
#include "platform/core/crypto.hpp"

#include "platform/core/text.hpp"

#include <memory>
#include <mutex>

#include <openssl/evp.h>
#include <openssl/provider.h>

namespace nw::crypto {

namespace {

// OpenSSL 3 keeps single DES in its "legacy" provider. Loading a provider by hand disables the
// implicit default one, so both are loaded, once, for the whole process.
const EVP_CIPHER* desCbc()
{
    // Initialised on the first call, while concurrent first callers wait; a failed fetch leaves
    // null, which later calls get too.
    static EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
    }();
    return cipher;
}

std::optional<std::string> run(bool encrypt, std::string_view input, std::string_view key, std::string_view iv)
{
    // OpenSSL takes the key and IV as bare pointers without lengths, so a shorter view would be
    // read past its end.
    if (key.size() != 8 || iv.size() != 8) return std::nullopt;
    const EVP_CIPHER* cipher = desCbc();
    if (!cipher) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    auto k = reinterpret_cast<const unsigned char*>(key.data());
    auto v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
    // Padding adds at most one 8-byte block: 16 input bytes encrypt to 24, within the 32 allotted
    // here.
    std::string out(input.size() + 16, '\0');
    int written = 0;
    int last = 0;
    auto o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    // When decrypting, this checks and strips the padding, so a wrong key usually fails here.
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::string hex(std::string_view bytes, const char* digits)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0x0F]);
    }
    return out;
}

}  // namespace

std::optional<std::string> desCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv)
{
    return run(true, plain, key, iv);
}

std::optional<std::string> desCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv)
{
    // Padded ciphertext is whole blocks and at least one, since even empty plaintext encrypts to 8
    // bytes.
    if (cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
    return run(false, cipher, key, iv);
}

std::string md5(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string hexUpper(std::string_view bytes) { return hex(bytes, "0123456789ABCDEF"); }

std::string hexLower(std::string_view bytes) { return hex(bytes, "0123456789abcdef"); }

std::optional<std::string> fromHex(std::string_view text)
{
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = nw::hexDigitValue(text[i]);
        int low = nw::hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "4F" this is 4 * 16 + 15 = 79.
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return out;
}

}  // namespace nw::crypto
