/*
 * Builds the activity and comment lists of members, and their like, reply and subscriber counts,
 * from the database's `writings` and `marks` joined with the paper's fixtures. answer() makes
 * whole replies for members that own_ recognises and for the detail calls of writings in the
 * database, and gives none when the call is not its to answer. settle() and settleSubscribers()
 * instead amend an existing reply in place and raise `changed` when they alter it. These paths
 * share personRows, commentRows and postComments, so a row or count is worked out the same way in
 * each. Records are stored as JSON text, and in the row builders one that does not parse to an
 * object is skipped.
 */
#include "standin/member_activity.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "platform/data/database.hpp"
#include "standin/fields.hpp"

namespace nw::standin {

namespace {

// The kinds of "个人动态" (its "mainclass").
constexpr long long kArticleComment = 1, kPostComment = 2, kPost = 3, kActivity = 4;
// The page size the list is asked for when the call names none.
constexpr long long kPageSize = 10;

// The picture addresses of a writing's "images" (a list, or texts joined by commas).
Json picturesOf(const Json& images)
{
    // A list passes through untouched; "a.jpg,b.jpg" becomes two entries; any other type becomes
    // an empty text and so a list without parts.
    if (images.is_array()) return images;
    return partsOf(images.is_string() ? images.get<std::string>() : std::string());
}

}  // namespace

MemberActivity::MemberActivity(Database& database, Fixture fixture, OwnMember ownMember, NameWriter nameWriter)
    : db_(database), fixture_(std::move(fixture)), own_(std::move(ownMember)), name_(std::move(nameWriter))
{}

// Describes the article or post a comment stands under. `shown` starts as an empty object, so when
// nothing is found the caller still gets all four fields: an empty title, no pictures and two
// zeros.
Json MemberActivity::commented(bool onArticle, const std::string& id)
{
    Json shown = Json::object();
    if (onArticle) {
        const auto reply = fixture_("news", "get.news.detial", Json{{"newsid", id}});
        const Json* first = reply ? firstRecord(*reply) : nullptr;
        // The lookup may return a record for another article, so its id must equal the one asked
        // for; otherwise the row would carry a wrong title.
        if (first && fieldText(*first, "newsid") == id) shown = *first;
    } else {
        // A member's own post as it was written, else the paper's.
        auto rows = db_.executeQuery("SELECT record FROM writings WHERE kind = 'published' AND"
                                     " CAST(json_extract(record, '$.sourceid') AS TEXT) = ?",
                                     {id});
        const Json written = rows.empty() ? Json() : Json::parse(fieldText(rows.front(), "record"), nullptr, false);
        if (written.is_object()) {
            shown = written;
            // A stored post keeps its pictures under "images" while the paper's record has
            // "image"; copying them lets the code below read one name for both sources.
            shown["image"] = shown.value("images", Json());
        } else {
            const auto reply = fixture_("news", "get.interact.detialv1", Json{{"sourceid", id}});
            const Json* first = reply ? firstRecord(*reply) : nullptr;
            if (first && fieldText(*first, "sourceid") == id) shown = *first;
        }
    }
    // Each kind has a preferred title field and a second one for when the first is empty.
    std::string title = fieldText(shown, onArticle ? "cellphonetlilte" : "details");
    if (title.empty()) title = fieldText(shown, onArticle ? "tlilte" : "title");
    const std::string picture = onArticle ? fieldText(shown, "breviaryimges") : std::string();
    // An article has at most one picture here, and an empty address gives an empty list rather
    // than a list holding an empty text.
    return Json{{"title", title},
                {"images", onArticle ? (picture.empty() ? Json::array() : Json::array({picture}))
                                     : picturesOf(shown.value("image", Json()))},
                {"articleType", fieldInteger(shown, "articletype")},
                {"connectid", fieldInteger(shown, "connectid")}};
}

// Adds the members' stored comments to the paper's count. A given `paperCount` is taken as the
// base without any lookup and must not include those comments already, or they count twice: 7 with
// 2 stored gives 9.
long long MemberActivity::postComments(const std::string& post, std::optional<long long> paperCount)
{
    long long listed = paperCount.value_or(0);
    if (const auto paper =
            paperCount ? std::nullopt
                       : fixture_("news", "get.interact.commentlistv1", Json{{"sourceid", post}, {"pageIndex", 1}});
        paper && paper->is_object() && paper->contains("data") && (*paper)["data"].is_array()) {
        // "total" is preferred because page 1 may hold fewer rows than the post has comments: a
        // total of 12 over 10 rows counts as 12. The row count serves when there is no total.
        listed =
            paper->contains("total") ? fieldInteger(*paper, "total") : static_cast<long long>((*paper)["data"].size());
    }
    auto own = db_.executeQuery("SELECT COUNT(*) AS n FROM writings WHERE kind = 'showcomment' AND target = ?", {post});
    return listed + (own.empty() ? 0 : fieldInteger(own.front(), "n"));
}

// Sums, over every member with a mark on the account, the difference between the mark and what the
// listed number already includes. With `listed` true, a fixture member whose mark is 0 gives -1
// and one whose mark is 1 gives 0, while a state member with 1 gives +1. With `listed` false, a
// fixture member with 1 gives +1.
long long MemberActivity::subscriptionChange(const std::string& kind, const std::string& account, bool listed)
{
    long long change = 0;
    for (const auto& row :
         db_.executeQuery("SELECT member, value FROM marks WHERE kind = ? AND target = ?", {kind, account})) {
        // A fixture member was counted by the fixtures as their flag says; a member the state made was not.
        const bool before = listed && !own_(fieldText(row, "member"));
        change += (fieldInteger(row, "value") != 0 ? 1 : 0) - (before ? 1 : 0);
    }
    return change;
}

// Works in two modes. With `item` empty it returns a page of the member's rows, highest database
// id first, where a `count` of 0 means no limit. With `item` set, `skip` and `count` play no part
// and the rows must match both `kind` and the id, since a comment and a post could bear the same
// id.
Json MemberActivity::personRows(const std::string& member, long long skip, long long count, long long kind,
                                const std::string& item)
{
    Json rows = Json::array();
    // Of the published writings only those with "sourcetype" 4 belong in this list; the cast makes
    // the test hold whether the record stores a number or a text.
    const auto written = db_.executeQuery(
        "SELECT kind, record FROM writings WHERE member = ? AND (kind IN ('newscomment', 'showcomment', 'activity') OR"
        " (kind = 'published' AND CAST(json_extract(record, '$.sourcetype') AS TEXT) = '4')) ORDER BY id DESC",
        {member});
    long long seen = 0;
    for (const auto& row : written) {
        Json record = Json::parse(fieldText(row, "record"), nullptr, false);
        if (!record.is_object()) continue;
        const std::string writing = fieldText(row, "kind");
        const long long mainclass = writing == "newscomment"   ? kArticleComment
                                    : writing == "showcomment" ? kPostComment
                                    : writing == "published"   ? kPost
                                                               : kActivity;
        const bool comment = mainclass == kArticleComment || mainclass == kPostComment;
        const std::string id = fieldText(record, comment ? "commentid" : "sourceid");
        if (!item.empty() && (mainclass != kind || id != item)) continue;
        // `seen` advances for readable records alone, so a broken one does not shift the pages.
        // For a `skip` of 10 the first ten readable records are passed over and the eleventh is
        // the first row.
        if (item.empty() && (seen++ < skip || (count > 0 && static_cast<long long>(rows.size()) >= count))) continue;
        // Must run before `out` is filled, because the member's name and portrait are read from
        // the record it updates. Rows filtered out above do not need it.
        name_(member, record);
        // Every kind gets the same set of fields, with neutral values that the branches below
        // replace where the kind has something to show.
        Json out{{"mainclass", mainclass},
                 {"sourceid", id},
                 {"userid", member},
                 {"username", fieldText(record, "username")},
                 {"portrait", fieldText(record, "portrait")},
                 {"title", ""},
                 {"note", ""},
                 {"images", Json::array()},
                 {"addtime", fieldText(record, comment ? "discusstime" : "addtime")},
                 {"commentcount", 0},
                 {"support", 0},
                 {"selfpraise", 0},
                 {"settop", 0},
                 {"subclass", ""},
                 {"articleType", 0},
                 {"connectid", 0}};
        if (comment) {
            // The article or post it is under: its title and picture, and how the row opens it.
            const std::string under = fieldText(record, mainclass == kArticleComment ? "newsid" : "clueid");
            const Json shown = commented(mainclass == kArticleComment, under);
            out["subclass"] = under;
            out["title"] = shown["title"];
            out["note"] = fieldText(record, "comment");
            out["images"] = shown["images"];
            out["articleType"] = shown["articleType"];
            out["connectid"] = shown["connectid"];
        } else if (mainclass == kPost) {
            std::string title = fieldText(record, "details");
            if (title.empty()) title = fieldText(record, "title");
            out["title"] = title;
            out["images"] = picturesOf(record.value("images", Json()));
            // No paper count is passed, so the count comes from the post's comment list plus the
            // stored comments, just as settle() does for posts in this list.
            out["commentcount"] = postComments(id);
        } else {
            out["title"] = fieldText(record, "title");
            out["images"] = picturesOf(record.value("images", Json()));
            out["url"] = fieldText(record, "url");
        }
        rows.push_back(std::move(out));
    }
    return rows;
}

// Returns all the member's comments at once, without paging; callers therefore use it for page 1
// only.
Json MemberActivity::commentRows(const std::string& member)
{
    Json rows = Json::array();
    for (const auto& row : db_.executeQuery("SELECT kind, record FROM writings WHERE member = ? AND"
                                            " kind IN ('newscomment', 'showcomment') ORDER BY id DESC",
                                            {member})) {
        Json record = Json::parse(fieldText(row, "record"), nullptr, false);
        if (!record.is_object()) continue;
        name_(member, record);
        const bool onArticle = fieldText(row, "kind") == "newscomment";
        const std::string itemid = fieldText(record, onArticle ? "newsid" : "clueid");
        // A reply names the comment it answers.
        const std::string head = fieldText(record, "headid");
        std::string other;
        // An empty "headid" or "0" marks a comment made directly on the article or post, which has
        // no quoted text.
        if (!head.empty() && head != "0") {
            auto answered = db_.executeQuery("SELECT record FROM writings WHERE kind = ? AND"
                                             " CAST(json_extract(record, '$.commentid') AS TEXT) = ?",
                                             {fieldText(row, "kind"), head});
            const Json headRecord =
                answered.empty() ? Json::object() : Json::parse(fieldText(answered.front(), "record"), nullptr, false);
            // The quoted text stays empty when the answered comment is not among the stored
            // writings or has no words.
            if (headRecord.is_object() && !fieldText(headRecord, "comment").empty())
                other = fieldText(headRecord, "username") + "：" + fieldText(headRecord, "comment");
        }
        const Json shown = commented(onArticle, itemid);
        const Json& pictures = shown["images"];
        const std::string picture = !pictures.empty() && pictures[0].is_string() ? pictures[0].get<std::string>() : "";
        // "CommentType" follows from the two flags: 1 is an article comment, 2 a reply to one, 3 a
        // post comment and 4 a reply to one.
        const bool reply = !head.empty() && head != "0";
        rows.push_back(Json{{"UserPortrait", fieldText(record, "portrait")},
                            {"UserNolvet", fieldText(record, "username")},
                            {"CommentContent", fieldText(record, "comment")},
                            {"OtherContent", other},
                            {"itemid", itemid},
                            {"datetime", ""},
                            {"addtime", fieldText(record, "discusstime")},
                            {"images", picture},
                            {"note", shown["title"]},
                            {"CommentType", (onArticle ? 1 : 3) + (reply ? 1 : 0)},
                            {"IsNotified", 0}});
    }
    return rows;
}

// Finds a stored comment by its "commentid" or an activity by its "sourceid", so the one id is
// bound twice. The kind comes back with the record because summary() needs it to choose fields and
// tables. A published post is not found here.
std::optional<std::pair<std::string, Json>> MemberActivity::writing(const std::string& id)
{
    if (id.empty()) return std::nullopt;
    auto rows = db_.executeQuery("SELECT kind, record FROM writings WHERE (kind IN ('newscomment', 'showcomment') AND"
                                 " CAST(json_extract(record, '$.commentid') AS TEXT) = ?) OR (kind = 'activity' AND"
                                 " CAST(json_extract(record, '$.sourceid') AS TEXT) = ?)",
                                 {id, id});
    if (rows.empty()) return std::nullopt;
    Json record = Json::parse(fieldText(rows.front(), "record"), nullptr, false);
    if (!record.is_object()) return std::nullopt;
    // The record is moved into the pair, as it is a local that nothing reads afterwards.
    return std::pair<std::string, Json>(fieldText(rows.front(), "kind"), std::move(record));
}

// Gives the reply and like figures for a writing found by writing(), seen by `viewer`, whose own
// like sets "selfpraise".
Json MemberActivity::summary(const std::string& kind, const Json& record, const std::string& viewer)
{
    const bool onArticle = kind == "newscomment";
    const std::string id = fieldText(record, kind == "activity" ? "sourceid" : "commentid");
    long long replies = 0;
    if (kind != "activity") {
        // Replies to an article comment are found by their target, "newsid/commentid", such as
        // "120/45"; replies to a post comment by the "headid" in their record. An activity keeps
        // 0.
        auto rows =
            onArticle ? db_.executeQuery("SELECT COUNT(*) AS n FROM writings WHERE kind = 'newscomment' AND target = ?",
                                         {fieldText(record, "newsid") + "/" + id})
                      : db_.executeQuery("SELECT COUNT(*) AS n FROM writings WHERE kind = 'showcomment' AND"
                                         " CAST(json_extract(record, '$.headid') AS TEXT) = ?",
                                         {id});
        replies = rows.empty() ? 0 : fieldInteger(rows.front(), "n");
    }
    // Its likers, as the state's marks know them.
    Json likers = Json::array();
    bool mine = false;
    // A mark stays out of the list unless its value is 1, so a like taken back does not count.
    // Activities share the "showcommentlike" kind with post comments.
    for (const auto& row : db_.executeQuery("SELECT member FROM marks WHERE kind = ? AND target = ? AND value = 1"
                                            " ORDER BY rowid DESC",
                                            {onArticle ? "commentlike" : "showcommentlike", id})) {
        const std::string liker = fieldText(row, "member");
        mine = mine || liker == viewer;
        // Both fields are set beforehand, so reading them after the name writer ran works even if
        // it filled in nothing.
        Json named{{"username", ""}, {"portrait", ""}};
        name_(liker, named);
        likers.push_back(Json{{"userid", liker}, {"userName", named["username"]}, {"portrait", named["portrait"]}});
    }
    // The size is read before the list is moved into the same object; braced initialisers run left
    // to right, so "support" must stay ahead of "supportlist".
    return Json{{"commentcount", replies},
                {"support", static_cast<long long>(likers.size())},
                {"selfpraise", mine ? 1 : 0},
                {"supportlist", std::move(likers)}};
}

// None means the call is not answered here. The checks on a stored writing come before the member
// test, because anyone may open the detail page of another member's comment.
std::optional<std::string> MemberActivity::answer(const std::string& method, const Json& given)
{
    // The detail page of a member's own comment or activity: its likes and its replies.
    if (method == "get.discuss.top" || method == "get.interact.commentsupportlist") {
        if (const auto own = writing(fieldText(given, method == "get.discuss.top" ? "commendid" : "commentid")))
            return recordsReply(Json::array({summary(own->first, own->second, fieldText(given, "userid"))})).dump();
    }
    // An empty list is still an answer: returning none would pass the call on as if the writing
    // were unknown.
    if (method == "get.discuss.list" && writing(fieldText(given, "headid"))) return recordsReply(Json::array()).dump();
    if (method == "get.interact.commentlistv1" && writing(fieldText(given, "commentid")))
        return recordsReply(Json::array()).dump();
    const std::string member = fieldText(given, "userid");
    // Past this point only members the state made are served; rows of a fixture member are merged
    // in by settle() instead.
    if (member.empty() || !own_(member)) return std::nullopt;
    if (method == "get.activestates.list") {
        // The presence of "sourceid" switches from a page to a single item, with "mainclassid" as
        // its kind.
        if (given.contains("sourceid"))
            return recordsReply(
                       personRows(member, 0, 1, fieldInteger(given, "mainclassid"), fieldText(given, "sourceid")))
                .dump();
        const long long size = pageField(given, {"pageSize", "pagesize"}, kPageSize);
        const long long page = pageField(given, {"pageIndex", "pageindex", "PageIndex"}, 1);
        // Page 3 of size 10 skips 20 rows. pageField gives at least 1 for a value sent by the
        // call, which keeps the skip from going negative and the count from becoming 0, the value
        // for no limit.
        return recordsReply(personRows(member, (page - 1) * size, size)).dump();
    }
    if (method == "get.member.commentlist" && fieldText(given, "direction") == "2") {
        const long long page = pageField(given, {"pageIndex", "pageindex", "PageIndex"}, 1);
        // Page 1 already holds everything, so later pages must be empty or a client that keeps
        // paging would get the same comments again.
        return recordsReply(page == 1 ? commentRows(member) : Json::array()).dump();
    }
    return std::nullopt;
}

// Corrects the subscriber numbers of institutions or media for what members have since changed.
// `changed` is only ever raised, so the caller must initialise it.
void MemberActivity::settleSubscribers(const std::string& method, Json& reply, bool& changed)
{
    const bool institutions = method == "get.institutions.list";
    if (!institutions && method != "get.media.list") return;
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) return;
    for (auto& record : reply["data"]) {
        if (!record.is_object() || !record.contains("ordernum")) continue;
        // "isorder" tells whether the fixtures already count their own members as subscribers of
        // this account.
        const long long change = subscriptionChange(institutions ? "institution" : "media", fieldText(record, "id"),
                                                    fieldInteger(record, "isorder") == 1);
        if (change == 0) continue;
        // The number is held at 0 or above, whatever the marks add up to.
        const long long count = std::max(0LL, fieldInteger(record, "ordernum") + change);
        // The field keeps its JSON type: "120" with a change of +1 becomes the text "121", and 120
        // becomes the number 121.
        record["ordernum"] = record["ordernum"].is_string() ? Json(std::to_string(count)) : Json(count);
        changed = true;
    }
}

