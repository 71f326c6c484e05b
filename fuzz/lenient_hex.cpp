// Scanned codes and cipher texts from outside: the lenient hex reading, the scanned-code decrypt,
// the raw DES decrypt with any key and vector, the strict hex reader, and the reply side of the
// request cipher.
#include "api/cipher/fb_encryptor_des.hpp"
#include "api/cipher/tq_3des_encrypt.hpp"
#include "fuzz/support.hpp"
#include "platform/core/crypto.hpp"

NW_FUZZ_HEADLESS_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nw::fuzz::Quiet quiet;
    nw::fuzz::Input input(data, size);
    const std::string key(input.piece());
    const std::string iv(input.piece());
    const std::string text(input.rest());

    (void)FBEncryptorDES::dataForHexString(text);
    (void)FBEncryptorDES::decrypt(text, "abcd1234");
    (void)FBEncryptorDES::decrypt(text, key);
    (void)FBEncryptorDES::decryptData(text, key, iv);
    (void)FBEncryptorDES::decryptData(text, key, std::nullopt);
    if (auto bytes = nw::crypto::fromHex(text)) (void)FBEncryptorDES::decryptData(*bytes, key, iv);
    (void)TQ3DESEncrypt::decrypt(text, key);

    // What the client encrypts comes back whole.
    if (auto sealed = FBEncryptorDES::encryptData(text, key, iv)) {
        auto opened = FBEncryptorDES::decryptData(*sealed, key, iv);
        if (!opened || *opened != text) __builtin_trap();
    }
    return 0;
}
