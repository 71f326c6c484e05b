/*
 * Turns each draw call into a request and hands its records back through one completion. A
 * QJShakeData method builds the parameters and gives them to send with a QJShakeTool function and
 * a shape function. send wraps the completion in a success and a failure block, and
 * QJTool::callBack is given both when the reply comes. On success the shape function passes the
 * records on unchanged or cuts them down to the first, with its nested array converted. The one
 * piece of state held here is the replaceable source of the device id.
 */
#include "activities/draws/qj_shake_data.hpp"

#include "api/requests/h_http_request.hpp"
#include "api/session/member_session.hpp"
#include "platform/core/date.hpp"
#include "platform/core/date_format.hpp"
#include "platform/device/device_identity.hpp"

void QJShakeTool::dataWithParamDict(const Json& paramDict, const std::string& method, const nw::ModelClass& modelClass,
                                    Success success, Failure failure)
{
    // The handler owns its copies of the model class and both blocks, so it does not depend on
    // this call's arguments after the function has returned.
    HHTTPRequest::getParameters(paramDict, method,
                                [modelClass, success = std::move(success), failure = std::move(failure)](
                                    const Json& reply, const std::optional<nw::HttpError>& error) {
                                    QJTool::callBack(success, failure, error, modelClass, reply);
                                });
}

// Each use defines one QJShakeTool function; they differ in method name and model class alone. A
// new call also needs its declaration in the class.
#define NW_DRAW_CALL(name, method, modelClassValue)                                                                    \
    void QJShakeTool::name(const Json& param, Success success, Failure failure)                                        \
    {                                                                                                                  \
        dataWithParamDict(param, method, modelClassValue, std::move(success), std::move(failure));                     \
    }

NW_DRAW_CALL(getPrizesListWithParam, "get.draw.list", nw::nullModelClass())
NW_DRAW_CALL(getPrizeListWithParam, "get.draw.userlist", nw::modelClass<QJPrize>())
NW_DRAW_CALL(getPrizeDetailWithParam, "get.draw.awarddetail", nw::modelClass<QJPrize>())
NW_DRAW_CALL(setPrizeLucklyWithParam, "get.draw.lucky", nw::modelClass<QJShakeResponse>())
NW_DRAW_CALL(getPrizeLucklyDetailWithParam, "get.draw.detail", nw::modelClass<QJPrizeDetail>())
NW_DRAW_CALL(getPrizeShopDetailWithParam, "get.draw.shopdetail", nw::modelClass<QJPrizeShopInfo>())
NW_DRAW_CALL(getPrizeLucklyUserWithParam, "get.draw.winner", nw::modelClass<QJPrizeLucklyUser>())

#undef NW_DRAW_CALL

std::string QJShakeTool::dateStr(const std::optional<std::string>& format)
{
    // An empty format that is present is used as it stands; the default applies when there is
    // none.
    NSDateFormatter formatter;
    formatter.dateFormat = format.value_or("yyyy-MM-dd HH:mm:ss");
    return formatter.stringFromDate(NSDate::date());
}

