#pragma once
// The album of the player's drawings: the stroke that won each level, kept in its own file in
// the data folder (album/AlbumFile.h). One per engine, read from the file the first time
// anything asks for it in a run, written again crash-safely after every change.
//
//   a first win of a level      its stroke becomes the level's drawing
//   a later win                 the drawing stays; the new stroke waits beside it as the
//                               newer one (replacing an earlier newer one) until the player
//                               keeps it from the album (UseNewer)
//   a damaged file              what can be read is shown; the file is kept aside as
//                               "drawings.json.damaged" for support and the readable part
//                               written afresh, with a notice the album shows once
//   a file that cannot be kept  the album keeps its drawings in memory and writes nothing
//   aside                       over the file this run
// Nothing here reads or writes the save file.

#include <filesystem>
#include <string>

#include "album/AlbumFile.h"
#include "platform/Engine.h"

namespace album {

class Album final : public ml::EngineSystem {
 public:
  // The engine's album, added the first time it is asked for.
  static Album& Of(ml::Engine& engine);

  // The level's drawings, or nullptr when it has none.
  const AlbumEntry* Find(int level);
  // Keeps the stroke that won `level` (see above); false when the level is not one of the game's
  // or the drawing has fewer than two points.
  bool KeepWin(int level, Drawing drawing);
  // The newer drawing takes the place of the kept one; false when there is none.
  bool UseNewer(int level);
  // What the player should hear about drawings that could not be read, once: the notice, which
  // is then forgotten (and the file written without it). Empty when there is nothing to say.
  std::string TakeNotice();

 private:
  void EnsureLoaded();
  void Save();
  AlbumEntry* Entry(int level);

  // The album's file in the data folder, found when it is first read.
  std::filesystem::path path_;
  bool loaded_ = false;
  // A damaged file that could not be kept aside: not written over in this run.
  bool keptOut_ = false;
  AlbumRecord record_;
};

}  // namespace album
