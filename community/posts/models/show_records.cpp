/*
 * Describes the show post records to the model layer and reads the two list fields of a post. Each
 * modelSchema ties dictionary keys to fields, and registerShowRecords registers the five classes.
 * Lists stay in the records as raw JSON, so pictures and topicLinks check every entry's type when
 * they are called and build a fresh vector each time. Neither changes the record, so the original
 * lists remain whole for archiving.
 */
#include "community/posts/models/show_records.hpp"

#include "platform/core/values.hpp"

const nw::ModelSchema& QJShmShowme::modelSchema()
{
    // One schema object serves all posts, made at the first call. Keys are matched letter by
    // letter, so "columname" and "isparised" must stay spelled as they are to be filled from
    // replies and from archived posts.
    static const nw::ModelSchema schema("QJShmShowme", &QJModel::modelSchema(),
                                        {
                                            nw::property("sourceid", &QJShmShowme::sourceid),
                                            nw::property("sourceType", &QJShmShowme::sourceType),
                                            nw::property("columname", &QJShmShowme::columname),
                                            nw::property("username", &QJShmShowme::username),
                                            nw::property("title", &QJShmShowme::title),
                                            nw::property("addtime", &QJShmShowme::addtime),
                                            nw::property("sharecount", &QJShmShowme::sharecount),
                                            nw::property("praisecount", &QJShmShowme::praisecount),
                                            nw::property("commentcount", &QJShmShowme::commentcount),
                                            nw::property("portrait", &QJShmShowme::portrait),
                                            nw::property("isshared", &QJShmShowme::isshared),
                                            nw::property("isparised", &QJShmShowme::isparised),
                                            nw::property("userid", &QJShmShowme::userid),
                                            nw::property("details", &QJShmShowme::details),
                                            nw::property("topics", &QJShmShowme::topics),
                                            nw::property("image", &QJShmShowme::image),
                                            nw::property("settop", &QJShmShowme::settop),
                                        });
    return schema;
}

// The limit counts accepted addresses, not entries looked at. With two numbers followed by ten
// texts, the numbers are skipped and the first nine texts are returned; the tenth is left out.
std::vector<std::string> QJShmShowme::pictures() const
{
    std::vector<std::string> addresses;
    if (!image.is_array()) return addresses;
    for (const auto& address : image) {
        // Tested before the append, so the vector stops at exactly kMaxPictures, and a tenth text
        // never gets in.
        if (addresses.size() == nw::posts::kMaxPictures) break;
        if (address.is_string()) addresses.push_back(address.get<std::string>());
    }
    return addresses;
}

// Reads each topic leniently: [{"topicid": "12", "topicname": "A"}, 7, {"topicname": 5}] gives
// {12, "A"} and {0, ""}. The 7 is dropped, while a dictionary without usable values still yields a
// link with the defaults.
std::vector<QJShmShowme::Topic> QJShmShowme::topicLinks() const
{
    std::vector<Topic> links;
    if (!topics.is_array()) return links;
    for (const auto& entry : topics) {
        // Skipping entries makes the result shorter than `topics`, so an index into the links is
        // not an index into the raw list.
        if (!entry.is_object()) continue;
        Topic topic;
        // objectForKey hands back a pointer that is null when there is nothing to read; the id
        // then stays 0. A caller that opens a topic has to allow for that 0.
        if (const Json* id = nw::objectForKey(entry, "topicid")) topic.id = nw::integerValue(id);
        if (const Json* name = nw::objectForKey(entry, "topicname"); name && name->is_string())
            topic.name = name->get<std::string>();
        // The topic is built anew in each round, so moving it out leaves nothing behind for the
        // next entry.
        links.push_back(std::move(topic));
    }
    return links;
}

const nw::ModelSchema& QJShmSupport::modelSchema()
{
    // `supportlist` is kept as JSON and its entries are not turned into QJShmSupportItem here; a
    // reader that wants typed likers converts them itself.
    static const nw::ModelSchema schema("QJShmSupport", &QJModel::modelSchema(),
                                        {
                                            nw::property("commentcount", &QJShmSupport::commentcount),
                                            nw::property("selfpraise", &QJShmSupport::selfpraise),
                                            nw::property("support", &QJShmSupport::support),
                                            nw::property("supportlist", &QJShmSupport::supportlist),
                                        });
    return schema;
}

const nw::ModelSchema& QJShmSupportItem::modelSchema()
{
    // The key is "userName" with a capital N, unlike the "username" of QJShmShowme and
    // QJShmHottopic. Making them alike would leave this field empty.
    static const nw::ModelSchema schema("QJShmSupportItem", &QJModel::modelSchema(),
                                        {
                                            nw::property("userid", &QJShmSupportItem::userid),
                                            nw::property("userName", &QJShmSupportItem::userName),
                                            nw::property("portrait", &QJShmSupportItem::portrait),
                                        });
    return schema;
}

const nw::ModelSchema& QJShmHottopic::modelSchema()
{
    // `images` is a text field here, whereas the picture list of QJShmShowme is JSON, so the array
    // handling of pictures() does not carry over.
    static const nw::ModelSchema schema("QJShmHottopic", &QJModel::modelSchema(),
                                        {
                                            nw::property("id", &QJShmHottopic::id),
                                            nw::property("title", &QJShmHottopic::title),
                                            nw::property("images", &QJShmHottopic::images),
                                            nw::property("details", &QJShmHottopic::details),
                                            nw::property("discusscount", &QJShmHottopic::discusscount),
                                            nw::property("addtime", &QJShmHottopic::addtime),
                                            nw::property("username", &QJShmHottopic::username),
                                        });
    return schema;
}

const nw::ModelSchema& QJImageResponse::modelSchema()
{
    static const nw::ModelSchema schema("QJImageResponse", &QJModel::modelSchema(),
                                        {
                                            nw::property("msg", &QJImageResponse::msg),
                                            nw::property("path", &QJImageResponse::path),
                                            nw::property("spath", &QJImageResponse::spath),
                                            nw::property("state", &QJImageResponse::state),
                                        });
    return schema;
}

namespace nw::posts {

void registerShowRecords()
{
    // A record class added to this file needs its own line here, as its schema alone does not
    // register it.
    registerModelClass<QJShmShowme>();
    registerModelClass<QJShmSupport>();
    registerModelClass<QJShmSupportItem>();
    registerModelClass<QJShmHottopic>();
    registerModelClass<QJImageResponse>();
}

}  // namespace nw::posts
