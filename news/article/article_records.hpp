#pragma once
// The records of the article pages that the news data facade fills: the article, its pictures
// (focus pictures and top notices), the reply of a like or comment post, the album detail and the
// special topic with its columns. Filled by reply key; integers accept numeric texts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/news/nested_records.hpp"
#include "foundation/models/qj_model.hpp"

class DOVuzaDetail : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t newsid = 0;
    std::string cellphonetlilte, padtlilte, newsOrigin, updatetime;
    std::string bodys;  // the body as an HTML fragment
    std::int64_t articletype = 0, connectid = 0;
    std::string connecttitle;
    std::int64_t clicknum = 0;
    bool setcomment = false;
    std::string notes, url, breviaryimges;
    std::int64_t plnum = 0, iscollection = 0;
    std::string applyorsurvey;
    std::int64_t supportnum = 0, issupport = 0;
    std::string gift, isscreenread;
    std::int64_t reporterid = 0;  // 1 or more: the reporter box shows
    std::string reportername, reporterportrait;
    std::int64_t admirecount = 0;
    std::string reportercheck;
};

// A focus picture or top notice. Unlike the news row, its newsid, articletype and linktype are texts.
class DOVuzaPicture : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string newsid, title, notes, articletype, linktype, breviaryimges;
    std::int64_t connectid = 0;
    std::string connecturl;
};

// The record of a like or a comment post.
class DOVuzaSupport : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string userid;
    std::int64_t state = 0;
    std::string msg;
    std::int64_t recode = 0;
    std::string gift;
};

// A related article as the older related-news row shows it.
class DOVuzaAbout : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string newsid, newstitle, fontcolor, source, releasetime;
};

// One picture of an album, one record per picture in the reply's order. The album's comment count
// and favourite state are read from the first record.
class DOVuzaVisualDetail : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t albumid = 0, plnum = 0, imageid = 0;
    std::string title, explain;
    std::int64_t size = 0;
    std::string imagesUrl, UpdateTime, url;
    std::int64_t iscollection = 0;
};

// A special topic. The reply's "column" stays in `columnSource`; the facade puts its columns in
// `column`.
class QJTopic : public QJModel, public nw::api::NestedRecords {
    NW_MODEL_SCHEMA
public:
    std::int64_t projectid = 0;
    std::string projectname, notes, projectimage;
    std::int64_t imgtonewsid = 0, imgtonewstype = 0;
    std::string imgtonewstitle;
    Json columnSource;
    std::vector<std::shared_ptr<QJModel>> column;  // QJTopicColumn

    void setNestedRecords(const std::string& key, std::vector<std::shared_ptr<QJModel>> records) override;
};

class QJTopicColumn : public QJModel, public nw::api::NestedRecords {
    NW_MODEL_SCHEMA
public:
    std::int64_t columnid = 0;
    std::string columnname;
    std::int64_t typeId = 0;
    Json newsSource;
    std::vector<std::shared_ptr<QJModel>> news;  // QJTopicNewsItem

    void setNestedRecords(const std::string& key, std::vector<std::shared_ptr<QJModel>> records) override;
};

namespace nw::news {
void registerArticleRecords();
}  // namespace nw::news
