#pragma once
// What the two older detail pages (the older article page and the older citizen-report page)
// share of their rules: the body's picture records and links, what a body link does, the typing
// limit of the comment field and how a call's reply is read.
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::news::olderpage {

// The body's picture tags. Each tag seen in any wrap is recorded once ({"image", "scr",
// "hrefImage"}) and its address appended; every occurrence of each recorded tag (compared ignoring
// case) is wrapped in a link to its address; in no-picture mode the tags become the placeholder
// inside their links. Tags without "src" get no record.
class BodyPictures {
public:
    std::string wrap(const std::string& html, bool noPictures);
    const std::vector<std::string>& addresses() const { return addresses_; }
    const std::vector<Json>& records() const { return records_; }

private:
    std::vector<Json> records_;
    std::vector<std::string> addresses_;
};

// What a tapped body link does: open the image list at a picture's index (the last equal
// address), push the web page for an http(s) address, or nothing.
struct LinkAction {
    enum class Kind { Pictures, Web, Refuse } kind = Kind::Refuse;
    long index = 0;
};
LinkAction linkAction(const std::string& address, const std::vector<std::string>& addresses);

// A change to the comment field: deleting always; inserting while it holds at most 500 characters.
bool acceptsChange(const std::string& fieldText, const std::string& replacement);

// The reply's first record when "data" is a non-empty array of them.
const Json* firstRecord(const Json& reply);
// The alert text of a reply: its "msg", or the no-answer text.
std::string replyMessage(const Json& reply);
// Whether a reply accepted the call ("state" 1).
bool replyAccepted(const Json& reply);

}  // namespace nw::news::olderpage
