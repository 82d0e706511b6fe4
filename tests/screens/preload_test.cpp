// The scenes a player goes to next have their pictures ready before they are needed: a level
// prepares the next level and home, home the level Play opens. The change into the next level
// then rasterises nothing, and the others rasterise only their small controls.

#include <gtest/gtest.h>

#include "rules/LevelNumbers.h"
#include "support/GameHarness.h"

namespace {

size_t Made(mltest::GameHarness& h) {
  return h.backend().device().pictureCache().made;
}

// Rasterisations in the first two frames of `to`, entered after `from` has been shown for
// `seconds`.
size_t MadeEntering(int from, int to, float seconds) {
  mltest::GameHarness h(from);
  h.StepSeconds(seconds);
  const size_t before = Made(h);
  h.engine().LoadSceneNow(to);
  h.Step(2);
  return Made(h) - before;
}

TEST(Preload, TheNextScenesPicturesAreReadyBeforeTheChange) {
  struct Case {
    const char* change;
    int from, to;
    size_t madeWhenReady;  // the controls' icons, made as the scene first draws them
  };
  const Case cases[] = {
      {"Next: level 1 -> level 2", rules::LevelBuildIndex(1), rules::LevelBuildIndex(2), 0},
      {"level 7 -> home", rules::LevelBuildIndex(7), rules::kHomeBuildIndex, 80},
      {"home -> the level Play opens", rules::kHomeBuildIndex, rules::LevelBuildIndex(1), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const size_t atOnce = MadeEntering(c.from, c.to, 0.1f);
    const size_t ready = MadeEntering(c.from, c.to, 3.0f);
    EXPECT_LT(ready, atOnce) << "left at once, nothing is ready yet";
    EXPECT_LE(ready, c.madeWhenReady);
  }
}

}  // namespace
