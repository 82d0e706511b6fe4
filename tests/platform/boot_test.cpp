// The boot: every engine gets the same systems from it, owns them, and keeps them until its
// last object is gone.

#include <gtest/gtest.h>

#include <string>

#include "platform/Boot.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontRasterizer.h"
#include "platform/ui/UiSystems.h"
#include "support/GameHarness.h"

namespace {

template <class T>
bool Has(const ml::Engine& e) {
  return e.Get<T>() != nullptr;
}

TEST(Boot, OverABackendGivesTheEngineItsMediaUiAndAnimation) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  ml::Engine& e = game.engine();
  EXPECT_TRUE(Has<ml::TextSystem>(e) && e.Get<ml::TextSystem>()->rasterizer());
  EXPECT_TRUE(Has<ml::AudioSystem>(e));
  EXPECT_TRUE(Has<ml::CaptureSystem>(e) && e.Get<ml::CaptureSystem>()->media());
  EXPECT_TRUE(Has<ml::EventSystem>(e));
  EXPECT_TRUE(Has<ml::CanvasSystem>(e));
  EXPECT_TRUE(Has<ml::AnimationSystem>(e));
  EXPECT_EQ(e.device(), &game.backend().device());
  EXPECT_TRUE(e.scenes().Find(0)) << "the game's scene table is filled";
  // Looking a system up again, or through the lazy helpers, finds the same one.
  EXPECT_EQ(ml::ui::Install(e).events, e.Get<ml::EventSystem>());
  EXPECT_EQ(&ml::AnimationSystem::For(e), e.Get<ml::AnimationSystem>());
}

TEST(Boot, WithoutABackendRunsLogicOnAScreenSizeAlone) {
  ml::Engine e;
  ml::Boot(e, {.screen = {720, 1280}});
  EXPECT_EQ(e.device(), nullptr);
  EXPECT_EQ(e.screenSize().w, 720);
  EXPECT_EQ(e.screenSize().h, 1280);
  EXPECT_FALSE(Has<ml::TextSystem>(e) || Has<ml::AudioSystem>(e) || Has<ml::CaptureSystem>(e));
  EXPECT_TRUE(Has<ml::EventSystem>(e) && Has<ml::AnimationSystem>(e));
  e.Step(1.0f / 60.0f);
}

// A system that an object's destroy step reaches, as a sound stops when its object goes.
struct Counter : ml::EngineSystem {
  int* destroyedAfter = nullptr;
  ~Counter() override { ++*destroyedAfter; }
};
struct Reaches : ml::Component {
  bool* found = nullptr;
  void OnDestroy() override { *found = engine().Get<Counter>() != nullptr; }
};

TEST(Boot, SystemsOutliveTheObjectsOfTheirEngine) {
  bool found = false;
  int gone = 0;
  {
    ml::Engine e;
    e.Add<Counter>().destroyedAfter = &gone;
    e.DontDestroyOnLoad(e.CreateObject("survivor"));
    e.Find("survivor")->AddComponent<Reaches>()->found = &found;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(gone, 1);
}

TEST(Boot, TheOffscreenGameSaysItOpensNoLink) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  game.engine().OpenURL("https://example.org/store");
  EXPECT_TRUE(mltest::GameHarness::Logged(
      "Not opening https://example.org/store: the offscreen game has no browser"));
}

}  // namespace
