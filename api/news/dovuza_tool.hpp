#pragma once
// The typed layer between the news data facade and the session-manager request class: each
// wrapper names one call and one reply model class and sends the call as a signed GET; the reply
// becomes a QJModel envelope whose `data` holds one model per record (QJTool::parse). The
// envelope is not judged here: a refusal arrives as records carrying "state" and "msg".
//
// The record classes belong to the news, comment, report, search and app modules, which sit above
// this layer; they are found by class name (nw::registerModelClass), and the app registers them at
// launch. Records of a class that is not registered are left out. Blocks run on the main queue.
#include <optional>
#include <string>

#include "foundation/tools/qj_tool.hpp"
#include "platform/core/json.hpp"

class DOVuzaTool : public QJTool {
public:
    using Success = QJTool::Success;
    using Failure = QJTool::Failure;

    // The class marker of a record class name; "NSNull" maps no record.
    static nw::ModelClass modelClassNamed(const std::string& className);

    static void dataWithParamDict(const Json& paramDict, const std::string& method, const nw::ModelClass& modelClass,
                                  Success success, Failure failure);

    static void getNewsCategoryWithParam(const Json& param, Success success, Failure failure);
    static void getNewsListWithParam(const Json& param, Success success, Failure failure);
    static void getNewsDetailWithParam(const Json& param, Success success, Failure failure);
    static void getNewsPictureWithParam(const Json& param, Success success, Failure failure);
    static void getNewsVisualWithParam(const Json& param, Success success, Failure failure);
    static void getNewsVisualDetailWithParam(const Json& param, Success success, Failure failure);
    static void getNewsLiveWithParam(const Json& param, Success success, Failure failure);
    static void getNewsAboutWithParam(const Json& param, Success success, Failure failure);
    static void getNewsCommentWithParam(const Json& param, Success success, Failure failure);
    static void getNewsListAdvtWithParam(const Json& param, Success success, Failure failure);
    static void getNewsAdvtWithParam(const Json& param, Success success, Failure failure);
    static void getNewsVideoWithParam(const Json& param, Success success, Failure failure);
    static void getNewsVideoDetailWithParam(const Json& param, Success success, Failure failure);
    static void setNewsSupportWithParam(const Json& param, Success success, Failure failure);
    static void setNewsCommentSupportWithParam(const Json& param, Success success, Failure failure);
    static void delNewsCommentWithParam(const Json& param, Success success, Failure failure);
    static void setNewsCommentWithParam(const Json& param, Success success, Failure failure);
    static void setNewsCommentReportUserWithParam(const Json& param, Success success, Failure failure);
    static void setUserCollectWithParam(const Json& param, Success success, Failure failure);
    static void getTopicWithParam(const Json& param, Success success, Failure failure);
    static void getSearchKeyWithParam(const Json& param, Success success, Failure failure);
    static void getReporterAwardListMeWithParam(const Json& param, Success success, Failure failure);
    static void getWeixinPayWithParam(const Json& param, Success success, Failure failure);
    static void getAlipayWithParam(const Json& param, Success success, Failure failure);

    // The device's local date and time in the format (default "yyyy-MM-dd HH:mm:ss").
    static std::string dateStr(const std::optional<std::string>& format);
};
