/*
 * Holds the record of drawings in memory and writes it out whole after a change. Lookups go
 * through Entry, which first has EnsureLoaded read the file, so callers need no set-up call.
 * KeepWin and UseNewer change the record and then call Save. If loading sets keptOut_, Save only
 * logs a refusal, while the record in memory goes on changing.
 */
#include "album/Album.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "rules/LevelNumbers.h"

namespace album {
namespace {

constexpr const char* kDamagedNotice =
    "Some of your drawings could not be read. The album shows the others.";
constexpr const char* kUnreadableNotice =
    "Your drawings could not be read, so the album starts again from here.";

}  // namespace

Album& Album::Of(ml::Engine& engine) {
  if (auto* album = engine.Get<Album>()) return *album;
  return engine.Add<Album>();
}

void Album::EnsureLoaded() {
  if (loaded_) return;
  // Set before the read, so a failed read is not tried again in this run.
  loaded_ = true;
  path_ = AlbumFile::In(ml::Paths::PersistentDataPath());
  const std::filesystem::path& file = path_;
  AlbumFile::ReadResult read = AlbumFile::Read(file);
  record_ = std::move(read.record);
  if (read.problems.empty()) {
    if (read.status == AlbumFile::ReadStatus::Loaded)
      ml::Log::Info("Album loaded: {} drawings", record_.entries.size());
    // A missing file brings no problems either, so it ends here with an empty record and no log
    // line.
    return;
  }
  const std::string name = file.filename().string();
  for (const std::string& problem : read.problems) ml::Log::Error("{}: {}", name, problem);
  record_.notice =
      read.status == AlbumFile::ReadStatus::Unreadable ? kUnreadableNotice : kDamagedNotice;
  // Kept for support before anything is written over it.
  std::filesystem::path keptAs;
  std::string error;
  if (!ml::KeepAside(file, keptAs, error)) {
    // The player still hears of it in this run; the notice cannot be kept for the next one.
    keptOut_ = true;
    ml::Log::Error("{} cannot be kept aside ({}); the album writes nothing over it this run", name,
                   error);
    return;
  }
  ml::Log::Error("{} was kept as {}; the album shows the {} drawings it could read", name,
                 keptAs.filename().string(), record_.entries.size());
  // Writes the notice along with the readable drawings, so it outlasts a run that ends before
  // TakeNotice is called.
  Save();
}

// Needs path_, so EnsureLoaded must have run; KeepWin and UseNewer get that through Entry.
void Album::Save() {
  const std::string name = path_.filename().string();
  if (keptOut_) {
    ml::Log::Error("The album is not saved: {} could not be kept aside", name);
    return;
  }
  std::string error;
  if (!AlbumFile::Write(path_, record_, error)) {
    ml::Log::Error("The album could not be saved in {}: {}", name, error);
    return;
  }
  ml::Log::Info("Album saved");
}

// The pointer leads into record_.entries, so a KeepWin that adds and sorts entries can leave it
// dangling.
AlbumEntry* Album::Entry(int level) {
  EnsureLoaded();
  for (AlbumEntry& e : record_.entries)
    if (e.level == level) return &e;
  return nullptr;
}

const AlbumEntry* Album::Find(int level) {
  return Entry(level);
}

bool Album::KeepWin(int level, Drawing drawing) {
  // DecodeDrawing refuses fewer than two points, so a shorter stroke would be lost at the next
  // read.
  if (!rules::IsLevel(level) || drawing.points.size() < 2) return false;
  if (AlbumEntry* e = Entry(level)) {
    e->newer = std::move(drawing);
    ml::Log::Info("Album: a newer drawing of level {} waits beside the kept one", level);
  } else {
    record_.entries.push_back({level, std::move(drawing), std::nullopt});
    std::sort(record_.entries.begin(), record_.entries.end(),
              [](const AlbumEntry& a, const AlbumEntry& b) { return a.level < b.level; });
    ml::Log::Info("Album: level {}'s drawing is kept", level);
  }
  Save();
  return true;
}

bool Album::UseNewer(int level) {
  AlbumEntry* e = Entry(level);
  if (!e || !e->newer) return false;
  e->kept = std::move(*e->newer);
  e->newer.reset();
  ml::Log::Info("Album: level {} keeps its newer drawing", level);
  Save();
  return true;
}

std::string Album::TakeNotice() {
  EnsureLoaded();
  std::string notice = std::move(record_.notice);
  // A moved-from string has unspecified contents, so it is cleared before Save looks at it.
  record_.notice.clear();
  if (!notice.empty()) Save();
  return notice;
}

}  // namespace album
