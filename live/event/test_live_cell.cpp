/*
 * Shows one speak as a bubble with avatar, name, time, text, a limited number of stacked pictures
 * and a voice button. speakBody splits the speak's HTML into text, voice address and pictures;
 * rowHeight and setCellDetailWithAttribute both start from it, and their sums have to be kept in
 * step. build() creates the views once, and setCellDetailWithAttribute fills and places them for
 * each speak. Taps reach two weakly held delegates with the data stored at that time.
 */
#include "live/event/test_live_cell.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/tools/html_text.hpp"
#include "platform/core/text.hpp"
#include "platform/core/values.hpp"
#include "platform/core/weak_call.hpp"
#include "platform/graphics/font.hpp"
#include "platform/graphics/image.hpp"
#include "platform/ui/gesture_recognizer.hpp"
#include "platform/ui/nib.hpp"
#include "platform/ui/screen.hpp"
#include "ui-kit/lists/image_views.hpp"

namespace {

constexpr CGFloat kCellTextFont = 16, kCellTimeFont = 12, kCellNameFont = 12;
constexpr CGFloat kCellTextX = 65, kCellTextY = 28, kCellPlaySide = 30;
// A picture view's tag is this number plus its index in imgs; tapClick subtracts it again.
constexpr long kCellPictureTag = 10;
constexpr const char* kCellTimeColour = "#8C8C8C";
constexpr const char* kCellBubble = "live_dialog_bg.png";
constexpr const char* kCellAvatarPlaceholder = "user_photo_default_s";
constexpr const char* kCellPicturePlaceholder = "default_icon";

CGFloat cellScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// A picture's height on this screen: three quarters of its width, the screen width less 85.
CGFloat cellPictureHeight() { return 0.75 * (cellScreenWidth() - 85); }

UIColor nameColour(std::int64_t usertype)
{
    switch (usertype) {
    case 1: return UIColor::colorWithHexString("b6292f");
    case 2: return UIColor::colorWithHexString("036EB8");
    default: return UIColor::colorWithHexString("000000");
    }
}

}  // namespace

namespace nw::live {

// A missing key and a JSON null both give an empty string, so callers need no check of their own.
std::string liveText(const Json& record, const char* key)
{
    const Json* value = objectForKey(record, key);
    return value && !value->is_null() ? description(value) : std::string();
}

SpeakBody speakBody(const Json& speak)
{
    const std::string raw = liveText(speak, "livespeak");
    SpeakBody body;
    body.text = TestHtmlDesCode::filterHTML(raw);
    // With M for the mark, "<p>Hi</p>M<p>x</p>M" gives the text "Hi" and the voice "x"; without a
    // second mark the voice runs to the end of the body. The mark is searched again in the
    // filtered text, where it can sit at another position than in the raw one.
    if (const auto mark = raw.find(TestLiveCell::kAudioMark); mark != std::string::npos) {
        body.hasVoice = true;
        body.text = body.text.substr(0, body.text.find(TestLiveCell::kAudioMark));
        const std::size_t from = mark + std::string(TestLiveCell::kAudioMark).size();
        const std::size_t to = raw.find(TestLiveCell::kAudioMark, from);
        // The address is written inside the body's markup ("<p>address</p>"): only its text counts.
        body.voice =
            TestHtmlDesCode::filterHTML(raw.substr(from, to == std::string::npos ? std::string::npos : to - from));
    }
    // Taken from the whole body, so pictures after the voice part count too.
    body.pictures = NVRHtmlImageFecth::nvr_fetchImageFromHtmlString(raw);
    return body;
}

std::string shortSpeakerName(const std::string& name)
{
    // "abc" stays as it is, "abcd" becomes "abc...".
    if (length(name) < 4) return name;
    return substringToIndex(name, 3) + "...";
}

}  // namespace nw::live

void TestLiveCell::registerNib()
{
    // A second call returns at once and the first registration stays in place.
    if (nw::nibExists(kNibName)) return;
    nw::registerNib(kNibName, [](const std::shared_ptr<void>&) {
        auto cell = UITableViewCell::withStyle<TestLiveCell>(UITableViewCellStyleDefault, kIdentifier);
        cell->build();
        return std::vector<std::shared_ptr<UIView>>{cell};
    });
}

