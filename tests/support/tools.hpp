#pragma once
// Runs an outside tool (python3, zbarimg, qrencode...) so that tests can check files against an
// implementation that is not ours.
#include <string>

namespace nw::test {

struct ToolResult {
    int exitCode = -1;
    std::string output;  // standard output
};

// Runs `command` through the shell; standard error is discarded.
ToolResult runTool(const std::string& command);
// Whether a program is on the PATH.
bool haveTool(const std::string& program);
// Single-quotes a text for the shell.
std::string shellQuote(const std::string& text);

}  // namespace nw::test
