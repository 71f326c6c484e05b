/*
 * Fetches the announced version record, keeps it in the user defaults and decides whether one
 * dotted version is older than another. getMobileVerson stores the raw JSON and hands a parsed
 * model to its caller; needUpdate passes the running version to isOlder, which compares the number
 * lists partsOf makes. The fetch itself compares nothing.
 */
#include "app/launch/rq_version_model.hpp"

#include <vector>

#include "api/requests/h_http_request.hpp"
#include "foundation/categories/base64_and_descriptions.hpp"
#include "foundation/models/tq_tool.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"

const nw::ModelSchema& RQVersionModel::modelSchema()
{
    // Built on the first call and shared afterwards; it extends the schema of QJModel.
    static const nw::ModelSchema schema("RQVersionModel", &QJModel::modelSchema(), {
        nw::property("urltype", &RQVersionModel::urltype),
        nw::property("versions", &RQVersionModel::versions),
        nw::property("isupdate", &RQVersionModel::isupdate),
        nw::property("versionid", &RQVersionModel::versionid),
        nw::property("bewrite", &RQVersionModel::bewrite),
        nw::property("name", &RQVersionModel::name),
        nw::property("url", &RQVersionModel::url),
    });
    return schema;
}

namespace {

std::vector<std::int64_t> partsOf(const std::string& version)
{
    std::vector<std::int64_t> parts;
    std::size_t start = 0;
    while (true) {
        auto dot = version.find('.', start);
        // For the last part dot is npos, and substr cuts the oversized length at the end of the
        // text: "3.10" gives {3, 10}. An empty text still gives one part.
        parts.push_back(nw::integerValue(std::string_view(version).substr(start, dot - start)));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

void RQVersionModel::getMobileVerson(std::function<void(std::shared_ptr<RQVersionModel>)> completion)
{
    HHTTPRequest::getParameters(
        {{"mobiletype", "2"}, {"versionsTypy", "0"}}, "get.mobile.version",
        [completion = std::move(completion)](const Json& reply, const std::optional<nw::HttpError>& error) {
            std::shared_ptr<RQVersionModel> model;
            // empty() is tested before [0], so an empty list is never indexed.
            if (!error && TQTool::checkData(reply) && !reply["data"].empty() && reply["data"][0].is_object()) {
                auto& defaults = NSUserDefaults::standardUserDefaults();
                defaults.setObject(reply["data"][0], kDefaultsKey);
                defaults.synchronize();
                model = QJModel::modelOfDictionary<RQVersionModel>(reply["data"][0]);
            }
            // Runs on failure too, with a null model.
            if (completion) completion(model);
        });
}

bool RQVersionModel::needUpdate(const std::string& versions)
{
    return isOlder(NSObject_EXT::ai_version(), versions);
}

bool RQVersionModel::isOlder(const std::string& running, const std::string& announced)
{
    auto mine = partsOf(running), theirs = partsOf(announced);
    std::size_t count = std::max(mine.size(), theirs.size());
    // Without the padding {3, 1} would compare as less than {3, 1, 0}, making equal versions look
    // older.
    mine.resize(count, 0);
    theirs.resize(count, 0);
    return mine < theirs;
}
