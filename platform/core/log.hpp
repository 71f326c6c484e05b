#pragma once
// The console log. NSLog formats like printf and writes one line to stderr, stamped with the
// clock's time (virtual in tests) in UTC: "2026-12-14 08:00:00.000 nearwell: message".
// nw::consolePrint writes a text as it stands, without a stamp, where code prints to stderr
// directly.
//
// Rule: nothing secret is ever logged. Keys, passwords, tokens, signatures, session ids and
// payment or personal data stay out of log lines; where a line must tell which secret was used,
// log nw::maskSecret(secret) instead of the secret itself.
//
// Tests read what was logged through nw::LogCapture: while one exists, lines go to it instead of
// stderr.
#include <cstdarg>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GNUC__)
#define NW_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define NW_PRINTF_FORMAT(fmt, args)
#endif

void NSLog(const char* format, ...) NW_PRINTF_FORMAT(1, 2);
void NSLogv(const char* format, va_list args) NW_PRINTF_FORMAT(1, 0);

namespace nw {

// Writes `text` to the console as it stands (a newline is added when it has none).
void consolePrint(std::string_view text);

// Keeps nothing of a short secret and at most the last four bytes of a long one (16 bytes or
// more; never part of a character), so that a log line can tell two keys apart without giving
// either away: "****" or "****9f3a".
std::string maskSecret(std::string_view secret);

struct LogLine {
    double time = 0;      // the clock's time when it was logged
    std::string message;  // the text without the stamp and the newline
    bool stamped = true;  // false for consolePrint
};

// The line as the console shows it: stamped ones with the time in UTC and the app's name.
std::string consoleText(const LogLine& line);

// Writes one line to the console, or to the newest capture.
void deliverLogLine(LogLine line);

// Collects every line logged from any thread while it exists; captures nest, the newest one
// receives the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> messages() const;
    // Whether some line contains `text`.
    bool contains(std::string_view text) const;
    void clear();

private:
    friend void deliverLogLine(LogLine line);
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace nw
