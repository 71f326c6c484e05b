// The app's artwork as the build draws it (scripts/make-artwork from resources/artwork.tsv): every
// name of the table is there at its size, every picture name the client's code asks for is in the
// table, glyphs really draw, and the drawing is the same byte for byte when run again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/image.hpp"
#include "platform/graphics/resources.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

std::filesystem::path sourceDir()
{
    // CTest names the source folder; run by hand, the test takes the one it was built from.
    const char* dir = std::getenv("NEARWELL_SOURCE_DIR");
    return dir && *dir ? dir : NEARWELL_BUILT_FROM;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Row {
    std::string name;
    double width = 0, height = 0;
    std::string drawnFrom;
};

std::vector<Row> table()
{
    std::vector<Row> rows;
    std::istringstream in(readFile(sourceDir() / "resources" / "artwork.tsv"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        EXPECT_EQ(cells.size(), 5u) << line;
        if (cells.size() != 5) continue;
        rows.push_back({cells[0], std::stod(cells[1]), std::stod(cells[2]), cells[3]});
    }
    return rows;
}

// The name a literal names: "x@2x.png" and "x.png" name "x".
std::string pictureName(std::string literal)
{
    static const std::regex tail(R"re((@[23]x)?(\.png|\.jpg)?$)re");
    return std::regex_replace(literal, tail, "");
}

// The source text with comments blanked out (string and character literals kept as they are).
std::string withoutComments(const std::string& text)
{
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '"' || c == '\'') {
            for (++i; i < out.size() && out[i] != c; ++i)
                if (out[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            for (; i + 1 < out.size() && !(out[i] == '*' && out[i + 1] == '/'); ++i)
                if (out[i] != '\n') out[i] = ' ';
            if (i + 1 < out.size()) out[i] = out[i + 1] = ' ';
        }
    }
    return out;
}

// The whole string literals in a stretch of code; a literal joined to others with "+" is only a
// piece of a name and is left out.
std::vector<std::string> wholeLiterals(const std::string& code)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] != '"') continue;
        std::size_t end = i + 1;
        while (end < code.size() && code[end] != '"') end += code[end] == '\\' ? 2 : 1;
        std::size_t before = i, after = end + 1;
        while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) --before;
        while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after]))) ++after;
        const bool joined = (before > 0 && code[before - 1] == '+') || (after < code.size() && code[after] == '+');
        if (!joined && end < code.size()) found.push_back(code.substr(i + 1, end - i - 1));
        i = end;
    }
    return found;
}

