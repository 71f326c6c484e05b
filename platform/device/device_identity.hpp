#pragma once
// Who this device is: a stable serial ("sn": 40 lower-case hex digits), a vendor UUID, the model
// name and the system version.
//
// The serial and the UUID are made once from random bytes and kept in files of a folder that
// stands for the phone's keychain, so that they survive a reinstall of the app: by default
// "Keychain" under the home's Library folder; a run may point it elsewhere. A stored value that is
// damaged is replaced by a new one.
#include <filesystem>
#include <string>

namespace nw {

class DeviceIdentity {
public:
    static std::string serialNumber();
    // "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX", upper-case, as the vendor identifier reads.
    static std::string vendorUUID();
    // "iPhone" unless a run says otherwise.
    static std::string model();
    static std::string systemVersion();
    static void setModel(const std::string& model);
    static void setSystemVersion(const std::string& version);

    static void setStorageFolder(const std::filesystem::path& folder);
    static std::filesystem::path storageFolder();
    static void reset();
};

}  // namespace nw
