// Reading level files: the layers, the numbers, checkpoints and solution in world units, and a
// clear error for every kind of broken file.

#include <gtest/gtest.h>

#include <string>

#include "levelfile/LevelFile.h"
#include "levelfile/SvgGeometry.h"

namespace {

using levels::LevelFile;

// A small but complete level: 1080 x 1350 user units, so 4 x 5 world units.
std::string Level(const std::string& rootExtra = R"(pointsToCollect="2" totalLineLength="40")",
                  const std::string& body = "") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1080 1350" )" + rootExtra + R"svg(>
  <defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#abc"/></linearGradient></defs>
  <g id="picture"><rect x="0" y="0" width="1080" height="1350" fill="url(#sky)"/></g>
  <g id="ShowPart" style="display:none"><circle cx="540" cy="300" r="50" fill="red"/></g>
  <g id="hiddenPart" transform="translate(100 0)"><path d="M 0 675 L 200 675" stroke="#3B2A4A" stroke-width="8"/></g>
  <g id="maleAnim"><rect x="700" y="900" width="100" height="200"/><g id="maleAnim-idle"><circle cx="750" cy="950" r="10"/></g><g id="maleAnim-done"><circle cx="750" cy="950" r="12"/></g></g>
  <g id="checkpoints" transform="translate(540 675)">
    <circle cx="0" cy="0" r="32.4"/>
    <g transform="scale(2)"><circle cx="-135" cy="0" r="16.2"/></g>
  </g>
  <path id="solution" d="M 270 675 h 540" fill="none"/>
  )svg" + body +
         "</svg>";
}

// The text comes from memory, and the path is only a label here: it supplies the level number and
// the start of every error line, so tests that look for 7 or 007.svg depend on it.
std::optional<LevelFile> Parse(const std::string& text, std::string& error) {
  return levels::ParseLevelFile(text, "assets/levels/007.svg", error);
}

