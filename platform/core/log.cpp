/*
 * Turns messages into LogLine records and hands each to a single sink, which gives it to the
 * newest LogCapture or, when there is none, writes it to stderr. NSLog and consolePrint both end
 * in deliverLogLine and differ in whether the line is stamped. Live captures form a linked stack
 * through State::previous, and one mutex guards that stack and the lines the captures hold.
 */
#include "platform/core/log.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/core/run_loop.hpp"
#include "platform/core/values.hpp"

namespace nw {

struct LogCapture::State {
    std::vector<LogLine> lines;
    LogCapture* previous = nullptr;
};

namespace {

std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogCapture* activeCapture = nullptr;  // guarded by logMutex()

std::string stamp(double time)
{
    // Floor rather than truncation keeps the fraction non-negative for times before 1970: -0.25
    // becomes second -1 and 750 ms.
    double whole = std::floor(time);
    auto seconds = static_cast<std::time_t>(whole);
    // The small addend makes up for binary rounding: a fraction that comes out as 344.9999999
    // prints as 345, not 344.
    int millis = static_cast<int>(std::floor((time - whole) * 1000.0 + 1e-6));
    // The addend can lift 999.9999995 to 1000, which would print four digits, so it stays at 999
    // in the same second.
    if (millis > 999) millis = 999;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
    return text;
}

}  // namespace

std::string consoleText(const LogLine& line)
{
    return line.stamped ? stamp(line.time) + " nearwell: " + line.message : line.message;
}

void deliverLogLine(LogLine line)
{
    // Held through the write as well, so lines from several threads don't mix and a capture can't
    // be unlinked while it is being filled.
    std::lock_guard lock(logMutex());
    if (activeCapture) {
        activeCapture->state_->lines.push_back(std::move(line));
        return;
    }
    std::string text = consoleText(line) + '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void consolePrint(std::string_view text)
{
    // Only one newline goes, because delivery adds one back; "a\n\n" still prints a blank line
    // after "a".
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    deliverLogLine(LogLine{RunLoop::main().now(), std::string(text), false});
}

std::string maskSecret(std::string_view secret)
{
    constexpr std::size_t kShown = 4;
    constexpr std::size_t kLongEnough = 16;
    if (secret.size() < kLongEnough) return "****";
    std::size_t from = secret.size() - kShown;
    // Never start inside a UTF-8 sequence.
    while (from < secret.size() && (static_cast<unsigned char>(secret[from]) & 0xC0) == 0x80) ++from;
    // If the last four bytes are the tail of a three-byte character and "abc", only "abc" is
    // shown.
    return "****" + std::string(secret.substr(from));
}

LogCapture::LogCapture() : state_(std::make_unique<State>())
{
    std::lock_guard lock(logMutex());
    state_->previous = activeCapture;
    activeCapture = this;
}

LogCapture::~LogCapture()
{
    {
        std::lock_guard lock(logMutex());
        if (activeCapture == this) {
            activeCapture = state_->previous;
        } else {
            // Destroyed out of order: unlink it from the chain.
            for (LogCapture* c = activeCapture; c; c = c->state_->previous) {
                // With C newest, then B, then A, destroying B makes C point to A, so A receives
                // lines again once C goes.
                if (c->state_->previous == this) {
                    c->state_->previous = state_->previous;
                    break;
                }
            }
        }
    }
}

std::vector<LogLine> LogCapture::lines() const
{
    std::lock_guard lock(logMutex());
    return state_->lines;
}

std::vector<std::string> LogCapture::messages() const
{
    std::lock_guard lock(logMutex());
    std::vector<std::string> out;
    for (const auto& line : state_->lines) out.push_back(line.message);
    return out;
}

bool LogCapture::contains(std::string_view text) const
{
    std::lock_guard lock(logMutex());
    for (const auto& line : state_->lines)
        if (line.message.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear()
{
    std::lock_guard lock(logMutex());
    state_->lines.clear();
}

}  // namespace nw

void NSLogv(const char* format, va_list args)
{
    std::string message = nw::formatv(format, args);
    if (!message.empty() && message.back() == '\n') message.pop_back();
    nw::deliverLogLine(nw::LogLine{nw::RunLoop::main().now(), std::move(message), true});
}

void NSLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NSLogv(format, args);
    va_end(args);
}
