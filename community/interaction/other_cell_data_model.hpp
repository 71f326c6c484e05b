#pragma once
// The row record of an interaction post (a little-reporter post or another text post of a
// column), filled from a reply record of "get.interact.list" by key. The post's comments page
// reads its id, title and time through PostSourceItem and writes its comment count back into this
// same record, which the post's page shows on return.
//
// Only what the posts' rows, pages and searches read so far; the interaction channel's own
// screens complete it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comments/models/source_item.hpp"
#include "foundation/models/qj_model.hpp"

class OtherCellDataModel : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::string userid, title, sourceid, username, portrait, addtime, details;
    // The picture addresses, as the reply gives them (an array of texts).
    Json image;
    std::int64_t sharecount = 0, commentcount = 0, praisecount = 0, isparised = 0;

    // The picture addresses that are texts, in order.
    std::vector<std::string> images() const;
};

namespace nw::interaction {

// The post as the comments page sees it: it reads the record and writes the count back into it.
class PostSourceItem : public nw::comments::SourceItem {
public:
    explicit PostSourceItem(std::shared_ptr<OtherCellDataModel> post) : post_(std::move(post)) {}
    std::string sourceid() const override { return post_->sourceid; }
    std::string title() const override { return post_->title; }
    std::string addtime() const override { return post_->addtime; }
    void setCommentcount(std::int32_t count) override { post_->commentcount = count; }

private:
    std::shared_ptr<OtherCellDataModel> post_;
};

void registerInteractionRecords();

}  // namespace nw::interaction
