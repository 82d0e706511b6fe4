#pragma once
// The save record as bytes: one MS-NRBF stream whose root is the class "SaveData" of our code
// library, with each list carried as the system List<Int32>, exactly as BinaryFormatter writes
// it. Reading matches members by name and takes each list's first _size items.

#include "persistence/SaveData.h"
#include "platform/nrbf/Result.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace persistence {

struct SaveCodec {
  // The library record that names our code library in the stream.
  static constexpr std::string_view kLibrary =
      "MissingLine, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::string_view kClass = "SaveData";

  // Fails only when memory runs out.
  static ml::nrbf::Result<std::vector<std::byte>> Encode(const SaveData& data);
  // A null list reads as empty; a list shared by two members gives each its own copy.
  static ml::nrbf::Result<SaveData> Decode(std::span<const std::byte> bytes);
};

}  // namespace persistence
