#pragma once
// The item whose comments the source-item list shows (a little-reporter post or a citizen report):
// the list reads its id, title and time and writes back its comment count. The posts' record
// (OtherCellDataModel) answers it; DictionarySourceItem serves openers that pass plain values.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/json.hpp"

namespace nw::comments {

class SourceItem {
public:
    virtual ~SourceItem() = default;
    virtual std::string sourceid() const = 0;
    virtual std::string title() const = 0;
    virtual std::string addtime() const = 0;
    virtual void setCommentcount(std::int32_t count) = 0;
};

// An item given as {"sourceid", "title", "addtime", "commentcount"}.
class DictionarySourceItem : public SourceItem {
public:
    explicit DictionarySourceItem(const Json& values);
    std::string sourceid() const override { return sourceid_; }
    std::string title() const override { return title_; }
    std::string addtime() const override { return addtime_; }
    void setCommentcount(std::int32_t count) override { commentcount = count; }
    std::int32_t commentcount = 0;

private:
    std::string sourceid_, title_, addtime_;
};

}  // namespace nw::comments
