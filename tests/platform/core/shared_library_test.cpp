// Libraries the first screen does not use are opened on first use: a program that links the
// platform maps none of them at its start, and each is mapped once its facility is asked for.
#include <string>
#include <vector>

#include "platform/core/shared_library.hpp"
#include "platform/device/media_decoder.hpp"
#include "platform/device/qr_code.hpp"
#include "platform/device/speech.hpp"
#include "tests/support/platform_test.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

// What the loader had mapped when this program's static objects were made, before any test ran:
// exactly the libraries linked to it, and what those need.
struct MappedAtStart {
    std::vector<std::string> lazy;  // the facilities' libraries found then
    MappedAtStart()
    {
        for (const char* prefix : {"libavformat.so", "libavcodec.so", "libswscale.so", "libespeak-ng.so", "libzbar.so",
                                   "libqrencode.so", "libSDL2"})
            if (isLibraryMapped(prefix)) lazy.push_back(prefix);
    }
};
const MappedAtStart mappedAtStart;

class SharedLibraryTest : public PlatformTest {};

TEST_F(SharedLibraryTest, FacilitiesMapTheirLibrariesOnFirstUseOnly)
{
    // Fault guarded: FFmpeg, espeak-ng, zbar and libqrencode linked to the program, so that every
    // start paid the loader for them and their dependencies.
    EXPECT_EQ(mappedAtStart.lazy, std::vector<std::string>{});

    EXPECT_TRUE(probeMedia(std::string(NEARWELL_MEDIA_DIR) + "/clip.mp4").info.has_value());
    EXPECT_TRUE(isLibraryMapped("libavformat.so"));
    EXPECT_TRUE(isLibraryMapped("libswscale.so"));

    const GrayImage code = QRCode::generate("晚报", 4, 2, QRCode::Level::M);
    EXPECT_FALSE(code.empty());
    EXPECT_TRUE(isLibraryMapped("libqrencode.so"));
    EXPECT_EQ(QRCode::decode(code), std::vector<std::string>{"晚报"});
    EXPECT_TRUE(isLibraryMapped("libzbar.so"));

    // The engine's version is the build's: telling it (the launch does) opens nothing.
    EXPECT_EQ(SpeechSetting::getVersion().rfind("espeak-ng 1.", 0), 0u);
    auto synth = SpeechSynthesizer::sharedInstance();
    synth->setAudioFolder(scratch());
    synth->startSpeaking("晚报");
    pump();
    EXPECT_FALSE(synth->lastAudioFile().empty());
    EXPECT_TRUE(isLibraryMapped("libespeak-ng.so"));
    synth->stopSpeaking();
    synth->reset();
    // The platform never opens the window's library.
    EXPECT_FALSE(isLibraryMapped("libSDL2"));
}

TEST_F(SharedLibraryTest, AMissingLibraryOrEntryIsAnErrorNotACrash)
{
    struct Row {
        const char* soname;
        const char* entry;
        bool opens;
        std::string says;
    };
    const Row rows[] = {
        {"libnearwell-absent.so.9", "anything", false, "libnearwell-absent.so.9"},
        {"libz.so.1", "nearwell_no_such_entry", true, "libz.so.1 has no nearwell_no_such_entry"},
    };
    for (const auto& row : rows) {
        SharedLibrary library;
        std::string error;
        EXPECT_EQ(library.open(row.soname, &error), row.opens) << row.soname;
        void (*entry)() = nullptr;
        std::string bindError;
        EXPECT_FALSE(library.bind(entry, row.entry, &bindError)) << row.soname;
        EXPECT_EQ(entry, nullptr);
        const std::string& said = row.opens ? bindError : error;
        EXPECT_NE(said.find(row.says), std::string::npos) << said;
    }
    SharedLibrary zlib;
    ASSERT_TRUE(zlib.open("libz.so.1", nullptr));
    const char* (*version)() = nullptr;
    EXPECT_TRUE(zlib.bind(version, "zlibVersion", nullptr));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
