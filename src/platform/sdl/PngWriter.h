#pragma once
// Encodes 24-bit RGB pixels (rows top first) as a PNG file's bytes: no alpha channel. The bytes
// are written by the caller, so that the file is made the safe way (AtomicFile.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ml {

bool EncodePng(const std::vector<uint8_t>& rgb, int w, int h, std::vector<std::byte>& png,
               std::string& error);

}  // namespace ml
