/*
 * Keeps named counters in an SQLite table, where `last` is the number most recently given.
 * createSequences must run first, as the other two functions write to its table. They also read
 * sqlite_sequence, which SQLite creates with the first AUTOINCREMENT table.
 */
#include "standin/sequence.hpp"

#include "platform/data/database.hpp"
#include "standin/fields.hpp"

namespace nw::standin {

bool createSequences(Database& database)
{
    return database.executeUpdate(
        "CREATE TABLE IF NOT EXISTS sequences (name TEXT PRIMARY KEY, last INTEGER NOT NULL)");
}

// With `first` 1000 and a highest id of 7, the first call stores and returns 1007, the next 1008.
// SQLite needs "WHERE true" to avoid reading ON CONFLICT as a join's ON.
std::optional<long long> nextInSequence(Database& database, const std::string& name, long long first,
                                        const std::string& table)
{
    // One statement takes the number and keeps it: two callers never read the same last.
    const auto rows =
        database.executeQuery("INSERT INTO sequences (name, last) SELECT ?, ? + COALESCE((SELECT MAX(seq) FROM "
                              "sqlite_sequence WHERE name = ?), 0)"
                              " WHERE true ON CONFLICT (name) DO UPDATE SET last = last + 1 RETURNING last",
                              {name, first, table});
    if (rows.empty()) return std::nullopt;
    return fieldInteger(rows.front(), "last");
}

void startSequence(Database& database, const std::string& name, long long first, const std::string& table)
{
    // Stores one less, 1006 in that example, so the next number is 1007. An existing sequence is
    // left untouched.
    database.executeUpdate("INSERT INTO sequences (name, last) SELECT ?, ? - 1 + COALESCE((SELECT MAX(seq) FROM "
                           "sqlite_sequence WHERE name = ?), 0) WHERE true ON CONFLICT (name) DO NOTHING",
                           {name, first, table});
}

}  // namespace nw::standin
