/*
 * Runs a command line through popen, gathers what it prints and its exit code, and builds the PATH
 * lookup on the same call.
 */
#include "tests/support/tools.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace nw::test {

ToolResult runTool(const std::string& command)
{
    ToolResult result;
    const std::string full = command + " 2>/dev/null";
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // Ended by a signal, the shell leaves -1, as a failed popen does.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool haveTool(const std::string& program)
{
    return runTool("command -v " + shellQuote(program) + " >/dev/null").exitCode == 0;
}

std::string shellQuote(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        // A quote closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

}  // namespace nw::test
