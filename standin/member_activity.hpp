#pragma once
// What members did, as the pages that list it show it, read from the writings the state keeps
// (state.hpp: comments, posts, and the votes, surveys and sign-ups the activity pages took):
// - "个人动态" ("get.activestates.list"): the member's own comments on articles (kind 1), comments
//   on posts (2), show posts (3) and activities (4), newest first, a page at a time, each row with
//   what its detail page opens by (a comment's article or post in "subclass", an article's type
//   and album; an activity's page in "url"); asked with "sourceid" and "mainclassid", that item
//   alone; the detail page of a comment or an activity of these shows its own likes and replies;
// - "我的评论" ("get.member.commentlist" direction 2): the member's comments on articles and posts,
//   newest first, each naming the item it is under;
// - counts of what members do: a show post's "commentcount" is the comments its comment list shows
//   (the paper's and the members'), another post's the paper's count and the members', an institution's or a media account's "ordernum" the paper's
//   figure with the members' subscriptions and cancellations.
// A member the state made has its own rows alone; a fixture member's go before the fixtures'.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/json.hpp"

namespace nw {
class Database;
}

namespace nw::standin {

class MemberActivity {
public:
    // The fixture answer to (api, call name, parameters), parsed; none when there is none.
    using Fixture =
        std::function<std::optional<Json>(const std::string& api, const std::string& method, const Json& given)>;
    // Whether the state made this member (its lists hold its own rows alone).
    using OwnMember = std::function<bool(const std::string& id)>;
    // Puts a member's name and picture as they are now into a record the member wrote.
    using NameWriter = std::function<void(const std::string& member, Json& record)>;

    MemberActivity(Database& database, Fixture fixture, OwnMember ownMember, NameWriter nameWriter);

    // The answer of a list a member the state made asks for; none leaves the call to the others.
    std::optional<std::string> answer(const std::string& method, const Json& given);
    // Puts the members' own rows into a fixture member's lists and the comments members wrote
    // into the posts' counts (after the state put its own rows into the lists).
    void settle(const std::string& method, const Json& given, Json& reply, bool& changed);
    // Puts the members' subscriptions into the accounts' counts: before the state's marks turn the
    // fixtures' flags into the asking member's.
    void settleSubscribers(const std::string& method, Json& reply, bool& changed);

private:
    Database& db_;
    Fixture fixture_;
    OwnMember own_;
    NameWriter name_;

    // The member's rows of "个人动态", newest first: `count` of them from `skip` on (`count` 0:
    // all), or the one of `kind` and `item` when `item` is not empty.
    Json personRows(const std::string& member, long long skip, long long count, long long kind = 0,
                    const std::string& item = {});
    // The member's comments as "我的评论" lists them, newest first.
    Json commentRows(const std::string& member);
    // A writing that a row of "个人动态" opens (a comment or an activity) by its id: its kind and record.
    std::optional<std::pair<std::string, Json>> writing(const std::string& id);
    // Its detail's summary: replies, likes, whether `viewer` liked it, and the likers.
    Json summary(const std::string& kind, const Json& record, const std::string& viewer);
    // What a comment is under (an article, else a post) as the member's lists show it: its
    // "title", "images", and the "articleType" and "connectid" its page opens by.
    Json commented(bool onArticle, const std::string& id);
    // The comments of a post: `paperCount` and the members' (none: those the show post's comment
    // list shows, the paper's and the members').
    long long postComments(const std::string& post, std::optional<long long> paperCount = std::nullopt);
    // The members' subscriptions of an account less the cancellations; `listed` whether the fixtures
    // count the fixture member's.
    long long subscriptionChange(const std::string& kind, const std::string& account, bool listed);
};

}  // namespace nw::standin
