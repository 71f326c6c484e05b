/*
 * Builds a source item from a plain dictionary; missing or mistyped values leave empty texts and a
 * count of 0.
 */
#include "comments/models/source_item.hpp"

#include "comments/models/record_text.hpp"

namespace nw::comments {

DictionarySourceItem::DictionarySourceItem(const Json& values)
    : sourceid_(textOfValue(values, "sourceid")), title_(textOfValue(values, "title")),
      addtime_(textOfValue(values, "addtime"))
{
    // value() needs an object, hence the test first.
    const Json count = values.is_object() ? values.value("commentcount", Json()) : Json();
    if (count.is_number_integer()) commentcount = count.get<std::int32_t>();
}

}  // namespace nw::comments
