/*
 * Describes the news records to the model layer, so that generic code can work with them by
 * property name. Each modelSchema pairs names with members and chains to the schema of QJModel, so
 * the record types here do not inherit properties from one another. The ad list record also takes
 * nested records through setNestedRecords, next to the raw lists its schema maps.
 * registerHomeRecords registers all of these classes with the model layer.
 */
#include "news/home/news_records.hpp"

// The home screen relies on two of these properties in particular: mobilecolumnid becomes the id
// of a container item, and mobilecolumnname is its label, the text matched against saved titles
// and the value stored as the selected channel.
const nw::ModelSchema& DOVuzaCategory::modelSchema()
{
    // A function-local static is built on the first call, once even if threads race, and lives
    // until the program ends, so the returned reference stays valid. The same holds for the other
    // schemas below.
    static const nw::ModelSchema schema("DOVuzaCategory", &QJModel::modelSchema(), {
        nw::property("mobilecolumnid", &DOVuzaCategory::mobilecolumnid),
        nw::property("mobilecolumnname", &DOVuzaCategory::mobilecolumnname),
        nw::property("mobilecolumnimage", &DOVuzaCategory::mobilecolumnimage),
        nw::property("isoutlink", &DOVuzaCategory::isoutlink),
        nw::property("outlink", &DOVuzaCategory::outlink),
        nw::property("isshowhead", &DOVuzaCategory::isshowhead),
        nw::property("navlogo", &DOVuzaCategory::navlogo),
        nw::property("categoryid", &DOVuzaCategory::categoryid),
        nw::property("shopcategoryid", &DOVuzaCategory::shopcategoryid),
        nw::property("bbsid", &DOVuzaCategory::bbsid),
        nw::property("bbscolumnname", &DOVuzaCategory::bbscolumnname),
        nw::property("bbscolumnurl", &DOVuzaCategory::bbscolumnurl),
        nw::property("isdefault", &DOVuzaCategory::isdefault),
        nw::property("isparameter", &DOVuzaCategory::isparameter),
        nw::property("positionname", &DOVuzaCategory::positionname),
        nw::property("positionstyle", &DOVuzaCategory::positionstyle),
        nw::property("positionicon", &DOVuzaCategory::positionicon),
        nw::property("positionurl", &DOVuzaCategory::positionurl),
        nw::property("subtitle", &DOVuzaCategory::subtitle),
        nw::property("modeltype", &DOVuzaCategory::modeltype),
    });
    return schema;
}

// The strings are the property names and the member pointers say where the values go. Spellings
// such as "tlilte" are part of that mapping, so changing a string changes the name the property is
// known by, even if the member keeps its own.
const nw::ModelSchema& DOVuza::modelSchema()
{
    static const nw::ModelSchema schema("DOVuza", &QJModel::modelSchema(), {
        nw::property("newsid", &DOVuza::newsid),
        nw::property("tlilte", &DOVuza::tlilte),
        nw::property("clickNum", &DOVuza::clickNum),
        nw::property("notes", &DOVuza::notes),
        nw::property("existimages", &DOVuza::existimages),
        nw::property("updatetime", &DOVuza::updatetime),
        nw::property("articletype", &DOVuza::articletype),
        nw::property("linktype", &DOVuza::linktype),
        nw::property("istop", &DOVuza::istop),
        nw::property("breviaryimges", &DOVuza::breviaryimges),
        nw::property("veer", &DOVuza::veer),
        nw::property("iscommend", &DOVuza::iscommend),
        nw::property("connectid", &DOVuza::connectid),
        nw::property("connecturl", &DOVuza::connecturl),
        nw::property("livemodel", &DOVuza::livemodel),
        nw::property("isbigimgmodal", &DOVuza::isbigimgmodal),
    });
    return schema;
}

// Capitals vary from name to name, as in "LiveID" beside "liveimage". Keep each string exactly as
// it is when editing this table.
const nw::ModelSchema& DOVuzaLive::modelSchema()
{
    static const nw::ModelSchema schema("DOVuzaLive", &QJModel::modelSchema(), {
        nw::property("LiveID", &DOVuzaLive::LiveID),
        nw::property("LiveName", &DOVuzaLive::LiveName),
        nw::property("liveimage", &DOVuzaLive::liveimage),
        nw::property("stateinfo", &DOVuzaLive::stateinfo),
        nw::property("dayinfo", &DOVuzaLive::dayinfo),
        nw::property("LiveStartTime", &DOVuzaLive::LiveStartTime),
        nw::property("Liveclass", &DOVuzaLive::Liveclass),
        nw::property("LiveOnlinePeople", &DOVuzaLive::LiveOnlinePeople),
        nw::property("IsToday", &DOVuzaLive::IsToday),
        nw::property("LiveType", &DOVuzaLive::LiveType),
        nw::property("LiveState", &DOVuzaLive::LiveState),
        nw::property("MGNickName", &DOVuzaLive::MGNickName),
        nw::property("HeadImage", &DOVuzaLive::HeadImage),
        nw::property("LiveEndTime", &DOVuzaLive::LiveEndTime),
        nw::property("LiveClassname", &DOVuzaLive::LiveClassname),
        nw::property("LiveModel", &DOVuzaLive::LiveModel),
        nw::property("LiveIntroduce", &DOVuzaLive::LiveIntroduce),
        nw::property("LiveTime", &DOVuzaLive::LiveTime),
    });
    return schema;
}

