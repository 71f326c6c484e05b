#pragma once
// Where a book lives on disk and how its files are reached: the book folder below
// Library/Caches/epubcache named after the book file, the paths inside a book (package, navigation,
// chapters, pictures) settled so that none leads out of the book folder, and a chapter's HTML made
// safe to show (no script of the book runs, nothing loads from outside the book) with the reader's
// own script in its head.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nw::reader {

// The biggest chapter the reader lays out (one at the cap lays out in about a second); a bigger
// chapter counts as missing.
inline constexpr std::size_t kMaxChapterBytes = 256 * 1024;

// The most entries a book's spine, manifest or catalogue may hold, as its archive may (the
// extraction's cap): a longer one refuses the book.
inline constexpr std::size_t kMaxBookEntries = 5000;

// The biggest package (OPF), navigation (NCX) or container file the reader reads, judged from its
// size before it is parsed; a package or navigation file past it refuses the book. A book at the
// entry cap writes about a fifth to a third of it (a manifest item or catalogue entry takes 70 to
// 120 bytes).
inline constexpr std::size_t kMaxBookXmlBytes = 2 * 1024 * 1024;

// Library/Caches/epubcache below the home folder.
std::filesystem::path epubCacheFolder();
// The book folder of a book file: epubcache / the file's name without its extension, with path
// separators and control characters replaced; "", "." and ".." give a digest of the whole path.
std::filesystem::path bookFolderFor(const std::string& epubPath);
// A folder set by the opener is used only when it lies inside epubcache (below it, not it).
bool isInsideEpubCache(const std::filesystem::path& folder);

// The file that `reference` names from the folder `baseFolder` (an absolute one, inside the book),
// when it is a regular file inside `bookFolder` once "..", links and a "file://" are settled. Tried
// as written first, then without a "#fragment", then percent-decoded. None otherwise.
std::optional<std::filesystem::path> fileInsideBook(const std::filesystem::path& bookFolder,
                                                    const std::filesystem::path& baseFolder,
                                                    std::string_view reference);

// A chapter's HTML with every script of the book taken out (script elements, "on..." attributes,
// "javascript:" addresses) and nothing left that loads from outside the book: no <base>, and no
// "src" but a path (no scheme, no authority) naming a file inside `bookFolder` (read from
// `chapterFolder`, the chapter file's folder), written back as that file's file: address; so a
// picture elsewhere on the device or on a server is not shown, even where the book ships a file
// whose path reads like its address. Given a head when it
// has none, and `script` as the last thing in its head on a line of its own (when it has 2
// characters or more).
std::string chapterWithScript(std::string_view html, const std::string& script, const std::filesystem::path& bookFolder,
                              const std::filesystem::path& chapterFolder);

}  // namespace nw::reader
