/*
 * Answers a keyword search by scanning a call's fixture files. searchAnswer first asks pickFixture
 * for the same call without its words, which gives the envelope and sample rows. It then goes
 * through the files listed by filesOf, drops rows by shape, kind, repeated id and words, and
 * sorts, pages and puts the rest into the envelope. An empty optional means the search cannot be
 * answered here, and the server's answerCall then goes on to pickFixture. A search without matches
 * is still an answer, with an empty list.
 */
#include "standin/search.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <set>
#include <vector>

#include "standin/fixtures.hpp"

namespace nw::standin {

namespace fs = std::filesystem;

namespace {

// The spellings are tried in this order, and the first that holds a whole number wins.
const char* const kPageNames[] = {"pageIndex", "pageindex", "PageIndex"};
const char* const kSizeNames[] = {"pageSize", "pagesize", "PageSize"};
// Where a row keeps its title and its id, in the order they are looked for.
const char* const kTitleNames[] = {"title", "tlilte", "goodsname", "goodstitle", "name", "topicname"};
const char* const kIdNames[] = {"newsid", "goodsid", "sourceid", "merchantid", "id"};
// Parts of a field's name that say it holds no text a reader searches: pictures, addresses, times.
const char* const kNoTextParts[] = {"img",    "image", "pic",  "url",   "herf",  "href", "portrait",
                                    "avatar", "icon",  "logo", "video", "audio", "time", "date"};
// Words after the eighth are ignored, so a longer search matches as if it ended there.
constexpr std::size_t kMostWords = 8;
constexpr long long kDefaultPageSize = 10;
constexpr long long kLargestPageSize = 100;
// The row is read at depth 3, its fields at 2, the elements of a list field at 1 and their fields
// at 0, where texts still count but nothing further is opened.
constexpr int kTextDepth = 3;

std::optional<Json> readJson(const fs::path& path)
{
    const auto bytes = readFileText(path);
    if (!bytes) return std::nullopt;
    // With exceptions turned off, a malformed file gives a discarded value, so it is passed over
    // instead of ending the search.
    Json parsed = Json::parse(*bytes, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::string lowered(std::string text)
{
    // tolower is undefined for negative values, hence the cast. In the default "C" locale it
    // changes ASCII letters only, which leaves the bytes of UTF-8 characters whole.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A parameter as text: texts as they are, whole numbers written out; empty for anything else.
std::string parameterText(const Json& given, const char* name)
{
    const auto it = given.find(name);
    if (it == given.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    // A fraction is cut toward zero: 2.7 becomes "2".
    if (it->is_number_float()) return std::to_string(static_cast<long long>(it->get<double>()));
    return {};
}

// The first of `names` that the parameters give as a whole number, else `fallback`.
long long numberParameter(const Json& given, const char* const* names, std::size_t count, long long fallback)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::string text = parameterText(given, names[i]);
        if (text.empty()) continue;
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // The number must fill the whole text: "2x" is passed over and the next spelling is tried.
        if (end && *end == '\0') return value;
    }
    return fallback;
}

// The words of a search, lower-cased: split at spaces (the ideographic space too).
std::vector<std::string> wordsOf(std::string key)
{
    static const std::string wideSpace = "\xE3\x80\x80";
    for (auto at = key.find(wideSpace); at != std::string::npos; at = key.find(wideSpace, at)) key.replace(at, 3, " ");
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < key.size() && words.size() < kMostWords) {
        const auto end = key.find_first_of(" \t\r\n", start);
        const std::string word = key.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Neighbouring separators give empty words. They are dropped because an empty word occurs
        // in every text.
        if (!word.empty()) words.push_back(lowered(word));
        // Without this stop, npos + 1 would wrap to 0 and the splitting would begin again at the
        // first word.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return words;
}

bool holdsText(const std::string& fieldName)
{
    // A part counts anywhere in the name and in either case, so "HeadImgUrl" is left out because
    // of "img".
    const std::string name = lowered(fieldName);
    return std::none_of(std::begin(kNoTextParts), std::end(kNoTextParts),
                        [&](const char* part) { return name.find(part) != std::string::npos; });
}

// Every text a reader would search in `value`, lower-cased and joined by line breaks.
void collectText(const Json& value, int depth, std::string& out)
{
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // An address is recognised by its start too, whatever the name of its field.
        if (text.rfind("{{base}}", 0) == 0 || text.rfind("http", 0) == 0) return;
        out += lowered(text);
        // No word contains a line break, so this keeps a word from matching across the end of one
        // text and the start of the next.
        out += '\n';
        return;
    }
    // Tested after the texts, so a text at depth 0 is still taken; searchAnswer relies on this
    // when it reads a title alone.
    if (depth <= 0) return;
    if (value.is_array()) {
        for (const auto& element : value) collectText(element, depth - 1, out);
    } else if (value.is_object()) {
        for (const auto& [name, element] : value.items()) {
            if (holdsText(name)) collectText(element, depth - 1, out);
        }
    }
}

// Both sides must already be lower-cased, as wordsOf and collectText leave them.
bool holdsAll(const std::string& text, const std::vector<std::string>& words)
{
    return std::all_of(words.begin(), words.end(),
                       [&](const std::string& w) { return text.find(w) != std::string::npos; });
}

// The order of `names` is the priority. A field that is present but null counts as present.
const char* firstPresent(const Json& row, const char* const* names, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (row.contains(names[i])) return names[i];
    }
    return nullptr;
}

// Whether `row` has the shape of `reference`: it holds half of its fields at least.
bool sameShape(const Json& row, const Json& reference)
{
    if (reference.empty()) return true;
    std::size_t missing = 0;
    for (const auto& [name, unused] : reference.items()) {
        if (!row.contains(name)) ++missing;
    }
    // Of five fields two may be missing (4 <= 5) but not three (6 > 5). Fields that only `row` has
    // are not counted, so the test is not symmetric.
    return missing * 2 <= reference.size();
}

// The call's fixture files: its default answer, then its folder's files in name order.
std::vector<fs::path> filesOf(const fs::path& apiFolder, const std::string& method)
{
    std::vector<fs::path> files;
    // With an error code passed, these checks report a missing file or folder as absent instead of
    // throwing.
    std::error_code error;
    if (fs::is_regular_file(apiFolder / (method + ".json"), error)) files.push_back(apiFolder / (method + ".json"));
    std::vector<fs::path> rules;
    if (fs::is_directory(apiFolder / method, error)) {
        for (const auto& entry : fs::directory_iterator(apiFolder / method, error)) {
            if (entry.is_regular_file(error) && entry.path().extension() == ".json") rules.push_back(entry.path());
        }
    }
    // A folder is listed in no set order. Sorting keeps the results stable, and also which copy of
    // a repeated row searchAnswer meets first.
    std::sort(rules.begin(), rules.end());
    files.insert(files.end(), rules.begin(), rules.end());
    return files;
}

// A figure may be a number or a text that starts with one: "12.5 each" gives 12.5. A missing field
// or other text gives 0.
double figureOf(const Json& row, const char* name)
{
    const auto it = row.find(name);
    if (it == row.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return std::strtod(it->get_ref<const std::string&>().c_str(), nullptr);
    return 0;
}

// The mall's sort orders by "ordertype"; any other leaves the rows as they are.
void sortAsAsked(std::vector<Json>& rows, const std::string& order)
{
    const struct {
        const char* order;
        const char* field;
        bool descending;
    } sorts[] = {
        {"1", "goodsid", true}, {"2", "actualbuynum", true}, {"3", "groupprice", false}, {"4", "groupprice", true}};
    for (const auto& sort : sorts) {
        if (order != sort.order) continue;
        // One row without the field leaves the whole list as it was, since figureOf would rank
        // that row as 0.
        if (!std::all_of(rows.begin(), rows.end(), [&](const Json& row) { return row.contains(sort.field); })) return;
        // Stable, so rows with equal figures keep their order, title matches first.
        std::stable_sort(rows.begin(), rows.end(), [&](const Json& a, const Json& b) {
            const double x = figureOf(a, sort.field), y = figureOf(b, sort.field);
            return sort.descending ? x > y : x < y;
        });
    }
}

}  // namespace

std::optional<std::string> searchAnswer(const fs::path& apiFolder, const std::string& method, const Json& given)
{
    // The name is checked before it becomes part of a file path.
    if (!given.is_object() || !isPlainCallName(method)) return std::nullopt;
    const std::vector<std::string> words = wordsOf(parameterText(given, "searchkey"));
    if (words.empty()) return std::nullopt;

    // The envelope and the rows' shape: the call's answer without the words, on its first page.
    Json unsearched = given;
    unsearched.erase("searchkey");
    // The page number goes too, so that asking for page 3 still finds the envelope and shapes of
    // the first page.
    for (const char* name : kPageNames) unsearched.erase(name);
    const auto plain = pickFixture(apiFolder, method, unsearched);
    if (!plain) return std::nullopt;
    Json envelope = Json::parse(plain->body, nullptr, false);
    if (!envelope.is_object() || !envelope.contains("data") || !envelope["data"].is_array()) return std::nullopt;
    // The records the screen reads: the shapes of the rows it gets without the words.
    std::vector<Json> shapes;
    // A row is kept as a new shape only when it resembles none of those already kept, so a list of
    // like rows leaves a single shape.
    for (const auto& row : envelope["data"]) {
        if (row.is_object() &&
            std::none_of(shapes.begin(), shapes.end(), [&](const Json& s) { return sameShape(row, s); }))
            shapes.push_back(row);
    }
    const std::string kind = parameterText(given, "sourcetype");

    std::vector<Json> titled, others;
    std::set<std::string> seen;
    for (const auto& file : filesOf(apiFolder, method)) {
        const auto answer = readJson(file);
        if (!answer || !answer->is_object() || !answer->contains("data") || !(*answer)["data"].is_array()) continue;
        for (const auto& row : (*answer)["data"]) {
            if (!row.is_object()) continue;
            // When the plain answer has no rows there is nothing to compare with, and rows of
            // every shape pass.
            if (!shapes.empty() &&
                std::none_of(shapes.begin(), shapes.end(), [&](const Json& shape) { return sameShape(row, shape); }))
                continue;
            if (!kind.empty() && kind != "0") {
                const char* kindName = row.contains("sourceType") ? "sourceType" : "sourcetype";
                // Only a row that states another kind is dropped; one without the field stays. A
                // kind of "0" filters nothing.
                if (row.contains(kindName) && parameterText(row, kindName) != kind) continue;
            }
            const char* idName = firstPresent(row, kIdNames, std::size(kIdNames));
            // The key holds the field's name as well, so newsid 5 and goodsid 5 stay apart; a row
            // without an id is compared whole. It is noted before the words are tested, so the
            // first copy met decides and a later one is skipped even if its texts differ.
            if (!seen.insert(idName ? std::string(idName) + "=" + row[idName].dump() : row.dump()).second) continue;
            std::string text;
            collectText(row, kTextDepth, text);
            if (!holdsAll(text, words)) continue;
            const char* titleName = firstPresent(row, kTitleNames, std::size(kTitleNames));
            std::string title;
            // The title is read directly by its name, at depth 0, so only a plain text counts.
            if (titleName) collectText(row[titleName], 0, title);
            (holdsAll(title, words) ? titled : others).push_back(row);
        }
    }
    titled.insert(titled.end(), others.begin(), others.end());
    sortAsAsked(titled, parameterText(given, "ordertype"));

    const long long page = std::max(1LL, numberParameter(given, kPageNames, std::size(kPageNames), 1));
    const long long size =
        std::clamp(numberParameter(given, kSizeNames, std::size(kSizeNames), kDefaultPageSize), 1LL, kLargestPageSize);
    Json rows = Json::array();
    const auto matches = static_cast<long long>(titled.size());
    // Testing the page first keeps a huge page number out of the multiplication below, where it
    // could overflow. The size is at least 1, so the division is defined. With 25 matches and size
    // 10 there are 34 / 10 = 3 pages: page 3 takes rows 20 to 24, and page 4 gives none.
    if ((page - 1) < (matches + size - 1) / size) {
        for (long long i = (page - 1) * size; i < std::min(matches, page * size); ++i)
            rows.push_back(std::move(titled[static_cast<std::size_t>(i)]));
    }
    envelope["data"] = std::move(rows);
    envelope["total"] = matches;
    return envelope.dump();
}

}  // namespace nw::standin
