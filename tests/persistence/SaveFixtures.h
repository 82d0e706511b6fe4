#pragma once
// Records and files the save tests share: the typical mid-game record, the committed
// fixtures, and a fresh folder per test.

#include "persistence/SaveData.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace savetest {

// 135 coins, 3 claimed days, levels 1 to 23 and a few decor items.
inline persistence::SaveData MidGame() {
  persistence::SaveData d;
  d.savedInt = 135;
  d.savedFloat = 3.0f;
  for (int level = 1; level <= 23; ++level) d.savedList.push_back(level);
  d.wallSavedList = {0, 2};
  d.floorSavedList = {0};
  d.sofarSavedList = {0, 1};
  d.carpetSavedList = {0};
  d.windowSavedList = {0, 3};
  d.wallChoosedSaved = 2;
  d.windowChoosedSaved = 3;
  d.sofarChoosedSaved = 1;
  return d;
}

inline std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::byte> bytes(chars.size());
  if (!chars.empty()) std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(ML_FIXTURE_DIR) / name;
}

// A new empty folder, removed when the test ends.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ml-save-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace savetest
