#include "screens/Preload.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "levelfile/LevelFile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RenderDevice.h"
#include "platform/ui/Canvas.h"
#include "rules/LevelNumbers.h"
#include "screens/level/LevelScene.h"

namespace scenes {
namespace {

constexpr ml::Vec2 kReference{1080, 1920};
// The world is this many units across the screen in a level.
constexpr float kWorldWidth = 4.0f;
// Level files kept after they are read: the one on screen and the next one or two.
constexpr size_t kKeptLevelFiles = 3;

}  // namespace

std::vector<ArtPiece> LevelArt(const levels::LevelFile& file) {
  std::vector<ArtPiece> out;
  auto add = [&](const levels::LayerArt& art) {
    if (!art.empty())
      out.push_back({ml::Sprite::FromSvg(art.key, art.svg, art.size), art.size, true});
  };
  for (const levels::LayerArt* art : {&file.picture, &file.showPart, &file.hiddenPart, &file.hint})
    add(*art);
  for (const ml::Sprite& strip : BackdropStrips(file.picture))
    out.push_back({strip, strip.size, true});
  for (const levels::CharacterArt* c : {&file.male, &file.female, &file.vicar})
    if (c->present())
      for (const levels::LayerArt* art : {&c->body, &c->idle, &c->done}) add(*art);
  for (const levels::MotionLayer& m : file.motionLayers) add(m.art);
  return out;
}

std::shared_ptr<const levels::LevelFile> PreparedLevelFile(int number, std::string& error) {
  // Main thread only, as every scene is built there.
  static std::deque<std::pair<int, std::shared_ptr<const levels::LevelFile>>> kept;
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if (it->first == number) {
      auto file = it->second;
      kept.erase(it);
      kept.emplace_front(number, file);
      return file;
    }
  auto file = levels::LoadLevelFile(levels::LevelFilePath(number), error);
  if (!file) return nullptr;
  auto shared = std::make_shared<const levels::LevelFile>(std::move(*file));
  kept.emplace_front(number, shared);
  if (kept.size() > kKeptLevelFiles) kept.pop_back();
  return shared;
}

std::vector<ArtPiece> SceneArt(ml::Engine& engine, int buildIndex) {
  const ml::Size screen = engine.screenSize();
  const float scale = ml::Canvas::ScaleFor(screen, kReference);
  const ml::Vec2 canvas{static_cast<float>(screen.w) / scale, static_cast<float>(screen.h) / scale};
  if (buildIndex == rules::kHomeBuildIndex) return HomeArt(canvas);
  if (buildIndex == rules::kStoryBuildIndex) return StoryArt(canvas);
  if (rules::IsLevelBuildIndex(buildIndex)) {
    std::string error;
    // A level that cannot be read says why when it is opened.
    if (auto file = PreparedLevelFile(rules::LevelOfBuildIndex(buildIndex), error))
      return LevelArt(*file);
  }
  return {};
}

void Rasterise(ml::Engine& engine, const ArtPiece& piece) {
  ml::RenderDevice* device = engine.device();
  if (!device) return;
  const ml::Size screen = engine.screenSize();
  float perUnit = ml::Canvas::ScaleFor(screen, kReference);
  if (piece.world && screen.w > 0) {
    // As the level's camera works it out: half the screen's height over its half height.
    const float halfHeight =
        kWorldWidth / static_cast<float>(screen.w) * 0.5f * static_cast<float>(screen.h);
    perUnit = static_cast<float>(screen.h) * 0.5f / halfHeight;
  }
  const int w = static_cast<int>(std::lround(piece.size.x * perUnit));
  const int h = static_cast<int>(std::lround(piece.size.y * perUnit));
  if (w <= 0 || h <= 0) return;
  const ml::Sprite& s = piece.sprite;
  if (s.svg)
    device->LoadSvg(s.key, *s.svg, w, h);
  else
    device->LoadTexture(s.path, w, h);
}

void ScenePreloader::Start() {
  started_ = engine().time().time;
}

void ScenePreloader::Update() {
  if (engine().time().time - started_ < after || engine().input().pointerHeld()) return;
  if (!listed_) {
    // Listed once the scene has settled: reading a level file is work too.
    listed_ = true;
    if (choose) scenes = choose();
    for (int scene : scenes) {
      if (!engine().scenes().Find(scene)) continue;
      std::vector<ArtPiece> art = SceneArt(engine(), scene);
      pieces_.insert(pieces_.end(), art.begin(), art.end());
    }
    return;
  }
  if (next_ < pieces_.size()) Rasterise(engine(), pieces_[next_++]);
}

void PreloadNextScenes(ml::Engine& engine, std::vector<int> scenes, float after) {
  auto* preload = engine.CreateObject("ScenePreloader")->AddComponent<ScenePreloader>();
  preload->scenes = std::move(scenes);
  preload->after = after;
}

void PreloadNextScenes(ml::Engine& engine, std::function<std::vector<int>()> choose, float after) {
  auto* preload = engine.CreateObject("ScenePreloader")->AddComponent<ScenePreloader>();
  preload->choose = std::move(choose);
  preload->after = after;
}

}  // namespace scenes
