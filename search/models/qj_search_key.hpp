/*
 * Holds a word with its numbers, which are zero until filled, and declares the schema and the
 * registration.
 */
#pragma once
// One recommended search word.
#include <cstdint>
#include <string>

#include "foundation/models/qj_model.hpp"

class QJSearchKey : public QJModel {
    NW_MODEL_SCHEMA
public:
    std::int64_t curxWordId = 0;
    std::string curxWord;
    std::int64_t useNum = 0, isRecommend = 0;
};

namespace nw::search {
void registerSearchRecords();
}  // namespace nw::search
