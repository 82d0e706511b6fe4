#pragma once
// Writes 24-bit RGB pixels (rows top first) to a PNG file: no alpha channel.

#include <cstdint>
#include <string>
#include <vector>

namespace ml {

bool SavePng(const std::string& path, const std::vector<uint8_t>& rgb, int w, int h,
             std::string& error);

}  // namespace ml
