/*
 * Builds the pictures and titles of the story's ten chapters. Two of the functions read an SVG
 * from the assets as text, edit it in memory and hand it over under a sprite name of its own, so
 * the file on disk stays as it is. When a picture can't be had, a plainer one takes its place: the
 * character as drawn in its file, the tenth chapter's picture for the finale, and a card in the
 * chapter's colour for a chapter.
 */
#include "scenes/StoryArt.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace scenes {
namespace {

struct Chapter {
  const char* title;
  const char* colour;  // the plain card while the picture is missing
};
// In story order, so chapter n is entry n - 1; the array size and the clamps to 1..10 below must
// change together.
constexpr std::array<Chapter, 10> kChapters = {{
    {"First sight", "#B9E2F4"},
    {"First date", "#F8D5BC"},
    {"Rainy days", "#C9D3E6"},
    {"Road trip", "#FFE08A"},
    {"The quarrel", "#D9D2E0"},
    {"Making up", "#F6B7C1"},
    {"Moving in", "#CDEBE6"},
    {"The ring", "#F4D28B"},
    {"Getting ready", "#E6D4F0"},
    {"The wedding", "#FFF0DC"},
}};

}  // namespace

ml::Sprite HappyCharacter(const std::string& name) {
  const std::string file = fmt::format("art/{}.svg", name);
  std::string svg, error;
  if (!ml::ReadWholeFile(ml::Paths::Asset(file), svg, error)) {
    ml::Log::Error("Cannot read {}: {}", file, error);
    return ml::Sprite::FromFile(file, {1, 1});
  }
  // The worried face is shown and the happy one hidden in the file: swap them.
  const std::string hidden = " style=\"display:none\"";
  // The match takes in the style that follows the id, so a file whose happy face isn't hidden in
  // exactly this spelling is used unedited.
  const size_t done = svg.find("-done\"" + hidden);
  if (done == std::string::npos || svg.find("-idle\"") == std::string::npos)
    return ml::Sprite::FromFile(file, {1, 1});
  // 6 is the length of -done" with its closing quote, so only the style goes. The idle id is
  // searched for again afterwards because the erase moves whatever comes later in the text.
  svg.erase(done + 6, hidden.size());
  svg.insert(svg.find("-idle\"") + 6, hidden);
  return ml::Sprite::FromSvg("happy-" + name, std::move(svg), {1, 1});
}

ml::Sprite ChapterPicture(int chapter) {
  // Chapter 0 gives entry 0 and chapter 12 gives entry 9, so an out-of-range number can't index
  // past the table.
  const size_t i = static_cast<size_t>(std::clamp(chapter, 1, 10) - 1);
  const std::string file = fmt::format("art/chapters/{:02}.svg", i + 1);
  std::error_code ec;
  if (std::filesystem::exists(ml::Paths::Asset(file), ec))
    return ml::Sprite::FromFile(file, {1, 1});
  return ml::Sprite::FromSvg(
      fmt::format("chapter-card-{:02}", i + 1),
      fmt::format("<svg xmlns='http://www.w3.org/2000/svg' width='1080' height='720' viewBox='0 0 "
                  "1080 720'>"
                  "<rect x='0' y='0' width='1080' height='720' fill='{}'/></svg>",
                  kChapters[i].colour),
      {1, 1});
}

ml::Sprite FinaleThumbnail() {
  const std::string file = "art/story/wedding.svg";
  std::string svg, error;
  if (!ml::ReadWholeFile(ml::Paths::Asset(file), svg, error)) {
    ml::Log::Error("Cannot read {}: {}", file, error);
    return ChapterPicture(10);
  }
  // The arch and the church door, out of the tall backdrop.
  const std::string whole = R"(width="1080" height="1920" viewBox="0 0 1080 1920")";
  const size_t at = svg.find(whole);
  if (at == std::string::npos) return ChapterPicture(10);
  // Same width, but only the 720 units from y = 640 to y = 1360 of the 1920.
  svg.replace(at, whole.size(), R"(width="1080" height="720" viewBox="0 640 1080 720")");
  return ml::Sprite::FromSvg("finale-thumbnail", std::move(svg), {1, 1});
}

const char* ChapterTitle(int chapter) {
  return kChapters[static_cast<size_t>(std::clamp(chapter, 1, 10) - 1)].title;
}

}  // namespace scenes
