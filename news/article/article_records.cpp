/*
 * Describes the news, album and topic records to the model layer. Each modelSchema pairs field
 * names with members of its class, on top of the schema of QJModel, and registerArticleRecords
 * enrols the classes. The topic types also hold lists of other records: there the schema binds the
 * key to a separate source member, and setNestedRecords stores the finished list.
 */
#include "news/article/article_records.hpp"

// The schema is a function-level static: built on the first call, then returned by reference to
// every later caller. The quoted names are lookup keys, so odd spellings such as cellphonetlilte
// must stay as they are; correcting one would change which field it matches.
const nw::ModelSchema& DOVuzaDetail::modelSchema()
{
    static const nw::ModelSchema schema("DOVuzaDetail", &QJModel::modelSchema(), {
        nw::property("newsid", &DOVuzaDetail::newsid),
        nw::property("cellphonetlilte", &DOVuzaDetail::cellphonetlilte),
        nw::property("padtlilte", &DOVuzaDetail::padtlilte),
        nw::property("newsOrigin", &DOVuzaDetail::newsOrigin),
        nw::property("updatetime", &DOVuzaDetail::updatetime),
        nw::property("bodys", &DOVuzaDetail::bodys),
        nw::property("articletype", &DOVuzaDetail::articletype),
        nw::property("connectid", &DOVuzaDetail::connectid),
        nw::property("connecttitle", &DOVuzaDetail::connecttitle),
        nw::property("clicknum", &DOVuzaDetail::clicknum),
        nw::property("setcomment", &DOVuzaDetail::setcomment),
        nw::property("notes", &DOVuzaDetail::notes),
        nw::property("url", &DOVuzaDetail::url),
        nw::property("breviaryimges", &DOVuzaDetail::breviaryimges),
        nw::property("plnum", &DOVuzaDetail::plnum),
        nw::property("iscollection", &DOVuzaDetail::iscollection),
        nw::property("applyorsurvey", &DOVuzaDetail::applyorsurvey),
        nw::property("supportnum", &DOVuzaDetail::supportnum),
        nw::property("issupport", &DOVuzaDetail::issupport),
        nw::property("gift", &DOVuzaDetail::gift),
        nw::property("isscreenread", &DOVuzaDetail::isscreenread),
        nw::property("reporterid", &DOVuzaDetail::reporterid),
        nw::property("reportername", &DOVuzaDetail::reportername),
        nw::property("reporterportrait", &DOVuzaDetail::reporterportrait),
        nw::property("admirecount", &DOVuzaDetail::admirecount),
        nw::property("reportercheck", &DOVuzaDetail::reportercheck),
    });
    return schema;
}

const nw::ModelSchema& DOVuzaPicture::modelSchema()
{
    // Calling QJModel::modelSchema() inside the initializer guarantees that the parent schema
    // exists before this one, whatever order the classes are first used in.
    static const nw::ModelSchema schema("DOVuzaPicture", &QJModel::modelSchema(), {
        nw::property("newsid", &DOVuzaPicture::newsid),
        nw::property("title", &DOVuzaPicture::title),
        nw::property("notes", &DOVuzaPicture::notes),
        nw::property("articletype", &DOVuzaPicture::articletype),
        nw::property("linktype", &DOVuzaPicture::linktype),
        nw::property("breviaryimges", &DOVuzaPicture::breviaryimges),
        nw::property("connectid", &DOVuzaPicture::connectid),
        nw::property("connecturl", &DOVuzaPicture::connecturl),
    });
    return schema;
}

const nw::ModelSchema& DOVuzaSupport::modelSchema()
{
    // gift also appears in DOVuzaDetail, but each entry points at a member of its own class, so a
    // change to one does not carry over to the other.
    static const nw::ModelSchema schema("DOVuzaSupport", &QJModel::modelSchema(), {
        nw::property("userid", &DOVuzaSupport::userid),
        nw::property("state", &DOVuzaSupport::state),
        nw::property("msg", &DOVuzaSupport::msg),
        nw::property("recode", &DOVuzaSupport::recode),
        nw::property("gift", &DOVuzaSupport::gift),
    });
    return schema;
}

