#pragma once
// The settings the member centre writes and what its pages show of them, without views. Every
// choice is stored in the user defaults the moment it is made; the readers (the article page,
// read-aloud, the launch) take it the next time they need it.
//
//   "fontSizeIndex" 0 小, 1 中, 2 大, 3 特大 (absent reads 0) and "fontSize" 16, 18, 20, 22 points
//   "RQSOUNDSTYPE"  "1" 普通话男 ... "6" 粤语 (absent: voice 1)
//   "isTuiSong"     YES while the member wants pushes
//   "isHavePicture" YES while pictures load on Wi-Fi only (the older settings)
//   "font_type"     the older pages' size word: "超大", "大", "中" or "小" (absent: none stored)
#include <string>
#include <vector>

namespace nw::me {

inline constexpr const char* kVoiceKey = "RQSOUNDSTYPE";
inline constexpr const char* kPushWantedKey = "isTuiSong";

// The word the settings list shows for the stored font index; "" for an index outside 0 to 3.
std::string fontWord();

// The font page: rows "特大", "大", "中", "小"; the checked row is 3 - the stored index.
const std::vector<std::string>& fontTitles();
long fontCheckedRow();
// Stores the row's size (22, 20, 18, 16) and then its index (3 - row).
void chooseFont(long row);

// The voice page: six voices; the checked row is the stored number - 1, the first when nothing is
// stored (and none matches a number outside 1 to 6).
const std::vector<std::string>& voiceTitles();
long voiceCheckedRow();
// Stores the row's number ("1" to "6") and saves.
void chooseVoice(long row);

bool pushWanted();
// Stores the flag; switching off also unregisters the device from remote notifications, so the
// pushes the member turned off stop at once (on registers again only at the next launch).
void setPushWanted(bool on);

// The older settings: the stored "font_type" text ("" when absent), its four words in the font
// page's order, and storing one (saved at once).
inline constexpr const char* kOlderFontKey = "font_type";
inline constexpr const char* kPicturesOnWifiKey = "isHavePicture";
std::string olderFontType();
bool olderFontStored();
const std::vector<std::string>& olderFontWords();
void chooseOlderFont(const std::string& word);

bool picturesOnWifiOnly();
void setPicturesOnWifiOnly(bool on);

}  // namespace nw::me
