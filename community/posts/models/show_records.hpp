#pragma once
// The records of members' show posts: one post (QJShmShowme), the like summary of a post with its
// likers (QJShmSupport), one liker (QJShmSupportItem), one topic (QJShmHottopic) and the reply to
// one picture upload (QJImageResponse). Each is filled from a reply dictionary by exact key ("sourceType"
// fills sourceType, "sourcetype" does not), numbers and numeric texts alike, and archived as its
// own fields' dictionary, which is how the feed cache keeps posts.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"

class QJShmShowme : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t sourceid = 0, sourceType = 0;
    std::string columname, username, title, addtime;
    std::int64_t sharecount = 0, praisecount = 0, commentcount = 0;
    std::string portrait;
    std::int64_t isshared = 0, isparised = 0, userid = 0;
    std::string details;
    Json topics;  // [{"topicid", "topicname"}] in server order
    Json image;   // picture addresses in display order
    std::int64_t settop = 0;

    // The picture addresses that are texts, at most the first nine.
    std::vector<std::string> pictures() const;
    struct Topic {
        std::int64_t id = 0;
        std::string name;
    };
    // The linked topics ("topicid" as a number or a numeric text).
    std::vector<Topic> topicLinks() const;
};

class QJShmSupport : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t commentcount = 0, selfpraise = 0, support = 0;
    Json supportlist;  // liker dictionaries
};

class QJShmSupportItem : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t userid = 0;
    std::string userName, portrait;
};

class QJShmHottopic : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t id = 0;
    std::string title, images, details;
    std::int64_t discusscount = 0;
    std::string addtime, username;
};

class QJImageResponse : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string msg, path, spath;
    std::int64_t state = 0;
};

namespace nw::posts {
constexpr std::size_t kMaxPictures = 9;
void registerShowRecords();
}  // namespace nw::posts
