/*
 * Turns level files into one PNG by playing each level's solution in the real scene and
 * photographing the screen before and after it. All the files are parsed first; then a temporary
 * data folder and a prepared save are put in place, and one offscreen backend is shared by an
 * engine per level. The first level's picture box fixes the cell height and with it the sheet's
 * size, and each pair of screens is scaled down into its cell. The data folder has to be set
 * before the save is written, and the save before a level is played.
 */
#include "contactsheet/ContactSheet.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>

#include "gameplay/DetectShapes.h"
#include "levelfile/LevelFile.h"
#include "persistence/SaveData.h"
#include "persistence/SaveFile.h"
#include "platform/Backend.h"
#include "platform/Boot.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Prefs.h"
#include "platform/capture/ScreenCapture.h"
#include "rules/LevelNumbers.h"
#include "screens/GameScenes.h"
#include "screens/LevelPlayer.h"
#include "screens/level/LevelScene.h"

namespace contactsheet {
namespace {

namespace fs = std::filesystem;

constexpr ml::Size kScreen{540, 960};  // a phone's shape; the picture fills its width
constexpr int kGap = 6;                // pixels between pairs
constexpr int kLabel = 30;             // the strip above a pair that holds its number
// A digit becomes 15 x 21 pixels, which fits the 30-pixel label strip.
constexpr int kDigitScale = 3;
constexpr std::array<uint8_t, 3> kBackground = {0xFD, 0xF0, 0xE0};
constexpr std::array<uint8_t, 3> kInk = {0x3B, 0x2A, 0x4A};

// Digits 5 pixels wide and 7 high, one row a byte (bit 4 is the left column).
constexpr std::array<std::array<uint8_t, 7>, 10> kDigits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

// Paints a solid rectangle. The loop bounds clip it to the picture, so a box partly or wholly
// outside is cut rather than written out of range.
void Fill(ml::Picture& p, int x0, int y0, int w, int h, std::array<uint8_t, 3> c) {
  for (int y = std::max(0, y0); y < std::min(p.h, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(p.w, x0 + w); ++x)
      std::copy(c.begin(), c.end(), p.rgb.begin() + (static_cast<size_t>(y) * p.w + x) * 3);
}

// Draws the decimal digits with (x, y) as the top left corner. The number must not be negative: a
// minus sign has no row in kDigits.
void DrawNumber(ml::Picture& p, int x, int y, int number) {
  std::string text = std::to_string(number);
  for (char ch : text) {
    const auto& rows = kDigits[static_cast<size_t>(ch - '0')];
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c)
        if (rows[static_cast<size_t>(r)] & (0x10 >> c))
          Fill(p, x + c * kDigitScale, y + r * kDigitScale, kDigitScale, kDigitScale, kInk);
    // Five columns of digit and one blank one: 18 pixels a digit, so 100 takes up 51 pixels
    // without the last gap.
    x += 6 * kDigitScale;
  }
}

// The box [x0, x1) x [y0, y1) of `src` scaled to w x h by averaging, placed at (dx, dy).
void Blit(const ml::Picture& src, int x0, int y0, int x1, int y1, ml::Picture& dst, int dx, int dy,
          int w, int h) {
  // Source pixels per target pixel. A 540-pixel box in a 216-pixel cell gives 2.5.
  const float sx = static_cast<float>(x1 - x0) / static_cast<float>(w);
  const float sy = static_cast<float>(y1 - y0) / static_cast<float>(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rounding outwards takes in each source pixel that the target pixel touches. At a scale of
      // 2.5, target column 0 averages columns 0-2 and column 1 averages 2-4, so column 2 counts in
      // both.
      int ax = x0 + static_cast<int>(std::floor(x * sx)),
          bx = x0 + static_cast<int>(std::ceil((x + 1) * sx));
      int ay = y0 + static_cast<int>(std::floor(y * sy)),
          by = y0 + static_cast<int>(std::ceil((y + 1) * sy));
      // Keeps the block inside the source and at least one pixel wide and high, so n below cannot
      // be zero, even when the box reaches past the screen or is enlarged.
      ax = std::clamp(ax, 0, src.w - 1), bx = std::clamp(bx, ax + 1, src.w);
      ay = std::clamp(ay, 0, src.h - 1), by = std::clamp(by, ay + 1, src.h);
      std::array<unsigned, 3> sum{};
      for (int yy = ay; yy < by; ++yy)
        for (int xx = ax; xx < bx; ++xx)
          for (size_t k = 0; k < 3; ++k)
            sum[k] += src.rgb[(static_cast<size_t>(yy) * src.w + xx) * 3 + k];
      const unsigned n = static_cast<unsigned>((bx - ax) * (by - ay));
      if (dx + x < 0 || dx + x >= dst.w || dy + y < 0 || dy + y >= dst.h) continue;
      for (size_t k = 0; k < 3; ++k)
        dst.rgb[(static_cast<size_t>(dy + y) * dst.w + dx + x) * 3 + k] =
            static_cast<uint8_t>(sum[k] / n);
    }
}

// The level's picture as the player sees it, before the stroke and after the win.
struct Frames {
  ml::Picture before, after;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the picture's box on the screen, rows top first
  bool won = false;
};

// Plays one level in an engine of its own that ends with this call, so nothing carries over from
// one level's scene to the next; only the backend is shared. A stroke that does not win is
// reported through out.won and is not an error.
bool RenderLevel(ml::Backend& backend, const levels::LevelFile& level, float afterWin, Frames& out,
                 std::string& error) {
  ml::Engine engine;
  ml::Boot(engine, {.backend = &backend});
  // A file without a level number is played in level 1's slot.
  const int index = rules::LevelBuildIndex(level.number > 0 ? level.number : 1);
  // The scene is built from the parsed level, which the builder holds by reference, so the level
  // must outlive the engine. The scene has to be registered before LoadSceneNow can load it by
  // index.
  scenes::AddGameScene(
      engine.scenes(), index, "Level on the sheet", shell::Back::kSettings,
      [&level](ml::Engine& e, shell::BackKey& back) { scenes::BuildLevelScene(e, level, back); });
  engine.LoadSceneNow(index);
  scenes::LevelPlayer player(engine);
  player.Wait(0.5f);
  if (!ml::ScreenCapture::ReadScreen(engine, out.before)) {
    error = fmt::format("{}: the screen could not be read", level.path);
    return false;
  }
  ml::Camera* cam = engine.mainCamera();
  if (!cam) {
    error = fmt::format("{}: the level scene has no camera", level.path);
    return false;
  }
  // The picture is centred on the world's origin, so half its size gives the two opposite corners.
  const ml::Vec2 half = level.worldSize * 0.5f;
  ml::Vec2 tl = cam->WorldToScreenPoint({-half.x, half.y}),
           br = cam->WorldToScreenPoint({half.x, -half.y});
  out.x0 = static_cast<int>(std::lround(tl.x)), out.x1 = static_cast<int>(std::lround(br.x));
  // Screen points count y upwards and the captured rows run from the top, hence the flip: a top
  // edge at y 818 on a 960-pixel screen is row 142.
  out.y0 = out.before.h - static_cast<int>(std::lround(tl.y));
  out.y1 = out.before.h - static_cast<int>(std::lround(br.y));

  player.Stroke(level.solution);
  ml::GameObject* detector = engine.Find("DetectShapes");
  auto* shapes = detector ? detector->GetComponent<gameplay::DetectShapes>() : nullptr;
  // Read right after the release, before the wait that lets the win motions play.
  out.won = shapes && shapes->IsChange;
  player.Wait(afterWin);
  if (!ml::ScreenCapture::ReadScreen(engine, out.after)) {
    error = fmt::format("{}: the screen could not be read", level.path);
    return false;
  }
  return true;
}

// A save in which every level has been played already and a rated game: no first-win
// pop-ups or rating prompts cover the pictures.
void QuietSave() {
  persistence::SaveData d;
  for (int n = rules::kFirstLevel; n <= rules::kLastLevel; ++n)
    d.savedList.push_back(rules::LevelBuildIndex(n));
  // The list then starts with 1, followed by the levels' build indexes in level order.
  d.savedList.insert(d.savedList.begin(), 1);
  persistence::SaveFile::Write(persistence::SaveFile::In(ml::Paths::PersistentDataPath()), d);
  ml::Prefs::Reload();
  ml::Prefs::SetInt("Rated", 1);
}

}  // namespace

// Parses part by part and appends as it goes, so on failure `out` may hold the parts before the
// bad one: 1-2,x leaves 1 and 2 there. Order and repeats are kept: 3,1-3 gives 3, 1, 2, 3.
bool ParseLevelList(const std::string& text, std::vector<int>& out) {
  out.clear();
  size_t i = 0;
  // The bound includes the end of the text so that an empty last part is looked at and refused, as
  // in "1," or an empty list. After the last real part, i is one past the end and the loop stops.
  while (i <= text.size()) {
    size_t end = text.find(',', i);
    if (end == std::string::npos) end = text.size();
    std::string_view part(text.data() + i, end - i);
    size_t dash = part.find('-');
    // The whole part must be digits of a valid level. In 1-2-3 the first dash splits off 2-3,
    // which stops at its own dash and is refused.
    auto number = [](std::string_view s, int& v) {
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      return !s.empty() && ec == std::errc() && p == s.data() + s.size() && rules::IsLevel(v);
    };
    int a = 0, b = 0;
    if (dash == std::string_view::npos) {
      if (!number(part, a)) return false;
      b = a;
    } else if (!number(part.substr(0, dash), a) || !number(part.substr(dash + 1), b) || b < a) {
      return false;
    }
    for (int n = a; n <= b; ++n) out.push_back(n);
    i = end + 1;
  }
  return !out.empty();
}

bool RenderSheet(const Options& options, std::string& error) {
  if (options.files.empty()) {
    error = "no levels to put on the sheet";
    return false;
  }
  // Every file is parsed before any folder or renderer is set up, so a broken level ends the run
  // early.
  std::vector<levels::LevelFile> levelFiles;
  for (const fs::path& f : options.files) {
    auto level = levels::LoadLevelFile(f, error);
    if (!level) return false;
    levelFiles.push_back(std::move(*level));
  }

  std::error_code ec;
  // The process id keeps two runs at the same time out of each other's folder.
  fs::path data = fs::temp_directory_path() / fmt::format("contactsheet-{}", ::getpid());
  fs::create_directories(data, ec);
  ml::Paths::SetDataDir(data);
  ml::Log::SetEcho(false);
  // Runs on each return below. It is declared before the backend and so destroyed after it: the
  // folder goes once the backend no longer exists.
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code e;
      fs::remove_all(dir, e);
      ml::Paths::ClearDataDirOverride();
    }
  } cleanup{data};
  QuietSave();

  ml::BackendOptions bo;
  bo.size = kScreen;
  auto backend = ml::CreateOffscreenBackend(bo, error);
  if (!backend) {
    error = "the offscreen renderer cannot start: " + error;
    return false;
  }

  const int cw = options.cellWidth;
  const int count = static_cast<int>(levelFiles.size());
  // Never more columns than levels: three levels at five a row make a sheet three pairs wide, and
  // at two a row they take (3 + 1) / 2 = 2 rows.
  const int perRow = std::max(1, std::min(options.perRow, count));
  const int rows = (count + perRow - 1) / perRow;
  int ch = 0;
  ml::Picture sheet;
  for (int i = 0; i < count; ++i) {
    const levels::LevelFile& level = levelFiles[static_cast<size_t>(i)];
    Frames frames;
    if (!RenderLevel(*backend, level, options.afterWin, frames, error)) return false;
    if (!frames.won)
      std::fprintf(
          stderr,
          "contactsheet: %s: the solution does not win; its after picture shows the lost stroke\n",
          level.path.c_str());
    // A width of zero marks the first level. Its box sets the cell height for the whole sheet: 540
    // x 675 at a cell width of 100 gives 125, and later pictures are scaled to that same cell.
    if (sheet.w == 0) {
      ch = static_cast<int>(
          std::lround(static_cast<float>(cw) * static_cast<float>(frames.y1 - frames.y0) /
                      static_cast<float>(frames.x1 - frames.x0)));
      sheet.w = perRow * (2 * cw + kGap) + kGap;
      sheet.h = rows * (ch + kLabel + kGap) + kGap;
      sheet.rgb.assign(static_cast<size_t>(sheet.w) * sheet.h * 3, 0);
      Fill(sheet, 0, 0, sheet.w, sheet.h, kBackground);
    }
    // With two pairs a row and 100 x 125 cells, the third level (i = 2) starts the second row at x
    // 6, y 6 + 161 = 167.
    const int x = kGap + (i % perRow) * (2 * cw + kGap);
    const int y = kGap + (i / perRow) * (ch + kLabel + kGap);
    DrawNumber(sheet, x + 2, y + (kLabel - 7 * kDigitScale) / 2, level.number);
    Blit(frames.before, frames.x0, frames.y0, frames.x1, frames.y1, sheet, x, y + kLabel, cw, ch);
    Blit(frames.after, frames.x0, frames.y0, frames.x1, frames.y1, sheet, x + cw, y + kLabel, cw,
         ch);
  }
  // The sheet is made after the levels' engines are gone: it goes out through the backend's own
  // PNG encoder.
  ml::BackendMedia media = backend->CreateMedia();
  if (!media.capture) error = "no PNG encoder";
  // The null test comes first, so the encoder is used only when there is one; either failure gets
  // the output path put before its message.
  if (!media.capture ||
      !ml::ScreenCapture::SavePng(*media.capture, sheet, options.out.string(), error)) {
    error = fmt::format("{}: {}", options.out.string(), error);
    return false;
  }
  return true;
}

}  // namespace contactsheet
