/*
 * Converts an activity between JSON and a typed record through two tables that pair each key with
 * a member. Reading and writing loop over the same tables, so a field added to one of them is
 * handled in both directions, and a field left out is lost from the archive as well.
 */
#include "activities/list/activity_square_class.hpp"

#include "platform/core/values.hpp"

namespace {
namespace activity_square_class_local {
// Pairs a reply key with the text member it fills; the pointer to member lets one loop serve every
// text.
struct TextField {
    const char* key;
    std::optional<std::string> ActivitySquareClass::*field;
};
constexpr TextField kActivitySquareClassTexts[] = {
    {"name", &ActivitySquareClass::name},           {"jumpurl", &ActivitySquareClass::jumpurl},
    {"stateinfo", &ActivitySquareClass::stateinfo}, {"images", &ActivitySquareClass::images},
    {"totalcount", &ActivitySquareClass::totalcount}, {"begintime", &ActivitySquareClass::begintime},
    {"endtime", &ActivitySquareClass::endtime},     {"surveyDate", &ActivitySquareClass::surveyDate},
};
struct NumberField {
    const char* key;
    double ActivitySquareClass::*field;
};
constexpr NumberField kActivitySquareClassNumbers[] = {
    {"id", &ActivitySquareClass::internalBaseClassIdentifier},
    {"newsid", &ActivitySquareClass::newsid},
    {"type", &ActivitySquareClass::type},
};
}  // namespace activity_square_class_local
using namespace activity_square_class_local;
}  // namespace

ActivitySquareClass ActivitySquareClass::modelObjectWithDictionary(const Json& dictionary)
{
    ActivitySquareClass record;
    if (!dictionary.is_object()) return record;
    for (const auto& [key, field] : kActivitySquareClassNumbers) {
        const Json* value = nw::objectForKey(dictionary, key);
        // Skipping absent and null values leaves the member's default, 0 for a number and no value
        // for a text.
        if (value && !value->is_null()) record.*field = nw::doubleValue(value);
    }
    for (const auto& [key, field] : kActivitySquareClassTexts) {
        const Json* value = nw::objectForKey(dictionary, key);
        if (value && !value->is_null()) record.*field = nw::description(value);
    }
    return record;
}

Json ActivitySquareClass::dictionaryRepresentation() const
{
    Json dictionary = Json::object();
    for (const auto& [key, field] : kActivitySquareClassNumbers) dictionary[key] = this->*field;
    // Tests whether a text is present, not whether it has content, so an empty string is still
    // written and survives a round trip. Numbers are always written, 0 included.
    for (const auto& [key, field] : kActivitySquareClassTexts)
        if (this->*field) dictionary[key] = *(this->*field);
    return dictionary;
}

ActivitySquareClass ActivitySquareClass::unarchived(const std::string& archive)
{
    // Text that can't be parsed becomes a JSON null, which isn't an object and so gives an empty
    // record.
    return modelObjectWithDictionary(NSJSONSerialization::JSONObjectWithData(archive).value_or(Json()));
}
