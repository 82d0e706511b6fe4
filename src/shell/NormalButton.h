#pragma once
// Press buttons: controls that take a press when the pointer goes down on them, run their
// click actions a moment later and then ignore presses for a while, so that a fast double
// tap cannot run the actions twice.
//
//   time   pointer                NormalButton
//   0      goes down (primary)    press taken, blocked (an AnimateButton fires "Pressed")
//   0.1    -                      onClick runs once (releasing or leaving does not cancel it)
//   0.3    -                      free again; presses in between were dropped, not queued
// A secondary or middle press does nothing and does not block. A hidden or switched-off
// button takes no press, but a press still blocks it for the 0.3 s.
//
// Hiding the button ends its routines: a pending click is dropped, and the block is also
// kept as the time it ends, so a button hidden by its own click action and shown again
// takes presses once 0.3 s have passed since the press that blocked it.
//
// A button inside a scroll view (a drag handler above it may take the pointer) cannot know
// at the press whether the finger taps or swipes: it takes the press when the pointer goes
// up on it without a drag (a click), so a swipe that starts on it runs nothing. The 0.1 s
// delay and the 0.3 s block then follow as for any press.

#include <string>

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace ml {
class Animator;
}

namespace shell {

// The click actions of a press button: an ordered list of actions without arguments.
class ButtonClickedEvent : public ml::UiEvent<> {};

class NormalButton : public ml::Selectable, public ml::PointerClickHandler {
 public:
  // Shared by every press button of the game.
  static inline float proceedOnClickDelayTime = 0.1f;  // seconds from a taken press to onClick
  static inline float preventSpamDelayTime = 0.3f;     // seconds presses are ignored after one

  ButtonClickedEvent& onClick() { return m_onClick; }
  void onClick(ButtonClickedEvent actions) { m_onClick = std::move(actions); }

  // True while presses are ignored.
  bool blockInput = false;

  void OnPointerDown(ml::PointerEvent& e) override;
  // Takes the press of a button inside a scroll view (see above); nothing otherwise.
  void OnPointerClick(ml::PointerEvent& e) override;
  // Takes a press and schedules the click actions; false when the button is not active.
  virtual bool Press();

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  ml::Routine InvokeOnClickAction();
  ml::Routine BlockInputTemporarily();
  // Clears a block whose time is over (its routine may have died with a hidden object).
  void EndStaleBlock();
  // Whether a press now would be taken: the primary button, not blocked, interactable.
  bool Free(const ml::PointerEvent& e);
  // Blocks, presses and starts the block's end.
  void Accept();

  ButtonClickedEvent m_onClick;
  double blockedUntil_ = 0.0;  // scaled game time at which the current block ends
};

// A press button that also fires the animation trigger "Pressed" on its object's animator.
class AnimateButton : public NormalButton {
 public:
  static inline const std::string pressedTriggerParameter = "Pressed";

  bool Press() override;
  ml::Ref<ml::Animator> animator;

 protected:
  void Awake() override;
};

}  // namespace shell
