/*
 * Walks a styled string run by run and joins the plain text behind it, asking the caller for the
 * words that stand for each attachment.
 */
#include "ui-kit/text/plain_text.hpp"

#include "platform/core/text.hpp"

namespace nw {

std::string plainTextWithAttachments(
    const NSAttributedString& styled,
    const std::function<std::string(const std::shared_ptr<NSTextAttachment>&)>& attachmentText)
{
    std::string plain;
    styled.enumerateAttributesInRange(NSMakeRange(0, styled.length()),
                                      [&](const NSAttributes& attributes, NSRange range, bool*) {
                                          auto found = attributes.find(NSAttachmentAttributeName);
                                          if (found == attributes.end()) {
                                              // The range counts UTF-16 units, so the run is cut
                                              // from the UTF-16 text and only then converted; the
                                              // same offsets in UTF-8 would be wrong after a
                                              // non-ASCII character.
                                              plain += utf8(styled.utf16().substr(range.location, range.length));
                                              return;
                                          }
                                          const auto* attachment =
                                              std::get_if<std::shared_ptr<NSTextAttachment>>(&found->second);
                                          // A null attachment or a value of another type adds
                                          // nothing, so attachmentText is never called with null.
                                          if (attachment && *attachment) plain += attachmentText(*attachment);
                                      });
    return plain;
}

}  // namespace nw
