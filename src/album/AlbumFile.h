#pragma once
// The album's file, "drawings.json" in the data folder, beside the save file and apart from it:
// the save record stays exactly as it is, and nothing of the album ever touches it.
//
//   {"drawings": 1,                          the format (this is the first)
//    "levels": [{"level": 3,                 1 to 100, each at most once
//                "kept": DRAWING,            the drawing the album shows
//                "newer": DRAWING}],         a later win's, until the player keeps it (optional)
//    "notice": "..."}                        what the album could not read, said once (optional)
//   DRAWING = {"ink": "#3B2A4A", "drawn": "2026-05-03T14:05",
//              "points": [x, y, ms, x, y, ms, ...]}
//
// Points are thousandths of a world unit, each with the milliseconds since the point before
// (0 for the first). The file is written crash-safely, like the save, and read through the same
// bounded reader: it can hold 100 levels with two drawings of kMaxPoints points each, which
// takes at most about 840 KB, and a file larger than kMaxBytes is not read. A file that is not
// the album's, or a level in it that breaks a bound, is reported; whatever else it holds is read.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "album/Drawing.h"

namespace album {

struct AlbumEntry {
  int level = 0;
  Drawing kept;
  std::optional<Drawing> newer;
};

struct AlbumRecord {
  std::vector<AlbumEntry> entries;  // by level
  // A line for the player about drawings that could not be read, until it has been shown.
  std::string notice;
};

struct AlbumFile {
  static constexpr std::string_view kFileName = "drawings.json";
  // The largest file the album reads; the fullest album there can be stays well under it.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  // The longest notice kept.
  static constexpr std::size_t kMaxNotice = 300;

  // The album's file in a data folder.
  static std::filesystem::path In(const std::string& folder);

  static std::string Encode(const AlbumRecord& record);
  struct Decoded {
    AlbumRecord record;
    // What could not be read, one line each ("level 4: ..."); empty when all of it could.
    std::vector<std::string> problems;
    // Nothing of it is an album (not JSON, or not the album's shape).
    bool foreign = false;
  };
  static Decoded Decode(std::string_view text);

  enum class ReadStatus { Loaded, Missing, Unreadable };
  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    AlbumRecord record;
    // Loaded with problems, or Unreadable: what went wrong, one line each.
    std::vector<std::string> problems;
  };
  static ReadResult Read(const std::filesystem::path& path);

  // False with `error` set when the file could not be written; the old one is then untouched.
  static bool Write(const std::filesystem::path& path, const AlbumRecord& record,
                    std::string& error);
};

}  // namespace album
