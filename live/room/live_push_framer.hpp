#pragma once
// The live push socket's byte stream cut into messages. The server writes one JSON object per
// message with nothing between, and TCP keeps no boundaries: one read may hold several messages or
// part of one. The framer keeps what was read in one buffer and takes out complete top-level
// objects, braces counted outside strings (a backslash escapes the next character in a string).
//
// - White space between objects is skipped.
// - Other bytes outside an object, up to the next "{" or the end of the read, are one message of
//   their own (the room takes text that is no object as a discussion push).
// - An unfinished object waits for the next read; `pending()` says whether one waits.
// - An unfinished object longer than kLimit bytes overflows: the buffer is dropped and the read
//   reports it (the connection then starts over).
// The scan keeps its place between reads, so each byte is looked at once.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nw::live {

class PushFramer {
public:
    static constexpr std::size_t kLimit = 64 * 1024;

    struct Message {
        std::string text;
        bool object = true;  // false: bytes outside an object
    };
    struct Result {
        std::vector<Message> messages;
        bool overflow = false;
    };

    Result append(std::string_view bytes);
    bool pending() const { return !buffer_.empty(); }
    std::size_t pendingSize() const { return buffer_.size(); }
    void reset();

private:
    std::string buffer_;  // the unfinished object, from its "{"
    int depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
};

enum class PushKind { Host, Discussion };

// What a message asks the room to reload: "dotype" written as text ("%@") is "1" or "2" for new
// host speaks; anything else, an object without "dotype" and text that is no JSON object, for the
// discussion.
PushKind classifyPush(std::string_view message);

}  // namespace nw::live
