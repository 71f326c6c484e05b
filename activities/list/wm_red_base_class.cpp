/*
 * Reads a grab record from JSON and writes it back. initWithDictionary clears the object first, so
 * a refill keeps nothing old, and raises a flag for each number it finds. dictionaryRepresentation
 * goes by those flags, not by the values, so a 0 that was sent is written out while an absent
 * number is not.
 */
#include "activities/list/wm_red_base_class.hpp"

#include "platform/core/values.hpp"

std::shared_ptr<WMRedBaseClass> WMRedBaseClass::modelObjectWithDictionary(const Json& dictionary)
{
    auto record = std::make_shared<WMRedBaseClass>();
    record->initWithDictionary(dictionary);
    return record;
}

void WMRedBaseClass::initWithDictionary(const Json& dictionary)
{
    *this = WMRedBaseClass();
    if (!dictionary.is_object()) return;
    auto present = [&](const char* key) -> const Json* {
        const Json* value = nw::objectForKey(dictionary, key);
        return value && !value->is_null() ? value : nullptr;
    };
    if (const Json* value = present("state")) state = nw::doubleValue(value), hasState_ = true;
    if (const Json* value = present("recode")) recode = nw::doubleValue(value), recodeValue = *value, hasRecode_ = true;
    if (const Json* value = present("userid")) userid = nw::doubleValue(value), hasUserid_ = true;
    if (const Json* value = present("msg")) msg = nw::description(value);
    if (const Json* value = present("gift")) gift = *value;
}

// The numbers go out as doubles whatever form they came in: a "recode" sent as the text "5" comes
// back as a number.
Json WMRedBaseClass::dictionaryRepresentation() const
{
    Json out = Json::object();
    if (hasState_) out["state"] = state;
    if (hasRecode_) out["recode"] = recode;
    if (hasUserid_) out["userid"] = userid;
    if (msg) out["msg"] = *msg;
    if (gift) out["gift"] = *gift;
    return out;
}