// Some names, such as newsid, clickNum and updatetime, also occur in DOVuza, but they are mapped
// here to this class's own members. A property added to one table does not appear in the other.
const nw::ModelSchema& DOVuzaVideo::modelSchema()
{
    static const nw::ModelSchema schema("DOVuzaVideo", &QJModel::modelSchema(), {
        nw::property("newsid", &DOVuzaVideo::newsid),
        nw::property("title", &DOVuzaVideo::title),
        nw::property("thumbnail", &DOVuzaVideo::thumbnail),
        nw::property("lenght", &DOVuzaVideo::lenght),
        nw::property("clickNum", &DOVuzaVideo::clickNum),
        nw::property("videoid", &DOVuzaVideo::videoid),
        nw::property("explain", &DOVuzaVideo::explain),
        nw::property("videosize", &DOVuzaVideo::videosize),
        nw::property("videourl", &DOVuzaVideo::videourl),
        nw::property("updatetime", &DOVuzaVideo::updatetime),
    });
    return schema;
}

// The cover is described by two separate properties, CoverImageUrl and CoverImageId; filling one
// does not fill the other.
const nw::ModelSchema& DOVuzaVisual::modelSchema()
{
    static const nw::ModelSchema schema("DOVuzaVisual", &QJModel::modelSchema(), {
        nw::property("newsid", &DOVuzaVisual::newsid),
        nw::property("albumId", &DOVuzaVisual::albumId),
        nw::property("albumTitle", &DOVuzaVisual::albumTitle),
        nw::property("CoverImageUrl", &DOVuzaVisual::CoverImageUrl),
        nw::property("CreateTime", &DOVuzaVisual::CreateTime),
        nw::property("albumexplain", &DOVuzaVisual::albumexplain),
        nw::property("CoverImageId", &DOVuzaVisual::CoverImageId),
        nw::property("imgcontent", &DOVuzaVisual::imgcontent),
    });
    return schema;
}

// The names "adlist" and "lunbolist" lead to the raw Source members, not to the record vectors of
// the same names. insertListAds needs the raw carousel value to tell a list that came empty from
// one that did not come: both leave `lunbolist` empty, but only the first is an array.
const nw::ModelSchema& DOVuzaListAdv::modelSchema()
{
    static const nw::ModelSchema schema("DOVuzaListAdv", &QJModel::modelSchema(), {
        nw::property("total", &DOVuzaListAdv::total),
        nw::property("adlist", &DOVuzaListAdv::adlistSource),
        nw::property("lunbolist", &DOVuzaListAdv::lunbolistSource),
    });
    return schema;
}

// This record has two title properties, cellphonetlilte and padtlilte, where DOVuza has the single
// tlilte, so code written for one cannot read the other's title by the same name.
const nw::ModelSchema& QJTopicNewsItem::modelSchema()
{
    static const nw::ModelSchema schema("QJTopicNewsItem", &QJModel::modelSchema(), {
        nw::property("newsid", &QJTopicNewsItem::newsid),
        nw::property("cellphonetlilte", &QJTopicNewsItem::cellphonetlilte),
        nw::property("padtlilte", &QJTopicNewsItem::padtlilte),
        nw::property("updatetime", &QJTopicNewsItem::updatetime),
        nw::property("articletype", &QJTopicNewsItem::articletype),
        nw::property("linktype", &QJTopicNewsItem::linktype),
        nw::property("breviaryimges", &QJTopicNewsItem::breviaryimges),
        nw::property("notes", &QJTopicNewsItem::notes),
        nw::property("connectid", &QJTopicNewsItem::connectid),
        nw::property("connecturl", &QJTopicNewsItem::connecturl),
        nw::property("clickNum", &QJTopicNewsItem::clickNum),
    });
    return schema;
}

// Takes over the records for one list and replaces what it held; a key other than these two is
// ignored. The vectors hold plain QJModel pointers, so readers such as advForSlotKey cast each
// entry to DOVuzaAdv and skip those of another type.
void DOVuzaListAdv::setNestedRecords(const std::string& key, std::vector<std::shared_ptr<QJModel>> records)
{
    if (key == "adlist") adlist = std::move(records);
    else if (key == "lunbolist") lunbolist = std::move(records);
}

namespace nw::news {

// A new record class in this file needs a line here besides its modelSchema, because defining the
// schema does not register the class.
void registerHomeRecords()
{
    registerModelClass<DOVuzaCategory>();
    registerModelClass<DOVuza>();
    registerModelClass<DOVuzaLive>();
    registerModelClass<DOVuzaVideo>();
    registerModelClass<DOVuzaVisual>();
    registerModelClass<DOVuzaListAdv>();
    registerModelClass<QJTopicNewsItem>();
}

}  // namespace nw::news
