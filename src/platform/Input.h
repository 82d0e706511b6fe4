#pragma once
// The frame's input: touches with phases, the primary pointer and the keys pressed.
//
// Screen positions are pixels, x to the right and y up from the bottom-left corner. On a
// desktop the left mouse button is the first touch. Events arrive through
// Engine::PushEvent in window pixels (y down from the top-left) and are applied at the
// start of the next frame.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace ml {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       // screen pixels, y up
  Vec2 deltaPosition;  // since the previous frame
};

// Keys by name; letters and digits are their own characters.
enum class Key {
  Unknown,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};
Key KeyFromName(std::string_view name);  // "escape", "a", "5", "f1"; Unknown otherwise
std::string_view KeyName(Key key);

enum class PointerButton { Primary = 0, Secondary = 1, Middle = 2 };

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, Resize, Quit };
  Type type = Type::PointerMove;
  int pointerId = 0;  // 0 is the mouse / first finger
  PointerButton button = PointerButton::Primary;
  float x = 0.0f;  // window pixels from the top-left corner
  float y = 0.0f;
  Key key = Key::Unknown;
  int width = 0;  // Resize
  int height = 0;
};

// A press of a secondary or middle mouse button, for controls that tell buttons apart.
struct MouseButtonEvent {
  PointerButton button;
  bool down;
  Vec2 position;
};

class Input {
 public:
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }

  // The primary pointer: the first touch (the left mouse button on a desktop).
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerPressed() const { return pointerPressed_; }
  bool pointerReleased() const { return pointerReleased_; }
  Vec2 pointerPosition() const { return pointerPosition_; }

  bool GetKeyDown(Key key) const;
  // The back key (Escape on a desktop) was pressed this frame.
  bool backPressed() const { return GetKeyDown(Key::Escape); }
  const std::vector<MouseButtonEvent>& otherButtons() const { return otherButtons_; }

  // Applies one frame's events; `screenHeight` turns window y into y-up screen y.
  void BeginFrame(const std::vector<InputEvent>& events, int screenHeight);

 private:
  struct Pending {
    int fingerId;
    bool cancel;
  };
  Touch* Find(int fingerId);

  std::vector<Touch> touches_;
  std::vector<Pending> pendingEnds_;  // ends that arrived in the frame their touch began
  std::vector<Key> keysDown_;
  std::vector<MouseButtonEvent> otherButtons_;
  bool pointerHeld_ = false;
  bool pointerPressed_ = false;
  bool pointerReleased_ = false;
  Vec2 pointerPosition_;
};

}  // namespace ml
