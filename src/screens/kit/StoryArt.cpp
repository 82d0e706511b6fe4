#include "screens/kit/StoryArt.h"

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

// The drawing of `name` (art/<name>.svg) with its happy face shown instead of the worried one;
// empty when the file cannot be read, the file as it is when it has no happy face.
std::string HappySvg(const std::string& name) {
  const std::string file = fmt::format("art/{}.svg", name);
  std::string svg, error;
  if (!ml::ReadWholeFile(ml::Paths::Asset(file), svg, error)) {
    ml::Log::Error("Cannot read {}: {}", file, error);
    return {};
  }
  // The worried face is shown and the happy one hidden in the file: swap them.
  const std::string hidden = " style=\"display:none\"";
  // The groups' own ids, not the words of the file's comment.
  const size_t done = svg.find("-done\"" + hidden);
  if (done == std::string::npos || svg.find("-idle\">") == std::string::npos) return svg;
  svg.erase(done + 6, hidden.size());
  svg.insert(svg.find("-idle\">") + 6, hidden);
  return svg;
}

}  // namespace

ml::Sprite HappyCharacter(const std::string& name) {
  std::string svg = HappySvg(name);
  if (svg.empty()) return ml::Sprite::FromFile(fmt::format("art/{}.svg", name), {1, 1});
  return ml::Sprite::FromSvg("happy-" + name, std::move(svg), {1, 1});
}

ml::Sprite ChapterPicture(int chapter) {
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
  // The church door and the aisle, out of the tall backdrop, with the couple and the vicar
  // standing there as in the finale.
  const std::string whole = R"(width="1080" height="1920" viewBox="0 0 1080 1920")";
  const size_t at = svg.find(whole);
  const size_t end = svg.rfind("</svg>");
  if (at == std::string::npos || end == std::string::npos) return ChapterPicture(10);
  svg.replace(at, whole.size(), R"(width="1080" height="720" viewBox="0 840 1080 720")");
  struct Figure {
    const char* name;
    float x, y, scale;  // the feet, in the backdrop's units
  };
  std::string figures;
  for (const Figure& f :
       {Figure{"vicar-wedding", 540, 1442, 0.8f}, Figure{"leo-wedding", 330, 1490, 0.95f},
        Figure{"mia-wedding", 750, 1490, 0.95f}}) {
    const std::string drawing = HappySvg(f.name);
    const size_t open = drawing.find("<g ");
    const size_t close = drawing.rfind("</svg>");
    if (open == std::string::npos || close == std::string::npos) continue;
    figures += fmt::format(R"svg(<g transform="translate({} {}) scale({})">{}</g>)svg", f.x, f.y,
                           f.scale, drawing.substr(open, close - open));
  }
  svg.insert(svg.rfind("</svg>"), figures);
  return ml::Sprite::FromSvg("finale-thumbnail", std::move(svg), {1, 1});
}

const char* ChapterTitle(int chapter) {
  return kChapters[static_cast<size_t>(std::clamp(chapter, 1, 10) - 1)].title;
}

}  // namespace scenes
