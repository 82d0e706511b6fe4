// The win and its celebration, played through touches: coins and records on a first win,
// the timings of the next-level control and the rating prompt, the tick's sound, the
// characters' reaction and the level number.

#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/Prefs.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace {

using fixture::Save;

bool Has(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Steps until `name` is shown; the seconds that took, or -1 within `limit`.
float SecondsUntilShown(mltest::GameHarness& h, std::string_view name, float limit = 3.0f) {
  // The check comes before each step, so an object already on screen gives 0, and a limit of 3.0
  // looks at frames 0 to 180. The search moves the game on: a caller that gets -1 has also let the
  // whole limit pass.
  for (int frame = 0; frame <= static_cast<int>(limit * 60.0f); ++frame) {
    if (h.Shown(name)) return static_cast<float>(frame) / 60.0f;
    h.Step();
  }
  return -1.0f;
}

// Build index 6 is level 5, and playableLevelList holds build indexes. The save starts with only 1
// in it, so this win is the first for 6.
TEST(Completion, FirstWinOfLevelFiveGivesTenCoinsAndTheWatchVideoSuggestionOnce) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  h.WriteSave({.savedInt = 0, .savedList = {1}});
  fixture::Boot(h, 6);
  fixture::DrawSolution(h);
  EXPECT_EQ(Save().coins, 10);
  EXPECT_TRUE(Has(Save().playableLevelList, 6));
  EXPECT_TRUE(h.Shown("coin10"));
  EXPECT_TRUE(h.Logged("Ta Daaa !! Game Win"));
  EXPECT_NEAR(SecondsUntilShown(h, "PopUpWatchAds"), 1.5f, 0.05f);
  ASSERT_TRUE(h.TapObject("Canvas/PopUpWatchAds/Card/NoThanks"));
  EXPECT_FALSE(h.Shown("PopUpWatchAds"));
  EXPECT_FALSE(h.Shown("PopUpCompleteChapter")) << "level 5 ends no chapter";

  // The same level won again: saved, celebrated, but no coins and no suggestion.
  h.engine().LoadSceneNow(6);
  // Two frames, as Boot gives after a load. The harness is the same one, so the save still has 6
  // in its list and the 10 coins.
  h.Step(2);
  fixture::DrawSolution(h);
  EXPECT_EQ(Save().coins, 10);
  EXPECT_EQ(std::count(Save().playableLevelList.begin(), Save().playableLevelList.end(), 6), 1);
  EXPECT_FALSE(h.Shown("coin10"));
  // A negative result means the suggestion stayed away for 2.5 seconds, well past the 1.5 it took
  // after the first win. Those seconds also cover the wait for NextLevel checked below.
  EXPECT_LT(SecondsUntilShown(h, "PopUpWatchAds", 2.5f), 0.0f);
  EXPECT_TRUE(h.Shown("NextLevel"));
}

TEST(Completion, NextLevelAndRatingPromptTimingsByBuildIndex) {
  struct Case {
    int buildIndex;
    bool rated;
    float nextAfter;  // seconds from the win
    bool rating;
  };
  // Build indexes 6 and 11 hold the next-level control back for 2.0 seconds, the others for 0.8.
  // Index 7 is played twice, with only the Rated key differing.
  const Case cases[] = {
      {5, false, 0.8f, false}, {6, false, 2.0f, false},  {7, false, 0.8f, true},
      {7, true, 0.8f, false},  {8, false, 0.8f, false},  {23, false, 0.8f, true},
      {33, false, 0.8f, true}, {11, false, 2.0f, false},
  };
  for (const Case& c : cases) {
    // A new harness for each case: 23 and 33 expect the rating prompt although the case for 7
    // before them stored Rated, so that key must not carry over.
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    if (c.rated) ml::Prefs::SetInt("Rated", 0);  // present, whatever its value
    fixture::Boot(h, c.buildIndex);
    fixture::DrawSolution(h);
    EXPECT_TRUE(h.Shown("HitEffect")) << c.buildIndex;
    EXPECT_FALSE(h.Shown("HintButton")) << c.buildIndex;
    EXPECT_FALSE(h.Shown("CoinVideoButton")) << c.buildIndex;
    float rateAt = -1.0f, nextAt = -1.0f;
    // Ends at the first frame that shows NextLevel, or after 150 frames (2.5 seconds). The prompt
    // is looked for first in each frame, so one due at 0.5 is caught before the control at 0.8
    // stops the loop. Either time stays -1 if its object never appears.
    for (int frame = 0; frame <= 150 && nextAt < 0.0f; ++frame) {
      if (rateAt < 0.0f && h.Shown("rateUs")) rateAt = static_cast<float>(frame) / 60.0f;
      if (h.Shown("NextLevel")) nextAt = static_cast<float>(frame) / 60.0f;
      h.Step();
    }
    EXPECT_NEAR(nextAt, c.nextAfter, 0.04f) << "build index " << c.buildIndex;
    if (c.rating)
      EXPECT_NEAR(rateAt, 0.5f, 0.04f) << "build index " << c.buildIndex;
    else
      EXPECT_LT(rateAt, 0.0f) << "build index " << c.buildIndex;
  }
}

