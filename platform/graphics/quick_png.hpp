#pragma once
// A PNG writer for pictures that are looked at rather than kept small.

#include <filesystem>
#include <memory>

class UIImage;

namespace nw {

// Writes the picture upright to a PNG file at zlib's fastest level, row by row (the headless run's
// shots: the smallest file costs several times the time). False when there is no picture or the
// file cannot be written.
bool writeQuickPNG(const std::shared_ptr<UIImage>& image, const std::filesystem::path& file);

}  // namespace nw