namespace {

std::function<std::string()>& deviceIdSource()
{
    // A function-local static is built on first use, so the source can be set or read even while
    // other static objects are still being initialised.
    static std::function<std::string()> source;
    return source;
}

std::string deviceId()
{
    // The source is asked on each call and its answer is not kept, so a replaced source counts
    // from the next request on.
    if (deviceIdSource()) return deviceIdSource()();
    return nw::DeviceIdentity::vendorUUID();
}

std::string memberId() { return UserInfoToolHB::userLoginID(); }

using Call = void (*)(const Json&, QJTool::Success, QJTool::Failure);

// Sends the call; the completion gets the records of type T, or nothing on failure.
template <class T, class Shape>
void send(Call call, const Json& parameters, QJShakeData::Completion<T> completion, Shape shape)
{
    // The call still goes out without a completion. Wrapping the empty function instead would give
    // a non-empty block that throws std::bad_function_call when it runs.
    if (!completion) {
        call(parameters, {}, {});
        return;
    }
    call(
        parameters,
        [completion, shape](std::shared_ptr<QJModel> envelope) { completion(shape(envelope->dataOf<T>())); },
        [completion](const nw::HttpError&) { completion(std::nullopt); });
}

// The return wraps even an empty vector in a filled optional, so a caller can tell an empty page
// from a failed call, which gives std::nullopt.
template <class T> std::optional<std::vector<std::shared_ptr<T>>> asIs(std::vector<std::shared_ptr<T>> records)
{
    return records;
}

// The nested records of a dictionary array, in order, as models of type T.
template <class T> std::vector<std::shared_ptr<T>> nested(const Json& records)
{
    std::vector<std::shared_ptr<T>> models;
    if (!records.is_array()) return models;
    // Entries that are not objects are skipped, so positions can shift: an object, a number and an
    // object give two models, the second from index 2.
    for (const auto& record : records)
        if (record.is_object()) models.push_back(QJModel::modelOfDictionary<T>(record));
    return models;
}

// The first record alone, its nested records (`from`, as they came) converted into `into`; nothing
// when the reply holds no record.
template <class T, class Item> auto firstWithNested(Json T::*from, std::vector<std::shared_ptr<Item>> T::*into)
{
    // The two member pointers let one function serve both the AwardInfoRecords and
    // awardlistRecords pairs; `from` is read and left as it was.
    return [from, into](std::vector<std::shared_ptr<T>> records) -> std::optional<std::vector<std::shared_ptr<T>>> {
        if (records.empty()) return std::nullopt;
        // This shares the record rather than copying it, so the converted items are written into
        // the model itself. Further records are dropped: three in the reply come back as one.
        auto first = records.front();
        (*first).*into = nested<Item>((*first).*from);
        return std::vector<std::shared_ptr<T>>{first};
    };
}

}  // namespace

void QJShakeData::setDeviceIdSource(std::function<std::string()> source) { deviceIdSource() = std::move(source); }

std::string QJShakeData::deviceIdentifier() { return deviceId(); }

void QJShakeData::getPrizesListWithPageIndex(long pageIndex, long pageSize, Completion<QJPrizeDetail> completion)
{
    send<QJPrizeDetail>(&QJShakeTool::getPrizesListWithParam, {{"pageindex", pageIndex}, {"pagesize", pageSize}},
                        std::move(completion), asIs<QJPrizeDetail>);
}

void QJShakeData::getPrizeListWithPageIndex(long pageIndex, long pageSize, Completion<QJPrize> completion)
{
    send<QJPrize>(&QJShakeTool::getPrizeListWithParam,
                  {{"uid", memberId()}, {"pageindex", pageIndex}, {"pagesize", pageSize}}, std::move(completion),
                  asIs<QJPrize>);
}

void QJShakeData::getPrizeDetailWithId(std::int64_t awardId, Completion<QJPrize> completion)
{
    send<QJPrize>(&QJShakeTool::getPrizeDetailWithParam, {{"awardid", awardId}}, std::move(completion), asIs<QJPrize>);
}

void QJShakeData::setPrizeLuckWithId(std::int64_t drawId, Completion<QJShakeResponse> completion)
{
    // Both ids are read as the request is built, so a change of member or device id source affects
    // later draws and not one already sent.
    send<QJShakeResponse>(&QJShakeTool::setPrizeLucklyWithParam,
                          {{"userid", memberId()}, {"drawid", drawId}, {"UUID", deviceId()}}, std::move(completion),
                          asIs<QJShakeResponse>);
}

void QJShakeData::getPrizeLuckDetailWithId(std::int64_t drawId, Completion<QJPrizeDetail> completion)
{
    send<QJPrizeDetail>(&QJShakeTool::getPrizeLucklyDetailWithParam, {{"DrawId", drawId}}, std::move(completion),
                        firstWithNested(&QJPrizeDetail::AwardInfoRecords, &QJPrizeDetail::AwardInfo));
}

void QJShakeData::getPrizeShopDetailWithId(std::int64_t merchantId, Completion<QJPrizeShopInfo> completion)
{
    send<QJPrizeShopInfo>(&QJShakeTool::getPrizeShopDetailWithParam, {{"MerchantID", merchantId}},
                          std::move(completion), asIs<QJPrizeShopInfo>);
}

void QJShakeData::getPrizeLucklyUserWithId(std::int64_t drawId, Completion<QJPrizeLucklyUser> completion)
{
    send<QJPrizeLucklyUser>(&QJShakeTool::getPrizeLucklyUserWithParam, {{"DrawId", drawId}}, std::move(completion),
                            firstWithNested(&QJPrizeLucklyUser::awardlistRecords, &QJPrizeLucklyUser::awardlist));
}
