/*
 * Turns a script's text into a list of checked steps; nothing is run here. parseScript takes the
 * text line by line, cuts each into its first word and the trimmed rest, and hands both to
 * parseLine, which picks the rules by the word and fills a ScriptStep. A refusal comes back as an
 * empty optional with the reason in `why`, and parseScript adds the line number to it. Reading
 * stops there, with the steps of the earlier lines already in the script.
 */
#include "app/shell/script.hpp"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/core/values.hpp"

namespace nw::shell {

namespace {

// The refusal text in parseLine's `kit` branch spells these names out by hand, so a name added
// here has to be added there too.
const std::set<std::string> kKitNames = {"picker", "microphone", "shortvideo", "alipay",  "wechat",
                                         "share",  "login",      "camera",     "location"};

// "\r" counts as blank, so a script with Windows line ends reads the same. Text of blanks alone is
// answered early, because substr would throw on a start of npos.
std::string trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    auto start = text.find_first_not_of(blanks);
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

// Splits at runs of whitespace and knows no quotes, so an argument taken from these words cannot
// contain a space.
std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The whole word has to be used up: "3x" stops at the x and is refused. The finite check turns
// away "nan", "inf" and overflows such as "1e999", which strtod itself accepts.
std::optional<double> number(const std::string& word)
{
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Keeps a name to one path component that can stand in a file name: a slash is not in the allowed
// set, and a leading dot is refused, which rules out ".." as well. The cast matters because
// isalnum is undefined for a negative char.
bool plainName(const std::string& name)
{
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

// Parses one line's step; `why` says what is wrong.
std::optional<ScriptStep> parseLine(const std::string& word, const std::string& rest, std::string& why)
{
    ScriptStep step;
    step.word = word;
    // Split once for the branches that count arguments. Branches that take free text use `rest`
    // instead, which keeps the spacing between words.
    auto words = splitWords(rest);
    // Exactly `count` numbers (optional ones beyond `required`), all of them non-negative when
    // `nonNegative`.
    auto numbers = [&](std::size_t required, std::size_t count, const char* names) -> bool {
        if (words.size() < required) {
            why = "missing number: " + word + " " + names;
            return false;
        }
        if (words.size() > count) {
            why = "too many arguments: " + word + " " + names;
            return false;
        }
        for (const auto& w : words) {
            auto value = number(w);
            if (!value) {
                why = "not a number: \"" + w + "\" (" + word + " " + names + ")";
                return false;
            }
            // The sign is not checked here, so "tap -5 10" passes with -5; durations get their own
            // check from `seconds`.
            step.numbers.push_back(*value);
        }
        return true;
    };
    // An index past the end passes, which lets a drag without its optional fifth number through.
    auto seconds = [&](std::size_t index) {
        if (index < step.numbers.size() && step.numbers[index] < 0) {
            why = word + ": seconds cannot be negative";
            return false;
        }
        return true;
    };
    auto text = [&](const char* what) {
        if (rest.empty()) {
            why = "missing " + std::string(what) + ": " + word + " " + what;
            return false;
        }
        step.text = rest;
        return true;
    };
    // Compares the whole rest, so "return now" does not match "return". The list grows while the
    // loop runs and is complete just when nothing matched, giving for example: "up" is not
    // return|backspace.
    auto oneOf = [&](std::initializer_list<const char*> choices) {
        std::string list;
        for (const char* c : choices) {
            if (rest == c) {
                step.text = rest;
                return true;
            }
            list += list.empty() ? c : std::string("|") + c;
        }
        why = rest.empty() ? "missing argument: " + word + " " + list : "\"" + rest + "\" is not " + list;
        return false;
    };

    if (word == "tap") {
        if (!numbers(2, 2, "X Y")) return std::nullopt;
    } else if (word == "press") {
        if (!numbers(3, 3, "X Y SECONDS") || !seconds(2)) return std::nullopt;
    } else if (word == "drag") {
        if (!numbers(4, 5, "X1 Y1 X2 Y2 [SECONDS]") || !seconds(4)) return std::nullopt;
        // Filling in the default here means a parsed drag has five numbers whether or not the
        // script gave the seconds.
        if (step.numbers.size() == 4) step.numbers.push_back(0.3);
    } else if (word == "wait") {
        if (!numbers(1, 1, "SECONDS") || !seconds(0)) return std::nullopt;
    } else if (word == "measure") {
        if (!text("NAME")) return std::nullopt;
        if (!plainName(rest)) {
            why = "a measure's name is letters, digits, \".\", \"_\" and \"-\": \"" + rest + "\"";
            return std::nullopt;
        }
    } else if (word == "idle" || word == "relaunch" || word == "shake" || word == "drawn") {
        if (!rest.empty()) {
            why = word + " takes no argument";
            return std::nullopt;
        }
    } else if (word == "type" || word == "expect") {
        if (!text("TEXT")) return std::nullopt;
    } else if (word == "open") {
        if (!text("URL")) return std::nullopt;
    } else if (word == "shot") {
        if (!text("NAME")) return std::nullopt;
        if (!plainName(rest)) {
            why = "a shot's name is letters, digits, \".\", \"_\" and \"-\": \"" + rest + "\"";
            return std::nullopt;
        }
    } else if (word == "key") {
        if (!oneOf({"return", "backspace"})) return std::nullopt;
    } else if (word == "network") {
        if (!oneOf({"off", "wifi", "cellular"})) return std::nullopt;
    } else if (word == "live") {
        if (!text("TEXT")) return std::nullopt;
    } else if (word == "push") {
        if (!text("JSON")) return std::nullopt;
        // Malformed JSON becomes a null value, so the one is_object test below refuses it together
        // with valid JSON of another kind, such as [1].
        step.json = NSJSONSerialization::JSONObjectWithData(rest).value_or(Json());
        if (!step.json.is_object()) {
            why = "push needs a JSON object: " + rest;
            return std::nullopt;
        }
    } else if (word == "answer") {
        if (words.size() != 2) {
            why = "answer needs a call name and a file: answer [news:|mall:]CALL FILE";
            return std::nullopt;
        }
        std::string call = words[0];
        // The prefix is optional. For "news:list" the colon is at 4 and the API is "news"; without
        // a colon this check is skipped.
        if (auto colon = call.find(':'); colon != std::string::npos) {
            std::string api = call.substr(0, colon);
            if (api != "news" && api != "mall") {
                why = "answer: the API is news or mall, not \"" + api + "\"";
                return std::nullopt;
            }
        }
        // Without a colon find gives npos, and npos + 1 wraps to 0, so the whole call is tested.
        // With "news:list" the test sees "list". A second colon is refused, as plainName does not
        // allow one.
        if (!plainName(call.substr(call.find(':') + 1))) {
            why = "answer: \"" + call + "\" is no call name";
            return std::nullopt;
        }
        // The step keeps the call with its prefix, so whoever runs it still has to split off the
        // API.
        step.text = call;
        step.words = {words[1]};
    } else if (word == "kit") {
        if (words.size() < 2) {
            why = "kit needs a kit name and its answer: kit NAME ANSWER";
            return std::nullopt;
        }
        if (!kKitNames.count(words[0])) {
            why = "unknown kit \"" + words[0] +
                  "\" (picker, microphone, shortvideo, alipay, wechat, share, login, camera, location)";
            return std::nullopt;
        }
        step.text = words[0];
        step.words.assign(words.begin() + 1, words.end());
    } else if (word == "screen" || word == "present") {
        if (words.empty()) {
            why = "missing class name: " + word + " CLASS [JSON]";
            return std::nullopt;
        }
        step.text = words[0];
        // Cuts the JSON out of the raw rest, not out of `words`, so blanks inside its strings
        // survive. For Foo {"a": 1} the class name ends at 3 and the remainder, trimmed, is {"a":
        // 1}.
        std::string arguments = trim(rest.substr(rest.find(words[0]) + words[0].size()));
        // No arguments means an empty object, so a parsed step of this kind holds an object in
        // either case.
        step.json =
            arguments.empty() ? Json::object() : NSJSONSerialization::JSONObjectWithData(arguments).value_or(Json());
        if (!step.json.is_object()) {
            why = word + ": the arguments must be a JSON object: " + arguments;
            return std::nullopt;
        }
    } else {
        why = "unknown word \"" + word + "\"";
        return std::nullopt;
    }
    return step;
}

}  // namespace

std::filesystem::path Script::resolve(const std::string& path) const
{
    // Needs `file` to be set by the owner of the Script, as parseScript does not fill it. With the
    // file runs/a.txt, "x.json" becomes runs/x.json.
    std::filesystem::path p(path);
    return p.is_absolute() ? p : file.parent_path() / p;
}

std::optional<ScriptError> parseScript(const std::string& text, Script& script)
{
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank and comment lines are skipped, so the number in an error is the one
        // an editor shows.
        ++lineNumber;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // For "tap 10 20" the blank is at 3, giving "tap" and "10 20". A lone word such as "idle"
        // gives npos, which makes substr take the whole line and leaves the rest empty.
        auto space = line.find_first_of(" \t");
        std::string word = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
        std::string why;
        auto step = parseLine(word, rest, why);
        if (!step) return ScriptError{lineNumber, why};
        step->line = lineNumber;
        script.steps.push_back(std::move(*step));
    }
    return std::nullopt;
}

std::string describe(const std::filesystem::path& file, const ScriptError& error)
{
    return file.string() + ":" + std::to_string(error.line) + ": " + error.why;
}

}  // namespace nw::shell
