#pragma once
// The rules of the older citizen-report page kept apart from its views: the text size from
// "font_type" and a pinch, the video buttons, the body document (its picture records persist
// between builds), what a body link does, the typing limit and the call parameters.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "news/legacy-article/older_page_rules.hpp"
#include "platform/core/json.hpp"
#include "platform/graphics/geometry.hpp"

namespace nw::news::reportdetail {

// "超大" 22, "大" 19, "中" 16, "小" 13; digits give that size when it lies within 13...22; else 16.
double fontSize(const std::string& fontType);
// A pinch from `start` at `scale`: start + 3 per whole 0.2 of scale away from 1, at most 22; a
// result below 14 becomes 13.
double pinchedFontSize(double start, double scale);

// The video buttons of a comma-separated "video" text: the index of each non-empty piece (empty
// pieces keep their place) and the height they take, 155 each.
struct Videos {
    std::vector<long> indices;
    CGFloat height = 0;
};
Videos videos(const std::string& video);
// The address of the video button with that index; "" when there is none.
std::string videoAddress(const std::string& video, long index);

// The body as the web view loads it: the picture rule, the font rule, then the body with its
// pictures wrapped (their records persist between builds).
class Body : public olderpage::BodyPictures {
public:
    std::string build(const std::string& details, double size, bool noPictures);
};

using olderpage::acceptsChange;
using olderpage::firstRecord;
using olderpage::LinkAction;
using olderpage::linkAction;
using olderpage::replyAccepted;
using olderpage::replyMessage;

// "get.source.detial", "set.source.reply" and "set.member.collection" parameters; an empty
// member id is a guest.
Json detailParameters(const Json& dataDictionary, const std::string& memberId);
Json replyParameters(const Json& dataDictionary, const std::string& comment, const std::string& memberId,
                     const std::string& memberName);
Json favouriteParameters(const Json& dataDictionary, const std::string& memberId);
// The share text of a report.
std::string shareText(const std::string& title, const std::string& url);

}  // namespace nw::news::reportdetail
