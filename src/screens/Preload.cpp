#include "screens/Preload.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <filesystem>
#include <string_view>
#include <utility>

#include "levelfile/LevelFile.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Paths.h"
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
// Scenes whose first pictures are remembered: home, the story and the last levels.
constexpr size_t kRememberedScenes = 4;
// Pictures looked up in one frame while looking for one that is not at hand yet.
constexpr int kLookUpsPerFrame = 64;
// What the cache file may hold: a sane number of pictures, sizes and small documents (a
// panel's card, an icon drawn from a few shapes; a level's pictures are listed from its file).
constexpr size_t kMaxStoredPictures = 1000;
constexpr int kMaxStoredSide = 8192;
constexpr size_t kMaxStoredSvg = 16 * 1024;
constexpr std::string_view kFirstPicturesHeader = "missing-line first pictures 1";

using PictureAsk = ml::RenderDevice::PictureAsk;

struct Remembered {
  int scene = -1;
  ml::Size output{};
  std::vector<PictureAsk> pictures;
};

// In the data folder: the cache folder holds only what the player shares.
std::filesystem::path FirstPicturesFile() {
  return std::filesystem::path(ml::Paths::PersistentDataPath()) / "first-pictures.txt";
}

// An asset's path as the game names it: relative, inside the assets folder.
bool SaneAssetPath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
      p.find('\0') != std::string_view::npos || p.find('\n') != std::string_view::npos)
    return false;
  for (const auto& part : std::filesystem::path(p))
    if (part == "..") return false;
  return true;
}

// The cache file: a header line, then for each scene "scene INDEX W H COUNT" and COUNT lines
// "file W H PATH" or "svg W H BYTES KEY" followed by that many bytes of document and a newline.
std::string Encode(const std::deque<Remembered>& all) {
  std::string out(kFirstPicturesHeader);
  out += '\n';
  for (const Remembered& r : all) {
    if (rules::IsLevelBuildIndex(r.scene)) continue;
    std::vector<const PictureAsk*> kept;
    for (const PictureAsk& a : r.pictures)
      if (a.svg ? a.svg->size() <= kMaxStoredSvg && a.key.find('\n') == std::string::npos
                : SaneAssetPath(a.path))
        kept.push_back(&a);
    out += "scene " + std::to_string(r.scene) + ' ' + std::to_string(r.output.w) + ' ' +
           std::to_string(r.output.h) + ' ' + std::to_string(kept.size()) + '\n';
    for (const PictureAsk* a : kept) {
      const std::string size = std::to_string(a->w) + ' ' + std::to_string(a->h) + ' ';
      if (a->svg)
        out +=
            "svg " + size + std::to_string(a->svg->size()) + ' ' + a->key + '\n' + *a->svg + '\n';
      else
        out += "file " + size + a->path + '\n';
    }
  }
  return out;
}

// Reads what Encode wrote; false at the first thing out of place.
bool Decode(std::string_view text, std::deque<Remembered>& all) {
  size_t at = 0;
  auto line = [&](std::string_view& l) {
    if (at >= text.size()) return false;
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return false;
    l = text.substr(at, end - at);
    at = end + 1;
    return true;
  };
  // The next space-separated word of `l` as a number in [lo, hi].
  auto number = [](std::string_view& l, long long lo, long long hi, long long& v) {
    const size_t space = l.find(' ');
    const std::string_view word = l.substr(0, space);
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v < lo || v > hi) return false;
    l = space == std::string_view::npos ? std::string_view() : l.substr(space + 1);
    return true;
  };
  std::string_view l;
  if (!line(l) || l != kFirstPicturesHeader) return false;
  while (at < text.size()) {
    if (!line(l) || !l.starts_with("scene ")) return false;
    l.remove_prefix(6);
    long long scene = 0, w = 0, h = 0, count = 0;
    if (!number(l, 0, 1 << 20, scene) || !number(l, 1, kMaxStoredSide, w) ||
        !number(l, 1, kMaxStoredSide, h) || !number(l, 0, kMaxStoredPictures, count) || !l.empty())
      return false;
    Remembered r;
    r.scene = static_cast<int>(scene);
    r.output = {static_cast<int>(w), static_cast<int>(h)};
    for (long long i = 0; i < count; ++i) {
      if (!line(l)) return false;
      const bool svg = l.starts_with("svg ");
      if (!svg && !l.starts_with("file ")) return false;
      l.remove_prefix(svg ? 4 : 5);
      PictureAsk a;
      long long pw = 0, ph = 0;
      if (!number(l, 0, kMaxStoredSide, pw) || !number(l, 0, kMaxStoredSide, ph)) return false;
      a.w = static_cast<int>(pw);
      a.h = static_cast<int>(ph);
      if (svg) {
        long long bytes = 0;
        if (!number(l, 1, kMaxStoredSvg, bytes) || l.empty()) return false;
        a.key = std::string(l);
        const size_t n = static_cast<size_t>(bytes);
        if (text.size() - at < n + 1 || text[at + n] != '\n') return false;
        a.svg = std::make_shared<const std::string>(text.substr(at, n));
        at += n + 1;
      } else {
        if (!SaneAssetPath(l)) return false;
        a.path = std::string(l);
      }
      r.pictures.push_back(std::move(a));
    }
    all.push_back(std::move(r));
    if (all.size() > kRememberedScenes) return false;
  }
  return true;
}

