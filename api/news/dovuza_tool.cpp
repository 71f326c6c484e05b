/*
 * Turns a named news call into a signed GET whose reply comes back as typed records. The one-line
 * wrappers differ only in call name and record class name; they all run through one shared sender,
 * which passes the reply or the error on to QJTool for parsing and delivery. Nothing is stored
 * between calls, so wrappers may overlap freely.
 */
#include "api/news/dovuza_tool.hpp"

#include "api/requests/h_http_request.hpp"
#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/core/log.hpp"

// Returns a factory, not a record: the name is captured by value and looked up when the factory
// runs, so a class only has to be registered by the time its first record is built.
nw::ModelClass DOVuzaTool::modelClassNamed(const std::string& className)
{
    if (className == "NSNull") return nw::nullModelClass();
    return [className]() -> std::shared_ptr<nw::Model> {
        // An unregistered name yields a null model, and the line is logged on each run of the
        // factory, so one reply may log it repeatedly.
        auto model = nw::makeModel(className);
        if (!model) NSLog("[ERROR] record class %s is not registered; its records are left out", className.c_str());
        return model;
    };
}

void DOVuzaTool::dataWithParamDict(const Json& paramDict, const std::string& method, const nw::ModelClass& modelClass,
                                   Success success, Failure failure)
{
    HHTTPRequest::getParameters(paramDict, method,
                                [modelClass, success = std::move(success), failure = std::move(failure)](
                                    const Json& reply, const std::optional<nw::HttpError>& error) {
                                    // Success and failure both end here, so neither callback is
                                    // chosen in this class.
                                    QJTool::callBack(success, failure, error, modelClass, reply);
                                });
}

#define NW_NEWS_WRAPPER(name, method, className)                                                  \
    void DOVuzaTool::name(const Json& param, Success success, Failure failure)                    \
    {                                                                                             \
        dataWithParamDict(param, method, modelClassNamed(className), std::move(success), std::move(failure)); \
    }

// The call names go into the signed address exactly as spelled here, so "correcting" one changes
// the request. The "set." calls travel as GET too, because the shared sender knows no other
// method.
NW_NEWS_WRAPPER(getNewsCategoryWithParam, "get.nextcolumn.list", "DOVuzaCategory")
NW_NEWS_WRAPPER(getNewsListWithParam, "get.news.list", "DOVuza")
NW_NEWS_WRAPPER(getNewsDetailWithParam, "get.news.detial", "DOVuzaDetail")
NW_NEWS_WRAPPER(getNewsPictureWithParam, "get.news.picture", "DOVuzaPicture")
NW_NEWS_WRAPPER(getNewsVisualWithParam, "get.atlas.list", "DOVuzaVisual")
NW_NEWS_WRAPPER(getNewsVisualDetailWithParam, "get.atlas.detial", "DOVuzaVisualDetail")
NW_NEWS_WRAPPER(getNewsLiveWithParam, "get.live.online", "DOVuzaLive")
NW_NEWS_WRAPPER(getNewsAboutWithParam, "get.aboutnews.list", "DOVuza")
NW_NEWS_WRAPPER(getNewsCommentWithParam, "get.discuss.list", "DOVuzaComment")
NW_NEWS_WRAPPER(getNewsListAdvtWithParam, "get.newsad.list", "DOVuzaListAdv")
NW_NEWS_WRAPPER(getNewsAdvtWithParam, "get.ad.list", "DOVuzaAdv")
NW_NEWS_WRAPPER(getNewsVideoWithParam, "get.video.list", "DOVuzaVideo")
NW_NEWS_WRAPPER(getNewsVideoDetailWithParam, "get.video.detial", "DOVuzaVideo")
NW_NEWS_WRAPPER(setNewsSupportWithParam, "set.news.support", "DOVuzaSupport")
NW_NEWS_WRAPPER(setNewsCommentSupportWithParam, "set.discuss.top", "DOVuzaSupport")
NW_NEWS_WRAPPER(delNewsCommentWithParam, "set.discuss.del", "DOVuzaSupport")
NW_NEWS_WRAPPER(setNewsCommentWithParam, "set.discuss.list", "DOVuzaSupport")
NW_NEWS_WRAPPER(setNewsCommentReportUserWithParam, "set.discussreport.add", "QJResponse")
NW_NEWS_WRAPPER(setUserCollectWithParam, "set.member.collection", "QJResponse")
NW_NEWS_WRAPPER(getTopicWithParam, "get.project.detial", "QJTopic")
NW_NEWS_WRAPPER(getSearchKeyWithParam, "get.keyword.list", "QJSearchKey")
NW_NEWS_WRAPPER(getReporterAwardListMeWithParam, "get.reporter.rewardlog", "QJReporterAwardMe")
NW_NEWS_WRAPPER(getWeixinPayWithParam, "get.reporter.wxpayurl", "QJWeixinPay")
NW_NEWS_WRAPPER(getAlipayWithParam, "get.reporter.alipayurl", "QJAlipay")

#undef NW_NEWS_WRAPPER

std::string DOVuzaTool::dateStr(const std::optional<std::string>& format)
{
    NSDateFormatter formatter;
    // Only an absent format selects the default; an empty string counts as given and is used as it
    // is.
    formatter.dateFormat = format.value_or("yyyy-MM-dd HH:mm:ss");
    return formatter.stringFromDate(NSDate::date());
}
