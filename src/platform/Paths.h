#pragma once
// Where the game keeps its files: the persistent data folder (save file, preferences,
// developer screenshots), the cache folder (shared screenshots) and the read-only assets.

#include <filesystem>
#include <string>

namespace ml {

class Paths {
 public:
  // The player's data folder: $XDG_DATA_HOME/missing-line, else ~/.local/share/missing-line,
  // unless SetDataDir overrides it. Created on first use.
  static std::string PersistentDataPath();
  // $XDG_CACHE_HOME/missing-line, else ~/.cache/missing-line; DIR/cache under an override.
  static std::string CachePath();
  // `--data-dir DIR`: both folders live under DIR from now on.
  static void SetDataDir(const std::filesystem::path& dir);
  static void ClearDataDirOverride();

  // The assets folder: $ML_ASSET_DIR, else "assets" next to the executable, else the
  // source tree's assets (for a binary run from its build folder).
  static std::filesystem::path AssetDir();
  static std::filesystem::path Asset(const std::string& relative) { return AssetDir() / relative; }
};

}  // namespace ml
