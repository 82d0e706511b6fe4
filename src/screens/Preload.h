#pragma once
// Pictures a scene will draw, with the size it draws them at, so that the scene before it can
// rasterise them into the picture cache ahead of time: the start scene for the first level
// and home, home for the level Play opens, a level for the next level and for home. Then a
// scene change only builds objects and draws pictures already at hand. Internal to src/screens.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RenderDevice.h"
#include "platform/SpriteRenderer.h"

namespace levels {
struct LevelFile;
}

namespace scenes {

struct ArtPiece {
  ml::Sprite sprite;
  ml::Vec2 size;       // canvas units (a picture on the screen), or world units
  bool world = false;  // a picture in the level's world
};

// The home scene's and the story scene's pictures on a canvas of `canvas` units.
std::vector<ArtPiece> HomeArt(ml::Vec2 canvas);
std::vector<ArtPiece> StoryArt(ml::Vec2 canvas);
// A level's pictures at their world sizes.
std::vector<ArtPiece> LevelArt(const levels::LevelFile& file);
// The pictures of the scene at `buildIndex` (home, the story or a level); none for others.
std::vector<ArtPiece> SceneArt(ml::Engine& engine, int buildIndex);

// Level `number`'s file, read once and kept for the few levels asked for last, so that the
// scene that opens it need not read and parse it again; null (with `error`) when it cannot be
// read.
std::shared_ptr<const levels::LevelFile> PreparedLevelFile(int number, std::string& error);

// Rasterises one picture at the size its scene draws it, drawing nothing: the device keeps
// the raster for the scene that shows it.
void Rasterise(ml::Engine& engine, const ArtPiece& piece);

// What the first frames of a scene drew the last time it came up (its controls' icons, the
// shop's items, its panels' cards: more than the lists above name), kept for the few scenes
// shown last and, but for levels, in the data folder for the next start. The scenes before
// it make those pictures ready too.
void RememberFirstPictures(ml::Engine& engine);
std::vector<ml::RenderDevice::PictureAsk> RememberedPictures(ml::Engine& engine, int buildIndex);
// Rasterises one remembered picture, drawing nothing.
void Rasterise(ml::Engine& engine, const ml::RenderDevice::PictureAsk& ask);

// Prepares the pictures of the scenes that may come next, one a frame, from `after` seconds
// into the scene and never while a finger is down (a stroke is drawn without a stall).
class ScenePreloader : public ml::Component {
 public:
  std::vector<int> scenes;  // build indices, the likeliest first
  // When set, asked for the build indices once the scene has settled (what Play opens is
  // known only once the scene's loader has started).
  std::function<std::vector<int>()> choose;
  float after = 0.5f;

  size_t prepared() const { return next_ + nextAsk_; }
  bool done() const { return listed_ && next_ >= pieces_.size() && nextAsk_ >= asks_.size(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<ArtPiece> pieces_;
  std::vector<ml::RenderDevice::PictureAsk> asks_;  // remembered, after the pieces
  size_t next_ = 0, nextAsk_ = 0;
  bool listed_ = false;
  double started_ = 0.0;
};

// Adds a preloader for `scenes` to the scene being built.
void PreloadNextScenes(ml::Engine& engine, std::vector<int> scenes, float after = 0.5f);
void PreloadNextScenes(ml::Engine& engine, std::function<std::vector<int>()> choose,
                       float after = 0.5f);

}  // namespace scenes
