/*
 * Wraps ICU regular expressions for UTF-8 text and reports matches as ranges. Both the expression
 * class and matchesWholeText get their patterns from compile, which shares a mutex-guarded cache
 * keyed by pattern and options. Every search in the class goes through find, which converts the
 * text, makes a matcher and collects the whole match and its groups.
 */
#include "platform/core/regex.hpp"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// Shares ownership with the cache, so an expression keeps working after the cache has been
// emptied.
struct NSRegularExpression::Compiled {
    std::shared_ptr<const icu::RegexPattern> pattern;
};

namespace {

// ICU works on UTF-16, so the positions found later count UTF-16 units, not bytes: in "éa" the "a"
// is at 1, although it is byte 2 of the UTF-8 text.
icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Compiled patterns by pattern and options. A compile can take milliseconds (a case-insensitive
// set is closed over every case of its characters), and the same few patterns are asked for again
// and again (each page's HTML is searched with the same ones). A compiled pattern is read-only and
// shared; each search makes its own matcher.
struct KeptRegexPatterns {
    static constexpr std::size_t kMost = 64;
    std::mutex mutex;
    std::map<std::pair<std::string, unsigned>, std::shared_ptr<const icu::RegexPattern>> byPattern;
    // Counts failed compilations too; atomic because it is raised outside the mutex.
    std::atomic<std::size_t> compilations{0};
};

KeptRegexPatterns& keptRegexPatterns()
{
    static auto* kept = new KeptRegexPatterns;  // never destroyed: threads may still match at exit
    return *kept;
}

std::shared_ptr<const icu::RegexPattern> compile(std::string_view pattern, unsigned options)
{
    KeptRegexPatterns& kept = keptRegexPatterns();
    std::pair<std::string, unsigned> key{std::string(pattern), options};
    {
        // Released before compiling, so a slow pattern doesn't hold up other threads. Two threads
        // may then compile the same pattern; the first to store it wins and the other still
        // returns its own copy.
        std::lock_guard lock(kept.mutex);
        if (auto found = kept.byPattern.find(key); found != kept.byPattern.end()) return found->second;
    }
    uint32_t flags = 0;
    if (options & NSRegularExpressionCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    UParseError where;
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(unicode(pattern), flags, where, status));
    ++kept.compilations;
    // Failures are not kept, so a malformed pattern is compiled again at each request.
    if (U_FAILURE(status)) return nullptr;
    std::lock_guard lock(kept.mutex);
    // The map is emptied as a whole instead of tracking use: the 65th distinct pattern clears the
    // 64 kept and is then the only entry.
    if (kept.byPattern.size() >= KeptRegexPatterns::kMost) kept.byPattern.clear();
    kept.byPattern.emplace(std::move(key), compiled);
    return compiled;
}

NSRange rangeOf(int32_t start, int32_t end)
{
    // ICU gives -1 for a group that took no part. With "(a)|(b)" on "b", group 1 is not found and
    // group 2 is {0, 1}.
    if (start < 0) return {NSNotFound, 0};
    return {static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
}

}  // namespace

NSRange NSTextCheckingResult::rangeAtIndex(std::size_t index) const
{
    if (index == 0) return range;
    // Groups count from 1 but are stored from 0: with two groups, index 2 reads groups[1] and
    // index 3 gives not found.
    return index <= groups.size() ? groups[index - 1] : NSRange{NSNotFound, 0};
}

NSRegularExpression::NSRegularExpression(std::unique_ptr<Compiled> compiled) : compiled_(std::move(compiled)) {}

NSRegularExpression::~NSRegularExpression() = default;

std::shared_ptr<NSRegularExpression> NSRegularExpression::regularExpressionWithPattern(std::string_view pattern,
                                                                                       unsigned options)
{
    auto pattern_ = compile(pattern, options);
    if (!pattern_) return nullptr;
    auto compiled = std::make_unique<Compiled>();
    compiled->pattern = std::move(pattern_);
    return std::shared_ptr<NSRegularExpression>(new NSRegularExpression(std::move(compiled)));
}

std::vector<NSTextCheckingResult> NSRegularExpression::find(std::string_view text, bool firstOnly) const
{
    std::vector<NSTextCheckingResult> results;
    // The matcher refers to this string without copying it, so it must outlive the matcher.
    icu::UnicodeString subject = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    // A matcher per call: the compiled pattern is shared, matchers are not thread-safe.
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(subject, status));
    if (U_FAILURE(status)) return results;
    while (matcher->find(status) && U_SUCCESS(status)) {
        NSTextCheckingResult result;
        result.range = rangeOf(matcher->start(status), matcher->end(status));
        for (int32_t g = 1; g <= matcher->groupCount(); ++g) {
            result.groups.push_back(rangeOf(matcher->start(g, status), matcher->end(g, status)));
        }
        // An error while reading the groups drops this match but keeps the earlier ones.
        if (U_FAILURE(status)) break;
        results.push_back(std::move(result));
        if (firstOnly) break;
    }
    return results;
}

std::vector<NSTextCheckingResult> NSRegularExpression::matchesInString(std::string_view text) const
{
    return find(text, false);
}

std::optional<NSTextCheckingResult> NSRegularExpression::firstMatchInString(std::string_view text) const
{
    auto found = find(text, true);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

NSRange NSRegularExpression::rangeOfFirstMatchInString(std::string_view text) const
{
    auto found = firstMatchInString(text);
    return found ? found->range : NSRange{NSNotFound, 0};
}

std::size_t NSRegularExpression::numberOfMatchesInString(std::string_view text) const
{
    return find(text, false).size();
}

namespace nw {

std::size_t regularExpressionCompilations() { return keptRegexPatterns().compilations.load(); }

bool matchesWholeText(std::string_view text, std::string_view pattern, unsigned options)
{
    auto compiled = compile(pattern, options);
    if (!compiled) return false;
    icu::UnicodeString subject = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_FAILURE(status)) return false;
    // Asks for a match that spans the text, which differs from checking the first one found:
    // "a|ab" finds only "a" in "ab", yet matches the whole of it.
    bool whole = matcher->matches(status);
    return U_SUCCESS(status) && whole;
}

}  // namespace nw
