#pragma once
// The reply database of the session-manager class: one SQLite file in Caches named after the
// bundle name ("<CFBundleName>.sqlite") with the table MCData (url, data, savetime). A key holds
// one row; writing a key again replaces its data and time. Reads of a missing or unreadable file
// give empty bytes; failed writes are lost (a console line names the statement, never the data).
//
// The file is opened for each read or write and closed after it; calls are serialised, so any
// thread may use it.
#include <string>

namespace nw::api {

std::string replyDatabasePath();
// The stored bytes of the key (of its last row), or "" when there are none.
std::string cachedReplyData(const std::string& key);
// Inserts the key's row or replaces its data, with the clock's now as savetime.
void saveReplyData(const std::string& bytes, const std::string& key);

}  // namespace nw::api
