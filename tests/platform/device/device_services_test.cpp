/*
 * Drives the device-side services through scripted answers: a test queues what the user or system
 * would reply, makes the call, then pumps the run loop and compares what was logged. Picker
 * answers, album results and incoming addresses are not seen before that pump, so the checks
 * placed ahead of it matter as much as those after. The address helpers are plain functions
 * checked against a table. The identity test works on real files, because a serial must survive a
 * reset of the process state yet be replaced once its stored copy is unreadable.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/device_identity.hpp"
#include "platform/device/photo_library.hpp"
#include "platform/device/incoming_url.hpp"
#include "platform/ui/application.hpp"
#include "tests/support/platform_test.hpp"
#include "tests/support/ui_test.hpp"
#include "tests/support/command.hpp"

namespace nw::test {
namespace {
namespace NW_UNITY_ID {

class DeviceServicesTest : public PlatformTest {};

// Flattens each answer into one string, media type first and then just the parts that are present,
// so a single list comparison checks content, omissions and order together. Pictures are logged by
// file name without their folder.
struct PickLog : ImagePickerDelegate {
    std::vector<std::string> log;
    void didFinishPickingMediaWithInfo(ImagePicker&, const ImagePickerInfo& info) override
    {
        std::string entry = info.mediaType;
        if (info.originalImage) entry += " original " + info.originalImage->file.filename().string();
        if (info.editedImage) entry += " edited " + info.editedImage->file.filename().string();
        if (!info.mediaURL.empty()) entry += " movie " + info.mediaURL;
        log.push_back(entry);
    }
    void imagePickerControllerDidCancel(ImagePicker&) override { log.push_back("cancel"); }
};

TEST_F(DeviceServicesTest, PickersGetEachScriptedAnswerOnceInOrder)
{
    // The media type is left at its default here, and the expected log shows that default to be
    // public.image.
    ImagePickerInfo photo;
    photo.originalImage = PickedImage{"/pics/original.jpg", 3264, 2448, UIImageOrientationRight};
    photo.editedImage = PickedImage{"/pics/edited.jpg", 640, 640, UIImageOrientationUp};
    ImagePickerInfo movie;
    movie.mediaType = kUTTypeMovie;
    movie.mediaURL = "/pics/clip.mov";

    auto log = std::make_shared<PickLog>();
    // Every picker made here shares the one log, so answers that reach the wrong picker or come in
    // the wrong order show up in the combined list.
    auto make = [&](bool editing) {
        auto p = ImagePicker::make();
        p->allowsEditing = editing;
        p->delegate = log;
        return p;
    };

    ImagePicker::scriptPick(photo);  // scripted before the picker opens
    auto first = make(true);
    ASSERT_TRUE(first->present());
    EXPECT_TRUE(log->log.empty());  // the answer comes on the main queue
    pump();
    auto second = make(false);  // without editing there is no edited picture
    second->present();
    // Three pickers now wait with nothing scripted. The answers queued below go to them in the
    // order they were presented: the second gets the photo, the third the cancel, the fourth the
    // movie. Together with the first picker this covers both orders, script before present and
    // present before script.
    auto third = make(false);
    third->present();
    auto fourth = make(false);
    fourth->present();
    ImagePicker::scriptPick(photo);
    ImagePicker::scriptCancel();
    ImagePicker::scriptPick(movie);
    pump();
    // The same photo was scripted twice, but just the first entry has an edited part, since only
    // that picker allowed editing.
    EXPECT_EQ(log->log, (std::vector<std::string>{"public.image original original.jpg edited edited.jpg",
                                                  "public.image original original.jpg", "cancel",
                                                  "public.movie movie /pics/clip.mov"}));
    // Pickers stay in this list after they have answered, hence four and not zero.
    EXPECT_EQ(ImagePicker::presentedPickers().size(), 4u);

    // Availability is kept per source type: losing the camera leaves the photo library usable, and
    // presenting a camera picker is then refused through the return value.
    ImagePicker::setCameraAvailable(false);
    EXPECT_FALSE(ImagePicker::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera));
    EXPECT_TRUE(ImagePicker::isSourceTypeAvailable(UIImagePickerControllerSourceTypePhotoLibrary));
    auto camera = make(false);
    camera->sourceType = UIImagePickerControllerSourceTypeCamera;
    EXPECT_FALSE(camera->present());
}

TEST_F(DeviceServicesTest, AlbumSavesAreRecordedWithTheirResult)
{
    // A one-byte file is enough: the save is expected to succeed for a path that exists, whatever
    // the content.
    const auto video = scratch() / "v.mp4";
    std::ofstream(video) << "x";
    std::vector<std::string> results;
    // An empty optional means success, so it is logged as "ok" to keep the results in one list of
    // strings.
    auto note = [&](const std::optional<std::string>& e) { results.push_back(e ? *e : "ok"); };
    PhotoAlbum::saveImage(640, 480, note);
    PhotoAlbum::saveVideo(video.string(), note);
    PhotoAlbum::saveVideo((scratch() / "missing.mp4").string(), note);
    // Access is withdrawn while the first three results are still undelivered. They keep their
    // outcome and only the fourth save is denied, so access counts at the moment of the call, not
    // at delivery.
    PhotoAlbum::setAccessDenied(true);
    PhotoAlbum::saveImage(640, 480, note);
    pump();
    EXPECT_EQ(results, (std::vector<std::string>{"ok", "ok", "no such video file", "album access denied"}));
    // Failed attempts are recorded too, in call order, which makes index 1 the existing video and
    // index 3 the denied image.
    ASSERT_EQ(PhotoAlbum::saves().size(), 4u);
    EXPECT_EQ(PhotoAlbum::saves()[1].kind, "video");
    EXPECT_FALSE(PhotoAlbum::saves()[3].succeeded);
}

// Accepts an address only if it starts with "tqvb:"; rfind with position 0 can match nowhere but
// at the start. The returned value is what the test later finds in the recorded answers.
struct ReturnDelegate : UIApplicationDelegate {
    std::vector<std::string> seen;
    bool openURL(UIApplication&, const std::string& url, const std::string& source, const Json&) override
    {
        seen.push_back(source + " " + url);
        return url.rfind("tqvb:", 0) == 0;
    }
};

class IncomingURLTest : public UiTest {};

TEST_F(IncomingURLTest, AddressesFromOtherAppsReachTheDelegateOnTheNextTurn)
{
    auto delegate = std::make_shared<ReturnDelegate>();
    UIApplication::sharedApplication()->setDelegate(delegate);
    IncomingURL::deliver("tqvb://open?type=newsdetail&id=1", "com.other");
    IncomingURL::deliver("other://x", "com.other");
    EXPECT_TRUE(delegate->seen.empty());
    pump();
    EXPECT_EQ(delegate->seen, (std::vector<std::string>{"com.other tqvb://open?type=newsdetail&id=1",
                                                        "com.other other://x"}));
    // Each answer pairs a delivery with the value openURL returned, so the refused address is
    // recorded as false and not dropped.
    ASSERT_EQ(IncomingURL::answers().size(), 2u);
    EXPECT_TRUE(IncomingURL::answers()[0].second);
    EXPECT_FALSE(IncomingURL::answers()[1].second);
}

TEST_F(DeviceServicesTest, AddressPartsAndEscapes)
{
    struct Case {
        std::string url, scheme, host, query;
    };
    // The rows pin one rule each: the scheme is lowered to small letters, the host loses user and
    // port, the query ends before the fragment and stays escaped, an address without "//" has no
    // host, and a missing scheme does not hide the host.
    const Case cases[] = {
        {"RovozOR://safepay/?%7B%22a%22%7D", "rovozor", "safepay", "%7B%22a%22%7D"},
        {"tqvb://a?type=goodslist", "tqvb", "a", "type=goodslist"},
        {"http://user@h.example.com:8080/p?q=1#frag", "http", "h.example.com", "q=1"},
        {"tel:123", "tel", "", ""},
        {"://x", "", "x", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(schemeOf(c.url), c.scheme) << c.url;
        EXPECT_EQ(hostOf(c.url), c.host) << c.url;
        EXPECT_EQ(queryOf(c.url), c.query) << c.url;
    }
    // Decoding leaves "+" alone and passes malformed escapes through: "%zz" has no hex digits and
    // "%4" is cut short, so both stay as written. Encoding works on UTF-8 bytes with capital hex
    // digits, and it escapes the slash and the space but not the tilde.
    EXPECT_EQ(percentDecode("%E4%B8%AD%2Fa+b%zz%4"), "中/a+b%zz%4");
    EXPECT_EQ(percentEncode("中 a/~"), "%E4%B8%AD%20a%2F~");
}

TEST_F(DeviceServicesTest, SerialAndUuidAreMadeOnceKeptAndReplacedWhenDamaged)
{
    // The serial is 40 lowercase hex digits, and asking again must give the same one.
    const std::string sn = DeviceIdentity::serialNumber();
    ASSERT_EQ(sn.size(), 40u);
    EXPECT_EQ(sn.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceIdentity::serialNumber(), sn);
    const auto folder = DeviceIdentity::storageFolder();
    DeviceIdentity::reset();  // a new process with the same keychain
    EXPECT_EQ(DeviceIdentity::serialNumber(), sn);

    // The stream is a temporary, so it is closed and its text written before the next line asks
    // for the serial. There is no reset in between: the new value shows that the stored copy is
    // read again and that text of the wrong form is rejected.
    std::ofstream(folder / "sn") << "not a serial";
    const std::string replaced = DeviceIdentity::serialNumber();
    EXPECT_NE(replaced, sn);
    EXPECT_EQ(replaced.size(), 40u);

    const std::string uuid = DeviceIdentity::vendorUUID();
    EXPECT_EQ(DeviceIdentity::vendorUUID(), uuid);
    // Python's uuid module judges the value independently: version 4, the RFC 4122 variant, and
    // capital letters with hyphens in the standard places, since str(u) gives the lowercase
    // standard form.
    auto check = runCommand("python3 -c " +
                         shellQuote("import sys, uuid\nu = uuid.UUID(sys.argv[1])\n"
                                    "print(u.version, u.variant == uuid.RFC_4122, str(u).upper() == sys.argv[1])") +
                         " " + shellQuote(uuid));
    EXPECT_EQ(check.output, "4 True True\n");
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
}  // namespace nw::test
