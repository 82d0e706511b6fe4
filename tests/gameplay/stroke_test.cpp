// Drawing a stroke and judging it, played on a level scene through touches: the stroke
// length, the movement threshold, the win bounds, checkpoints counted once and under a
// pop-up, the vibration of a lost stroke, strokes after a win, and a stroke that ends
// while a pop-up holds the game.

#include <gtest/gtest.h>

#include "screens/LevelPlayer.h"

#include "gameplay/DrawLine.h"
#include "gameplay/LevelFixture.h"
#include "gameplay/LineDestroy.h"
#include "gameplay/MissFeedback.h"
#include "platform/Camera.h"
#include "platform/LineRenderer.h"
#include "platform/services/Vibration.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "rules/StrokeLength.h"

namespace {

using fixture::Collector;

class Stroke : public ::testing::Test {
 protected:
  void SetUp() override { ml::VibrationService::SetCurrent(&vibration); }
  void TearDown() override { ml::VibrationService::SetCurrent(nullptr); }

  // Presses at `from` and makes `moves` equal movements to `to`, one a frame (not released).
  void Drag(ml::Vec2 from, ml::Vec2 to, int moves) {
    ml::Vec2 a = h.WorldToWindow(from), b = h.WorldToWindow(to);
    h.Down(a.x, a.y);
    for (int i = 1; i <= moves; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(moves);
      h.Move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
  }
  // A tap of a second finger (the drawing finger stays down).
  void SecondFinger(ml::Vec2 screen) {
    for (auto type : {ml::InputEvent::Type::PointerDown, ml::InputEvent::Type::PointerUp}) {
      h.engine().PushEvent({type, 1, ml::PointerButton::Primary, screen.x, h.size().h - screen.y});
      h.Step();
    }
  }
  bool Won() { return Collector(h).IsChange; }
  int LinesOnScreen() {
    int n = 0;
    for (auto* l : h.engine().FindAll<ml::LineRenderer>())
      if (l->gameObject().name == "Line(Clone)") ++n;
    return n;
  }

  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  ml::RecordingVibration vibration;
};

// World units for n recorded positions and half a step more (clear of a step's boundary).
float Steps(float n) {
  return (n + 0.5f) * rules::kStrokeStep;
}

TEST_F(Stroke, LengthIsHalfThePositionsRecordedAStepApartWhateverTheMoves) {
  fixture::Boot(h, 5);
  for (auto [steps, length] : {std::pair{7, 3}, {8, 4}, {9, 4}})
    for (int moves : {1, 3, 40}) {
      // Away from the checkpoints, so every stroke is a short lost one.
      Drag({-1.5f, 1.5f}, {-1.5f + Steps(steps), 1.5f}, moves);
      EXPECT_EQ(Collector(h).lineLength, length) << steps << " steps in " << moves << " moves";
      h.Up();
      EXPECT_EQ(Collector(h).lineLength, 0) << "cleared by the judgment";
    }
}

TEST_F(Stroke, TheInkFollowsEveryMovementWhileOnlyPositionsAStepApartCount) {
  fixture::Boot(h, 5);
  auto* drawer = h.Find("DrawLine")->GetComponent<gameplay::DrawLine>();
  ml::Vec2 at = h.WorldToWindow({0.0f, 1.5f});
  h.Down(at.x, at.y);
  // The ink's first point is the finger-down point; it counts for nothing.
  ASSERT_EQ(drawer->lineRenderer->positionCount(), 1);
  EXPECT_NEAR(drawer->lineRenderer->GetPosition(0).y, 1.5f, 1e-3f);
  constexpr float kPx = 135.0f;  // pixels a world unit on the harness's screen
  auto tipX = [&] {
    return drawer->lineRenderer->GetPosition(drawer->lineRenderer->positionCount() - 1).x;
  };
  // Under a thousandth of a unit: nothing at all.
  h.Move(at.x + 0.0009f * kPx, at.y);
  EXPECT_EQ(drawer->lineRenderer->positionCount(), 1);
  // Within a step: the ink's tip follows the finger, the length stays 0.
  h.Move(at.x + Steps(0) * kPx, at.y);
  EXPECT_EQ(drawer->lineRenderer->positionCount(), 2);
  EXPECT_NEAR(tipX(), Steps(0), 1e-3f);
  h.Step(5);  // a finger held still
  EXPECT_EQ(drawer->lineRenderer->positionCount(), 2);
  // One quick movement 4.5 steps on fills in the four positions on its way.
  h.Move(at.x + Steps(4) * kPx, at.y);
  EXPECT_EQ(drawer->lineRenderer->positionCount(), 1 + 4 + 1) << "down point, four, the tip";
  EXPECT_NEAR(drawer->lineRenderer->GetPosition(2).x, 2 * rules::kStrokeStep, 1e-3f);
  EXPECT_NEAR(tipX(), Steps(4), 1e-3f);
  EXPECT_EQ(Collector(h).lineLength, 2);
  h.Up();
}

TEST(StrokeLength, TheSameStrokeMeasuresTheSameAtAnySpeedRateAndRest) {
  // Across the fixture's first two checkpoints: 2 units, 120 positions, length 60. When
  // the length counted frames, a slow finger, a fast display or a rest ran over the budget,
  // and a quick scribble cost almost nothing.
  for (float speed : {0.5f, 1.5f, 5.0f})
    for (int hz : {60, 120, 144})
      for (bool rest : {false, true}) {
        mltest::GameHarness g{mltest::HarnessOptions{.loadScene = false}};
        fixture::Boot(g, 5);
        const float dt = 1.0f / static_cast<float>(hz);
        auto pointer = [&](ml::InputEvent::Type type, ml::Vec2 world, float jitterPx = 0.0f) {
          ml::Vec2 w = g.WorldToWindow(world);
          g.engine().PushEvent({type, 0, ml::PointerButton::Primary, w.x + jitterPx, w.y});
          g.Step(1, dt);
        };
        const int moves = static_cast<int>(2.0f / speed * static_cast<float>(hz));
        auto at = [&](int i) {
          return ml::Vec2{-1.4f + 2.0f * static_cast<float>(i) / static_cast<float>(moves), 0.0f};
        };
        pointer(ml::InputEvent::Type::PointerDown, at(0));
        for (int i = 1; i <= moves; ++i) {
          pointer(ml::InputEvent::Type::PointerMove, at(i));
          if (rest && i == moves / 2)  // 3 s still, as a touch screen reports it: +-1 pixel
            for (int k = 0; k < 3 * hz; ++k)
              pointer(ml::InputEvent::Type::PointerMove, at(i), k % 2 ? 1.0f : -1.0f);
        }
        const std::string what =
            fmt::format("{} units/s at {} Hz{}", speed, hz, rest ? ", rest" : "");
        EXPECT_NEAR(Collector(g).lineLength, 60, 1) << what;
        pointer(ml::InputEvent::Type::PointerUp, at(moves));
        EXPECT_TRUE(Collector(g).IsChange) << what;
      }
}

TEST(StrokeLength, AMovementEndingExactlyAStepAwayDoesNotStopTheCount) {
  // Positions a level checker's careful stroke reported, to the bit: the second movement ends
  // exactly a step from the last recorded position, where rounding put the next walk's start
  // a hair outside the step's circle. The count then stopped for the rest of the stroke (a
  // 3-unit stroke measured 1), so a long stroke could pass any budget.
  const ml::Vec2 moves[] = {{-0x1.0b60b6p+0f, -0x1.8c537p-1f},  {-0x1.05166p+0f, -0x1.89f796p-1f},
                            {-0x1.fd9812p-1f, -0x1.879bacp-1f}, {-0x1.f10364p-1f, -0x1.853fd2p-1f},
                            {-0x1.e46ebap-1f, -0x1.82e3eap-1f}, {-0x1.d7da0cp-1f, -0x1.80881p-1f},
                            {-0x1.cb455cp-1f, -0x1.7e2c36p-1f}, {-0x1.beb0aep-1f, -0x1.7bd04cp-1f},
                            {-0x1.b21c04p-1f, -0x1.797462p-1f}, {-0x1.a5875ap-1f, -0x1.771888p-1f}};
  rules::StrokeSampler sampler;
  sampler.Begin(moves[0]);
  std::vector<ml::Vec2> recorded;
  float walked = 0.0f;
  for (size_t i = 1; i < std::size(moves); ++i) {
    sampler.MoveTo(moves[i], recorded);
    walked += ml::Distance(moves[i - 1], moves[i]);
  }
  const int expected = static_cast<int>(walked / rules::kStrokeStep);
  EXPECT_NEAR(sampler.recordedCount(), expected, 1) << "over " << walked << " units";
  for (size_t i = 1; i < recorded.size(); ++i)
    EXPECT_NEAR(ml::Distance(recorded[i - 1], recorded[i]), rules::kStrokeStep, 1e-4f);
}

// The rule itself (both bounds inclusive, checkpoints and length) is tested as a function in
// tests/rules/judging_test.cpp; here a drawn stroke meets the budget at its bound, and a stroke
// through two of the three checkpoints loses.
TEST(StrokeJudgment, BudgetAndCheckpointCountAreInclusiveBounds) {
  // Through the first two checkpoints at -1 and 0 (the third at +1 is out of reach).
  struct Case {
    int pointsToCollect, budget, moves;  // moves: positions recorded
    bool wins;
  };
  // 1.1 units record 66 positions: length 33; 67 positions also give 33, 68 give 34.
  const Case cases[] = {
      {2, 33, 66, true},   // length 33 of 33
      {2, 33, 67, true},   // length 33 (67 / 2)
      {2, 33, 68, false},  // length 34
      {3, 80, 66, false},  // two of three checkpoints
  };
  for (const Case& c : cases) {
    mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
    fixture::Boot(game, 5, {c.pointsToCollect, c.budget});
    ml::Vec2 a = game.WorldToWindow({-1.05f, 0.0f});
    ml::Vec2 b = game.WorldToWindow({-1.05f + Steps(static_cast<float>(c.moves)), 0.0f});
    game.Drag(a, b, 40);
    EXPECT_EQ(Collector(game).IsChange, c.wins)
        << c.pointsToCollect << " to collect, budget " << c.budget << ", " << c.moves << " moves";
  }
}

TEST_F(Stroke, ACheckpointPassedTwiceCountsOnce) {
  fixture::Boot(h, 5);
  // Back and forth over the middle checkpoint only.
  Drag({-0.4f, 0.0f}, {0.4f, 0.0f}, 20);
  for (int i = 1; i <= 20; ++i)
    h.Move(h.WorldToWindow({0.4f - 0.04f * i, 0.0f}).x, h.WorldToWindow({0, 0}).y);
  EXPECT_EQ(Collector(h).pointsAdded, 1);
  h.Up();
  EXPECT_FALSE(Won());
  EXPECT_EQ(Collector(h).pointsAdded, 0);
}

TEST_F(Stroke, AStrokeThroughTheSharedPartOfTwoCheckpointsMarksBoth) {
  // Two circles of 0.3 units whose centres are 0.2 apart, the first drawn under the second;
  // a short stroke between the centres never leaves the part they share.
  fixture::Boot(
      h, 5,
      {.pointsToCollect = 2,
       .checkpoints = R"(<circle cx="513" cy="675" r="81"/><circle cx="567" cy="675" r="81"/>)"});
  Drag({0.0f, -0.2f}, {0.0f, 0.2f}, 10);
  EXPECT_EQ(Collector(h).pointsAdded, 2);
  h.Up();
  EXPECT_TRUE(Won());
}

TEST_F(Stroke, ALostStrokeVibratesOnlyWhenLongerThanThree) {
  fixture::Boot(h, 5);
  Drag({-1.5f, 1.5f}, {-1.5f + Steps(7), 1.5f}, 7);  // length 3
  h.Up();
  EXPECT_TRUE(vibration.requests.empty());
  Drag({-1.5f, 1.5f}, {-1.5f + Steps(8), 1.5f}, 8);  // length 4
  h.Up();
  EXPECT_EQ(vibration.requests, std::vector<int>{30});
  // With the vibration setting off, nothing.
  persistence::PlayerSettings::SetVibrate(false);
  Drag({-1.5f, 1.5f}, {1.5f, 1.5f}, 20);
  h.Up();
  EXPECT_EQ(vibration.requests.size(), 1u);
}

TEST_F(Stroke, AfterAWinStrokesDrawNothing) {
  fixture::Boot(h, 5);
  fixture::DrawSolution(h);
  ASSERT_TRUE(Won());
  h.Step();
  EXPECT_EQ(LinesOnScreen(), 0);
  EXPECT_FALSE(h.Shown("pointsParent")) << "the checkpoints go with their parent";
  Drag({-1.5f, 1.5f}, {1.5f, 1.5f}, 20);
  EXPECT_EQ(LinesOnScreen(), 0);
  h.Up();
  EXPECT_TRUE(vibration.requests.empty()) << "no second judgment";
}

TEST_F(Stroke, AStrokeEndingUnderAPopUpStaysUntilTheNextTouchEnds) {
  fixture::Boot(h, 5);
  Drag({-1.5f, 1.5f}, {0.0f, 1.5f}, 20);
  // A second finger taps the hint with no coins: the no-money pop-up holds the game.
  SecondFinger(*h.ScreenPointOf("HintButton"));
  h.StepSeconds(0.1f);  // the hint acts a tenth after the press
  ASSERT_TRUE(h.Shown("PopUpNoMoney"));
  h.Up();
  EXPECT_EQ(LinesOnScreen(), 1) << "not judged, not removed";
  EXPECT_TRUE(vibration.requests.empty());
  // The tap that closes the pop-up ends after the game resumed: it is judged, with the
  // length the held stroke left, and takes the old line with it.
  ASSERT_TRUE(h.TapObject("Canvas/PopUpNoMoney/Card/Close"));
  EXPECT_EQ(LinesOnScreen(), 0);
  EXPECT_EQ(vibration.requests, std::vector<int>{30});
  EXPECT_EQ(Collector(h).lineLength, 0);
}

TEST_F(Stroke, ALineLeftUnderAPopUpGoesWhenTheNextStrokeBegins) {
  fixture::Boot(h, 5);
  Drag({-1.5f, 1.5f}, {0.0f, 1.5f}, 20);
  SecondFinger(*h.ScreenPointOf("HintButton"));
  ASSERT_TRUE(h.WaitUntilShown("PopUpNoMoney", 0.5f));
  h.Up();
  ASSERT_EQ(LinesOnScreen(), 1);
  // The back key closes the pop-up: no touch ends to take the old line away.
  h.Key(ml::Key::Escape);
  ASSERT_FALSE(h.Shown("PopUpNoMoney"));
  EXPECT_EQ(LinesOnScreen(), 1);
  Drag({-1.5f, -1.5f}, {0.0f, -1.5f}, 10);
  EXPECT_EQ(LinesOnScreen(), 1) << "only the new stroke's line";
  h.Up();
  EXPECT_EQ(LinesOnScreen(), 0);
}

TEST_F(Stroke, AnEraserRemovesTheLineOfTheStrokeInProgress) {
  fixture::Boot(h, 5);
  // The level screen carries none; a screen may put one on any control.
  ml::RectTransform* eraser =
      ml::AddBox(h.Find("Canvas"), "TestEraser", {.at = {0, -300}, .size = {200, 200}});
  ml::AddImage(&eraser->gameObject(), {}, ml::Color{1, 1, 1, 1});
  eraser->gameObject().AddComponent<gameplay::LineDestroy>()->drawer =
      h.Find("DrawLine")->GetComponent<gameplay::DrawLine>();
  h.Step();
  Drag({-1.5f, 1.5f}, {0.0f, 1.5f}, 20);
  ASSERT_EQ(LinesOnScreen(), 1);
  SecondFinger(*h.ScreenPointOf("TestEraser"));
  EXPECT_EQ(LinesOnScreen(), 0);
  // The stroke is still judged when it ends.
  h.Up();
  EXPECT_EQ(vibration.requests, std::vector<int>{30});
}

TEST_F(Stroke, CheckpointsMarkedUnderAPopUpCountTowardsTheNextJudgment) {
  fixture::Boot(h, 5);
  ASSERT_TRUE(h.TapObject("HintButton"));
  h.StepSeconds(0.1f);  // the hint acts a tenth after the press
  ASSERT_TRUE(h.Shown("PopUpNoMoney"));
  // Across two checkpoints under the pop-up's veil: marked, but no line is drawn.
  Drag({-1.2f, 0.0f}, {0.2f, 0.0f}, 30);
  EXPECT_EQ(Collector(h).pointsAdded, 2);
  EXPECT_EQ(Collector(h).lineLength, 0);
  h.Up();
  ASSERT_TRUE(h.TapObject("Canvas/PopUpNoMoney/Card/Close"));
  // A tap now: length 0, two marks: a win.
  ml::Vec2 p = h.WorldToWindow({0.0f, 1.5f});
  h.Tap(p.x, p.y);
  EXPECT_TRUE(Won());
}

TEST_F(Stroke, MovesOverAControlRecordNothingAndLiftingThereStillJudges) {
  fixture::Boot(h, 5);
  Drag({-1.5f, 1.5f}, {-1.5f + Steps(10), 1.5f}, 10);  // length 5
  auto* drawer = h.Find("DrawLine")->GetComponent<gameplay::DrawLine>();
  const int recorded = drawer->lineRenderer->positionCount();
  ml::Vec2 hint = *h.ScreenPointOf("HintButton");
  const float y = static_cast<float>(h.size().h) - hint.y;
  for (float dx : {0.0f, 4.0f, 8.0f}) h.Move(hint.x + dx, y);
  EXPECT_EQ(drawer->lineRenderer->positionCount(), recorded);
  EXPECT_EQ(Collector(h).lineLength, 5);
  h.Up();
  EXPECT_EQ(vibration.requests, std::vector<int>{30}) << "judged as a lost stroke of length 5";
  EXPECT_EQ(LinesOnScreen(), 0);
}

TEST(StrokeJudgment, WithNothingToCollectATapWins) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  fixture::Boot(h, 5, {.pointsToCollect = 0});
  ml::Vec2 p = h.WorldToWindow({0.0f, 1.5f});
  h.Tap(p.x, p.y);
  EXPECT_TRUE(Collector(h).IsChange);
}

TEST(StrokeCamera, ShowsFourWorldUnitsAcrossAnyScreen) {
  mltest::GameHarness h{mltest::HarnessOptions{.size = {1080, 1920}, .loadScene = false}};
  fixture::Boot(h, 5);
  EXPECT_NEAR(h.engine().mainCamera()->orthographicSize, 4.0f / 1080.0f * 0.5f * 1920.0f, 1e-4f);
}

TEST(LevelPlayer, ResamplesAVeryLongSegmentToAnEndInWholeSteps) {
  // A float position stepped by 0.025 stops growing near 2^19 and would never reach 1e7.
  const auto points = scenes::LevelPlayer::Resample({{0, 0}, {1e7f, 0}}, 0.025f);
  EXPECT_LE(points.size(), 2'000'002u);
  EXPECT_EQ(points.back().x, 1e7f);
  const auto short_ = scenes::LevelPlayer::Resample({{0, 0}, {1, 0}, {1, 1}}, 0.25f);
  ASSERT_EQ(short_.size(), 9u);
  EXPECT_FLOAT_EQ(short_[4].x, 1.0f);
  EXPECT_FLOAT_EQ(short_[5].y, 0.25f);
}

}  // namespace

