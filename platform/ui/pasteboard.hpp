#pragma once
// The general pasteboard, held in memory for the run (tests start with it empty).
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIPasteboard {
public:
    static std::shared_ptr<UIPasteboard> generalPasteboard();

    // The first string, or none.
    std::optional<std::string> string() const;
    void setString(const std::string& text) { strings = {text}; }
    std::vector<std::string> strings;
    std::optional<std::string> URL;
    // Empties the general pasteboard (between tests).
    static void reset();
};
