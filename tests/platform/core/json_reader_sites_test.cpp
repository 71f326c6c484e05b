// Every JSON text the app reads goes through NSJSONSerialization::JSONObjectWithData, which counts
// the text's nesting before it builds anything. These tests look through the app's own code for any
// other reading of JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/build_paths.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace fs = std::filesystem;

// The one reader of JSON text, and the one reader of stored values (binary, with its own count of
// the nesting before it reads).
constexpr const char* kTextReader = "platform/core/values.cpp";
constexpr const char* kStoredReader = "platform/core/stored_value.cpp";

// Folders that are not the app: the stand-in server, tests, fuzzers, benchmarks, and what holds no
// code of it.
const std::set<std::string> kNotTheApp = {"standin", "tests", "fuzz", "bench", "docs", "scripts", "resources", "cmake"};

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The code with comments blanked and every string or character literal made empty ("" or ''), so
// that page script and JSON in literals are not taken for calls, while a literal's suffix ("..."_x)
// stays next to its quotes. Line breaks are kept.
std::string codeOnly(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const auto end = text.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
            for (; i < stop; ++i)
                if (text[i] == '\n') out += '\n';
        } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' &&
                   (i == 0 || !isWordChar(text[i - 1]) || text[i - 1] == '8' || text[i - 1] == 'u' ||
                    text[i - 1] == 'U' || text[i - 1] == 'L')) {
            // A raw literal: R"delim( ... )delim".
            const auto open = text.find('(', i + 2);
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const auto end = text.find(close, open);
            const std::size_t stop = end == std::string::npos ? text.size() : end + close.size();
            for (; i < stop; ++i)
                if (text[i] == '\n') out += '\n';
            out += "\"\"";
        } else if (c == '"' ||
                   (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])) &&
                                   i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))))) {
            // A literal (a ' between digits is a digit separator, not a literal).
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            out += c;
            out += c;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

struct CodeWord {
    std::string word;
    std::size_t at;
};

std::vector<CodeWord> wordsOf(const std::string& code)
{
    std::vector<CodeWord> words;
    for (std::size_t i = 0; i < code.size();) {
        if (!isWordChar(code[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < code.size() && isWordChar(code[i])) ++i;
        if (!std::isdigit(static_cast<unsigned char>(code[start])))
            words.push_back({code.substr(start, i - start), start});
    }
    return words;
}

std::size_t skipBack(const std::string& code, std::size_t at)
{
    while (at > 0 && std::isspace(static_cast<unsigned char>(code[at - 1]))) --at;
    return at;
}

std::size_t skipOn(const std::string& code, std::size_t at)
{
    while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
    return at;
}

// The word that ends where `end` is, or "" when none does.
std::string wordEndingAt(const std::string& code, std::size_t end)
{
    std::size_t start = end;
    while (start > 0 && isWordChar(code[start - 1])) --start;
    return code.substr(start, end - start);
}

// The names of the JSON type: the library's and every alias the code gives it.
struct JsonNames {
    std::set<std::string> types = {"Json", "json", "basic_json", "ordered_json"};

    // `using A = ...Json...;` and `typedef ...Json... A;`.
    void learnAliases(const std::string& code)
    {
        const auto words = wordsOf(code);
        for (std::size_t k = 0; k + 1 < words.size(); ++k) {
            if (words[k].word == "using" && code[skipOn(code, words[k + 1].at + words[k + 1].word.size())] == '=') {
                // Only an alias of the type itself: `using A = nlohmann::json;`, not of a function
                // type that takes one.
                const auto end = code.find(';', words[k + 1].at);
                if (end != std::string::npos && types.count(wordEndingAt(code, skipBack(code, end))))
                    types.insert(words[k + 1].word);
            } else if (words[k].word == "typedef") {
                const auto end = code.find(';', words[k].at);
                bool named = false;
                std::size_t j = k + 1;
                for (; j + 1 < words.size() && words[j + 1].at < end; ++j) named = named || types.count(words[j].word);
                if (named) types.insert(words[j].word);
            }
        }
    }
};

// The calls in `code` that read JSON, each as "line N: what".
std::vector<std::string> jsonReadings(const std::string& code, const JsonNames& names, const std::string& file)
{
    static const std::set<std::string> kTextReaders = {"parse", "accept", "sax_parse"};
    static const std::set<std::string> kBinaryReaders = {"from_cbor", "from_msgpack", "from_bson", "from_ubjson",
                                                         "from_bjdata"};
    const auto words = wordsOf(code);
    // Variables of the JSON type: `Json name`, `const Json& name`, `std::optional<Json> name`.
    std::set<std::string> variables;
    for (const auto& [word, at] : words) {
        if (!names.types.count(word)) continue;
        std::size_t i = at + word.size();
        for (;;) {
            i = skipOn(code, i);
            if (i < code.size() && (code[i] == '&' || code[i] == '*' || code[i] == '>'))
                ++i;
            else if (code.compare(i, 5, "const") == 0 && i + 5 < code.size() && !isWordChar(code[i + 5]))
                i += 5;
            else
                break;
        }
        const auto end = i;
        while (i < code.size() && isWordChar(code[i])) ++i;
        // A declared name, not a qualified one (`Json QJTool::parse` is no variable).
        const std::size_t next = skipOn(code, i);
        if (i > end && next < code.size() && std::string_view(";=,){[").find(code[next]) != std::string_view::npos)
            variables.insert(code.substr(end, i - end));
    }

    std::vector<std::string> found;
    auto note = [&](std::size_t at, const std::string& what) {
        const auto line = 1 + std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        found.push_back(file + ":" + std::to_string(line) + ": " + what);
    };
    for (const auto& [word, at] : words) {
        if (word == "nlohmann" && file != "platform/core/json.hpp") note(at, "names nlohmann");
        // "..."_json and "..."_json_pointer.
        if (word.rfind("_json", 0) == 0 && at > 0 && code[at - 1] == '"') note(at, "\"\"" + word);
        const bool text = kTextReaders.count(word) > 0, binary = kBinaryReaders.count(word) > 0;
        if (!text && !binary) continue;
        const std::size_t before = skipBack(code, at);
        std::string owner;
        if (before >= 2 && code.compare(before - 2, 2, "::") == 0) {
            const std::size_t end = skipBack(code, before - 2);
            owner =
                end > 0 && (code[end - 1] == ')' || code[end - 1] == '>') ? "(an expression)" : wordEndingAt(code, end);
            // A class of the app may have a parse of its own (HtmlDocument::parse): only the JSON
            // type's, or one through a template or decltype, reads JSON.
            if (text && owner != "(an expression)" && !names.types.count(owner)) continue;
        } else if (before >= 1 &&
                   (code[before - 1] == '.' || (before >= 2 && code.compare(before - 2, 2, "->") == 0))) {
            const std::size_t end = skipBack(code, before - (code[before - 1] == '.' ? 1 : 2));
            owner = wordEndingAt(code, end);
            if (text && !variables.count(owner)) continue;
        } else {
            continue;
        }
        note(at, owner + "::" + word);
    }
    // `stream >> value` into a JSON variable (an operator stands between blanks; the end of two
    // templates, `std::vector<std::vector<Row>> rows`, follows a name at once).
    for (std::size_t at = code.find(" >> "); at != std::string::npos; at = code.find(" >> ", at + 3)) {
        ++at;
        const std::size_t start = skipOn(code, at + 2);
        std::size_t end = start;
        while (end < code.size() && isWordChar(code[end])) ++end;
        // `std::vector<std::vector<Json>> rows` closes two templates.
        const bool closesTemplate = names.types.count(wordEndingAt(code, skipBack(code, at))) > 0;
        if (end > start && !closesTemplate && variables.count(code.substr(start, end - start)))
            note(at, ">> " + code.substr(start, end - start));
    }
    return found;
}

std::string sourceText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path checkoutDir()
{
    const char* dir = std::getenv("NEARWELL_SOURCE_DIR");
    return dir && *dir ? fs::path(dir) : fs::path(NEARWELL_SOURCE);
}

// The app's C++ files, by their path under the checkout.
std::vector<std::pair<std::string, std::string>> appSources()
{
    std::vector<std::pair<std::string, std::string>> files;
    const auto root = checkoutDir();
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || kNotTheApp.count(name) || name.rfind("build", 0) == 0 || name.rfind('.', 0) == 0)
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() ||
                !(ext == ".cpp" || ext == ".hpp" || ext == ".h" || ext == ".cc" || ext == ".inl"))
                continue;
            files.emplace_back(fs::relative(entry.path(), root).generic_string(), codeOnly(sourceText(entry.path())));
        }
    }
    return files;
}

