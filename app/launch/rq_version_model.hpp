#pragma once
// The newest version the server announces ("get.mobile.version", mobiletype "2", versionsTypy
// "0"). Every launch fetches it and keeps the first record under "VERSION"; the launch compares
// the record the previous fetch stored, so an announcement reaches the member at the second
// launch after it was published.
//
// Versions compare part by part as numbers, a missing part counting as 0: 3.0.1 is older than
// 3.1, 3.10 newer than 3.9.1. A part reads its leading digits ("2b" is 2, "" is 0).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/models/qj_model.hpp"

class RQVersionModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    static constexpr const char* kDefaultsKey = "VERSION";

    std::string urltype;
    std::string versions;  // the newest version
    bool isupdate = false;
    std::int64_t versionid = 0;
    std::string bewrite;  // the alert's text
    std::string name;
    std::string url;  // the download page

    // Fetches and stores the record; the completion gets it, or null on a failure or an empty
    // reply (the stored record then stays).
    static void getMobileVerson(std::function<void(std::shared_ptr<RQVersionModel>)> completion);
    // Whether the running version is older than `versions`.
    static bool needUpdate(const std::string& versions);
    static bool isOlder(const std::string& running, const std::string& announced);
};
