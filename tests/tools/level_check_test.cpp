// The level checker on small levels: a fair level passes, and each unfair one fails with a
// line that says what to mend.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <string>

#include "levelcheck/LevelCheck.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

// The defaults make a fair level, and a case changes just the part it is about. The picture's 1080
// SVG units span 4 world units, so 270 of them are one world unit.
struct Level {
  // The longest default stroke is 580 / 270 = 2.15 units, so the rule gives 60 x 2.15 + 10 = 139
  // and a budget of 140 sits almost on it.
  std::string root = R"(pointsToCollect="3" totalLineLength="140")";
  // 81 / 270 = 0.30 world units, inside the allowed 0.20-0.32.
  std::string radius = "81";
  // A straight rope across the middle: checkpoints at world x -1, 0 and 1.
  std::string solution = "M 250 675 L 830 675";
  // alt1 runs from right to left and is shorter, 540 / 270 = 2 units; alt2 bows by a few SVG units
  // and stays well within the circles.
  std::string alts =
      R"(<path id="alt1" d="M 810 675 L 270 675"/><path id="alt2" d="M 250 680 Q 540 690 830 680"/>)";
};

std::string Svg(const Level& l) {
  // The plain braces take root, solution and alts in that order; r is a named argument because one
  // radius goes into all three circles.
  return fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1080 1350" {}>
  <g id="picture"><rect x="0" y="0" width="1080" height="1350" fill="#fff4e6"/></g>
  <g id="ShowPart"/>
  <g id="hiddenPart"><path d="M270 675 L810 675" stroke="#3B2A4A" stroke-width="8"/></g>
  <g id="checkpoints"><circle cx="270" cy="675" r="{r}"/><circle cx="540" cy="675" r="{r}"/><circle cx="810" cy="675" r="{r}"/></g>
  <path id="solution" d="{}"/>
  {}
</svg>)svg",
                     l.root, l.solution, l.alts, fmt::arg("r", l.radius));
}

TEST(LevelCheck, PassesAFairLevelAndNamesTheStrokeThatMakesAnUnfairOneUnfair) {
  mltest::TempDir dir;
  ml::Paths::SetDataDir(dir.path());
  ml::Log::SetEcho(false);
  struct Case {
    const char* what;
    Level level;
    std::string expected;  // part of the report line
  };
  auto with = [](auto change) {
    Level l;
    change(l);
    return l;
  };
  const Case cases[] = {
      {"fair",
       {},
       "001.svg: ok: 3 checkpoints, needs 3; budget 140 (rule 139); solution 2.15 units, length "
       "64"},
      {"an alt off the missing part",
       with([](Level& l) { l.alts = R"(<path id="alt1" d="M 250 400 L 830 400"/>)"; }),
       "alt1 at 0.5 units/s loses: touched checkpoints none of 3 (needs 3), length 64 of 140"},
      {"a budget a natural stroke drawn longer runs out of",
       with([](Level& l) { l.root = R"(pointsToCollect="3" totalLineLength="100")"; }),
       "totalLineLength=100 is too tight for a natural stroke drawn a little longer under the "
       "budget rule: it gives 139 (60 x 2.15 units + 10); keep within 119-159"},
      {"a budget that lets scribbles through",
       with([](Level& l) { l.root = R"(pointsToCollect="3" totalLineLength="400")"; }),
       "a scribble over the checkpoints' area wins: touched checkpoints 1, 2, 3 of 3"},
      {"pin-point checkpoints", with([](Level& l) { l.radius = "32"; }),
       "checkpoint radius outside 0.20-0.32 units: 1 (0.12 units, r=\"32\"), 2"},
      {"checkpoints a finger drawn a little off misses", with([](Level& l) { l.radius = "60"; }),
       "solution shifted 0.25 up loses"},
      {"nothing to collect: anything wins, even in the wrong place",
       with([](Level& l) { l.root = R"(pointsToCollect="0" totalLineLength="140")"; }),
       "the solution shifted 0.6 up wins"},
      {"a wrong answer that wins",
       with([](Level& l) { l.alts += R"(<path id="wrong1" d="M 250 690 L 830 660"/>)"; }),
       "wrong1 wins: touched checkpoints 1, 2, 3 of 3"},
      {"a bent piece that a straight chord wins", with([](Level& l) {
         // The stroke bends 95 / 270 = 0.35 units up and clears the middle checkpoint's 0.30
         // radius, so this level can ask for only two. The chord runs through all three centres
         // and wins.
         l.root = R"(pointsToCollect="2" totalLineLength="140")";
         l.solution = "M 250 675 L 540 580 L 830 675";
         l.alts = "";
       }),
       "the straight chord between the solution's ends (it bends 0.35 away) wins"},
  };
  for (const Case& c : cases) {
    fs::path file = dir.path() / "001.svg";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // CheckLevel opens the file.
    std::ofstream(file) << Svg(c.level);
    levelcheck::Result r = levelcheck::CheckLevel(file);
    EXPECT_EQ(r.ok, std::string(c.what) == "fair") << c.what << ": " << r.line;
    // A level can have several problems in one line, as a budget of 400 is over the rule and also
    // lets the scribble win; hence the search for a part.
    EXPECT_NE(r.line.find(c.expected), std::string::npos) << c.what << "\n  got: " << r.line;
  }
}

}  // namespace