const nw::ModelSchema& DOVuzaAbout::modelSchema()
{
    // A property missing from this list is unknown to the schema even if the class has the member,
    // so a new field needs an entry here as well.
    static const nw::ModelSchema schema("DOVuzaAbout", &QJModel::modelSchema(), {
        nw::property("newsid", &DOVuzaAbout::newsid),
        nw::property("newstitle", &DOVuzaAbout::newstitle),
        nw::property("fontcolor", &DOVuzaAbout::fontcolor),
        nw::property("source", &DOVuzaAbout::source),
        nw::property("releasetime", &DOVuzaAbout::releasetime),
    });
    return schema;
}

// The album page relies on these entries: imagesUrl feeds the pager, while imageid, title,
// UpdateTime and explain become the caption. plnum and iscollection are read from the first record
// of the answer. The key UpdateTime is capitalised, unlike updatetime in DOVuzaDetail, so the two
// cannot be swapped.
const nw::ModelSchema& DOVuzaVisualDetail::modelSchema()
{
    static const nw::ModelSchema schema("DOVuzaVisualDetail", &QJModel::modelSchema(), {
        nw::property("albumid", &DOVuzaVisualDetail::albumid),
        nw::property("plnum", &DOVuzaVisualDetail::plnum),
        nw::property("imageid", &DOVuzaVisualDetail::imageid),
        nw::property("title", &DOVuzaVisualDetail::title),
        nw::property("explain", &DOVuzaVisualDetail::explain),
        nw::property("size", &DOVuzaVisualDetail::size),
        nw::property("imagesUrl", &DOVuzaVisualDetail::imagesUrl),
        nw::property("UpdateTime", &DOVuzaVisualDetail::UpdateTime),
        nw::property("url", &DOVuzaVisualDetail::url),
        nw::property("iscollection", &DOVuzaVisualDetail::iscollection),
    });
    return schema;
}

// The key "column" is bound to columnSource and not to the member column, which setNestedRecords
// fills with the built records.
const nw::ModelSchema& QJTopic::modelSchema()
{
    static const nw::ModelSchema schema("QJTopic", &QJModel::modelSchema(), {
        nw::property("projectid", &QJTopic::projectid),
        nw::property("projectname", &QJTopic::projectname),
        nw::property("notes", &QJTopic::notes),
        nw::property("projectimage", &QJTopic::projectimage),
        nw::property("imgtonewsid", &QJTopic::imgtonewsid),
        nw::property("imgtonewstype", &QJTopic::imgtonewstype),
        nw::property("imgtonewstitle", &QJTopic::imgtonewstitle),
        nw::property("column", &QJTopic::columnSource),
    });
    return schema;
}

// Same split as in QJTopic: "news" is bound to newsSource, and the member news receives its
// records through setNestedRecords.
const nw::ModelSchema& QJTopicColumn::modelSchema()
{
    static const nw::ModelSchema schema("QJTopicColumn", &QJModel::modelSchema(), {
        nw::property("columnid", &QJTopicColumn::columnid),
        nw::property("columnname", &QJTopicColumn::columnname),
        nw::property("typeId", &QJTopicColumn::typeId),
        nw::property("news", &QJTopicColumn::newsSource),
    });
    return schema;
}

void QJTopic::setNestedRecords(const std::string& key, std::vector<std::shared_ptr<QJModel>> records)
{
    // Replaces the whole list, so a second call does not append. Records under another key are
    // dropped. The string has to match the one in modelSchema, so rename both together.
    if (key == "column") column = std::move(records);
}

void QJTopicColumn::setNestedRecords(const std::string& key, std::vector<std::shared_ptr<QJModel>> records)
{
    // Taken by value and moved in, which avoids copying the list and its shared pointers. An empty
    // list clears what was there before.
    if (key == "news") news = std::move(records);
}

namespace nw::news {

// A new record type in this group needs a line here besides its modelSchema. DOVuzaVisualDetail is
// the class that the album page's initDataCallBack casts each record to; records of a different
// class are left out there.
void registerArticleRecords()
{
    registerModelClass<DOVuzaDetail>();
    registerModelClass<DOVuzaPicture>();
    registerModelClass<DOVuzaSupport>();
    registerModelClass<DOVuzaAbout>();
    registerModelClass<DOVuzaVisualDetail>();
    registerModelClass<QJTopic>();
    registerModelClass<QJTopicColumn>();
}

}  // namespace nw::news
