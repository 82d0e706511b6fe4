// contactsheet: chosen levels before and after the win, side by side, in one PNG.
//
//   contactsheet --levels 1-10 --out sheet.png       levels from assets/levels
//   contactsheet --out sheet.png FILE.svg ...         the files given
//   options: --width N (pixels across one picture, default 216), --per-row N (default 5),
//            --after S (seconds after the win for the second picture, default 1.5)
//
// Exit status 0 when the sheet is written, 1 when a level or the sheet fails, 2 on a usage
// error.

#include <charconv>
#include <cstdio>
#include <string>

#include "contactsheet/ContactSheet.h"
#include "levelfile/LevelFile.h"

namespace {

constexpr const char* kUsage =
    "usage: contactsheet [--levels A-B[,C...]] [--width N] [--per-row N] [--after S] --out "
    "FILE.png [FILE.svg ...]\n";

bool ParseNumber(const std::string& s, int& v, int lo, int hi) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size() && v >= lo && v <= hi;
}

}  // namespace

int main(int argc, char** argv) {
  contactsheet::Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--levels") {
      std::vector<int> numbers;
      if (!value(v) || !contactsheet::ParseLevelList(v, numbers)) {
        std::fprintf(stderr,
                     "contactsheet: --levels needs numbers from 1 to 100 such as 1-10 or 3,5-7\n");
        return 2;
      }
      for (int n : numbers) o.files.push_back(levels::LevelFilePath(n));
    } else if (a == "--out") {
      if (!value(v)) {
        std::fputs(kUsage, stderr);
        return 2;
      }
      o.out = v;
    } else if (a == "--width") {
      if (!value(v) || !ParseNumber(v, o.cellWidth, 40, 1080)) {
        std::fprintf(stderr, "contactsheet: --width needs a number of pixels from 40 to 1080\n");
        return 2;
      }
    } else if (a == "--per-row") {
      if (!value(v) || !ParseNumber(v, o.perRow, 1, 20)) {
        std::fprintf(stderr, "contactsheet: --per-row needs a number from 1 to 20\n");
        return 2;
      }
    } else if (a == "--after") {
      std::string s;
      if (!value(s)) {
        std::fputs(kUsage, stderr);
        return 2;
      }
      try {
        size_t used = 0;
        float f = std::stof(s, &used);
        if (used != s.size() || !(f >= 0.0f && f <= 30.0f)) throw std::invalid_argument(s);
        o.afterWin = f;
      } catch (const std::exception&) {
        std::fprintf(stderr, "contactsheet: --after needs seconds from 0 to 30\n");
        return 2;
      }
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "contactsheet: unknown flag %s\n%s", a.c_str(), kUsage);
      return 2;
    } else {
      o.files.emplace_back(a);
    }
  }
  if (o.out.empty() || o.files.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  if (!contactsheet::RenderSheet(o, error)) {
    std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
    return 1;
  }
  std::printf("contactsheet: %zu levels on %s\n", o.files.size(), o.out.string().c_str());
  return 0;
}
