#pragma once
// The records of a member's person page: one item of the activity stream (RQPersonModel, from
// "get.activestates.list") and one reply under a comment (RQPerComModel, from "get.discuss.list"
// and "get.interact.commentlistv1"). Rows travel between the person screens as the server's
// dictionaries; each reader makes a record from the dictionary when it needs typed fields, so
// keys the records do not declare stay in the dictionaries.
//
// Item kinds ("mainclass"): 1 a comment on a news article, 2 a comment on a show post, 3 a show
// post, 4 an activity.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/models/qj_model.hpp"

class RQPersonModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t mainclass = 0;
    std::string sourceid, userid, username, portrait, title, note;
    Json images;  // picture addresses in order
    std::string addtime;
    std::int64_t commentcount = 0, support = 0, selfpraise = 0, settop = 0;
    std::string subclass;
    std::int64_t articleType = 0, connectid = 0, userlevel = 0;

    // Never null: an empty record for a row that is not a dictionary.
    static std::shared_ptr<RQPersonModel> of(const Json& row);
    // The picture addresses that are texts, in order.
    std::vector<std::string> pictures() const;
    // The first picture's address when it is a non-empty text; "" otherwise.
    std::string firstPicture() const;
};

class RQPerComModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t commentid = 0;
    std::string newsid, headid, userid, username, headname, comment, portrait, discusstime, IPaddress, UserIP;
    std::int64_t support = 0;
    bool ishot = false;

    static std::shared_ptr<RQPerComModel> of(const Json& row);
};

namespace nw::posts {
void registerPersonRecords();
}  // namespace nw::posts
