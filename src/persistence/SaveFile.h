#pragma once
// The save file on disk. A save is crash-safe: the record goes to a temporary file in the same
// folder, is flushed to disk and renamed over the old file, so a kill at any instant leaves the
// old complete file or the new one. A file that cannot be read is reported, never trusted, and
// can be moved aside so that the next save does not destroy what support could still recover.

#include "persistence/SaveData.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace persistence {

struct SaveFile {
  static constexpr std::string_view kFileName = "MyGameSaveData.dat";
  // No save comes near this; a bigger file is not ours and is not read into memory.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;

  // The save file in a data folder: the folder followed by "/MyGameSaveData.dat".
  static std::filesystem::path In(const std::string& folder);

  struct WriteResult {
    bool ok = false;
    // Why the save failed; the previous file is then untouched.
    std::string reason;
  };
  static WriteResult Write(const std::filesystem::path& path, const SaveData& data);

  enum class ReadStatus {
    Loaded,
    Missing,
    // What it holds is not a save record (truncated, damaged, foreign, not a regular file).
    Unreadable,
    // It could not be read at all, which says nothing about what it holds (no permission, a
    // disk error, too many open files): it may well be a good save.
    Inaccessible,
  };
  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    SaveData data;
    // Why the file could not be read.
    std::string reason;
  };
  static ReadResult Read(const std::filesystem::path& path);

  struct MoveResult {
    bool ok = false;
    std::filesystem::path movedTo;
    std::string reason;
  };
  // Renames an unreadable file to "<name>.damaged" (or ".damaged.1", ".damaged.2", ... when
  // that is taken, and past ".damaged.99" a name of this moment and process), never over an
  // earlier one, whatever the length of the folder's path.
  static MoveResult MoveAside(const std::filesystem::path& path);
};

}  // namespace persistence
