// The shape recogniser: which pattern a code string matches (the smallest surplus of at
// most two codes, the earliest of equal ones), and shapes drawn with the pointer: the codes
// they give, the pattern and the name, a stroke that fits nothing, and presses before the
// recognizer is switched on.

#include <gtest/gtest.h>

#include <string>

#include "gameplay/Doodles.h"
#include "gameplay/ShapeRecogniser.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace {

using gameplay::ShapeRecogniser;

std::vector<std::string> KnownPatterns() {
  std::vector<std::string> out;
  for (const auto& p : gameplay::kDirectionPatterns) out.emplace_back(p.pattern);
  return out;
}

TEST(DirectionMatch, SmallestSurplusWinsAndTheEarliestOfEqualOnes) {
  struct Case {
    const char* codes;
    int entry;  // 1-based place in the list; 0: nothing fits
    const char* name;
  };
  const Case cases[] = {
      {"4 1 ", 30, "V"},
      // Entry 19 (surplus 0) over 27 (surplus 2) and 30, 37 (surplus 4).
      {"4 1 4 1 ", 19, "W"},
      // Entry 15 (surplus 0) over 29, 30, 33 and 36 (surplus 4).
      {"3 4 1 2 ", 15, "r"},
      {"2 4 1 ", 30, "V"},
      // 15 and 18 both with surplus 2: the earlier one.
      {"2 3 4 1 2 ", 15, "r"},
      // 29 and 30 both at the largest surplus that still counts.
      {"1 3 4 1 ", 29, "<"},
      // The repeated "1 2 ": the first of the two.
      {"1 2 ", 33, ">"},
      {"2 3 4 3 2 1 2 ", 9, "8"},
      {"3 4 1 2 1 4 3 ", 10, "8"},
      {"4 3 2 1 4 3 2 1 ", 1, ""},
      // Contained patterns with a surplus of 6 and more only.
      {"2 1 3 4 1 ", 0, ""},
      {"1 2 3 4 1 2 3 4 1 2 3 4 ", 0, ""},
      {"1 ", 0, ""},
      {"", 0, ""},
  };
  const std::vector<std::string> shapes = KnownPatterns();
  for (const Case& c : cases) {
    const gameplay::PatternMatch m = gameplay::BestPattern(c.codes, shapes);
    EXPECT_EQ(m.index + 1, c.entry) << '"' << c.codes << '"';
    if (m.index >= 0) {
      EXPECT_EQ(gameplay::ShapeNameOf(shapes[static_cast<size_t>(m.index)]), c.name) << c.codes;
    }
  }
}

class Recognizer : public ::testing::Test {
 protected:
  void SetUp() override {
    ml::GameObject* obj = h.engine().CreateObject("Direction");
    r = obj->AddComponent<ShapeRecogniser>();
    r->pos = ml::AddLabel(h.engine().CreateObject("Label"), {});
    h.Step();
  }
  // Draws a shape and asks for its name, as a control would after the finger lifts.
  void DrawAndDetect(const doodles::Path& path) {
    doodles::Draw(h, path);
    r->ShowMatch("");
  }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  ShapeRecogniser* r = nullptr;
};

TEST_F(Recognizer, DrawnShapesGiveTheirCodesPatternAndName) {
  r->SwitchOn();
  struct Case {
    const char* what;
    doodles::Path path;
    const char* codes;
    const char* pattern;
    const char* name;
  };
  const Case cases[] = {
      {"V", doodles::V(), "4 1 ", "4 1 ", "V"},
      {"W", doodles::W(), "4 1 4 1 ", "4 1 4 1 ", "W"},
      {"8", doodles::Eight(), "2 3 4 3 2 1 2 ", "2 3 4 3 2 1 2 ", "8"},
      {"circle", doodles::Circle(), "1 2 3 4 ", "1 2 3 4 ", "R"},
  };
  for (const Case& c : cases) {
    DrawAndDetect(c.path);
    EXPECT_EQ(r->dir, c.codes) << c.what;
    EXPECT_EQ(r->final, c.pattern) << c.what;
    EXPECT_EQ(r->pos->text, c.pattern) << c.what;
    EXPECT_EQ(r->shapename, c.name) << c.what;
    // Ready for the next press.
    EXPECT_TRUE(r->start) << c.what;
    EXPECT_EQ(r->dirr, 0) << c.what;
  }
}

TEST_F(Recognizer, AStrokeThatFitsNothingKeepsTheLastShape) {
  r->SwitchOn();
  DrawAndDetect(doodles::V());
  ASSERT_EQ(r->shapename, "V");
  // Straight across gives no code at all; one diagonal gives a code that fits nothing.
  for (const doodles::Path& path : {doodles::Horizontal(), doodles::Diagonal()}) {
    doodles::Draw(h, path);
    EXPECT_EQ(r->max, gameplay::kNoSurplusYet);
    EXPECT_EQ(r->final, "4 1 ");
    // The press emptied the name; naming the kept pattern gives it back.
    EXPECT_EQ(r->shapename, "");
    r->ShowMatch("");
    EXPECT_EQ(r->shapename, "V");
  }
  EXPECT_EQ(r->dir, "1 ");
  // A zig-zag climbing the screen is a pattern with no name: it shows on the label and the
  // name stays as the press left it, empty.
  DrawAndDetect(doodles::Polyline({{200, 300}, {300, 400}, {200, 500}, {300, 600}, {200, 700}}));
  EXPECT_EQ(r->final, "1 2 1 2 ");
  EXPECT_EQ(r->pos->text, "1 2 1 2 ");
  EXPECT_EQ(r->shapename, "");
  // A W drawn from the right is a W.
  DrawAndDetect(doodles::Polyline({{400, 600}, {300, 400}, {200, 600}, {100, 400}, {0, 600}}));
  EXPECT_EQ(r->final, "3 2 3 2 ");
  EXPECT_EQ(r->shapename, "W");
}

// A finger's tremble and strokes nearly straight across or up and down give no codes of their
// own: the drawn shape's codes are those of its diagonals.
TEST_F(Recognizer, TrembleAndNearlyStraightStretchesGiveNoCodes) {
  r->SwitchOn();
  struct Case {
    const char* what;
    doodles::Path path;
    const char* codes;
  };
  const Case cases[] = {
      {"trembling V", doodles::Trembling(doodles::V(), 3.0f), "4 1 "},
      {"slow trembling V",
       doodles::Trembling(doodles::Polyline({{100, 600}, {200, 400}, {300, 600}}, 120), 2.0f),
       "4 1 "},
      {"nearly level line", doodles::Polyline({{80, 500}, {460, 530}}), ""},
      {"nearly plumb line, slowly", doodles::Polyline({{270, 300}, {290, 700}}, 100), ""},
      // Down a plumb leg, then the V's second half: the leg adds nothing.
      {"leg then diagonal", doodles::Polyline({{100, 700}, {100, 500}, {200, 700}}), "1 "},
  };
  for (const Case& c : cases) {
    doodles::Draw(h, c.path);
    EXPECT_EQ(r->dir, c.codes) << c.what;
  }
}

TEST_F(Recognizer, PressesBeforeItIsSwitchedOnChangeNothing) {
  doodles::Draw(h, doodles::V());
  EXPECT_EQ(r->dir, "");
  EXPECT_EQ(r->final, "");
  EXPECT_TRUE(r->start);
  EXPECT_EQ(r->max, gameplay::kNoSurplusYet);
  // Switched on, the next press counts from its own start.
  r->SwitchOn();
  h.Step();
  DrawAndDetect(doodles::W());
  EXPECT_EQ(r->shapename, "W");
}

}  // namespace