void TestLiveCell::build()
{
    auto content = contentView();
    // Added first, so the bubble lies behind everything else in the cell.
    testBackgroundImg = UIView::make<UIImageView>();
    content->addSubview(testBackgroundImg);
    testUserImgV = UIView::make<UIImageView>();
    testUserImgV->contentMode = UIViewContentModeScaleAspectFill;
    testUserImgV->setClipsToBounds(true);
    content->addSubview(testUserImgV);
    const auto label = [&content](CGFloat size) {
        auto made = UIView::make<UILabel>();
        made->font = UIFont::systemFontOfSize(size);
        content->addSubview(made);
        return made;
    };
    testNameLabel = label(kCellNameFont);
    testTimeLabel = label(kCellTimeFont);
    testLabel = label(kCellTextFont);
    testLabel->textColor = UIColor::colorWithHexString("333333");
    testButton = UIButton::buttonWithType(UIButtonTypeCustom);
    testButton->setImage(UIImage::imageNamed("play"), UIControlStateNormal);
    testButton->setImage(UIImage::imageNamed("pause"), UIControlStateSelected);
    content->addSubview(testButton);
    // The cell owns the button and the pictures, so their targets hold it weakly to avoid a cycle.
    std::weak_ptr<TestLiveCell> weak = sharedAs<TestLiveCell>();
    testButton->addTarget(nullptr, "audioClick", nw::weakCall(weak, &TestLiveCell::audioClick),
                          UIControlEventTouchUpInside);
    // All picture views are made up front and hidden; a reused cell shows as many as it needs and
    // creates none.
    for (std::size_t i = 0; i < kMaxPictures; ++i) {
        auto picture = UIView::make<UIImageView>();
        const long tag = kCellPictureTag + static_cast<long>(i);
        picture->tag = tag;
        picture->contentMode = UIViewContentModeScaleAspectFill;
        picture->setClipsToBounds(true);
        picture->userInteractionEnabled = true;
        picture->setHidden(true);
        picture->addGestureRecognizer(
            UIGestureRecognizer::make<UITapGestureRecognizer>(nw::weakCall(weak, &TestLiveCell::tapClick, tag)));
        content->addSubview(picture);
        imgs.push_back(picture);
    }
}

void TestLiveCell::awakeFromNib()
{
    UITableViewCell::awakeFromNib();
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    imgArray.clear();
}

CGFloat TestLiveCell::detailTextHeight(const std::string& text)
{
    if (text.empty()) return 0;
    // Measured at the screen width less 80 although the label gets 75 less, so the label has
    // slightly more room than counted. Rounded up, since a height short by a fraction could cut
    // the last line.
    return std::ceil(nw::measureText(text, UIFont::systemFontOfSize(kCellTextFont), cellScreenWidth() - 80).height);
}

CGFloat TestLiveCell::rowHeight(const Json& speak)
{
    const auto body = nw::live::speakBody(speak);
    CGFloat h = detailTextHeight(body.text);
    if (body.hasVoice) h += 40;
    const auto shown = static_cast<CGFloat>(std::min(body.pictures.size(), kMaxPictures));
    // On a screen 320 wide a picture is 0.75 * 235 = 176.25 high. A text of 20 with voice and one
    // picture gives 60 + 9 + 176.25 + 38 = 283.25; the bubble for the same speak ends at 4 +
    // 260.25 = 264.25, inside the row.
    return h + 9 + shown * cellPictureHeight() + 38;
}

