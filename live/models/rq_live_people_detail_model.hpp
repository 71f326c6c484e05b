#pragma once
// One host or guest of a live as "get.live.mastersguestlist" describes them: the guests tab shows
// the introduction picture (when there is one) over the introduction text; the other fields are
// kept. Reading follows the other live records (exact keys, null as missing, numbers from numbers
// and numeric texts); the two flags read numbers as non-zero and texts by their first letter after
// blanks, a sign and zeros ("1", "Yes", "true" are set; "no", "0" are not).
//
// The reply may carry the person's password ("mgpass"): the record never reads it, so it is not
// kept, archived, copied or printed.
#include <memory>
#include <string>

#include "platform/data/model.hpp"

class RQLivePeopleDetailModel : public nw::Model {
    NW_MODEL_SCHEMA
public:
    double mgrole = 0;
    std::string mgtime;
    double mgid = 0;
    std::string mgnickname;
    std::string mgname;
    std::string taxis;
    bool allowtoalk = false;
    std::string introduce;
    std::string introimg;
    bool isenable = false;

    static std::shared_ptr<RQLivePeopleDetailModel> modelObjectWithDictionary(const Json& dictionary);
    Json dictionaryRepresentation() const { return dictionary(); }
    std::string description() const { return dictionaryRepresentation().dump(); }
    std::shared_ptr<RQLivePeopleDetailModel> copy() const { return std::make_shared<RQLivePeopleDetailModel>(*this); }
};
