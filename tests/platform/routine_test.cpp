// Routines: timed waits across frames of uneven length, ending with their owner, and the
// end-of-frame step after drawing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace {

using ml::Component;
using ml::EndOfFrame;
using ml::NextFrame;
using ml::Routine;
using ml::Wait;

// Records what its routines did in two lists: the order of steps in log, and the game time of each
// resumed wait in at, which lets a test check both sequence and timing.
struct Owner : Component {
  std::vector<std::string> log;
  std::vector<double> at;

  Routine Waits(float a, float b) {
    log.push_back("start");
    co_await Wait{a};
    at.push_back(engine().time().time);
    log.push_back("after a");
    co_await Wait{b};
    at.push_back(engine().time().time);
    log.push_back("after b");
  }
  // The body does not return by itself, so a drop in the running count must come from the owner
  // being hidden or destroyed.
  Routine Frames() {
    for (;;) {
      log.push_back("frame " + std::to_string(engine().time().frameCount));
      co_await NextFrame{};
    }
  }
  Routine AtEnd() {
    co_await EndOfFrame{};
    log.push_back("end of frame");
  }
  void Update() override { log.push_back("update"); }
};

class Routines : public ::testing::Test {
 protected:
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  ml::Engine& e = game.engine();
  // Members are built in the order declared: the game first, then the engine reference, then the
  // owner created through it.
  Owner* owner = e.CreateObject("owner")->AddComponent<Owner>();
};

TEST_F(Routines, StartRunsToTheFirstWaitAndTimedWaitsKeepTheirOvershoot) {
  // The body runs inside this call up to its first co_await, so "start" is logged before a frame
  // has been stepped.
  owner->StartRoutine(owner->Waits(0.5f, 0.5f));
  EXPECT_EQ(owner->log, (std::vector<std::string>{"start"}));
  // Uneven frames: 0.3 + 0.3 passes the first wait at 0.6; the second wait counts from 0.5,
  // so it is due at 1.0, not at 1.1.
  for (float dt : {0.3f, 0.3f, 0.3f, 0.1f, 0.05f}) e.Step(dt);
  // Game time goes 0.3, 0.6, 0.9, 1.0, 1.05. A second wait counted from 0.6 would be due at 1.1,
  // past the last frame, and only one entry would be here.
  ASSERT_EQ(owner->at.size(), 2u);
  EXPECT_NEAR(owner->at[0], 0.6, 1e-5);
  EXPECT_NEAR(owner->at[1], 1.0, 1e-5);
}

TEST_F(Routines, AWaitIsDueInTheFirstFrameWhoseTimeReachesIt) {
  owner->StartRoutine(owner->Waits(0.5f, 100.0f));
  // 29 frames make about 0.483 s, just short of 0.5; the second wait of 100 s keeps the list at
  // one entry afterwards.
  game.Step(29);
  EXPECT_TRUE(owner->at.empty());
  game.Step(1);  // 30 frames of 1/60 s
  EXPECT_EQ(owner->at.size(), 1u);
}

TEST_F(Routines, ScaledTimeStopsTimedWaits) {
  owner->StartRoutine(owner->Waits(0.1f, 0.1f));
  e.SetTimeScale(0.0f);
  game.Step(60);
  EXPECT_TRUE(owner->at.empty());
  e.SetTimeScale(1.0f);
  // Seven frames make about 0.117 s, enough for the first wait of 0.1 s but not for the second,
  // due at 0.2 s.
  game.Step(7);
  EXPECT_EQ(owner->at.size(), 1u);
}

TEST_F(Routines, HidingOrDestroyingTheOwnerEndsItsRoutines) {
  owner->StartRoutine(owner->Frames());
  game.Step(2);
  EXPECT_EQ(e.runningRoutines(), 1u);
  owner->gameObject().SetActive(false);
  // Hiding takes the routine off the count at once, with no step between; the destroyed owner
  // further down is checked after a step.
  EXPECT_EQ(e.runningRoutines(), 0u);
  owner->gameObject().SetActive(true);
  game.Step(3);
  EXPECT_EQ(e.runningRoutines(), 0u) << "a hidden routine does not come back";

  owner->StartRoutine(owner->Frames());
  e.Destroy(&owner->gameObject());
  game.Step();
  EXPECT_EQ(e.runningRoutines(), 0u);
}

TEST_F(Routines, ARoutineThatHidesItsOwnObjectEndsSafely) {
  struct SelfHider : Component {
    int resumed = 0;
    Routine Run() {
      co_await NextFrame{};
      ++resumed;
      // The object is hidden while its own routine is still on the stack. The body carries on to
      // the next co_await and is not resumed from there, so the count stays at 1.
      gameObject().SetActive(false);
      co_await NextFrame{};
      ++resumed;
    }
  };
  auto* h = e.CreateObject("hider")->AddComponent<SelfHider>();
  h->StartRoutine(h->Run());
  game.Step(3);
  EXPECT_EQ(h->resumed, 1);
  EXPECT_EQ(e.runningRoutines(), 0u);
}

TEST_F(Routines, NextFrameResumesAfterEveryFrameStepsAndEndOfFrameAfterDrawing) {
  game.Step();  // the owner's first-frame step
  owner->log.clear();
  owner->StartRoutine(owner->Frames());
  owner->StartRoutine(owner->AtEnd());
  game.Step();
  // Read after the step, so f is the frame just run. Frames logged f - 1 inside StartRoutine,
  // while AtEnd logs nothing until its first wait is over.
  const unsigned long long f = e.time().frameCount;
  EXPECT_EQ(owner->log, (std::vector<std::string>{"frame " + std::to_string(f - 1), "update",
                                                  "frame " + std::to_string(f), "end of frame"}));
}

}  // namespace