void TestLiveCell::setCellDetailWithAttribute(const Json& speak)
{
    const CGFloat W = cellScreenWidth();
    selectionStyle = UITableViewCellSelectionStyleNone;
    // Cells are reused, so the addresses of the previous speak must go before new ones are
    // appended.
    imgArray.clear();
    testButton->setHidden(true);
    const auto body = nw::live::speakBody(speak);
    testNameLabel->setText(nw::live::shortSpeakerName(nw::live::liveText(speak, "username")));
    testTimeLabel->setText(nw::live::liveText(speak, "speaktime"));
    nw::showWebPicture(testUserImgV, nw::live::liveText(speak, "portrait"), kCellAvatarPlaceholder);
    voiceStr = body.voice;
    testButton->setHidden(!body.hasVoice);
    const CGFloat h = detailTextHeight(body.text);

    testLabel->numberOfLines = 0;
    testLabel->setText(body.text);
    testLabel->setFrame(CGRectMake(kCellTextX, kCellTextY, W - 75, body.text.empty() ? 0 : h));
    testTimeLabel->textColor = UIColor::colorWithHexString(kCellTimeColour);
    testTimeLabel->setFrame(CGRectMake(kCellTextX, 5, W - 60, 20));
    testUserImgV->setFrame(CGRectMake(10, 2, 30, 30));
    testNameLabel->setFrame(CGRectMake(0, 36, 50, 14));
    testNameLabel->textAlignment = NSTextAlignmentCenter;

    imaArray = body.pictures;
    const CGFloat textBottom = CGRectGetMaxY(testLabel->frame());
    const CGFloat side = cellPictureHeight();
    for (auto& picture : imgs) picture->setHidden(true);
    // The place for a speak without pictures; the loop below moves the button under each picture
    // in turn, so it ends up below the last one.
    testButton->setFrame(CGRectMake(kCellTextX, textBottom + 5, kCellPlaySide, kCellPlaySide));
    // Pictures beyond the limit are left out. imgArray gets only the shown addresses, so its
    // indexes match imgs and the index tapClick reports.
    const std::size_t shown = std::min(imaArray.size(), kMaxPictures);
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string address = nw::live::liveText(imaArray[i], "scr");
        imgArray.push_back(address);
        auto& picture = imgs[i];
        // Pictures follow each other without a gap. With a text of 20 on a screen 320 wide,
        // textBottom is 48, the first picture starts at 53 and the second at 229.25.
        picture->setFrame(CGRectMake(kCellTextX, textBottom + 5 + static_cast<CGFloat>(i) * side, W - 85, side));
        picture->setHidden(false);
        nw::showWebPicture(picture, address, kCellPicturePlaceholder);
        testButton->setFrame(CGRectMake(kCellTextX, CGRectGetMaxY(picture->frame()) + 5, kCellPlaySide, kCellPlaySide));
    }

    const CGFloat t = testLabel->frame().size.height;
    CGFloat bubble = 0;
    // A text of 20 without pictures gives a bubble of 55, or 95 with voice. With pictures the
    // voice button adds only 30, its own side.
    if (shown > 0)
        bubble = t + 31 + static_cast<CGFloat>(shown) * side + 3 + (body.hasVoice ? 30 : 0);
    else
        bubble = body.hasVoice ? t + 75 : t + 35;
    if (auto image = UIImage::imageNamed(kCellBubble)) {
        const CGSize size = image->size();
        // Caps of half the size keep the corners of the bubble as drawn and stretch only its
        // middle.
        testBackgroundImg->setImage(image->stretchableImageWithLeftCapWidth(static_cast<long>(size.width / 2),
                                                                            static_cast<long>(size.height / 2)));
    }
    testBackgroundImg->setFrame(CGRectMake(50, 4, W - 60, bubble));
    testNameLabel->textColor = nameColour(nw::integerValue(nw::objectForKey(speak, "usertype")));
}

void TestLiveCell::tapClick(long tag)
{
    // Tag 12 gives index 2. When the delegate is gone the tap does nothing.
    if (auto delegate = TestLiveImgdelegete.lock()) delegate->imgClick(tag - kCellPictureTag, imgArray);
}

void TestLiveCell::audioClick()
{
    // The button goes along because its selected state picks the "play" or "pause" image, and the
    // cell does not change that state here.
    if (auto delegate = playRecordDelegete.lock()) delegate->playRecording(voiceStr, testButton, *this);
}