// Picture names the code asks for by name: the literals handed to imageNamed and to the helpers
// that take a picture name (normalImage, barButton..., any function whose name ends in Image, Img,
// Icon, Picture or Placeholder), the literals given to members so named (backNormal, lineImage,
// kPlaceholder...), those returned by functions so named (getMarkImgName), and resources asked for
// by path or data with type png or gif. Format strings ("xiala_%zd") are not names.
std::map<std::string, std::string> namesTheCodeAsksFor()
{
    static const std::regex call(R"re(\b(imageNamed|\w*(Image|Img|Icon|Picture|Placeholder)|barButton|barBackground)\s*\()re");
    static const std::regex member(R"re(\b\w*([Ii]mage|Img|[Ii]con|[Pp]icture|[Pp]laceholder|Normal|Highlighted|Selected)\s*=\s*"([^"\n]*)")re");
    static const std::regex function(R"re(\b\w*(Img|Image|Icon|Picture)\w*\s*\([^;{)]*\)\s*(const\s*)?\{)re");
    static const std::regex returned(R"re(return\s+"([^"\n]*)")re");
    static const std::regex resource(R"re((pathForResource|dataForResource)\s*\(\s*"([^"\n]+)"\s*,\s*"(png|gif)")re");
    // What imageNamed is given is a name whatever its letters; elsewhere a name is plain ASCII
    // (spaces allowed), which leaves out texts such as placeholders and colours ("#ee0c00").
    static const std::regex anyShape(R"re(^([\w.-]+\.bundle/)?[^./%"#]+(\.(png|gif|jpg))?$)re");
    static const std::regex shape(R"re(^([\w.-]+\.bundle/)?[A-Za-z0-9_@+ -]+(\.(png|gif|jpg))?$)re");

    std::map<std::string, std::string> names;  // name -> where
    auto add = [&](const std::string& literal, const std::string& where, bool byImageNamed = false) {
        if (std::regex_match(literal, byImageNamed ? anyShape : shape)) names.emplace(pictureName(literal), where);
    };
    const auto root = sourceDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto relative = std::filesystem::relative(entry.path(), root).generic_string();
        const auto top = relative.substr(0, relative.find('/'));
        if (top == "tests" || top.rfind("build", 0) == 0 || top.rfind(".", 0) == 0) continue;
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        const std::string code = withoutComments(readFile(entry.path()));
        if (code.find('"') == std::string::npos) continue;
        for (std::sregex_iterator m(code.begin(), code.end(), call), end; m != end; ++m) {
            // The call's own arguments, up to its closing parenthesis (a definition's parameters and
            // a call with none give nothing); what a call among them is handed is that call's, and
            // is blanked (a call that takes a picture name is matched on its own).
            std::string arguments;
            int depth = 1;
            for (auto i = static_cast<std::size_t>(m->position() + m->length()); depth > 0 && i < code.size(); ++i) {
                const std::size_t start = i;
                if (code[i] == '"')
                    for (++i; i < code.size() && code[i] != '"'; ++i) i += code[i] == '\\' ? 1 : 0;
                else
                    depth += code[i] == '(' ? 1 : code[i] == ')' ? -1 : 0;
                const std::string piece = code.substr(start, i + 1 - start);
                arguments += depth == 1 || (depth == 2 && code[i] == '(') ? piece : std::string(piece.size(), ' ');
            }
            const bool byImageNamed = (*m)[1] == "imageNamed";
            for (const auto& literal : wholeLiterals(arguments)) add(literal, relative, byImageNamed);
        }
        for (std::sregex_iterator m(code.begin(), code.end(), member), end; m != end; ++m) {
            // A literal joined to more text with "+" is only the start of a text.
            std::size_t next = static_cast<std::size_t>(m->position() + m->length());
            while (next < code.size() && std::isspace(static_cast<unsigned char>(code[next]))) ++next;
            if (next < code.size() && code[next] == '+') continue;
            add((*m)[2], relative);
        }
        for (std::sregex_iterator m(code.begin(), code.end(), resource), end; m != end; ++m)
            add((*m)[2].str() + ((*m)[3] == "gif" ? ".gif" : ""), relative);
        if (code.find("return \"") == std::string::npos) continue;
        for (std::sregex_iterator m(code.begin(), code.end(), function), end; m != end; ++m) {
            std::size_t i = static_cast<std::size_t>(m->position() + m->length());
            const std::size_t bodyStart = i;
            for (int depth = 1; depth > 0 && i < code.size(); ++i) depth += code[i] == '{' ? 1 : code[i] == '}' ? -1 : 0;
            const std::string body = code.substr(bodyStart, i - bodyStart);
            for (std::sregex_iterator r(body.begin(), body.end(), returned), rend; r != rend; ++r) add((*r)[1], relative);
        }
    }
    return names;
}

class ArtworkTest : public PlatformTest {};

TEST_F(ArtworkTest, EveryNameOfTheTableIsDrawnAtItsSizeAtTwoAndThreeTimes)
{
    const auto rows = table();
    ASSERT_GT(rows.size(), 500u);
    const auto root = Resources::shared().root();
    std::set<std::string> seen;
    for (const auto& row : rows) {
        EXPECT_TRUE(seen.insert(row.name).second) << row.name << " twice";
        if (row.name.ends_with(".gif")) {
            auto data = Resources::shared().dataForResource(row.name.substr(0, row.name.size() - 4), "gif");
            ASSERT_TRUE(data) << row.name;
            EXPECT_GT(CGImageSourceGetCount(CGImageSourceCreateWithData(*data)), 1u) << row.name;
            continue;
        }
        auto image = UIImage::imageNamed(row.name);
        ASSERT_TRUE(image) << row.name;
        EXPECT_EQ(image->scale(), 2) << row.name;
        EXPECT_EQ(image->size(), CGSizeMake(row.width, row.height)) << row.name;
        auto big = UIImage::imageWithContentsOfFile((root / (row.name + "@3x.png")).string());
        ASSERT_TRUE(big) << row.name;
        EXPECT_EQ(big->scale(), 3) << row.name;
        EXPECT_EQ(big->size(), CGSizeMake(row.width, row.height)) << row.name;
    }
    // The emoji keyboard's faces come from the bundle's list.
    const std::string list = readFile(root / "Expression.plist");
    static const std::regex face("<string>(face_\\d+)</string>");
    int faces = 0;
    for (std::sregex_iterator m(list.begin(), list.end(), face), end; m != end; ++m, ++faces)
        EXPECT_TRUE(seen.count("Expression.bundle/" + (*m)[1].str())) << (*m)[1];
    EXPECT_EQ(faces, 24);
}

TEST_F(ArtworkTest, EveryPictureNameTheCodeAsksForIsInTheTable)
{
    std::set<std::string> inTable;
    for (const auto& row : table()) inTable.insert(row.name);
    const auto asked = namesTheCodeAsksFor();
    // The walk finds the names that the screens built so far use.
    for (const char* known : {"fanhui_new", "velnor_new", "banner_default", "back_btn_black_h", "top_white_64",
                              "survey_pic", "loading_news.gif", "gallery_pic_d", "banner_circle_red"})
        EXPECT_TRUE(asked.count(known)) << known;
    // A name may carry a scale ("name@1x"), which the loader reads as the same picture.
    const std::regex scaled("(.*)@[123]x");
    std::smatch part;
    for (const auto& [name, where] : asked) {
        const std::string row = std::regex_match(name, part, scaled) ? part[1].str() : name;
        EXPECT_TRUE(inTable.count(row)) << name << " asked for in " << where;
    }
}

// Ink: pixels that are mostly opaque.
struct Ink {
    int pixels = 0, total = 0;
    std::set<int> hues;  // coarse colour buckets of the inked pixels
    std::map<int, int> colours;
};

Ink inkOf(const std::shared_ptr<UIImage>& image)
{
    Ink ink;
    const auto& bitmap = image->CGImage();
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            const auto p = bitmap->pixelAt(x, y);
            ++ink.total;
            if (p[3] < 200) continue;
            ++ink.pixels;
            ink.hues.insert((p[0] / 64) * 16 + (p[1] / 64) * 4 + p[2] / 64);
            ++ink.colours[(p[0] << 16) | (p[1] << 8) | p[2]];
        }
    return ink;
}

TEST_F(ArtworkTest, AnEmojiAndAnIconGlyphDrawInkAndAMissingGlyphIsRefused)
{
    // A colour emoji: a face of several colours that covers much of its square (a missing glyph
    // would be an empty square or a one-colour box).
    const auto smile = inkOf(UIImage::imageNamed("Expression.bundle/face_01"));
    EXPECT_GT(smile.pixels, smile.total / 3);
    EXPECT_GE(smile.hues.size(), 3u);

    // An icon glyph in its colour (#999999): ink of that one colour over part of the square, and a
    // different glyph draws a different shape.
    const auto magnifier = UIImage::imageNamed("icon_search");
    const auto lens = inkOf(magnifier);
    EXPECT_GT(lens.pixels, lens.total / 20);
    EXPECT_LT(lens.pixels, lens.total / 2);
    ASSERT_FALSE(lens.colours.empty());
    EXPECT_EQ(lens.colours.rbegin()->first, 0x999999);
    const auto& other = UIImage::imageNamed("icon_address")->CGImage();
    int differing = 0;
    for (int y = 0; y < other->height(); ++y)
        for (int x = 0; x < other->width(); ++x)
            differing += (magnifier->CGImage()->pixelAt(x, y)[3] > 128) != (other->pixelAt(x, y)[3] > 128);
    EXPECT_GT(differing, lens.total / 10);

    // The generator refuses a glyph its font lacks rather than drawing a box or another font's
    // glyph, and a name that is not in the icon font.
    for (const std::string drawnFrom : {"glyph mi:no_such_glyph #333333", "emoji 41", "emoji E000"}) {
        const auto folder = scratch() / "refused";
        std::ofstream(scratch() / "table.tsv") << "probe\t20\t20\t" << drawnFrom << "\ta probe\n";
        const auto result = runCommand(shellQuote((sourceDir() / "scripts" / "make-artwork").string()) + " " +
                                       shellQuote(folder.string()) + " --table " +
                                       shellQuote((scratch() / "table.tsv").string()) + " 2>&1");
        EXPECT_NE(result.exitCode, 0) << drawnFrom;
        EXPECT_FALSE(std::filesystem::exists(folder / "probe@2x.png")) << drawnFrom;
    }
}

TEST_F(ArtworkTest, DrawingAgainGivesTheSameBytes)
{
    const std::vector<std::string> names{"icon_search", "Expression.bundle/face_08", "velnor_new", "guide.bundle/guide_02",
                                         "welcome6", "list_default", "qiandao12", "loading_news.gif"};
    std::string command = shellQuote((sourceDir() / "scripts" / "make-artwork").string()) + " " +
                          shellQuote((scratch() / "again").string()) + " --only";
    for (const auto& name : names) command += " " + shellQuote(name);
    ASSERT_EQ(runCommand(command + " 2>&1").exitCode, 0);
    const auto root = Resources::shared().root();
    for (const auto& name : names) {
        const std::vector<std::string> files = name.ends_with(".gif") ? std::vector<std::string>{name}
                                                                         : std::vector<std::string>{name + "@2x.png", name + "@3x.png"};
        for (const auto& file : files) {
            const auto again = readFile(scratch() / "again" / file);
            EXPECT_FALSE(again.empty()) << file;
            EXPECT_TRUE(again == readFile(root / file)) << file;
        }
    }
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
