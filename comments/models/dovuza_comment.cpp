/*
 * Maps the keys of a comment reply to the fields of its record and registers the class with the
 * model registry. The key "parentcomment" fills the raw field parentcommentSource, while the built
 * answers come in separately through setNestedRecords, so the two never overwrite each other.
 */
#include "comments/models/dovuza_comment.hpp"

const nw::ModelSchema& DOVuzaComment::modelSchema()
{
    // Built on the first call and shared by later ones; it chains to the base schema.
    static const nw::ModelSchema schema("DOVuzaComment", &QJModel::modelSchema(), {
        nw::property("newsid", &DOVuzaComment::newsid),
        nw::property("headid", &DOVuzaComment::headid),
        nw::property("commentid", &DOVuzaComment::commentid),
        nw::property("comment", &DOVuzaComment::comment),
        nw::property("userid", &DOVuzaComment::userid),
        nw::property("username", &DOVuzaComment::username),
        nw::property("headname", &DOVuzaComment::headname),
        nw::property("portrait", &DOVuzaComment::portrait),
        nw::property("support", &DOVuzaComment::support),
        nw::property("tramplenum", &DOVuzaComment::tramplenum),
        nw::property("ishot", &DOVuzaComment::ishot),
        nw::property("discusstime", &DOVuzaComment::discusstime),
        nw::property("IPaddress", &DOVuzaComment::IPaddress),
        nw::property("UserIP", &DOVuzaComment::UserIP),
        nw::property("parentcomment", &DOVuzaComment::parentcommentSource),
    });
    return schema;
}

void DOVuzaComment::setNestedRecords(const std::string& key, std::vector<std::shared_ptr<QJModel>> records)
{
    // Records under another key are dropped. A new set replaces the earlier answers.
    if (key == "parentcomment") parentcomment = std::move(records);
}

namespace nw::comments {

void registerCommentRecords() { registerModelClass<DOVuzaComment>(); }

}  // namespace nw::comments
