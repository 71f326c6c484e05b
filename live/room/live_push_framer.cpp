/*
 * Cuts a byte stream into JSON object texts and sorts a finished text by its "dotype". append()
 * carries the brace depth, the string state and the partial text from one call to the next, so
 * reads must come in their arrival order, and reset() has to run before the bytes of a new stream
 * go in. classifyPush() keeps no state and takes one message already cut out.
 */
#include "live/room/live_push_framer.hpp"

#include "platform/core/values.hpp"

namespace nw::live {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

PushFramer::Result PushFramer::append(std::string_view bytes)
{
    Result result;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (depth_ == 0) {
            // Between objects.
            const char c = bytes[i];
            if (isBlank(c)) {
                ++i;
                continue;
            }
            if (c != '{') {
                std::size_t end = bytes.find('{', i);
                if (end == std::string_view::npos) end = bytes.size();
                // Stray text is not kept between reads: split over two reads it gives two
                // messages. Blanks before the next "{" stay in it.
                result.messages.push_back({std::string(bytes.substr(i, end - i)), false});
                i = end;
                continue;
            }
            depth_ = 1;
            inString_ = escaped_ = false;
            buffer_.assign(1, '{');
            ++i;
            continue;
        }
        // Inside an object: copy up to its closing brace or the end of the read.
        const std::size_t start = i;
        // For {"a":"}"} the quoted brace leaves depth_ at 1 and the last one brings it to 0. The
        // loop then stops just past that brace, and the outer loop goes on with the next object of
        // the same read.
        for (; i < bytes.size() && depth_ > 0; ++i) {
            const char c = bytes[i];
            if (inString_) {
                if (escaped_) escaped_ = false;
                else if (c == '\\') escaped_ = true;
                else if (c == '"') inString_ = false;
            } else if (c == '"') {
                inString_ = true;
            } else if (c == '{') {
                ++depth_;
            } else if (c == '}') {
                --depth_;
            }
        }
        buffer_.append(bytes.substr(start, i - start));
        if (depth_ == 0) {
            result.messages.push_back({std::move(buffer_), true});
            // A moved-from string has no specified content, so pending() relies on this clear.
            buffer_.clear();
        } else if (buffer_.size() > kLimit) {
            // Here the read is used up, and objects completed earlier in it are still returned. An
            // object that closes within the read is delivered whatever its size.
            reset();
            result.overflow = true;
            return result;
        }
    }
    return result;
}

void PushFramer::reset()
{
    buffer_.clear();
    depth_ = 0;
    inString_ = escaped_ = false;
}

PushKind classifyPush(std::string_view message)
{
    auto json = NSJSONSerialization::JSONObjectWithData(message);
    if (!json || !json->is_object()) return PushKind::Discussion;
    auto found = json->find("dotype");
    if (found == json->end()) return PushKind::Discussion;
    const std::string text = description(*found);
    return text == "1" || text == "2" ? PushKind::Host : PushKind::Discussion;
}

}  // namespace nw::live