namespace {

TEST(StrokeMiss, ALostStrokeSaysWhyAndFadesAndATapOrAWinSaysNothing) {
  struct Case {
    const char* what;
    std::vector<ml::Vec2> stroke;  // world points
    const char* word;              // "" for nothing shown
  };
  // The fixture's checkpoints sit at x -1, 0 and 1 on y 0; its budget is 100.
  std::vector<ml::Vec2> zigzag;
  for (int i = 0; i < 5; ++i) zigzag.push_back({i % 2 ? 1.5f : -1.5f, 0.0f});
  const Case cases[] = {
      {"above the checkpoints", {{-1.5f, 1.0f}, {1.5f, 1.0f}}, "Missed a spot"},
      {"back and forth over them", zigzag, "Too long"},
      {"a tap", {{0.0f, 1.0f}}, ""},
      {"the solution", {{-1.5f, 0.0f}, {1.5f, 0.0f}}, ""},
  };
  for (const Case& c : cases) {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    fixture::Boot(h, 5);
    h.Stroke(c.stroke);
    auto* feedback = h.Find("DrawLine")->GetComponent<gameplay::MissFeedback>();
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->word(), c.word) << c.what;
    ml::GameObject* copy = h.Find("MissedStroke");
    EXPECT_EQ(copy != nullptr, *c.word != '\0') << c.what;
    if (copy) {
      // The ink of the lost stroke, from where the finger went down, in a warm red.
      auto* line = copy->GetComponent<ml::LineRenderer>();
      EXPECT_NEAR(line->GetPosition(0).x, c.stroke.front().x, 0.02f) << c.what;
      EXPECT_GT(line->color.r, line->color.b) << c.what;
      h.StepSeconds(1.2f);
      EXPECT_EQ(h.Find("MissedStroke"), nullptr) << c.what << ": it fades away";
      EXPECT_EQ(feedback->word(), "") << c.what;
    }
  }
}

}  // namespace

