#pragma once
// One comment of an article (or of a show post). The reply's "parentcomment" (the answers under
// the comment, as dictionaries) stays in `parentcommentSource`; the news data facade puts the
// answers as records in `parentcomment`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/news/nested_records.hpp"
#include "foundation/models/qj_model.hpp"

class DOVuzaComment : public QJModel, public nw::api::NestedRecords {
    NW_MODEL_SCHEMA
public:
    std::int64_t newsid = 0, headid = 0, commentid = 0;
    std::string comment, userid, username, headname, portrait;
    std::int64_t support = 0, tramplenum = 0;
    bool ishot = false;
    std::string discusstime, IPaddress, UserIP;
    Json parentcommentSource;
    std::vector<std::shared_ptr<QJModel>> parentcomment;  // DOVuzaComment

    void setNestedRecords(const std::string& key, std::vector<std::shared_ptr<QJModel>> records) override;
};

namespace nw::comments {
void registerCommentRecords();
}  // namespace nw::comments
