#pragma once
// A record filled from a reply dictionary, by value: the record's own initWithDictionary reads the
// keys it knows (and leaves the record empty for anything else).
#include "platform/core/json.hpp"

namespace nw {

template <class Record> Record recordOfDictionary(const Json& dictionary)
{
    Record record;
    record.initWithDictionary(dictionary);
    return record;
}

}  // namespace nw
