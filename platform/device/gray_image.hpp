#pragma once
// An 8-bit greyscale bitmap and its PNG form: what the QR coder makes and reads, and what the
// camera stand-in shows the scanner. Pictures of other kinds are turned to grey when read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nw {

struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, 0 black, 255 white

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// PNG of any colour type and depth, read into grey (alpha is composed over white). Nothing, and
// `error` when given, for a file or buffer that is not a readable PNG.
std::optional<GrayImage> readPng(const std::filesystem::path& path, std::string* error = nullptr);
std::optional<GrayImage> decodePng(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

// An 8-bit greyscale PNG.
std::vector<std::uint8_t> encodePng(const GrayImage& image);
bool writePng(const GrayImage& image, const std::filesystem::path& path);

}  // namespace nw
