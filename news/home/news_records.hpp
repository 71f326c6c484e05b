#pragma once
// The records of the news home's lists: channels, news rows, album, live and video rows, the ads
// of a channel list and the news items of a special-topic column. Each field is filled from the
// reply key of the same name; integers accept numbers and numeric texts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/news/nested_records.hpp"
#include "foundation/models/qj_model.hpp"

// One channel of the news tab (and one column of the square tab's discover page).
class DOVuzaCategory : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t mobilecolumnid = 0;  // 8 headline, 84 albums, 97 live, 1000000 video
    std::string mobilecolumnname, mobilecolumnimage, isoutlink, outlink;
    std::int64_t isshowhead = 0;
    std::string navlogo, categoryid, shopcategoryid, bbsid, bbscolumnname, bbscolumnurl, isdefault, isparameter,
        positionname, positionstyle, positionicon, positionurl, subtitle;
    std::int64_t modeltype = 0;
};

// One row of a news list, of the related news and of a news search.
class DOVuza : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t newsid = 0;
    std::string tlilte;
    std::int64_t clickNum = 0;
    std::string notes, existimages, updatetime;
    std::int64_t articletype = 0, linktype = 0, istop = 0;
    std::string breviaryimges, veer;
    std::int64_t iscommend = 0, connectid = 0;
    std::string connecturl;
    std::int64_t livemodel = 0, isbigimgmodal = 0;
};

class DOVuzaLive : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t LiveID = 0;
    std::string LiveName, liveimage, stateinfo, dayinfo, LiveStartTime;
    std::int64_t Liveclass = 0, LiveOnlinePeople = 0, IsToday = 0, LiveType = 0, LiveState = 0;
    std::string MGNickName, HeadImage, LiveEndTime, LiveClassname, LiveModel, LiveIntroduce, LiveTime;
};

class DOVuzaVideo : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t newsid = 0;
    std::string title, thumbnail, lenght;
    std::int64_t clickNum = 0, videoid = 0;
    std::string explain, videosize, videourl, updatetime;
};

class DOVuzaVisual : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t newsid = 0, albumId = 0;
    std::string albumTitle, CoverImageUrl, CreateTime, albumexplain;
    std::int64_t CoverImageId = 0, imgcontent = 0;
};

// The ads of one channel list. The reply's arrays stay in `adlistSource` / `lunbolistSource` (the
// keys "adlist" and "lunbolist"); the facade puts their ad records in `adlist` and `lunbolist`.
class DOVuzaListAdv : public QJModel, public nw::api::NestedRecords {
    NW_MODEL_SCHEMA
public:
    std::int64_t total = 0;
    Json adlistSource, lunbolistSource;
    std::vector<std::shared_ptr<QJModel>> adlist;     // between rows
    std::vector<std::shared_ptr<QJModel>> lunbolist;  // the carousel

    void setNestedRecords(const std::string& key, std::vector<std::shared_ptr<QJModel>> records) override;
};

class QJTopicNewsItem : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t newsid = 0;
    std::string cellphonetlilte, padtlilte, updatetime;
    std::int64_t articletype = 0, linktype = 0;
    std::string breviaryimges, notes;
    std::int64_t connectid = 0;
    std::string connecturl;
    std::int64_t clickNum = 0;
};

namespace nw::news {
// Registers the records above by class name.
void registerHomeRecords();
}  // namespace nw::news
