#pragma once
// Runs an outside tool (python3, zip...) for tests that check a standard format against an
// independent implementation.
#include <string>

namespace nw::test {

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output only
};

// Runs `command` through the shell and collects its standard output.
CommandResult runCommand(const std::string& command);

// Quotes a text for the shell (single quotes).
std::string shellQuote(const std::string& text);

}  // namespace nw::test
