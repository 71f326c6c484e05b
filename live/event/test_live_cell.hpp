#pragma once
// One speak of the older live pages (the match live page, the text-and-photo live pages): the
// speaker's avatar and name (shortened to three characters and "..."), the time, the text, up to
// five pictures one under another and, for a speak that carries a voice clip, a play button, on a
// stretchable speech bubble. A speak's body is HTML; a clip is written into it as the marker
// "[audio]" and the clip's address.
//
// The pages register the row's interface file "TestLiveCell" under "testCell", ask
// `rowHeight` for the height and answer the two taps through the delegates (a picture: its index
// and the row's addresses; the play button: the clip's address, the button and the row).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image_view.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/table_view_cell.hpp"

class TestLiveCell;

class TestLiveCellDelegate {
public:
    virtual ~TestLiveCellDelegate() = default;
    virtual void imgClick(long index, const std::vector<std::string>& imgArr) = 0;
};

class PlayRecordDelegate {
public:
    virtual ~PlayRecordDelegate() = default;
    virtual void playRecording(const std::string& voice, const std::shared_ptr<UIButton>& button,
                               TestLiveCell& cell) = 0;
};

class TestLiveCell : public UITableViewCell {
public:
    static constexpr const char* kNibName = "TestLiveCell";
    static constexpr const char* kIdentifier = "testCell";
    static constexpr std::size_t kMaxPictures = 5;
    static constexpr const char* kAudioMark = "[audio]";

    // Registers the interface file's builder (once).
    static void registerNib();

    void awakeFromNib() override;
    void setCellDetailWithAttribute(const Json& speak);
    // The text's height wrapped within the screen width less 80, system font 16.
    static CGFloat detailTextHeight(const std::string& text);
    // What a page gives the row: the text before the first clip marker, 40 more with a clip,
    // 9 + a picture's height for each of up to five pictures, and 38.
    static CGFloat rowHeight(const Json& speak);

    void tapClick(long tag);
    void audioClick();

    bool isZhiding() const { return zhidingFlag; }

    std::shared_ptr<UIImageView> testUserImgV, testBackgroundImg;
    std::shared_ptr<UILabel> testNameLabel, testTimeLabel, testLabel;
    std::shared_ptr<UIButton> testButton;
    std::vector<std::shared_ptr<UIImageView>> imgs;  // img1 ... img5, tags 10 ... 14
    std::string voiceStr;
    std::vector<std::string> imgArray;
    std::vector<Json> imaArray;
    bool zhidingFlag = false;
    std::weak_ptr<TestLiveCellDelegate> TestLiveImgdelegete;
    std::weak_ptr<PlayRecordDelegate> playRecordDelegete;

private:
    void build();
};

namespace nw::live {

// The parts of a speak body the row shows: the plain text before the first clip marker, the clip's
// address (between the first and a second marker, its markup removed; empty without a clip) and
// the picture records.
struct SpeakBody {
    std::string text;
    std::string voice;
    bool hasVoice = false;
    std::vector<Json> pictures;
};
SpeakBody speakBody(const Json& speak);
// A reply value as text; empty when it is missing or null.
std::string liveText(const Json& record, const char* key);
// The shown name: under four characters as it is, else the first three and "...".
std::string shortSpeakerName(const std::string& name);

}  // namespace nw::live
