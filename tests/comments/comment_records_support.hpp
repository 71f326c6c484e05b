#pragma once
// Reading back the comment records of the comments' tests.
#include <cstdint>
#include <memory>
#include <vector>

#include "comments/models/dovuza_comment.hpp"

namespace nw::test {

// The ids of a comment's answers, in order.
inline std::vector<std::int64_t> answerIdsOf(const DOVuzaComment& comment)
{
    std::vector<std::int64_t> ids;
    for (const auto& answer : comment.parentcomment)
        ids.push_back(std::dynamic_pointer_cast<DOVuzaComment>(answer)->commentid);
    return ids;
}

}  // namespace nw::test
