#pragma once
// Regular expressions with ICU's syntax (lookbehind, lazy quantifiers, \p{...}), matched over
// UTF-8 texts with every range in UTF-16 units, as the phone's expressions report them.
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/text.hpp"

enum NSRegularExpressionOptions : unsigned {
    NSRegularExpressionCaseInsensitive = 1u << 0,
};

struct NSTextCheckingResult {
    NSRange range;                // the whole match
    std::vector<NSRange> groups;  // capture groups 1..n; {NSNotFound, 0} for a group that took no part
    // 0 is the whole match; past the groups gives {NSNotFound, 0}.
    NSRange rangeAtIndex(std::size_t index) const;
    std::size_t numberOfRanges() const { return groups.size() + 1; }
};

class NSRegularExpression {
public:
    // None when the pattern does not compile.
    static std::shared_ptr<NSRegularExpression> regularExpressionWithPattern(std::string_view pattern,
                                                                             unsigned options = 0);
    ~NSRegularExpression();

    // Non-overlapping matches, left to right, over the whole text.
    std::vector<NSTextCheckingResult> matchesInString(std::string_view text) const;
    std::optional<NSTextCheckingResult> firstMatchInString(std::string_view text) const;
    // {NSNotFound, 0} without a match.
    NSRange rangeOfFirstMatchInString(std::string_view text) const;
    std::size_t numberOfMatchesInString(std::string_view text) const;

    struct Compiled;

private:
    explicit NSRegularExpression(std::unique_ptr<Compiled> compiled);
    std::vector<NSTextCheckingResult> find(std::string_view text, bool firstOnly) const;
    std::unique_ptr<Compiled> compiled_;
};

namespace nw {

// True when the whole text matches the pattern (as a "SELF MATCHES" predicate tests); false for a
// pattern that does not compile.
bool matchesWholeText(std::string_view text, std::string_view pattern, unsigned options = 0);

// How many times a pattern was compiled in this process: a pattern is compiled once for its
// options and then shared by every expression made of it (a few dozen are kept).
std::size_t regularExpressionCompilations();

}  // namespace nw
