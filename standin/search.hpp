#pragma once
// Keyword searches answered from the fixtures' own rows.
//
// A list call that carries a "searchkey" (the news search, the general search's news, goods and
// merchants, the keyword searches of reports, posts and the interaction channel, the mall's goods)
// is answered from every row that the call's fixture files hold (its default answer and each
// rule's answer), one row per id:
// - a row matches when each of the words (split at spaces) occurs in its texts (titles, summaries,
//   details, names: every text field but pictures, addresses and times), ASCII letters in either
//   case; rows whose title holds the words come first, the others after them, each in file order;
// - the mall's goods come in the order asked for instead: "ordertype" 1 the newest first (by goods
//   id), 2 the best-selling ("actualbuynum"), 3 the cheapest, 4 the dearest ("groupprice");
// - only rows of the shape the call answers without the words are taken (a call whose screens read
//   different records keeps them apart), and a "sourcetype" asked for keeps the rows of that kind;
// - the rows are paged as asked ("pageIndex" and "pageSize", any case of their first letter): a
//   page past the last is empty, and "total" counts every match.
// The answer is the envelope the call answers without the words, with these rows as its "data".
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/json.hpp"

namespace nw::standin {

// The answer to a keyword search of `method` from an API's folder; none when the call carries no
// words or its fixtures offer no list.
std::optional<std::string> searchAnswer(const std::filesystem::path& apiFolder, const std::string& method,
                                        const Json& given);

}  // namespace nw::standin
