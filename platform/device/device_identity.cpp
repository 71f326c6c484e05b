/*
 * Hands out two identifiers that stay the same between runs, by keeping each in a file of its own,
 * and holds the model name, system version and folder in memory. Both identifiers go through
 * storedValue, which is given a check and a maker for the kind wanted. One mutex guards the
 * in-memory state and the files alike.
 */
#include "platform/device/device_identity.hpp"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <mutex>
#include <span>

#include "platform/core/file_manager.hpp"

namespace nw {
namespace {

struct IdentityState {
    std::filesystem::path folder;
    std::string model = "iPhone";
    std::string systemVersion = "9.3";
};

// Not recursive: folderLocked and the check and maker functions run with it held, so none of them
// may lock it.
std::mutex identityMutex;
IdentityState& identityState()
{
    static IdentityState s;
    return s;
}

std::string randomHex(std::size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    // When the random source fails the result is empty, which makeUUID and storedValue take as the
    // sign to stop.
    if (RAND_bytes(raw.data(), int(raw.size())) != 1) return "";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::filesystem::path folderLocked()
{
    return identityState().folder.empty() ? AppHome::library() / "Keychain" : identityState().folder;
}

// Reads the value stored under `name` when `valid` accepts it, else stores a new one from `make`.
std::string storedValue(const std::string& name, bool (*valid)(const std::string&), std::string (*make)())
{
    // Held from the read to the write, so that two threads asking for a missing value can't each
    // make one and return different identifiers.
    std::lock_guard lock(identityMutex);
    const auto path = folderLocked() / name;
    if (auto bytes = readFile(path)) {
        std::string text(bytes->begin(), bytes->end());
        // The whole file has to match: a serial followed by a line break is 41 characters long,
        // fails the check and is replaced.
        if (valid(text)) return text;
    }
    std::string value = make();
    // An empty value is not written, so the next call tries again.
    if (value.empty()) return value;
    writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(value.data()), value.size()));
    return value;
}

bool validSerial(const std::string& s)
{
    return s.size() == 40 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string makeSerial() { return randomHex(20); }

bool validUUID(const std::string& s)
{
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (s[i] == '-')) return false;
        if (!dash && !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

std::string makeUUID()
{
    std::string hex = randomHex(16);
    if (hex.empty()) return hex;
    hex[12] = '4';                                                    // version 4
    // The digit's low two bits pick the variant: e is 14, 14 & 3 is 2, which gives a, upper-cased
    // below. Index 16 starts the fourth group, as 12 starts the third.
    hex[16] = "89ab"[std::stoi(hex.substr(16, 1), nullptr, 16) & 3];  // RFC 4122 variant
    std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

}  // namespace

std::string DeviceIdentity::serialNumber() { return storedValue("sn", validSerial, makeSerial); }

std::string DeviceIdentity::vendorUUID() { return storedValue("uuid", validUUID, makeUUID); }

std::string DeviceIdentity::model()
{
    std::lock_guard lock(identityMutex);
    return identityState().model;
}

std::string DeviceIdentity::systemVersion()
{
    std::lock_guard lock(identityMutex);
    return identityState().systemVersion;
}

void DeviceIdentity::setModel(const std::string& model)
{
    std::lock_guard lock(identityMutex);
    identityState().model = model;
}

void DeviceIdentity::setSystemVersion(const std::string& version)
{
    std::lock_guard lock(identityMutex);
    identityState().systemVersion = version;
}

void DeviceIdentity::setStorageFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(identityMutex);
    identityState().folder = folder;
}

std::filesystem::path DeviceIdentity::storageFolder()
{
    std::lock_guard lock(identityMutex);
    return folderLocked();
}

void DeviceIdentity::reset()
{
    std::lock_guard lock(identityMutex);
    // Only the memory is reset; the files stay, so identifiers kept in the default folder are
    // found again.
    identityState() = IdentityState{};
}

}  // namespace nw