TEST(Completion, TheTickSoundsAndTheWinSoundPlaysOnlyWithSoundOn) {
  for (bool sound : {true, false}) {
    mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
    persistence::PlayerSettings::SetSound(sound);
    fixture::Boot(h, 5);
    fixture::DrawSolution(h);
    EXPECT_EQ(h.Shown("Ting"), sound);
    h.StepSeconds(0.6f);
    ASSERT_TRUE(h.Shown("tick")) << "the tick mark is shown either way";
    EXPECT_TRUE(h.Shown("FinalEffect"));
    // Counting plays, rather than asking whether it is playing, also catches a tick that sounds
    // twice.
    EXPECT_EQ(h.Find("tick")->GetComponent<ml::AudioSource>()->playCount(), sound ? 1 : 0);
  }
}

TEST(Completion, TheCharactersReactAndTheLevelNumberIsShown) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  fixture::Boot(h, 2);
  // The level number is the build index less one.
  EXPECT_EQ(h.Find("GameManager")->GetComponent<gameplay::GameManager>()->levelNo, 1);
  EXPECT_EQ(h.Find("LevelNumber")->GetComponent<ml::Text>()->text, "1");
  auto* leo = h.Find("maleAnim")->GetComponent<ml::Animator>();
  EXPECT_EQ(leo->currentState(), "Idle");
  fixture::DrawSolution(h);
  h.Step();
  EXPECT_EQ(leo->currentState(), "Done");
  h.StepSeconds(2.0f);
  // Idle turns to Done within a frame of the win and has moved on to Happy two seconds later.
  EXPECT_EQ(leo->currentState(), "Happy");
}

TEST(Completion, MotionLayersAreDrawnFromTheStartOrFromTheWinAndMoveOnlyAfterIt) {
  mltest::GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  fixture::Level level;
  // The kite rises 54 user units (0.2 world units); the fish, shown from the win, tugs.
  level.extra =
      R"(<g id="win-kite" motion="rise" amount="54"><rect x="100" y="100" width="80" height="80" fill="#f90"/></g>
  <g id="win-fish" motion="swing" show="win" pivot="700 1020" amount="30" delay="0.5"><rect x="700" y="1000" width="80" height="40" fill="#f90"/></g>)";
  fixture::Boot(h, 2, level);
  // Reads the renderer, since a layer waiting for the win is already in the scene and has a
  // position, only undrawn.
  auto drawn = [&](const char* name) {
    return h.Find(name)->GetComponent<ml::SpriteRenderer>()->enabled();
  };
  auto at = [&](const char* name) { return h.Find(name)->transform().position().xy(); };
  const ml::Vec2 kite = at("win-kite"), fish = at("win-fish");
  EXPECT_TRUE(drawn("win-kite"));
  EXPECT_FALSE(drawn("win-fish"));
  h.StepSeconds(1.0f);
  EXPECT_EQ(at("win-kite"), kite) << "nothing moves before the win";

  fixture::DrawSolution(h);
  h.Step();
  EXPECT_TRUE(drawn("win-fish"));
  // Where the file draws it: the fish's middle is at user units (740, 1020).
  EXPECT_NEAR(fish.x, (740.0f - 540.0f) / 270.0f, 0.02f);
  // User units count y downwards and the world upwards, so y is subtracted the other way round:
  // (675 - 1020) / 270 is about -1.28.
  EXPECT_NEAR(fish.y, (675.0f - 1020.0f) / 270.0f, 0.02f);
  // With the single step above this is about 0.42 seconds, still inside the fish's delay of 0.5.
  h.StepSeconds(0.4f);
  EXPECT_EQ(at("win-fish"), fish) << "the fish waits for its delay";
  h.StepSeconds(2.0f);
  // 54 user units at 270 to a world unit make 0.2.
  EXPECT_NEAR(at("win-kite").y - kite.y, 0.2f, 0.05f) << "the kite has risen";
  EXPECT_NEAR(at("win-kite").x, kite.x, 1e-4f);
  // Swinging about its left end: its middle stays 40 user units from the pivot.
  const ml::Vec2 pivot{(700.0f - 540.0f) / 270.0f, (675.0f - 1020.0f) / 270.0f};
  // Distance from the pivot is the same at every angle, so the check does not depend on where in
  // the swing the clock stops.
  EXPECT_NEAR(ml::Distance(at("win-fish"), pivot), 40.0f / 270.0f, 0.01f);
}

}  // namespace
