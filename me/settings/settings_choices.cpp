/*
 * Reads and writes the member's choices in the user defaults, which hold all the state; only the
 * fixed word lists live here. Font choices go through DOVuzaDefault, the others straight to
 * NSUserDefaults, where each setter synchronizes at once. Pages work in row numbers and the store
 * in its own numbering, so the functions here convert between the two.
 */
#include "me/settings/settings_choices.hpp"

#include <array>

#include "news/article/dovuza_default.hpp"
#include "platform/core/user_defaults.hpp"
#include "platform/core/values.hpp"
#include "platform/vendor/push_service.hpp"

namespace nw::me {

namespace {
// In row order, largest first, so it must stay in step with fontTitles.
constexpr std::array<long, 4> kFontSizes{22, 20, 18, 16};
}  // namespace

std::string fontWord()
{
    // In index order, smallest first, the reverse of fontTitles: index 2 is "大" here but row 1 on
    // the page.
    static const char* const kWords[4] = {"小", "中", "大", "特大"};
    const auto index = DOVuzaDefault::newsFontSizeIndex();
    return index >= 0 && index < 4 ? kWords[index] : "";
}

const std::vector<std::string>& fontTitles()
{
    static const std::vector<std::string> titles{"特大", "大", "中", "小"};
    return titles;
}

// The index is not clamped: 0 gives row 3, and an index outside 0 to 3, such as 5, gives -2, which
// matches no row.
long fontCheckedRow() { return 3 - static_cast<long>(DOVuzaDefault::newsFontSizeIndex()); }

void chooseFont(long row)
{
    if (row < 0 || row > 3) return;
    // Row 1 ("大") stores size 20 and index 2; fontCheckedRow turns that back into 3 - 2 = 1.
    DOVuzaDefault::newsFontSize(kFontSizes[static_cast<std::size_t>(row)]);
    DOVuzaDefault::newsFontSizeIndex(3 - row);
}

const std::vector<std::string>& voiceTitles()
{
    static const std::vector<std::string> titles{"普通话男", "普通话女", "河南话", "四川话", "陕西话", "粤语"};
    return titles;
}

long voiceCheckedRow()
{
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey(kVoiceKey);
    if (stored.is_null()) return 0;
    // The number is stored as text, so it is converted first: "4" gives row 3, "四川话".
    return static_cast<long>(nw::integerValue(stored)) - 1;
}

void chooseVoice(long row)
{
    // The upper bound follows the title list, so a voice appended there can be chosen without a
    // change here.
    if (row < 0 || row >= static_cast<long>(voiceTitles().size())) return;
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json(std::to_string(row + 1)), kVoiceKey);
    defaults.synchronize();
}

// boolForKey gives false for a missing key, so pushes count as unwanted until a flag is stored.
bool pushWanted() { return NSUserDefaults::standardUserDefaults().boolForKey(kPushWantedKey); }

void setPushWanted(bool on)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setBool(on, kPushWantedKey);
    defaults.synchronize();
    if (!on) PushService::unregisterForRemoteNotifications();
}

std::string olderFontType()
{
    const Json stored = NSUserDefaults::standardUserDefaults().objectForKey(kOlderFontKey);
    return stored.is_string() ? stored.get<std::string>() : std::string();
}

// Tells a missing entry from a stored empty text, which olderFontType returns alike as "".
bool olderFontStored() { return NSUserDefaults::standardUserDefaults().objectForKey(kOlderFontKey).is_string(); }

const std::vector<std::string>& olderFontWords()
{
    static const std::vector<std::string> words{"超大", "大", "中", "小"};
    return words;
}

void chooseOlderFont(const std::string& word)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(Json(word), kOlderFontKey);
    defaults.synchronize();
}

bool picturesOnWifiOnly() { return NSUserDefaults::standardUserDefaults().boolForKey(kPicturesOnWifiKey); }

void setPicturesOnWifiOnly(bool on)
{
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setBool(on, kPicturesOnWifiKey);
    defaults.synchronize();
}

}  // namespace nw::me
