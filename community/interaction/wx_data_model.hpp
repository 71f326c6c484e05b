#pragma once
// The post of the interaction channel (WXDataModel), filled by key from a record of
// "get.interact.list", and the topic link as the post text label finds it (WXContentLink).
//
// The post carries its text as styled text in which the names of its topics are links: the first
// occurrence of each topic's "topicname" in "details" (literal, case-sensitive; ranges in UTF-16
// units) gets the link colour and the topic's name and id under the two link attributes; the whole
// text is at 15 pt. A later topic's attributes replace an earlier one's on characters they share.
// A post without "details" or "topics" has no styled text (rows show it empty).
//
// Records are shared: the row, its layout, its action bar and the detail hold the same post, so a
// count changed by the action bar shows wherever the post is shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"
#include "platform/graphics/attributed_string.hpp"

namespace nw::interaction {
inline const char* const kTopicLinkText = "InteractionTopicLinkText";
inline const char* const kTopicLinkID = "InteractionTopicLinkID";
// The colour of topic links, answered names and "查看全文".
UIColor linkColor();
// The name shown for an empty author name.
inline const char* const kGuestName = "游客";
inline std::string shownName(const std::string& name) { return name.empty() ? kGuestName : name; }
}  // namespace nw::interaction

class WXDataModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string userid, title, sourceid, username, portrait, addtime;
    Json image;
    std::int64_t sharecount = 0, commentcount = 0, praisecount = 0, isparised = 0;

    // Filled by key, then the styled text built; null for what is no dictionary.
    static std::shared_ptr<WXDataModel> withDictionary(const Json& record);

    const std::optional<std::string>& details() const { return details_; }
    void setDetails(const std::optional<std::string>& details);
    const Json& topics() const { return topics_; }
    void setTopics(const Json& topics);
    // None while "details" or "topics" is unset.
    const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }

    // The picture addresses that are texts, in order.
    std::vector<std::string> images() const;

    // The rule itself: the text with its topics' links, none when either is missing.
    static std::optional<NSAttributedString> matchTopic(const std::optional<std::string>& details, const Json& topics);

private:
    void createAttributedText();
    // Filled by the schema; setDetails and setTopics keep the styled text in step.
    std::optional<std::string> details_;
    Json topics_;
    std::optional<NSAttributedString> attributedText_;
};

// One item of the older generation, as the member's own list gets it: the post's fields with the
// same topic-link rule, its kind ("sourceType": 1 to 3 little-reporter items, 4 a show post) and
// the name of the column it belongs to.
class HuDongModel : public WXDataModel {
    NW_MODEL_SCHEMA
public:
    std::string sourceType, columname;
    // Filled by key, then the styled text built; null for what is no dictionary.
    static std::shared_ptr<HuDongModel> withDictionary(const Json& record);
};

// One topic link of a shown text: its id and name as the text carries them, its range and the
// rectangles it covers in the label.
class WXContentLink {
public:
    std::string ID;
    std::string text;
    NSRange range{};
    std::vector<CGRect> rects;
};

namespace nw::interaction {
// The addresses of a record's "image" that are non-empty texts, in order.
std::vector<std::string> pictureAddresses(const Json& image);
void registerPostRecords();
}  // namespace nw::interaction
