#pragma once
// The show-post calls: each names its call and the class of its reply records and sends the
// caller's parameters as a signed GET (HHTTPRequest::getParameters). The envelope's `data` holds
// one record per reply record; nothing judges "state" here.
#include <optional>
#include <string>

#include "foundation/tools/qj_tool.hpp"
#include "platform/core/json.hpp"

class QJShmTool : public QJTool {
public:
    static void dataWithParamDict(const Json& paramDict, const std::string& method, const nw::ModelClass& modelClass,
                                  Success success, Failure failure);

    static void getShmHottopicWithParam(const Json& param, Success success, Failure failure);
    static void getShmHottopicDetailWithParam(const Json& param, Success success, Failure failure);
    static void getShmShowmeWithParam(const Json& param, Success success, Failure failure);
    static void setShmShowmeWithParam(const Json& param, Success success, Failure failure);
    static void getShmShowmeDetailWithParam(const Json& param, Success success, Failure failure);
    static void deleteShmShowmeWithParam(const Json& param, Success success, Failure failure);
    static void settopShmShowmeWithParam(const Json& param, Success success, Failure failure);
    static void supportShmShowmeWithParam(const Json& param, Success success, Failure failure);
    static void supportListShmShowmeWithParam(const Json& param, Success success, Failure failure);
    static void commentShmShowmeWithParam(const Json& param, Success success, Failure failure);
    static void commentListShmShowmeWithParam(const Json& param, Success success, Failure failure);
    static void commentDelShmShowmeWithParam(const Json& param, Success success, Failure failure);
    static void getSearchKeyWithParam(const Json& param, Success success, Failure failure);

    // The device's local date and time in the format (default "yyyy-MM-dd HH:mm:ss").
    static std::string dateStr(const std::optional<std::string>& format);
};