namespace {

// "Missed a spot" stands above the finger unless a character's face is there: then it goes to
// the nearest place around the finger that is clear of every face.
TEST(StrokeMiss, TheWordKeepsOffTheCharactersFaces) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  fixture::Boot(h, 5);
  // Leo's face in the fixture: a small circle at world (1.185, -1.02), with its margin.
  const ml::Camera* cam = h.engine().mainCamera();
  const ml::Vec2 faceMin = cam->WorldToScreenPoint({1.185f - 0.14f, -1.02f - 0.14f});
  const ml::Vec2 faceMax = cam->WorldToScreenPoint({1.185f + 0.14f, -1.02f + 0.14f});
  struct Case {
    const char* what;
    ml::Vec2 lift;
    bool above;  // the word stays right above the finger
  };
  const Case cases[] = {{"under the face", {1.185f, -1.45f}, false},
                        {"far from it", {-1.0f, 1.0f}, true}};
  for (const Case& c : cases) {
    h.Stroke({{c.lift.x - 1.0f, c.lift.y - 0.2f}, c.lift});
    auto* word = h.Find("MissText");
    ASSERT_TRUE(word) << c.what;
    const ml::Rect r = word->GetComponent<ml::RectTransform>()->screenBounds();
    // The letters fill about 440 x 76 of the word's 520 x 90 canvas units.
    const ml::Vec2 mid{r.x + r.w / 2, r.y + r.h / 2};
    const ml::Vec2 half{r.w * 440.0f / 520.0f / 2, r.h * 76.0f / 90.0f / 2};
    const bool overlaps = mid.x - half.x < faceMax.x && faceMin.x < mid.x + half.x &&
                          mid.y - half.y < faceMax.y && faceMin.y < mid.y + half.y;
    EXPECT_FALSE(overlaps) << c.what;
    const ml::Vec2 finger = cam->WorldToScreenPoint(c.lift);
    EXPECT_EQ(std::abs(mid.x - finger.x) < 1.0f && mid.y > finger.y, c.above) << c.what;
    h.StepSeconds(1.2f);
  }
}

}  // namespace