// What the cache file holds now, as far as this run knows.
std::string& FileText() {
  static std::string text;
  return text;
}

// Main thread only, as every scene is built there. Read from the cache file at first use
// (and again for another data folder).
std::deque<Remembered>& Store() {
  static std::deque<Remembered> all;
  static std::filesystem::path readFrom;
  const std::filesystem::path file = FirstPicturesFile();
  if (file != readFrom) {
    readFrom = file;
    all.clear();
    FileText().clear();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      std::string text, error;
      if (!ml::ReadWholeFile(file, text, error)) {
        ml::Log::Info("Not using {}: {}", file.string(), error);
      } else if (!Decode(text, all)) {
        // Only a cache: the pictures are made when first drawn, as they were before it.
        all.clear();
        ml::Log::Info("Not using {}: it is not a list of pictures this game wrote", file.string());
      } else {
        FileText() = std::move(text);
      }
    }
  }
  return all;
}

// Writes the cache file when what it would hold changed.
void Save(const std::deque<Remembered>& all) {
  std::string text = Encode(all);
  if (text == FileText()) return;
  std::string error;
  if (!ml::WriteFileAtomically(FirstPicturesFile(), text, error)) {
    ml::Log::Info("Cannot keep the list of pictures to prepare: {}", error);
    return;
  }
  FileText() = std::move(text);
}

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

void Rasterise(ml::Engine& engine, const PictureAsk& ask) {
  ml::RenderDevice* device = engine.device();
  if (!device) return;
  if (ask.svg)
    device->LoadSvg(ask.key, *ask.svg, ask.w, ask.h);
  else
    device->LoadTexture(ask.path, ask.w, ask.h);
}

void RememberFirstPictures(ml::Engine& engine) {
  ml::RenderDevice* device = engine.device();
  if (!device) return;
  ml::RenderDevice::FirstPictures first = device->firstPictures();
  if (first.pictures.empty() || first.output.w <= 0 || first.output.h <= 0) return;
  const int scene = engine.activeSceneIndex();
  std::deque<Remembered>& all = Store();
  auto it =
      std::find_if(all.begin(), all.end(), [&](const Remembered& r) { return r.scene == scene; });
  if (it != all.end()) all.erase(it);
  all.push_front({scene, first.output, std::move(first.pictures)});
  if (all.size() > kRememberedScenes) all.pop_back();
  // Levels are not kept there: the next start is past them.
  if (!rules::IsLevelBuildIndex(scene)) Save(all);
}

std::vector<PictureAsk> RememberedPictures(ml::Engine& engine, int buildIndex) {
  ml::RenderDevice* device = engine.device();
  if (!device) return {};
  const ml::Size output = device->OutputSize();
  for (const Remembered& r : Store())
    if (r.scene == buildIndex && r.output == output) return r.pictures;
  return {};
}

void ScenePreloader::Start() {
  started_ = engine().time().time;
}

void ScenePreloader::Update() {
  if (engine().time().time - started_ < after || engine().input().pointerHeld()) return;
  if (!listed_) {
    // Listed once the scene has settled: reading a level file is work too.
    listed_ = true;
    // This scene's first frames are drawn by now: what they asked for is remembered for the
    // scenes that lead here.
    RememberFirstPictures(engine());
    if (choose) scenes = choose();
    for (int scene : scenes) {
      if (!engine().scenes().Find(scene)) continue;
      std::vector<ArtPiece> art = SceneArt(engine(), scene);
      pieces_.insert(pieces_.end(), art.begin(), art.end());
      std::vector<PictureAsk> seen = RememberedPictures(engine(), scene);
      asks_.insert(asks_.end(), seen.begin(), seen.end());
    }
    return;
  }
  ml::RenderDevice* device = engine().device();
  if (!device) return;
  // One new raster a frame: a picture already at hand is only looked up, and the next one
  // is tried in the same frame.
  const size_t made = device->pictureCache().made;
  for (int i = 0; i < kLookUpsPerFrame && device->pictureCache().made == made; ++i) {
    if (next_ < pieces_.size())
      Rasterise(engine(), pieces_[next_++]);
    else if (nextAsk_ < asks_.size())
      Rasterise(engine(), asks_[nextAsk_++]);
    else
      break;
  }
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
