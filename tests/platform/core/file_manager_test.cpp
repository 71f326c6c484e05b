/*
 * Runs the home-folder functions, the bundle lookup and the file helpers against real files and
 * compares the results with paths built from scratch(). The fixture's put() lays out input files
 * together with their parent folders. The tests then call the functions by name and read the disk
 * back through the same file manager, so a write is checked by a later read or listing. Failure is
 * expected as a false, empty or null result rather than an exception.
 */
#include <string>
#include <vector>

#include "platform/core/file_manager.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class FileManagerTest : public PlatformTest {
protected:
    NSFileManager& files() { return NSFileManager::defaultManager(); }
    // Creates missing parents first, so "epub.bundle/theme.xml" needs no separate step for its
    // folder. A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    void put(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(writeFile(path, Bytes(text.begin(), text.end()), false));
    }
};

TEST_F(FileManagerTest, HomeFoldersLieUnderTheRootTheTestSet)
{
    const auto home = scratch() / "home";
    EXPECT_EQ(NSHomeDirectory(), home.string());
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true),
              std::vector<std::string>{(home / "Library/Caches").string()});
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true),
              std::vector<std::string>{(home / "Documents").string()});
    // The temporary folder is expected with a trailing slash, unlike the other folders, and a
    // path's string() has none here, so it is appended.
    EXPECT_EQ(NSTemporaryDirectory(), (home / "tmp").string() + "/");
    for (const auto& folder : {AppHome::documents(), AppHome::caches(), AppHome::preferences(), AppHome::tmp()}) {
        bool isDirectory = false;
        // The flag starts false and is filled by the call, so a plain file at that path would fail
        // as surely as a missing one.
        EXPECT_TRUE(files().fileExistsAtPath(folder.string(), isDirectory) && isDirectory) << folder;
    }
}

TEST_F(FileManagerTest, BundleFindsResourcesInsideItsFolderOnly)
{
    const auto bundle = scratch() / "bundle";
    put(bundle / "province.json", "[]");
    put(bundle / "README", "x");
    put(bundle / "epub.bundle/theme.xml", "<x/>");
    // This file really exists next to the bundle, so the empty results for "../outside" and for
    // directory ".." show a refusal, not a file that was missing.
    put(scratch() / "outside.json", "{}");
    auto& main = NSBundle::mainBundle();

    struct Case {
        std::string name, type, directory, expected;
    };
    // An empty type adds no dot ("README"), a folder counts as a resource ("epub" with "bundle"),
    // and an empty name finds nothing even with a type.
    const std::vector<Case> cases = {
        {"province", "json", "", (bundle / "province.json").string()},
        {"README", "", "", (bundle / "README").string()},
        {"theme", "xml", "epub.bundle", (bundle / "epub.bundle/theme.xml").string()},
        {"epub", "bundle", "", (bundle / "epub.bundle").string()},
        {"city", "json", "", ""},
        {"", "json", "", ""},
        {"../outside", "json", "", ""},
        {"outside", "json", "..", ""},
        {"/etc/hostname", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(main.pathForResource(c.name, c.type, c.directory), c.expected) << c.name << "." << c.type;

    EXPECT_EQ(main.bundleIdentifier(), kTestBundleIdentifier);
    EXPECT_EQ(main.objectForInfoDictionaryKey("CFBundleName"), "Nearwell");
    EXPECT_TRUE(main.objectForInfoDictionaryKey("Missing").is_null());
}

TEST_F(FileManagerTest, FolderAndFileHelpers)
{
    const auto caches = AppHome::caches();
    const std::string deep = (caches / "TQCaches/image/a/b").string();
    EXPECT_FALSE(files().createDirectoryAtPath(deep, false));  // parents missing
    EXPECT_TRUE(files().createDirectoryAtPath(deep, true));
    EXPECT_TRUE(files().createDirectoryAtPath(deep, true));  // already there

    const Bytes bytes = {1, 2, 3, 4, 5};
    ASSERT_TRUE(writeFile(caches / "TQCaches/image/one.png", bytes, true));
    ASSERT_TRUE(writeFile(caches / "TQCaches/two.bin", Bytes(1000, 7), false));
    EXPECT_EQ(readFile(caches / "TQCaches/image/one.png"), bytes);
    EXPECT_FALSE(readFile(caches / "TQCaches/none"));
    EXPECT_FALSE(readFile(caches / "TQCaches"));  // a folder is not a file

    auto attributes = files().attributesOfItemAtPath((caches / "TQCaches/two.bin").string());
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->fileSize, 1000u);
    EXPECT_FALSE(attributes->isDirectory);
    EXPECT_FALSE(files().attributesOfItemAtPath((caches / "none").string()));

    // The comparison is ordered: paths are relative to the folder asked about, sorted, and include
    // folders, even the empty "image/a/b".
    EXPECT_EQ(files().subpathsAtPath((caches / "TQCaches").string()),
              (std::vector<std::string>{"image", "image/a", "image/a/b", "image/one.png", "two.bin"}));
    EXPECT_EQ(files().contentsOfDirectoryAtPath((caches / "TQCaches").string()),
              (std::vector<std::string>{"image", "two.bin"}));
    EXPECT_TRUE(files().subpathsAtPath((caches / "none").string()).empty());

    // One call must take the whole tree, since "image" still holds "a/b" and "one.png".
    EXPECT_TRUE(files().removeItemAtPath((caches / "TQCaches/image").string()));
    EXPECT_FALSE(files().fileExistsAtPath((caches / "TQCaches/image/one.png").string()));
    EXPECT_TRUE(files().fileExistsAtPath((caches / "TQCaches/two.bin").string()));
    // Only the absence of an exception is required here; the returned value is left open.
    EXPECT_NO_THROW(files().removeItemAtPath((caches / "never/was").string()));
}

TEST_F(FileManagerTest, AtomicWriteReplacesWholeOrNotAtAll)
{
    const auto path = AppHome::documents() / "state.bin";
    ASSERT_TRUE(writeFileAtomically(path, Bytes(100, 1)));
    {
        // The inner block ends this object's life before the later write, which has to succeed.
        FileWriteFaultForTesting fault(50);
        EXPECT_FALSE(writeFileAtomically(path, Bytes(100, 2)));
    }
    EXPECT_EQ(readFile(path), Bytes(100, 1));
    // The listing must hold the target alone, so a failed write may not leave a temporary file
    // behind.
    EXPECT_EQ(files().contentsOfDirectoryAtPath(AppHome::documents().string()), std::vector<std::string>{"state.bin"});
    ASSERT_TRUE(writeFileAtomically(path, Bytes(100, 2)));
    EXPECT_EQ(readFile(path), Bytes(100, 2));
}

TEST_F(FileManagerTest, LastPathComponent)
{
    // Trailing slashes are dropped ("/a/b/" gives "b"), a path of slashes alone gives "/", and an
    // address is split like any other path.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/a/b/c.png", "c.png"}, {"/a/b/", "b"}, {"c.png", "c.png"}, {"/", "/"}, {"//", "/"}, {"", ""},
        {"http://host/path/x.jpg", "x.jpg"},
    };
    for (const auto& [path, last] : cases) EXPECT_EQ(lastPathComponent(path), last) << path;
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
