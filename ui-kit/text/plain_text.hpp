#pragma once
// Turning styled text with inline attachments back into the plain text it stands for.
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/attributed_string.hpp"

namespace nw {

// The runs of `styled` in order: plain runs as they are, each attachment run as the text
// `attachmentText` gives for its attachment (empty for none).
std::string plainTextWithAttachments(
    const NSAttributedString& styled,
    const std::function<std::string(const std::shared_ptr<NSTextAttachment>&)>& attachmentText);

}  // namespace nw
