// The older citizen-report page's rules: sizes, videos, body, links, typing and call parameters.
#include "news/legacy-article/report_detail_rules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app-kit/share/share_text.hpp"
#include "foundation/tools/html_text.hpp"
#include "news/home/cells/row_look.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"

namespace nw::news::reportdetail {

namespace {

// Turns the loosely typed values of a report record into what the page needs: a text size, video
// positions, an HTML document and request parameters. The functions hold no state of their own;
// only Body carries picture records from one build to the next, through the wrap it inherits. The
// two video functions belong together, since an index handed out by videos is looked up again by
// videoAddress in the same text.
constexpr double kReportSmallest = 13, kReportLargest = 22, kReportDefault = 16;
constexpr CGFloat kReportVideoStep = 155;

using nw::news::recordText;

bool reportHas(const Json& dictionary, const char* key)
{
    const Json* value = objectForKey(dictionary, key);
    return value && !value->is_null() && !(value->is_string() && value->get<std::string>().empty());
}

bool reportAllDigits(const std::string& text)
{
    // At most four digits pass, which keeps the later conversion small. Empty text, a sign or a
    // decimal point fails, so "16.5" ends at the default size.
    return !text.empty() && text.size() <= 4 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

double fontSize(const std::string& fontType)
{
    if (fontType == "超大") return 22;
    if (fontType == "大") return 19;
    if (fontType == "中") return 16;
    if (fontType == "小") return 13;
    if (reportAllDigits(fontType)) {
        const double size = static_cast<double>(integerValue(fontType));
        if (size >= kReportSmallest && size <= kReportLargest) return size;
    }
    return kReportDefault;
}

double pinchedFontSize(double start, double scale)
{
    // Truncation runs towards zero both ways. From 16, a scale of 1.5 gives 2.5, so two steps up
    // and 22; a scale of 0.7 gives -1.5, so one step down and 13.
    const double size = std::min(start + 3 * std::trunc((scale - 1) / 0.2), kReportLargest);
    return size < 14 ? kReportSmallest : size;
}

Videos videos(const std::string& video)
{
    Videos result;
    const auto pieces = componentsSeparatedByString(video, ",");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // "a,,b" yields the indices 0 and 2 and a height of 310. Renumbering them to 0 and 1 would
        // make videoAddress return the empty piece for the second button.
        if (pieces[i].empty()) continue;
        result.indices.push_back(static_cast<long>(i));
        result.height += kReportVideoStep;
    }
    return result;
}

std::string videoAddress(const std::string& video, long index)
{
    const auto pieces = componentsSeparatedByString(video, ",");
    if (index < 0 || static_cast<std::size_t>(index) >= pieces.size()) return {};
    return pieces[static_cast<std::size_t>(index)];
}

std::string Body::build(const std::string& details, double size, bool noPictures)
{
    const std::string body = wrap(details, noPictures);
    char rule[96];
    std::snprintf(rule, sizeof rule, "<style type=\"text/css\">*{font-size:%fpx; } </style>", size);
    return std::string("<style type=\"text/css\">img{width:100%;height:auto;} </style>") + rule + body;
}

Json detailParameters(const Json& dataDictionary, const std::string& memberId)
{
    Json parameters{{"sourceid", recordText(dataDictionary, "sourceid")}};
    if (!memberId.empty()) parameters["userid"] = memberId;
    return parameters;
}

Json replyParameters(const Json& dataDictionary, const std::string& comment, const std::string& memberId,
                     const std::string& memberName)
{
    // Without a member id the name passed in is ignored as well, so a guest does not post under a
    // member's name.
    const bool member = !memberId.empty();
    return Json{{"sourceid", recordText(dataDictionary, "sourceid")},
                {"comment", comment},
                {"userid", member ? memberId : std::string("0")},
                {"username", member ? memberName : std::string("游客")}};
}

Json favouriteParameters(const Json& dataDictionary, const std::string& memberId)
{
    Json parameters{{"userid", memberId}, {"connecttype", 2}};
    // A null or empty "newsId" counts as absent, and "sourceid" then takes its place, so
    // "connectid" is set in either case.
    parameters["connectid"] = reportHas(dataDictionary, "newsId") ? recordText(dataDictionary, "newsId")
                                                                  : recordText(dataDictionary, "sourceid");
    if (reportHas(dataDictionary, "title")) parameters["connectname"] = recordText(dataDictionary, "title");
    if (reportHas(dataDictionary, "image")) parameters["breviaryimges"] = recordText(dataDictionary, "image");
    return parameters;
}

std::string shareText(const std::string& title, const std::string& url)
{
    return title + " " + url + "\n（来自：Tarnwick客户端 " + share::downloadPage() + "）";
}

}  // namespace nw::news::reportdetail
