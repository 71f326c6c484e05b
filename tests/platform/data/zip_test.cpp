/*
 * Exercises the zip reader and writer against outside programs as well as each other: archives
 * made by the zip tool and by Python's zipfile are extracted, and one made by ZipWriter is read by
 * Python. A typical test builds an archive under scratch(), extracts it, then compares listing()
 * of the result with the paths expected. Failures are judged by what is left on disk as well as by
 * the returned false, because a stopped extraction has to restore the folder it was given.
 * Table-driven tests reuse one target path, so each round removes its output before the next
 * begins.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/data/zip_archive.hpp"
#include "tests/support/command.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    // A file that cannot be opened reads as "", the same as an empty one, so a test that cares
    // whether the file exists needs listing() or fs::exists as well.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the function returns. Existing content is truncated, not appended to.
    std::ofstream(path, std::ios::binary) << content;
}

// Every path below a folder, relative and sorted.
std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> out;
    // The iterator below would throw on a missing folder. As a result an empty list means either
    // that the folder is absent or that it holds nothing.
    if (!fs::exists(folder)) return out;
    // The iterator does not descend into linked directories by default, so a link back to its own
    // folder cannot make this loop forever.
    for (auto& entry : fs::recursive_directory_iterator(folder))
        out.push_back(fs::relative(entry.path(), folder).string());
    // Directory order is unspecified; without the sort the comparisons with fixed lists would
    // depend on the file system.
    std::sort(out.begin(), out.end());
    return out;
}

class ZipTest : public PlatformTest {};

TEST_F(ZipTest, ExtractsAnArchiveMadeByTheZipTool)
{
    auto source = scratch() / "source";
    std::string big(200000, 'x');
    // Every seventh byte becomes a letter that varies with its position: index 0 gives 'a', 7
    // gives 'h', 28 gives 'c' (28 % 26 = 2). Misplaced or repeated blocks are then likelier to
    // show than in a plain run of 'x'.
    for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
    writeFile(source / "META-INF" / "container.xml", "<container/>");
    writeFile(source / "OEBPS" / "第一章.xhtml", "<html>春</html>");
    writeFile(source / "OEBPS" / "big.txt", big);
    writeFile(source / "empty", "");
    // An empty folder can only come back from an entry of its own, since no file path below it
    // implies it.
    fs::create_directories(source / "OEBPS" / "images");
    auto archive = scratch() / "book.epub";
    // Changing into the source first makes the stored names relative to it, so that they match
    // what listing(source) gives.
    auto made = runCommand("cd " + shellQuote(source.string()) + " && zip -q -r " + shellQuote(archive.string()) +
                           " META-INF OEBPS empty");
    ASSERT_EQ(made.exitCode, 0);

    std::string error;
    auto zip = ZipArchive::open(archive, &error);
    ASSERT_TRUE(zip) << error;
    // Stays false both when the entry is absent and when it is present but not marked as a
    // directory. The name carries a trailing slash, as zip stores folders.
    bool sawFolder = false;
    for (const auto& entry : zip->entries())
        if (entry.name == "OEBPS/images/") sawFolder = entry.isDirectory;
    EXPECT_TRUE(sawFolder);
    EXPECT_EQ(zip->contentsOfEntry("OEBPS/big.txt"), big);
    EXPECT_EQ(zip->contentsOfEntry("missing", &error), std::nullopt);

    auto target = scratch() / "out" / "book";
    // Puts a longer file where a zero-length entry will go, so leaving the old bytes in place
    // would show up in the last check.
    writeFile(target / "empty", "old content is overwritten");
    ASSERT_TRUE(zip->extractTo(target, &error)) << error;
    EXPECT_EQ(listing(target), listing(source));
    EXPECT_EQ(readFile(target / "OEBPS" / "第一章.xhtml"), "<html>春</html>");
    EXPECT_EQ(readFile(target / "OEBPS" / "big.txt"), big);
    EXPECT_EQ(readFile(target / "empty"), "");
}

TEST_F(ZipTest, WrittenArchivesReadBackWithPython)
{
    auto archive = scratch() / "made.zip";
    {
        auto writer = ZipWriter::create(archive);
        ASSERT_TRUE(writer);
        EXPECT_TRUE(writer->addDirectory("dir"));
        EXPECT_TRUE(writer->addFile("dir/a.txt", "hello hello hello hello"));
        // The length is given because the bytes start with a NUL, at which a plain literal would
        // end. The final false asks for the entry to be stored uncompressed, which Python reports
        // below as type 0 instead of 8.
        EXPECT_TRUE(writer->addFile("stored.bin", std::string("\0\1\2", 3), false));
        EXPECT_TRUE(writer->addSymlink("dir/link", "a.txt"));
        EXPECT_TRUE(writer->close());
    }
    // testzip() reads each entry against its checksum and returns None if all match, so a bad
    // entry fails the assert and the exit code. The upper 16 bits of external_attr hold the Unix
    // mode, from which the link flag is read.
    auto check = runCommand(
        "python3 -c 'import zipfile,sys,json,stat; z=zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None; "
        "print(json.dumps([[i.filename, z.read(i).hex(), stat.S_ISLNK(i.external_attr>>16), i.compress_type] "
        "for i in z.infolist()]))' " +
        shellQuote(archive.string()));
    ASSERT_EQ(check.exitCode, 0);
    // Comparing parsed JSON leaves spacing out of it. A link's content is its target: 612e747874
    // is "a.txt" in hex.
    EXPECT_EQ(Json::parse(check.output), Json::parse(R"([["dir/", "", false, 0],
        ["dir/a.txt", "68656c6c6f2068656c6c6f2068656c6c6f2068656c6c6f", false, 8],
        ["stored.bin", "000102", false, 0], ["dir/link", "612e747874", true, 0]])"));

    auto target = scratch() / "out";
    std::string error;
    ASSERT_TRUE(unzipFile(archive, target, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(target / "dir" / "link"));
    // Reading goes through the link, whose target is relative to its own folder, and so reaches
    // dir/a.txt.
    EXPECT_EQ(readFile(target / "dir" / "link"), "hello hello hello hello");
}

TEST_F(ZipTest, UnsafeEntriesFailTheExtractionAndWriteNothing)
{
    struct Case {
        std::string name;
        std::string linkTarget;  // empty for a plain file
    };
    // A link target counts from the link's own folder: "../../escaped.txt" in sub climbs to book,
    // then to box. "sub/.." ends at the target folder itself and is refused too, as it names no
    // file in it.
    const std::vector<Case> cases = {
        {"../escaped.txt", ""},
        {"sub/../../escaped.txt", ""},
        {"sub\\..\\..\\escaped.txt", ""},
        {"/tmp/nearwell-absolute.txt", ""},
        {"C:/escaped.txt", ""},
        {"sub/..", ""},
        {"link", "../escaped.txt"},
        {"sub/link", "../../escaped.txt"},
        {"link", "/etc"},
    };
    for (const auto& c : cases) {
        auto archive = scratch() / "bad.zip";
        {
            auto writer = ZipWriter::create(archive);
            ASSERT_TRUE(writer);
            // A valid entry stands before the bad one, so the empty listing below also shows that
            // nothing from an earlier entry stays behind.
            ASSERT_TRUE(writer->addFile("good.txt", "fine"));
            if (c.linkTarget.empty()) ASSERT_TRUE(writer->addFile(c.name, "evil"));
            else ASSERT_TRUE(writer->addSymlink(c.name, c.linkTarget));
            ASSERT_TRUE(writer->addFile("later.txt", "fine"));
            ASSERT_TRUE(writer->close());
        }
        // Two levels below scratch(), so one step up lands in box and two steps in scratch(); both
        // places are looked at for an escaped file.
        auto target = scratch() / "box" / "book";
        std::string error;
        EXPECT_FALSE(unzipFile(archive, target, &error)) << c.name;
        // The word tells a rejected name from other failures, such as an archive that could not be
        // read.
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
        EXPECT_EQ(listing(target), std::vector<std::string>{}) << c.name;
        EXPECT_FALSE(fs::exists(scratch() / "box" / "escaped.txt")) << c.name;
        EXPECT_FALSE(fs::exists(scratch() / "escaped.txt")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/nearwell-absolute.txt")) << c.name;
        fs::remove_all(scratch() / "box");
    }
}

TEST_F(ZipTest, LinksResolvedOnDiskCannotLeadOutside)
{
    // Each name looks harmless, but "up" resolves through "here" (the folder itself) to its parent.
    auto archive = scratch() / "chain.zip";
    {
        auto writer = ZipWriter::create(archive);
        ASSERT_TRUE(writer->addSymlink("here", "."));
        ASSERT_TRUE(writer->addSymlink("up", "here/.."));
        ASSERT_TRUE(writer->addFile("up/escaped.txt", "evil"));
        ASSERT_TRUE(writer->close());
    }
    auto target = scratch() / "box" / "book";
    std::string error;
    EXPECT_FALSE(unzipFile(archive, target, &error));
    // The link itself must be absent too, not only the file that would have gone through it.
    EXPECT_FALSE(fs::is_symlink(target / "up"));
    EXPECT_FALSE(fs::exists(scratch() / "box" / "escaped.txt"));

    // A link already in the folder does not carry a later entry outside either.
    fs::remove_all(scratch() / "box");
    fs::create_directories(target);
    // Here the archive holds just one ordinary name; the way out is the link on disk, by which
    // old/escaped.txt would become escaped.txt in scratch().
    fs::create_symlink(scratch(), target / "old");
    auto second = scratch() / "through.zip";
    {
        auto writer = ZipWriter::create(second);
        ASSERT_TRUE(writer->addFile("old/escaped.txt", "evil"));
        ASSERT_TRUE(writer->close());
    }
    EXPECT_FALSE(unzipFile(second, target, &error));
    EXPECT_FALSE(fs::exists(scratch() / "escaped.txt"));
}

TEST_F(ZipTest, AnExtractionThatStopsTakesBackWhatItWrote)
{
    // Three good entries, then one whose bytes were damaged after writing.
    auto archive = scratch() / "damaged.zip";
    {
        auto writer = ZipWriter::create(archive);
        // Stored uncompressed, as is the last entry, so that the payload text stands literally in
        // the archive and can be found and altered below.
        ASSERT_TRUE(writer->addFile("keep.txt", "NEW-CONTENT", false));
        ASSERT_TRUE(writer->addFile("new/deeper/a.txt", "a", false));
        ASSERT_TRUE(writer->addSymlink("link", "keep.txt"));
        ASSERT_TRUE(writer->addFile("z.txt", "PAYLOAD-PAYLOAD", false));
        ASSERT_TRUE(writer->close());
    }
    std::string bytes = readFile(archive);
    // Changes one byte and no length, so the archive still opens and the mismatch with the
    // recorded checksum comes up only when z.txt is read, after the three entries before it.
    bytes[bytes.find("PAYLOAD-PAYLOAD")] = 'X';
    writeFile(archive, bytes);

    // Into a folder that holds a file of the same name: that file comes back as it was.
    auto folder = scratch() / "book";
    fs::create_directories(folder);
    writeFile(folder / "keep.txt", "OLD");
    std::string error;
    EXPECT_FALSE(unzipFile(archive, folder, &error));
    EXPECT_NE(error.find("corrupt"), std::string::npos);
    // Collects every name at any depth, so leftover folders, the link or a copy set aside under
    // another name would all appear beside keep.txt.
    std::vector<std::string> left;
    for (const auto& item : fs::recursive_directory_iterator(folder)) left.push_back(item.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(readFile(folder / "keep.txt"), "OLD");

    // Into a folder that did not exist: nothing is left, not even the folder.
    EXPECT_FALSE(unzipFile(archive, scratch() / "fresh" / "book", &error));
    // Neither "fresh" nor "book" existed, so both levels made for the extraction have to go.
    EXPECT_FALSE(fs::exists(scratch() / "fresh"));

    // A refusal found only on disk takes back the entries written before it too.
    auto chain = scratch() / "chain.zip";
    {
        auto writer = ZipWriter::create(chain);
        ASSERT_TRUE(writer->addFile("first.txt", "written"));
        ASSERT_TRUE(writer->addSymlink("here", "."));
        ASSERT_TRUE(writer->addSymlink("up", "here/.."));
        ASSERT_TRUE(writer->close());
    }
    EXPECT_FALSE(unzipFile(chain, folder, &error));
    EXPECT_FALSE(fs::exists(folder / "first.txt"));
    EXPECT_FALSE(fs::is_symlink(folder / "here"));
    EXPECT_EQ(readFile(folder / "keep.txt"), "OLD");

    // A whole extraction replaces the file and keeps nothing it set aside.
    auto good = scratch() / "good.zip";
    {
        auto writer = ZipWriter::create(good);
        ASSERT_TRUE(writer->addFile("keep.txt", "NEW"));
        ASSERT_TRUE(writer->close());
    }
    ASSERT_TRUE(unzipFile(good, folder, &error)) << error;
    EXPECT_EQ(readFile(folder / "keep.txt"), "NEW");
    // Counts the direct children of the folder: a set-aside copy of the old keep.txt would make it
    // 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(ZipTest, NonArchivesAndCorruptEntriesFailCleanly)
{
    auto target = scratch() / "book";
    std::string error;
    writeFile(scratch() / "not.epub", "this is not a zip archive at all");
    EXPECT_FALSE(unzipFile(scratch() / "not.epub", target, &error));
    EXPECT_FALSE(error.empty());
    // A file that is no archive fails before the target folder is left behind.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(unzipFile(scratch() / "missing.epub", target, &error));
    EXPECT_FALSE(ZipArchive::open(scratch()));

    // A stored entry whose bytes were changed after writing fails its checksum.
    auto archive = scratch() / "corrupt.zip";
    {
        auto writer = ZipWriter::create(archive);
        ASSERT_TRUE(writer->addFile("a.txt", "PAYLOAD-PAYLOAD", false));
        ASSERT_TRUE(writer->close());
    }
    std::string bytes = readFile(archive);
    auto at = bytes.find("PAYLOAD-PAYLOAD");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'X';
    writeFile(archive, bytes);
    // Opening succeeds because the entry list is intact; the damage surfaces only when the content
    // is read, whether by contentsOfEntry or by extractTo.
    auto zip = ZipArchive::open(archive, &error);
    ASSERT_TRUE(zip) << error;
    EXPECT_EQ(zip->contentsOfEntry("a.txt", &error), std::nullopt);
    EXPECT_NE(error.find("corrupt"), std::string::npos);
    EXPECT_FALSE(zip->extractTo(target, &error));
}


// Archives made by Python's zipfile, so that the sizes they declare are the zip format's own.
fs::path pythonZip(const fs::path& archive, const std::string& body)
{
    // The body runs as Python with z already open for writing, and may span lines because the
    // whole script is quoted as one shell argument.
    auto made = runCommand("python3 -c " +
                           shellQuote("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n" +
                                      body + "\nz.close()") +
                           " " + shellQuote(archive.string()));
    // EXPECT rather than ASSERT, since ASSERT returns without a value and only fits functions
    // returning void.
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return archive;
}

TEST_F(ZipTest, CapsCountTheBytesWrittenAndTakeBackTheExtraction)
{
    // An entry declaring 10 bytes that inflates to 5,000: its header is changed after writing.
    auto lying = pythonZip(scratch() / "lying.zip", "z.writestr('a.txt', b'0'*5000)");
    {
        // The uncompressed size is recorded twice, in the header before the data and in the
        // central directory, and both are set to 10 (0a 00 00 00, low byte first). The loop body
        // runs at most once, as its step sets the position to npos.
        std::string bytes = readFile(lying);
        for (auto at = bytes.find("PK\x03\x04"); at != std::string::npos; at = std::string::npos)
            bytes.replace(at + 22, 4, std::string("\x0a\0\0\0", 4));
        auto central = bytes.find("PK\x01\x02");
        ASSERT_NE(central, std::string::npos);
        bytes.replace(central + 24, 4, std::string("\x0a\0\0\0", 4));
        writeFile(lying, bytes);
    }
    struct Case {
        const char* what;
        fs::path archive;
        bool extracts;
    };
    // At most 3 entries, 1,000 bytes each and 2,500 in total. Three of 800 make 2,400 and pass;
    // three of 900 stay under the entry cap but make 2,700 and fail.
    const ZipLimits limits{3, 1000, 2500};
    const std::vector<Case> cases = {
        {"within every cap", pythonZip(scratch() / "fine.zip", "for n in range(3): z.writestr('f%d' % n, b'x'*800)"), true},
        {"too many entries", pythonZip(scratch() / "many.zip", "for n in range(4): z.writestr('f%d' % n, b'x')"), false},
        {"an entry past its cap", pythonZip(scratch() / "big.zip", "z.writestr('ok', b'x'); z.writestr('bomb', b'0'*1001)"), false},
        {"past the total", pythonZip(scratch() / "total.zip", "for n in range(3): z.writestr('f%d' % n, b'0'*900)"), false},
        {"a size that lies", lying, false},
    };
    for (const auto& c : cases) {
        auto target = scratch() / "out" / "book";
        std::string error;
        EXPECT_EQ(unzipFile(c.archive, target, &error, limits), c.extracts) << c.what << ": " << error;
        if (!c.extracts) {
            // Lists the parent, so a leftover empty "book" folder fails the check as well.
            EXPECT_EQ(listing(scratch() / "out"), std::vector<std::string>{}) << c.what;
        }
        fs::remove_all(scratch() / "out");
    }
    // The default caps let an ordinary archive through.
    std::string error;
    EXPECT_TRUE(unzipFile(cases[0].archive, scratch() / "plain", &error)) << error;
}

// Guards what a failed extraction leaves when the archive names one file twice (or once more
// through a link): the copy the first entry wrote was set aside for the second and came back with
// the roll-back, and a file that was there before, set aside through a link, stayed under its
// aside name. The last entry of each archive is past its cap, so the extraction stops there.
TEST_F(ZipTest, AFailedExtractionOfANameGivenTwiceLeavesNothingItWrote)
{
    // Defines a Python helper for the cases: the Unix mode 0o120777 marks the entry as a symbolic
    // link, and its content is the target. Ending in a newline lets a case's own statements follow
    // directly.
    const std::string link = "def link(z, name, target):\n"
                             "    i = zipfile.ZipInfo(name); i.create_system = 3; i.external_attr = 0o120777 << 16\n"
                             "    z.writestr(i, target)\n";
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> before;  // files in the folder beforehand, each holding "OLD"
        bool extracts;
        std::vector<std::string> after;  // below the folder's parent afterwards
    };
    const std::string twice = "z.writestr('d', b'first'); z.writestr('d', b'0'*2000)";
    // In the second case "OLD" is set aside for the first d, the next d fails at its cap, and
    // "OLD" has to return rather than "first". With "here" pointing to ".", here/first.txt and
    // first.txt are one file under two names.
    const std::vector<Case> cases = {
        {"one name twice", twice, {}, false, {}},
        {"one name twice over a file there before", twice, {"d"}, false, {"book", "book/d"}},
        {"a name given again through a link",
         link + "z.writestr('first.txt', b'first'); link(z, 'here', '.'); z.writestr('here/first.txt', b'0'*2000)",
         {}, false, {}},
        {"a file there before replaced through a link",
         link + "link(z, 'here', '.'); z.writestr('here/keep.txt', b'new'); z.writestr('bad', b'0'*2000)",
         {"keep.txt"}, false, {"book", "book/keep.txt"}},
        {"a folder made through a link",
         link + "link(z, 'here', '.'); z.writestr('here/sub/x', b'x'); z.writestr('bad', b'0'*2000)", {}, false, {}},
        {"one name twice, both good", "z.writestr('d', b'first'); z.writestr('d', b'second')", {}, true,
         {"book", "book/d"}},
    };
    // Entry count and total are set well above what the cases use, so only the 1,000-byte entry
    // cap can stop them.
    const ZipLimits limits{10, 1000, 10000};
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const auto& c = cases[n];
        // (Python warns of the name given twice; it writes both entries.)
        auto archive = pythonZip(scratch() / ("twice" + std::to_string(n) + ".zip"),
                                 "import warnings; warnings.simplefilter('ignore')\n" + c.body);
        auto folder = scratch() / "out" / "book";
        for (const auto& name : c.before) writeFile(folder / name, "OLD");
        std::string error;
        EXPECT_EQ(unzipFile(archive, folder, &error, limits), c.extracts) << c.what << ": " << error;
        EXPECT_EQ(listing(scratch() / "out"), c.after) << c.what;
        for (const auto& name : c.before) EXPECT_EQ(readFile(folder / name), "OLD") << c.what;
        if (c.extracts) {
            // When both entries are good, the later one wins.
            EXPECT_EQ(readFile(folder / "d"), "second");
        }
        fs::remove_all(scratch() / "out");
    }
}

TEST_F(ZipTest, AFreshFolderTakesThePlaceOnlyWhenComplete)
{
    auto folder = scratch() / "cache" / "book";
    writeFile(folder / "stale.txt", "from before");
    auto bad = pythonZip(scratch() / "bad.zip", "z.writestr('a.txt', b'a'); z.writestr('../up.txt', b'evil')");
    std::string error;
    EXPECT_FALSE(unzipIntoFreshFolder(bad, folder, &error));
    // Listing the parent folder also shows that no partly filled folder was left beside the old
    // one.
    EXPECT_EQ(listing(scratch() / "cache"), (std::vector<std::string>{"book", "book/stale.txt"}));

    auto good = pythonZip(scratch() / "good.zip", "z.writestr('META-INF/container.xml', b'<c/>')");
    ASSERT_TRUE(unzipIntoFreshFolder(good, folder, &error)) << error;
    // stale.txt is gone: the new folder replaces the old one instead of being merged into it.
    EXPECT_EQ(listing(scratch() / "cache"),
              (std::vector<std::string>{"book", "book/META-INF", "book/META-INF/container.xml"}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
