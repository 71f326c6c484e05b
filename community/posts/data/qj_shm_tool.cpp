/*
 * Ties each show-post method to a call name and a reply class and passes both, with the caller's
 * parameters and handlers, to one shared send in DOVuzaTool. The method bodies come from a macro,
 * so a new call takes a declaration in the class and one line in the table.
 */
#include "community/posts/data/qj_shm_tool.hpp"

#include "api/models/qj_response.hpp"
#include "api/news/dovuza_tool.hpp"
#include "comments/models/dovuza_comment.hpp"
#include "community/posts/models/show_records.hpp"
#include "search/models/qj_search_key.hpp"

void QJShmTool::dataWithParamDict(const Json& paramDict, const std::string& method, const nw::ModelClass& modelClass,
                                  Success success, Failure failure)
{
    DOVuzaTool::dataWithParamDict(paramDict, method, modelClass, std::move(success), std::move(failure));
}

// `type` decides which records the envelope is built with. QJShmData asks the envelope for its
// records by type, so both sides must name the same class.
#define NW_SHOW_CALL(name, method, type)                                                                               \
    void QJShmTool::name(const Json& param, Success success, Failure failure)                                          \
    {                                                                                                                  \
        dataWithParamDict(param, method, nw::modelClass<type>(), std::move(success), std::move(failure));              \
    }

// The strings are passed on exactly as written, "detialv1" and "detial" included; changing a
// spelling would name another call. Method names are no guide to them: deleting uses
// "set.interact.list".
NW_SHOW_CALL(getShmHottopicWithParam, "get.interact.topiclist", QJShmHottopic)
NW_SHOW_CALL(getShmHottopicDetailWithParam, "get.interact.topicdetail", QJShmHottopic)
NW_SHOW_CALL(getShmShowmeWithParam, "get.interact.list", QJShmShowme)
NW_SHOW_CALL(setShmShowmeWithParam, "set.interact.add", QJResponse)
NW_SHOW_CALL(getShmShowmeDetailWithParam, "get.interact.detialv1", QJShmShowme)
NW_SHOW_CALL(deleteShmShowmeWithParam, "set.interact.list", QJResponse)
NW_SHOW_CALL(settopShmShowmeWithParam, "set.interact.detial", QJResponse)
NW_SHOW_CALL(supportShmShowmeWithParam, "set.source.sharepraise", QJResponse)
NW_SHOW_CALL(supportListShmShowmeWithParam, "get.source.praiselist", QJShmSupport)
NW_SHOW_CALL(commentShmShowmeWithParam, "set.interact.commentadd", QJResponse)
NW_SHOW_CALL(commentListShmShowmeWithParam, "get.interact.commentlistv1", DOVuzaComment)
NW_SHOW_CALL(commentDelShmShowmeWithParam, "set.interact.commentdelete", QJResponse)
NW_SHOW_CALL(getSearchKeyWithParam, "get.keyword.list", QJSearchKey)

#undef NW_SHOW_CALL

std::string QJShmTool::dateStr(const std::optional<std::string>& format) { return DOVuzaTool::dateStr(format); }