// Counts are settled before the member's rows are put in front, because personRows has already
// counted the comments of the posts it returns.
void MemberActivity::settle(const std::string& method, const Json& given, Json& reply, bool& changed)
{
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) return;
    Json& data = reply["data"];
    // A post's comments, wherever a post shows its count: a show post's as its comment list
    // shows them, another item's the paper's count and the members'.
    if (method.rfind("get.interact.", 0) == 0 || method == "get.activestates.list") {
        for (auto& record : data) {
            if (!record.is_object() || !record.contains("commentcount") || fieldText(record, "sourceid").empty())
                continue;
            // In the activity list only posts have their count recomputed; the other kinds keep
            // theirs.
            if (record.contains("mainclass") && fieldInteger(record, "mainclass") != kPost) continue;
            const bool showPost = record.contains("mainclass") || fieldInteger(record, "sourceType") == 4;
            // For an item that is no show post the count in the record is the base, so settling
            // the same reply twice would add the members' comments twice. A show post is counted
            // afresh each time.
            const long long count =
                postComments(fieldText(record, "sourceid"),
                             showPost ? std::nullopt : std::optional<long long>(fieldInteger(record, "commentcount")));
            if (count == fieldInteger(record, "commentcount")) continue;
            record["commentcount"] = count;
            changed = true;
        }
    }
    // The replies under a member's own comment are those that answer it.
    if (method == "get.interact.commentlistv1" && writing(fieldText(given, "commentid"))) {
        Json replies = Json::array();
        for (auto& record : data) {
            if (fieldText(record, "headid") == fieldText(given, "commentid")) replies.push_back(std::move(record));
        }
        data = std::move(replies);
        if (reply.contains("total")) reply["total"] = static_cast<long long>(data.size());
        changed = true;
        return;
    }
    // A fixture member's own rows go before the fixtures' (a member the state made was answered).
    const std::string member = fieldText(given, "userid");
    // Members the state made got their complete list from answer(); adding their rows here would
    // show them twice.
    if (member.empty() || own_(member)) return;
    const long long page = pageField(given, {"pageIndex", "pageindex", "PageIndex"}, 1);
    Json own = Json::array();
    // All the member's rows go onto page 1, unlimited, so later pages are left as the fixtures
    // have them.
    if (method == "get.activestates.list" && !given.contains("sourceid") && page == 1) own = personRows(member, 0, 0);
    const bool oneItem = method == "get.activestates.list" && given.contains("sourceid");
    if (oneItem) own = personRows(member, 0, 1, fieldInteger(given, "mainclassid"), fieldText(given, "sourceid"));
    if (method == "get.member.commentlist" && fieldText(given, "direction") == "2" && page == 1)
        own = commentRows(member);
    // Without rows of the member's own, the reply keeps its fixture records and its total.
    if (own.empty()) return;
    // One item asked for is the member's own, or the fixtures'.
    if (!oneItem) {
        // Appending the fixtures' records to `own` puts the member's rows first; the combined list
        // then replaces `data`.
        for (auto& record : data) own.push_back(std::move(record));
    }
    data = std::move(own);
    // A "total" is updated only where the reply had one, and then equals the number of rows now in
    // it.
    if (reply.contains("total")) reply["total"] = static_cast<long long>(data.size());
    changed = true;
}

}  // namespace nw::standin