TEST(JsonReaderSites, TheSweepFindsEveryFormOfReadingJson)
{
    // Guards the sweep below: each way of reading JSON is found, and what only looks like one is not.
    JsonNames names;
    names.learnAliases("using Reply = nlohmann::json; typedef const Json& Shown;");
    struct Case {
        const char* code;
        bool reads;
    } cases[] = {
        {"auto v = Json::parse(text, nullptr, false);", true},
        {"auto v = Json :: parse (text);", true},
        {"auto v = nlohmann::json::parse(text);", true},
        {"auto v = Reply::parse(text);", true},
        {"auto v = decltype(reply)::parse(text);", true},
        {"auto v = nw::basic_json<>::parse(text);", true},
        {"bool ok = Json::accept(text);", true},
        {"Json::sax_parse(text, &handler);", true},
        {"auto v = Json::from_cbor(bytes);", true},
        {"auto v = anything.from_msgpack(bytes);", true},
        {"auto v = \"[1]\"_json;", true},
        {"auto v = R\"([1, 2])\"_json;", true},
        {"Json reply; reply = reply.parse(text);", true},
        {"const Json& reply = x; auto v = reply.parse(text);", true},
        {"std::optional<Json> reply; auto v = reply->parse(text);", true},
        {"Json value; stream >> value;", true},
        {"auto f = &Json::parse;", true},
        {"auto d = HtmlDocument::parse(html);", false},
        {"auto d = QJTool::parse(text);", false},
        {"bool taken = pages.accept(request, rows);", false},
        {"auto v = NSJSONSerialization::JSONObjectWithData(text);", false},
        {"run(\"JSON.parse(message)\"); // Json::parse(text)", false},
        {"run(R\"js(var a = JSON.parse(m); Json::parse(t);)js\");", false},
        {"/* Json::parse(text) */ const char c = '\"'; int n = 1'000;", false},
        {"std::vector<std::shared_ptr<Row>> rows;", false},
        {"std::vector<std::vector<Json>> rows; for (auto row : rows) use(row);", false},
        {"using Request = Json (*)(const Json&); Request request; request.parse(text);", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!jsonReadings(codeOnly(c.code), names, "probe.cpp").empty(), c.reads) << c.code;
}

TEST(JsonReaderSites, TheAppReadsJsonOnlyThroughTheOneReader)
{
    // Guards the depth limit on every JSON text the app reads (a reply, a jump target, a record kept
    // as text, a page message, a file): a parse anywhere else builds a value of any depth, and the
    // first copy of it recurses once per level off the end of the stack.
    const auto files = appSources();
    ASSERT_GT(files.size(), 500u) << "the app's sources were not found under " << checkoutDir();
    JsonNames names;
    for (const auto& [path, code] : files) names.learnAliases(code);
    std::vector<std::string> elsewhere;
    std::size_t inTextReader = 0, inStoredReader = 0;
    for (const auto& [path, code] : files) {
        for (const auto& site : jsonReadings(code, names, path)) {
            if (path == kTextReader && site.find("::parse") != std::string::npos)
                ++inTextReader;
            else if (path == kStoredReader && site.find("::from_cbor") != std::string::npos)
                ++inStoredReader;
            else
                elsewhere.push_back(site);
        }
    }
    EXPECT_EQ(inTextReader, 1u) << "the reader itself is no longer where the sweep expects it";
    EXPECT_EQ(inStoredReader, 1u) << "the stored-value reader is no longer where the sweep expects it";
    std::string list;
    for (const auto& site : elsewhere) list += "\n  " + site;
    EXPECT_TRUE(elsewhere.empty()) << "JSON read outside NSJSONSerialization::JSONObjectWithData:" << list;
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
