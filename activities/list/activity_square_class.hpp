#pragma once
// ActivitySquareClass: one activity of "get.activity.list" (a vote, a sign-up or a survey). A JSON
// null counts as absent; an absent number reads 0. Archived (and copied) under the reply's keys,
// "id" for the activity id; absent texts are left out.
#include <optional>
#include <string>

#include "platform/core/json.hpp"

class ActivitySquareClass {
public:
    // `modelObjectWithDictionary:`; anything but a dictionary gives an empty record.
    static ActivitySquareClass modelObjectWithDictionary(const Json& dictionary);
    Json dictionaryRepresentation() const;
    std::string description() const { return dictionaryRepresentation().dump(); }
    // The archive: the representation's text; unarchiving reads the same keys.
    std::string archived() const { return dictionaryRepresentation().dump(); }
    static ActivitySquareClass unarchived(const std::string& archive);
    bool operator==(const ActivitySquareClass&) const = default;

    double internalBaseClassIdentifier = 0;
    double newsid = 0;
    double type = 0;
    std::optional<std::string> name, jumpurl, stateinfo, images, totalcount, begintime, endtime, surveyDate;
};
