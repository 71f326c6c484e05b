#pragma once
// The data facade of the show posts: every show screen reads and acts through these class
// methods. Each builds one call's parameters, sends it as a signed GET (QJShmTool, never through
// the cached call) and hands the reply's records to the completion, or none after a transport
// failure. Refusals arrive as QJResponse records: the caller reads "state" and "msg" of the first.
//
// Member values: a signed-in member sends its id text and name; a guest sends "" as "userid" on
// reads, "-1" on actions, and "游客" as "username".
//
// Feed cache (QJStatusDatabase), read when QJNetwork::checkNetworkState() is 0:
//
//   kind                  channel               id key     written after             offline answer
//   shmhottopic           "shmhottopic"         id         every reply               always
//   shmhottopicdetail     topic id              id         every reply               always
//   shmhottopiclist       "shmhottopiclist"     id         page 1 without a word     page 1 without a word
//   shmshome              "shmshome<topic id>"  sourceid   page 1 without a word     page 1 without a word
//   shmshomedetail        "shmshomedetail"      sourceid   every reply               the row of the asked id
//   shmshomesupportlist   post id               userid     page 1                    page 1
//
// A search word's pages are never kept and never answered from the cache (offline a search finds
// nothing: page 1 gets an empty list). Offline answers come on the main queue after the call
// returned; later pages offline get none at once. Saves run on the main queue after the
// completion that delivered the same records.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/models/qj_response.hpp"
#include "api/requests/h_http_request.hpp"
#include "comments/models/dovuza_comment.hpp"
#include "community/posts/models/show_records.hpp"
#include "search/models/qj_search_key.hpp"

class QJShmData {
public:
    template <class T> using List = std::vector<std::shared_ptr<T>>;
    template <class T> using Answer = std::function<void(std::optional<List<T>> records)>;

    // ---- topics
    static void shmHottopic(Answer<QJShmHottopic> completion);
    static void shmHottopicWithId(std::int64_t topicId, Answer<QJShmHottopic> completion);
    static void shmHottopicWithPageIndex(std::int64_t pageIndex, std::int64_t pageSize,
                                         Answer<QJShmHottopic> completion);
    static void shmHottopicWithPageIndex(std::int64_t pageIndex, std::int64_t pageSize,
                                         const std::optional<std::string>& searchKey, Answer<QJShmHottopic> completion);

    // ---- posts
    static void shmShowmeWithPageIndex(std::int64_t pageIndex, std::int64_t pageSize, Answer<QJShmShowme> completion);
    static void shmShowmeWithPageIndex(std::int64_t pageIndex, std::int64_t pageSize,
                                       const std::optional<std::string>& searchKey, Answer<QJShmShowme> completion);
    static void shmShowmeWithPageIndexTopic(std::int64_t pageIndex, std::int64_t pageSize, std::int64_t topicId,
                                            Answer<QJShmShowme> completion);
    static void shmShowmeWithPageIndex(std::int64_t pageIndex, std::int64_t pageSize, std::int64_t topicId,
                                       const std::optional<std::string>& searchKey, Answer<QJShmShowme> completion);
    static void shmShowmeDetailWithId(std::int64_t postId, Answer<QJShmShowme> completion);

    // ---- actions
    static void shmShowmeAddWithTitle(const std::string& title, const std::string& content, const std::string& topicId,
                                      const std::string& images, Answer<QJResponse> completion);
    static void shmShowmeDeleteWithId(std::int64_t postId, Answer<QJResponse> completion);
    static void shmShowmeSettopWithId(std::int64_t postId, Answer<QJResponse> completion);
    static void shmShowmeSupportWithId(std::int64_t postId, Answer<QJResponse> completion);

    // ---- likers and comments
    static void shmShowmeSupportListWithId(std::int64_t postId, std::int64_t pageIndex, std::int64_t pageSize,
                                           Answer<QJShmSupportItem> completion);
    static void shmShowmeCommentWithId(std::int64_t postId, std::int64_t commentId, const std::string& content,
                                       Answer<QJResponse> completion);
    // Each comment's "parentcomment" as DOVuzaComment records (an empty list without any).
    static void shmShowmeCommentListWithId(std::int64_t postId, std::int64_t pageIndex, std::int64_t pageSize,
                                           Answer<DOVuzaComment> completion);
    static void shmShowmeCommentDeleteWithId(std::int64_t commentId, Answer<QJResponse> completion);

    // ---- search words
    static void searchKey(Answer<QJSearchKey> completion);

    // One "set.picture.add" per picture, all at once. The completion gets one record per picture in
    // the pictures' order, or none when any upload failed or brought no "path"; with no pictures
    // it gets an empty list at once.
    static void uploadImage(const std::vector<HHTTPRequest::Picture>& pictures, Answer<QJImageResponse> completion);
};

namespace nw::posts {
// The member values the calls send: the signed-in member's id text, or the guest's.
std::string readerId();   // "" for a guest
std::string actorId();    // "-1" for a guest
std::string actorName();  // "游客" for a guest
}  // namespace nw::posts
