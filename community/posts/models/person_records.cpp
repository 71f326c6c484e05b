/*
 * Turns rows of a member's person page into typed records and reads picture addresses out of them.
 * Each record's schema pairs dictionary keys with fields; `of` passes the row to
 * nw::modelOfDictionary and falls back to a blank record, so callers can read fields without a
 * null test. The picture readers then work on the raw `images` value and check its shape
 * themselves, because it is kept as the JSON that arrived.
 */
#include "community/posts/models/person_records.hpp"

const nw::ModelSchema& RQPersonModel::modelSchema()
{
    // Built on the first call and shared by later ones, as a static local is initialised once. The
    // quoted names are the dictionary keys, so changing one cuts its field off from the server's
    // value. A new field needs an entry here besides its declaration.
    static const nw::ModelSchema schema("RQPersonModel", &QJModel::modelSchema(),
                                        {
                                            nw::property("mainclass", &RQPersonModel::mainclass),
                                            nw::property("sourceid", &RQPersonModel::sourceid),
                                            nw::property("userid", &RQPersonModel::userid),
                                            nw::property("username", &RQPersonModel::username),
                                            nw::property("portrait", &RQPersonModel::portrait),
                                            nw::property("title", &RQPersonModel::title),
                                            nw::property("note", &RQPersonModel::note),
                                            nw::property("images", &RQPersonModel::images),
                                            nw::property("addtime", &RQPersonModel::addtime),
                                            nw::property("commentcount", &RQPersonModel::commentcount),
                                            nw::property("support", &RQPersonModel::support),
                                            nw::property("selfpraise", &RQPersonModel::selfpraise),
                                            nw::property("settop", &RQPersonModel::settop),
                                            nw::property("subclass", &RQPersonModel::subclass),
                                            nw::property("articleType", &RQPersonModel::articleType),
                                            nw::property("connectid", &RQPersonModel::connectid),
                                            nw::property("userlevel", &RQPersonModel::userlevel),
                                        });
    return schema;
}

std::shared_ptr<RQPersonModel> RQPersonModel::of(const Json& row)
{
    // A row that is null, an array or a plain text is replaced by {}, so there is no key to read
    // and the fields keep their defaults, such as mainclass 0.
    auto record = nw::modelOfDictionary<RQPersonModel>(row.is_object() ? row : Json::object());
    return record ? record : std::make_shared<RQPersonModel>();
}

std::vector<std::string> RQPersonModel::pictures() const
{
    std::vector<std::string> addresses;
    // `images` may be null or a single text when the row had no list; the result is then empty.
    if (!images.is_array()) return addresses;
    // Entries that are not texts are dropped, so positions can shift: [5, "a", "b"] gives ["a",
    // "b"], with "a" at 0 instead of 1.
    for (const auto& address : images)
        if (address.is_string()) addresses.push_back(address.get<std::string>());
    return addresses;
}

std::string RQPersonModel::firstPicture() const
{
    // The empty test must come before front(), which needs an element. Only the first entry
    // counts: [5, "a"] gives "" here although pictures() finds "a".
    if (!images.is_array() || images.empty() || !images.front().is_string()) return {};
    return images.front().get<std::string>();
}

const nw::ModelSchema& RQPerComModel::modelSchema()
{
    // The id fields differ in type: commentid is an integer, while newsid, headid and userid are
    // texts, so comparing across them needs a conversion.
    static const nw::ModelSchema schema("RQPerComModel", &QJModel::modelSchema(),
                                        {
                                            nw::property("commentid", &RQPerComModel::commentid),
                                            nw::property("newsid", &RQPerComModel::newsid),
                                            nw::property("headid", &RQPerComModel::headid),
                                            nw::property("userid", &RQPerComModel::userid),
                                            nw::property("username", &RQPerComModel::username),
                                            nw::property("headname", &RQPerComModel::headname),
                                            nw::property("comment", &RQPerComModel::comment),
                                            nw::property("portrait", &RQPerComModel::portrait),
                                            nw::property("discusstime", &RQPerComModel::discusstime),
                                            nw::property("IPaddress", &RQPerComModel::IPaddress),
                                            nw::property("UserIP", &RQPerComModel::UserIP),
                                            nw::property("support", &RQPerComModel::support),
                                            nw::property("ishot", &RQPerComModel::ishot),
                                        });
    return schema;
}

std::shared_ptr<RQPerComModel> RQPerComModel::of(const Json& row)
{
    // The same two steps as RQPersonModel::of: {} stands in for a row of another shape, and a null
    // result becomes a blank record.
    auto record = nw::modelOfDictionary<RQPerComModel>(row.is_object() ? row : Json::object());
    return record ? record : std::make_shared<RQPerComModel>();
}

namespace nw::posts {

void registerPersonRecords()
{
    registerModelClass<RQPersonModel>();
    registerModelClass<RQPerComModel>();
}

}  // namespace nw::posts
