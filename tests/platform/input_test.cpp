// Input: the left mouse button as the first touch, phases, y-up positions from real SDL
// events, and replay files.

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Replay.h"
#include "support/GameHarness.h"

namespace {

// Sends mouse and key events through SDL's own queue and steps the harness one frame at a time to
// see what Input makes of them. Events have to be pushed before the step that is meant to take
// them in. Motion and button events live in different members of SDL's event union, so the helper
// fills one or the other by type, and a motion always carries the left button as held. The replay
// tests need no window: they parse text, then walk the frames with a cursor or compare the start
// of the error message.
void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event ev{};
  ev.type = type;
  if (type == SDL_MOUSEMOTION) {
    ev.motion.x = x;
    ev.motion.y = y;
    ev.motion.state = SDL_BUTTON_LMASK;
  } else {
    ev.button.x = x;
    ev.button.y = y;
    ev.button.button = button;
  }
  SDL_PushEvent(&ev);
}

TEST(Input, LeftMouseButtonIsTheFirstTouchWithPhasesAndYUp) {
  mltest::GameHarness game{mltest::HarnessOptions{.size = {540, 960}, .loadScene = false}};
  const ml::Input& in = game.engine().input();

  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 900);
  game.Step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, ml::TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).position, (ml::Vec2{100, 60}));  // 960 - 900
  EXPECT_TRUE(in.pointerPressed());

  // No event was pushed, so the held touch stays but turns Stationary.
  game.Step();
  EXPECT_EQ(in.GetTouch(0).phase, ml::TouchPhase::Stationary);
  EXPECT_TRUE(in.pointerHeld());

  PushMouse(SDL_MOUSEMOTION, 110, 880);
  game.Step();
  EXPECT_EQ(in.GetTouch(0).phase, ml::TouchPhase::Moved);
  // The window y fell from 900 to 880, so the y-up position rose from 60 to 80 and the delta is
  // +20.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (ml::Vec2{10, 20}));

  PushMouse(SDL_MOUSEBUTTONUP, 110, 880);
  game.Step();
  EXPECT_EQ(in.GetTouch(0).phase, ml::TouchPhase::Ended);
  EXPECT_TRUE(in.pointerReleased());
  // Ended lasts one frame; the touch is gone in the next.
  game.Step();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, APressAndReleaseInOneFrameStillShowBothPhases) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  const ml::Input& in = game.engine().input();
  // Both events are queued before a single step. The release is held back for the next frame, or a
  // quick tap would never show its Began phase.
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  PushMouse(SDL_MOUSEBUTTONUP, 10, 10);
  game.Step();
  EXPECT_EQ(in.GetTouch(0).phase, ml::TouchPhase::Began);
  game.Step();
  EXPECT_EQ(in.GetTouch(0).phase, ml::TouchPhase::Ended);
}

TEST(Input, OtherMouseButtonsAreNotTouchesAndKeysLastOneFrame) {
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  const ml::Input& in = game.engine().input();
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  game.Step();
  EXPECT_EQ(in.touchCount(), 0);
  ASSERT_EQ(in.otherButtons().size(), 1u);
  EXPECT_EQ(in.otherButtons()[0].button, ml::PointerButton::Secondary);
  EXPECT_TRUE(in.backPressed());
  game.Step();
  EXPECT_FALSE(in.backPressed());
}

// Every frame a replay plays, one entry per frame.
std::vector<ml::ReplayFrame> Frames(const ml::Replay& replay) {
  std::vector<ml::ReplayFrame> frames;
  // Next returns a frame and also moves on, so the loop has no step of its own. The cursor is used
  // instead of replay.frames because that list keeps a long wait as one entry, not one per frame.
  for (ml::ReplayCursor cursor(replay); !cursor.done();) frames.push_back(cursor.Next());
  return frames;
}

TEST(Replay, ParsesCommandsIntoFrames) {
  std::string error;
  auto r = ml::ParseReplay(
      "# a stroke\nsize 540 960\nstep 20\ndown 270 700\nmove 280 690  # moved\nwait 3\nup\nkey "
      "escape\n",
      "t.replay", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->size, (ml::Size{540, 960}));
  const auto frames = Frames(*r);
  // Down, move, three frames from "wait 3", up and key make seven; size and step add none. Index 2
  // is therefore the first waiting frame, 5 the release and 6 the key.
  ASSERT_EQ(frames.size(), 7u);
  EXPECT_EQ(r->frameCount, 7);
  EXPECT_FLOAT_EQ(frames[0].stepMs, 20.0f);
  EXPECT_EQ(frames[1].events[0].type, ml::InputEvent::Type::PointerMove);
  EXPECT_TRUE(frames[2].events.empty());
  EXPECT_EQ(frames[5].events[0].x, 280.0f);  // "up" releases where the pointer is
  EXPECT_EQ(frames[6].events[0].key, ml::Key::Escape);
}

TEST(Replay, HugeWaitsAreCountedNotStoredAndBoundedWithTheLine) {
  std::string error;
  std::string text;
  // Ten waits of 500,000 come to 5,000,000 frames, just under the limit of 5,184,000, yet take
  // only ten stored entries.
  for (int i = 0; i < 10; ++i) text += "wait 500000\n";
  auto r = ml::ParseReplay(text, "long.replay", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->frames.size(), 10u);
  EXPECT_EQ(r->frameCount, 5'000'000);

  text.clear();
  for (int i = 0; i < 10; ++i) text += "wait 10000000\n";
  EXPECT_FALSE(ml::ParseReplay(text, "huge.replay", error));
  // rfind with position 0 can match only at the start, so this tests that the message begins with
  // the text.
  EXPECT_EQ(error.rfind("huge.replay:1: 'wait' needs", 0), 0u) << error;
  EXPECT_FALSE(ml::ParseReplay("wait 5000000\nwait 184001\nup\n", "day.replay", error));
  EXPECT_EQ(error.rfind("day.replay:2: the replay asks for more than 5184000 frames", 0), 0u)
      << error;
}

TEST(Replay, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"down 1\n", "r.txt:1: 'down' needs x and y"},
      {"down 1 2\nsize 5 5\n", "r.txt:2: 'size' must come before"},
      {"\n\njump 3\n", "r.txt:3: unknown command 'jump'"},
      {"key hyper\n", "r.txt:1: unknown key 'hyper'"},
      {"wait -1\n", "r.txt:1: 'wait' needs a number"},
      {"step 0\n", "r.txt:1: 'step' needs a frame duration"},
      {"move nan 3\n", "r.txt:1: 'move' needs x and y"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ml::ParseReplay(c.text, "r.txt", error)) << c.text;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

TEST(Replay, RecorderOutputPlaysBackTheSameInput) {
  ml::ReplayRecorder rec({540, 960});
  ml::InputEvent down{ml::InputEvent::Type::PointerDown, 0, ml::PointerButton::Primary, 10, 20};
  ml::InputEvent move{ml::InputEvent::Type::PointerMove, 0, ml::PointerButton::Primary, 15, 25};
  rec.Frame({down}, 16.667f);
  // The two frames without events must survive the round trip as time passing, or the move would
  // not come back at index 3.
  rec.Frame({}, 16.667f);
  rec.Frame({}, 16.667f);
  rec.Frame({move}, 16.667f);
  std::string error;
  auto r = ml::ParseReplay(rec.Text(), "rec", error);
  ASSERT_TRUE(r) << error;
  const auto frames = Frames(*r);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[3].events[0].x, 15.0f);
}

}  // namespace
