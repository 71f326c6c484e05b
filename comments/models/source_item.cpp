#include "comments/models/source_item.hpp"

namespace nw::comments {

namespace {

std::string sourceItemText(const Json& values, const char* key)
{
    auto found = values.is_object() ? values.find(key) : values.end();
    if (!values.is_object() || found == values.end()) return "";
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return found->dump();
    return "";
}

}  // namespace

DictionarySourceItem::DictionarySourceItem(const Json& values)
    : sourceid_(sourceItemText(values, "sourceid")), title_(sourceItemText(values, "title")),
      addtime_(sourceItemText(values, "addtime"))
{
    const Json count = values.is_object() ? values.value("commentcount", Json()) : Json();
    if (count.is_number_integer()) commentcount = count.get<std::int32_t>();
}

}  // namespace nw::comments
