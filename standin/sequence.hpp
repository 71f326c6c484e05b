#pragma once
// Numbers the stand-in gives (orders, exchange codes, writings): from kept sequences, so that a
// number is never given twice.
#include <optional>
#include <string>

namespace nw {
class Database;
}

namespace nw::standin {

// Makes the store's table of sequences; false when the store refuses.
bool createSequences(Database& database);

// The next number of the named sequence, kept in the store: `first` the first time, then one
// above the last given, never the same twice, also after the row it numbered is gone and across
// a restart. A sequence that numbers the rows of an AUTOINCREMENT table starts above the highest
// id that table ever gave (so numbers given before the sequence was kept are not given again).
// None when the store refuses.
std::optional<long long> nextInSequence(Database& database, const std::string& name, long long first,
                                        const std::string& table = {});

// Keeps the named sequence from now on, where it would start (see above), taking no number: rows
// added to `table` after this do not move the numbers it gives.
void startSequence(Database& database, const std::string& name, long long first, const std::string& table);

}  // namespace nw::standin
