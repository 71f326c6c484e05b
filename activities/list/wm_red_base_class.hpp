#pragma once
// The record of one red-envelope grab (the first record of "set.onlineshop.redpackedetail"):
// `state` (1: an envelope was won), `recode` (the amount won in yuan when won, else the grabs left
// today), `msg`, `gift` (the won envelope's last valid day) and `userid`. A JSON null counts as
// absent; an absent number reads 0; numbers and numeric texts alike. The representation gives the
// five keys back, absent ones left out.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

class WMRedBaseClass {
public:
    static std::shared_ptr<WMRedBaseClass> modelObjectWithDictionary(const Json& dictionary);
    // Fills every property from its key; anything but a dictionary leaves the record empty.
    void initWithDictionary(const Json& dictionary);
    Json dictionaryRepresentation() const;
    std::string description() const { return dictionaryRepresentation().dump(); }

    double state = 0, recode = 0, userid = 0;
    std::optional<std::string> msg;
    std::optional<Json> gift;
    // "recode" as it came (an amount is read from it in whole cents).
    Json recodeValue;

private:
    bool hasState_ = false, hasRecode_ = false, hasUserid_ = false;
};
