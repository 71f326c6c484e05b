#pragma once
// A script's `kit NAME ANSWER...`: the next answer of a device or vendor stand-in.
//
//   kit picker FILE | cancel                 the photo picker or the camera returns the picture FILE
//   kit microphone FILE                      the recorder hears the samples of FILE (16-bit WAV)
//   kit shortvideo VIDEO THUMBNAIL SECONDS   the short-video kit records that long, returns those files
//   kit shortvideo cancel
//   kit alipay STATUS [url]                  the payment's result code ("9000" paid), by callback or
//                                            by the payment app opening the return address
//   kit wechat CODE [AUTHCODE]               WeChat's response: error code (0 success), login code
//   kit share success | fail | cancel        how the next share ends
//   kit login UID NICKNAME [PICTURE] | fail | cancel   the next outside-account sign-in
//   kit camera FILE                          the camera sees the PNG picture FILE now: every running
//                                            scanner reads the QR codes in it
//   kit camera deny | allow                  the member refuses (allows) the camera from now on
//   kit location LATITUDE LONGITUDE          the phone's position (degrees): a fix delivered now to
//                                            every updating location manager, and the first a
//                                            manager starting later gets; reverse geocoding names
//                                            it by the run's places (loadRunPlaces)
//
// Files are relative to the script's folder.
#include <optional>
#include <string>
#include <vector>

#include "app/shell/script.hpp"

namespace nw::shell {

// The places the location stand-in's reverse geocoding knows in a run: the paper's city
// "塔恩伯里市" around the paper's square (45.757, 126.642; 30 km) and a few other cities at their
// centres (北京市, 上海市, 广州市, 长沙市, 厦门市, 重庆市, 拉萨市; 30 km each).
void loadRunPlaces();

// None when the answer was given; otherwise why not.
std::optional<std::string> giveKitAnswer(const std::string& kit, const std::vector<std::string>& answer,
                                         const Script& script);

}  // namespace nw::shell