// The width of 1080 user units becomes 4 world units, so 270 user units make one world unit; the
// expected numbers in these tests follow from that.
TEST(LevelFile, ReadsLayersNumbersCheckpointsAndSolutionInWorldUnits) {
  std::string error;
  auto level = Parse(Level(), error);
  ASSERT_TRUE(level) << error;
  // Nothing in the text gives a number, so 7 can only come from the file name 007.svg.
  EXPECT_EQ(level->number, 7);
  EXPECT_EQ(level->pointsToCollect, 2);
  EXPECT_EQ(level->totalLineLength, 40);
  EXPECT_FALSE(level->tutorial);
  EXPECT_FLOAT_EQ(level->worldSize.x, 4.0f);
  EXPECT_FLOAT_EQ(level->worldSize.y, 5.0f);

  // The picture's centre is the world origin and y points up.
  EXPECT_NEAR(level->ToWorld({0, 0}).x, -2.0f, 1e-5f);
  // Worked through: x is (0 - 540) / 270 = -2 and y is (675 - 0) / 270 = 2.5, with the sign of y
  // turned over.
  EXPECT_NEAR(level->ToWorld({0, 0}).y, 2.5f, 1e-5f);
  EXPECT_NEAR(level->ToWorld({1080, 1350}).y, -2.5f, 1e-5f);

  // Checkpoints in document order, with their groups' transforms (the second is scaled 2x).
  ASSERT_EQ(level->checkpoints.size(), 2u);
  EXPECT_NEAR(level->checkpoints[0].position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(level->checkpoints[0].position.y, 0.0f, 1e-5f);
  // 32.4 / 270 = 0.12.
  EXPECT_NEAR(level->checkpoints[0].radius, 0.12f, 1e-5f);
  // The inner scale applies before the outer translate: -135 * 2 + 540 = 270, and (270 - 540) /
  // 270 = -1. The radius is scaled as well, 16.2 * 2 = 32.4, so both checkpoints end up the same
  // size.
  EXPECT_NEAR(level->checkpoints[1].position.x, -1.0f, 1e-5f);
  EXPECT_NEAR(level->checkpoints[1].radius, 0.12f, 1e-5f);

  ASSERT_GE(level->solution.size(), 2u);
  // The path runs from x 270 to 270 + 540 = 810, which is -1 to 1 in the world. Only the ends are
  // fixed here, as the number of points between them is left to the flattening.
  EXPECT_NEAR(level->solution.front().x, -1.0f, 1e-5f);
  EXPECT_NEAR(level->solution.back().x, 1.0f, 1e-5f);

  // Every layer is a document of its own; the solution and checkpoints are drawn by none.
  for (const auto* art : {&level->picture, &level->showPart, &level->hiddenPart, &level->male.body,
                          &level->male.idle, &level->male.done}) {
    // Searching for the bare ids is enough, because neither word occurs anywhere else in the level
    // text.
    EXPECT_NE(art->svg.find("<svg"), std::string::npos);
    EXPECT_EQ(art->svg.find("solution"), std::string::npos);
    EXPECT_EQ(art->svg.find("checkpoints"), std::string::npos);
  }
  // The text has no hint and no female character; such layers are optional and come out empty
  // instead of failing the parse, unlike ShowPart, whose absence is an error.
  EXPECT_TRUE(level->hint.empty());
  EXPECT_FALSE(level->female.present());
  // The gradient travels with each layer; the editor's hidden flag does not.
  EXPECT_NE(level->picture.svg.find("sky"), std::string::npos);
  // ShowPart is written with display:none; if that style were carried along, the layer would
  // render as nothing when the game wants to show it.
  EXPECT_EQ(level->showPart.svg.find("display"), std::string::npos);
  // Each face holds only itself; the body holds neither face.
  EXPECT_EQ(level->male.body.svg.find("maleAnim-idle"), std::string::npos);
  EXPECT_NE(level->male.idle.svg.find("maleAnim-idle"), std::string::npos);
  EXPECT_EQ(level->male.idle.svg.find("maleAnim-done"), std::string::npos);
}

TEST(LevelFile, CropsALayerToWhatItDrawsWithTheLayersTransform) {
  std::string error;
  auto level = Parse(Level(), error);
  ASSERT_TRUE(level) << error;
  // hiddenPart draws x 100..300, y 675, stroke 8: a small box around that, centred there.
  const levels::LayerArt& h = level->hiddenPart;
  // The path is written from 0 to 200 and moved by translate(100 0), so its middle is at x 200 in
  // the picture's units. A crop that ignored the transform would be centred at 100.
  ml::Vec2 mid = level->ToWorld({200, 675});
  EXPECT_NEAR(h.centre.x, mid.x, 0.02f);
  EXPECT_NEAR(h.centre.y, mid.y, 0.02f);
  // The line itself is 200 units long, so the crop must be wider than that, with less than 40
  // units of margin in all. The height limit of 30 leaves the same kind of room around a stroke of
  // 8.
  EXPECT_GT(h.size.x, 200 * level->unitsPerSvg);
  EXPECT_LT(h.size.x, 240 * level->unitsPerSvg);
  EXPECT_LT(h.size.y, 30 * level->unitsPerSvg);
  // The crop's left edge lies a little before x 100, so its number starts with a 9. Measured in
  // the layer's own units, before the translate, it would start near 0 instead.
  EXPECT_NE(h.svg.find(R"(viewBox="9)"), std::string::npos) << h.svg;
  // The background fills the picture: no crop.
  EXPECT_FLOAT_EQ(level->picture.size.x, 4.0f);
  EXPECT_FLOAT_EQ(level->picture.size.y, 5.0f);
  // The character's three parts share one crop.
  EXPECT_EQ(level->male.body.size, level->male.done.size);
  // The faces have radius 10 and 12 inside a body of 100 by 200, so separate crops would differ in
  // size and centre. With one crop the parts line up when laid on the same spot.
  EXPECT_EQ(level->male.body.centre, level->male.idle.centre);
}

TEST(LevelFile, NamesTheFileAndTheProblemForBrokenFiles) {
  struct Case {
    std::string text;
    std::string expected;  // part of the error line
  };
  // Valid root attributes for the cases whose fault is in the body, so that the parse gets past
  // the root and reports the intended problem.
  const std::string ok = R"(pointsToCollect="2" totalLineLength="40")";
  // Each text breaks one thing in an otherwise valid level. Numbers are compared by value, not
  // spelling: alt1 and alt01 are both stroke 1, and so clash. The spin case needs its own
  // delimiter because spin(3)" would close a plain raw string.
  const Case cases[] = {
      {"<svg><g", "line 1: not well-formed XML"},
      {Level(R"(totalLineLength="40")"), "no pointsToCollect attribute"},
      {Level(R"(pointsToCollect="two" totalLineLength="40")"),
       "pointsToCollect=\"two\" is not a whole number"},
      {Level(R"(pointsToCollect="2" totalLineLength="0")"), "totalLineLength=0 must be 1 or more"},
      {Level(R"(pointsToCollect="3" totalLineLength="40")"),
       "pointsToCollect=3 but the checkpoints layer has only 2"},
      {Level(ok + R"( tutorial="maybe")"), "tutorial=\"maybe\" must be true or false"},
      {Level(ok, R"(<g id="hiddenpart"/>)"),
       "line 12: the layer id=\"hiddenpart\" is not one the game knows"},
      {Level(ok, R"(<g id="picture"/>)"), "two layers id=\"picture\""},
      {Level(ok, R"(<rect width="5" height="5"/>)"), "a <rect> sits outside every layer"},
      {Level(ok, R"(<g id="hint"><text>hi</text></g>)"), "<text> is not drawn"},
      {Level(ok, R"(<g id="hint"><use href="#a"/></g>)"), "<use> is not drawn"},
      {Level(ok, R"(<g id="hint" opacity="0.5"/>)"), "a group has opacity"},
      {Level(ok, R"(<defs><linearGradient id="g" x2="1"/></defs>)"), "write it in %"},
      {Level(ok, R"(<path id="solution" d="M0 0 L1 1"/>)"), "two elements with id=\"solution\""},
      {Level(ok, R"x(<g id="vicarAnim" transform="spin(3)"/>)x"), "spin() with 1 numbers"},
      // Alternative strokes and win motions.
      {Level(ok, R"(<path id="alt1" d="M0 0 L1 1"/><path id="alt01" d="M0 0 L2 2"/>)"),
       "two alternative strokes numbered 1"},
      {Level(ok, R"(<path id="alt1" d="M0 0 L1 1 M5 5 L6 6"/>)"),
       "alternative stroke alt1 path has 2 separate strokes"},
      {Level(ok, R"(<path id="wrong2" d="M0 0 L1 1"/><path id="wrong02" d="M0 0 L2 2"/>)"),
       "two wrong strokes numbered 2"},
      {Level(ok, R"(<path id="wrong0" d="M0 0 L1 1"/>)"), "needs a number from 1 to 999999"},
      {Level(ok, R"(<g id="win-kite" motion="dance"/>)"),
       "line 12: motion=\"dance\" is not a motion the game knows (bob, swing"},
      {Level(ok, R"(<g id="win-kite"/>)"), "the motion layer \"win-kite\" has no motion="},
      {Level(ok, R"(<g id="win-cat" motion="slide"/>)"), "motion=\"slide\" needs offset="},
      {Level(ok, R"(<g id="win-cat" motion="bob" offset="0 10"/>)"),
       "offset= belongs to motion=\"slide\" only"},
      {Level(ok, R"(<g id="win-kite" motion="bob" pivot="1"/>)"), "pivot=\"1\" is not two numbers"},
      {Level(ok, R"(<g id="win-kite" motion="bob" amount="lots"/>)"),
       "amount=\"lots\" is not a number"},
      {Level(ok, R"(<g id="win-kite" motion="bob" show="later"/>)"),
       "show=\"later\" must be always or win"},
      {Level(ok, R"(<g id="hint" motion="bob"/>)"),
       "win motions belong on hiddenPart or a win-NAME layer"},
      {Level(ok, R"(<g id="vicarAnim" reaction="dance"/>)"),
       "reaction=\"dance\" is not a reaction the game knows"},
      {Level(ok, R"(<g id="hint" reaction="hop"/>)"),
       "reactions belong on maleAnim, femaleAnim or vicarAnim"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.text, error)) << c.expected;
    // rfind with position 0 can match only at the very start, so this checks that the path is a
    // prefix and not merely somewhere in the line.
    EXPECT_EQ(error.rfind("assets/levels/007.svg: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }

  // Layers and parts that must be there.
  auto without = [&](const std::string& from, const std::string& cut) {
    // Works on a copy, so each caller's level loses just the one piece. The piece has to match the
    // text in Level() character for character; if it is not found, the check reports it and erase
    // then throws on the npos position.
    std::string t = from;
    size_t at = t.find(cut);
    EXPECT_NE(at, std::string::npos) << cut;
    t.erase(at, cut.size());
    return t;
  };
  std::string error;
  EXPECT_FALSE(
      Parse(without(Level(), R"(<path id="solution" d="M 270 675 h 540" fill="none"/>)"), error));
  EXPECT_NE(error.find("no <path id=\"solution\">"), std::string::npos) << error;
  EXPECT_FALSE(Parse(
      without(
          Level(),
          R"(<g id="ShowPart" style="display:none"><circle cx="540" cy="300" r="50" fill="red"/></g>)"),
      error));
  EXPECT_NE(error.find("<g id=\"ShowPart\"> is missing"), std::string::npos) << error;
  std::string twoStrokes = Level();
  // A second M inside the same path starts a new stroke, giving "M 270 675 h 540 M 0 0 L 5 5". A
  // solution has to be drawn without lifting the finger.
  twoStrokes.replace(twoStrokes.find("h 540"), 5, "h 540 M 0 0 L 5 5");
  EXPECT_FALSE(Parse(twoStrokes, error));
  EXPECT_NE(error.find("2 separate strokes"), std::string::npos) << error;
  std::string square = Level();
  // 32 is the length of the circle element being replaced; it has to change together with the
  // markup in Level().
  square.replace(square.find(R"(<circle cx="0" cy="0" r="32.4"/>)"), 32,
                 R"(<rect width="1" height="1"/>)");
  EXPECT_FALSE(Parse(square, error));
  EXPECT_NE(error.find("may hold only circles"), std::string::npos) << error;

  // This one goes through the file system, and as there is no text to point into, the error has no
  // line number.
  EXPECT_FALSE(levels::LoadLevelFile("/nonexistent/001.svg", error));
  EXPECT_EQ(error, "/nonexistent/001.svg: cannot be opened");
}

TEST(LevelFile, ReadsAlternativeAndWrongStrokesInNumberOrderAndDrawsNoneOfThem) {
  // alt2 comes first in the file and alt1 sits inside a layer: both are found, in number order;
  // so are the wrong strokes, with their ids.
  std::string text =
      Level(R"(pointsToCollect="2" totalLineLength="40")",
            R"(<path id="alt2" d="M 270 1350 L 810 1350"/>)"
            R"(<path id="wrong3" d="M 0 0 L 10 0"/><path id="wrong1" d="M 0 5 L 9 5"/>)");
  // The four characters replaced are the closing tag of hiddenPart, found by the maleAnim group
  // that follows it, so the path ends up as the last child of hiddenPart.
  text.replace(text.find("</g>\n  <g id=\"maleAnim\""), 4,
               R"(<path id="alt1" d="M 270 0 L 810 0"/></g>)");
  std::string error;
  auto level = Parse(text, error);
  ASSERT_TRUE(level) << error;
  ASSERT_EQ(level->alternatives.size(), 2u);
  // The two strokes are told apart by height: alt1 is at y 0, the top edge (2.5), and alt2 at y
  // 1350, the bottom edge (-2.5). hiddenPart's translate moves alt1 sideways only, so y is
  // unaffected.
  EXPECT_NEAR(level->alternatives[0].front().y, 2.5f, 1e-5f);
  EXPECT_NEAR(level->alternatives[1].front().y, -2.5f, 1e-5f);
  EXPECT_NEAR(level->alternatives[1].back().x, 1.0f, 1e-5f);
  ASSERT_EQ(level->wrongStrokes.size(), 2u);
  EXPECT_EQ(level->wrongStrokes[0].id, "wrong1");
  EXPECT_EQ(level->wrongStrokes[1].id, "wrong3");
  EXPECT_FALSE(level->wrongStrokes[1].points.empty());
  EXPECT_EQ(level->hiddenPart.svg.find("alt1"), std::string::npos) << level->hiddenPart.svg;
  // The stroke does not stretch the layer's crop either (it spans y 0, far from the part).
  EXPECT_LT(level->hiddenPart.size.y, 30 * level->unitsPerSvg);
}

TEST(LevelFile, ReadsWinMotionsInWorldUnitsAndReactions) {
  std::string text = Level(
      R"(pointsToCollect="2" totalLineLength="40")",
      R"(<g id="win-balloon" motion="swing" pivot="540 675" amount="8" delay="0.5"><circle cx="540" cy="300" r="40"/></g>
  <g id="win-cat" motion="slide" offset="27 270" show="win"><rect x="100" y="100" width="50" height="50"/></g>)");
  // The counts 18 and 16 are the lengths of the opening tags up to the quote after the id. That
  // closing quote also keeps the second search from matching maleAnim-idle or maleAnim-done.
  text.replace(text.find(R"(<g id="hiddenPart")"), 18,
               R"(<g id="hiddenPart" motion="bob" amount="27")");
  text.replace(text.find(R"(<g id="maleAnim")"), 16, R"(<g id="maleAnim" reaction="jump")");
  std::string error;
  auto level = Parse(text, error);
  ASSERT_TRUE(level) << error;

  // A distance in user units becomes world units; the pivot defaults to the layer's middle.
  EXPECT_EQ(level->hiddenMotion.motion, levels::Motion::Bob);
  // A bob's amount is a distance: 27 / 270 = 0.1.
  EXPECT_NEAR(level->hiddenMotion.amount, 0.1f, 1e-5f);
  EXPECT_EQ(level->hiddenMotion.pivot, level->hiddenPart.centre);

  ASSERT_EQ(level->motionLayers.size(), 2u);
  const levels::MotionLayer& balloon = level->motionLayers[0];
  // The name is the id without its win- prefix.
  EXPECT_EQ(balloon.name, "balloon");
  EXPECT_FALSE(balloon.fromWin);
  EXPECT_EQ(balloon.motion.motion, levels::Motion::Swing);
  EXPECT_FLOAT_EQ(balloon.motion.amount, 8.0f);  // degrees stay degrees
  EXPECT_FLOAT_EQ(balloon.motion.delay, 0.5f);
  // The pivot is given in the picture's units, and 540 675 is the picture's centre, hence the
  // world origin.
  EXPECT_NEAR(balloon.motion.pivot.x, 0.0f, 1e-5f);
  EXPECT_NEAR(balloon.motion.pivot.y, 0.0f, 1e-5f);
  EXPECT_NE(balloon.art.svg.find("<circle"), std::string::npos);

  const levels::MotionLayer& cat = level->motionLayers[1];
  EXPECT_TRUE(cat.fromWin);
  EXPECT_EQ(cat.motion.motion, levels::Motion::Slide);
  // 27 / 270 = 0.1 across and 270 / 270 = 1 down. An offset is a difference, so it is scaled and
  // flipped but not shifted by the picture's centre.
  EXPECT_NEAR(cat.motion.offset.x, 0.1f, 1e-5f);
  EXPECT_NEAR(cat.motion.offset.y, -1.0f, 1e-5f);  // down the page is down in the world

  EXPECT_EQ(level->male.reaction, levels::Reaction::Jump);
  // Without the attributes nothing moves and characters hop.
  auto plain = Parse(Level(), error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->hiddenMotion.motion, levels::Motion::None);
  EXPECT_TRUE(plain->motionLayers.empty());
  EXPECT_EQ(plain->male.reaction, levels::Reaction::Hop);
}

TEST(SvgGeometry, FlattensEveryPathCommandAndKeepsTheEndPoints) {
  struct Case {
    const char* d;
    ml::Vec2 end;
  };
  // The number grammar is tested along with the commands. In "l-5-5" the minus sign separates two
  // numbers, so 10 - 5 gives 5 on both axes; in "0010 0" the first two digits are the arc's flags
  // and the end point is 10 0.
  const Case cases[] = {
      {"M10 10 L20 10 H30 V40", {30, 40}}, {"m10 10 l10 0 h10 v30", {30, 40}},
      {"M0 0 10 0 10 10", {10, 10}},  // pairs after a move are lines
      {"M0 0 C 0 10 10 10 10 0", {10, 0}}, {"M0 0 c0 10 10 10 10 0 s10 -10 10 0", {20, 0}},
      {"M0 0 Q5 10 10 0 T20 0", {20, 0}},  {"M0 0 A5 5 0 0 1 10 0", {10, 0}},
      {"M0 0a5 5 0 0010 0", {10, 0}},  // flags that run into the next number
      {"M1e1,1E1 l-5-5", {5, 5}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto polys = levels::FlattenPath(c.d, 2.0f, error);
    ASSERT_TRUE(polys) << c.d << ": " << error;
    // None of these paths moves twice, so each must give a single polyline, whose last point is
    // the end of the path.
    ASSERT_EQ(polys->size(), 1u) << c.d;
    EXPECT_NEAR(polys->front().back().x, c.end.x, 1e-4f) << c.d;
    EXPECT_NEAR(polys->front().back().y, c.end.y, 1e-4f) << c.d;
  }
  // A half circle of radius 5 stays on its circle and bulges the way the sweep flag says.
  std::string error;
  // A chord of 10 with radius 5 puts the centre at (5, 0). With the sweep flag set the arc passes
  // through (5, -5), which is upwards on the page, as y grows downwards in SVG.
  auto arc = levels::FlattenPath("M0 0 A5 5 0 0 1 10 0", 1.0f, error);
  ASSERT_TRUE(arc);
  float lowest = 0.0f;
  for (ml::Vec2 p : arc->front()) {
    EXPECT_NEAR(ml::Distance(p, {5, 0}), 5.0f, 1e-3f);
    lowest = std::min(lowest, p.y);
  }
  // Looser than the circle check, because no flattened point has to fall exactly on the arc's
  // extreme.
  EXPECT_NEAR(lowest, -5.0f, 0.05f);

  // In order: a line before any move, half a coordinate pair, an unknown command, numbers after a
  // close, and an arc flag that is neither 0 nor 1.
  for (const char* bad : {"L 1 1", "M 1", "M 0 0 X 3", "M 0 0 Z 4 4", "M 0 0 A 1 1 0 2 0 3 3"}) {
    EXPECT_FALSE(levels::FlattenPath(bad, 2.0f, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(SvgGeometry, ComposesTransformLists) {
  std::string error;
  auto m = levels::ParseTransform("translate(10,20) rotate(90) scale(2)", error);
  ASSERT_TRUE(m) << error;
  // The list applies from right to left: scale takes (1, 0) to (2, 0), the rotation takes that to
  // (0, 2), and the translation to (10, 22). Applied from left to right the result would differ.
  ml::Vec2 p = m->Apply({1, 0});
  EXPECT_NEAR(p.x, 10.0f, 1e-4f);
  EXPECT_NEAR(p.y, 22.0f, 1e-4f);
  EXPECT_NEAR(m->MaxScale(), 2.0f, 1e-5f);
  // A half turn about (5, 5) takes the origin to (10, 10); about the origin it would stay where it
  // is.
  auto pivot = levels::ParseTransform("rotate(180 5 5)", error);
  ASSERT_TRUE(pivot);
  EXPECT_NEAR(pivot->Apply({0, 0}).x, 10.0f, 1e-4f);
  // An unclosed bracket and a matrix with three numbers instead of six are both refused.
  EXPECT_FALSE(levels::ParseTransform("translate(1", error));
  EXPECT_FALSE(levels::ParseTransform("matrix(1 2 3)", error));
}

}  // namespace

namespace {

TEST(LevelFile, RefusesPathologicalFilesQuicklyWithALine) {
  auto withPicture = [](const std::string& extra) {
    std::string text = Level();
    // 16 is the length of the picture group's opening tag, and replacing 0 characters inserts, so
    // the extra markup becomes the first child of the picture.
    text.replace(text.find("<g id=\"picture\">") + 16, 0, extra);
    return text;
  };
  std::string nested;
  for (int i = 0; i < 50000; ++i) nested += "<g>";
  for (int i = 0; i < 50000; ++i) nested += "</g>";
  std::string stops = "<defs><linearGradient id=\"many\" x1=\"0%\" x2=\"100%\">";
  for (int i = 0; i < 5000; ++i) stops += "<stop offset=\"50%\" stop-color=\"#fff\"/>";
  stops += "</linearGradient></defs>";
  std::string points = "<path d=\"M0 0";
  // Each segment adds two coordinates, so the path holds about 300000, well past the limit of
  // 200000.
  for (int i = 0; i < 150000; ++i) points += " L1 2";
  points += "\"/>";
  std::string thin = Level();
  // Only the viewBox changes: a height 100000 times the width, where the normal level has 1350 /
  // 1080 = 1.25.
  thin.replace(thin.find("0 0 1080 1350"), 13, "0 0 1 100000");
  const std::pair<std::string, const char*> cases[] = {
      {withPicture(nested), "elements nest more than 64 deep"},
      {withPicture(stops), "more than 2000 gradient stops"},
      {withPicture(points), "more than 200000 coordinates"},
      {thin, "its height must be 0.5 to 3 times its width"},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(Parse(text, error)) << expected;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    EXPECT_NE(error.find("007.svg: line "), std::string::npos) << error;
  }
}

TEST(SvgGeometry, HugeCurvesFlattenToABoundedNumberOfPoints) {
  // A curve of astronomic length: its step count is clamped before it becomes a whole number.
  std::string error;
  // 1e38 is close to the largest float, about 3.4e38, so squared lengths overflow to infinity, and
  // converting such a value to an integer is undefined in C++.
  auto flat =
      levels::FlattenPath("M 0 0 C 1e38 1e38 -1e38 1e38 0 0 A 1e38 1e38 0 1 1 5 5", 1.0f, error);
  ASSERT_TRUE(flat) << error;
  // Both curves belong to one subpath: the bound allows 4096 points for each of them and two more,
  // the starting point included.
  for (const auto& sub : *flat) EXPECT_LE(sub.size(), 2u * 4096u + 2u);
}

}  // namespace
