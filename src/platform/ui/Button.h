#pragma once
// Button: runs its click actions, in order, when it is clicked: a press and a release of
// the primary button inside it, with no drag taking the pointer in between.
//
//   frame   pointer                      Button
//   1       goes down inside             pressed look
//   2..n    moves (a scroll view above   - (a drag takes the pointer: normal look, and the
//           may take it as a drag)         release will not click)
//   n+1     goes up inside               normal look, onClick runs once
//           goes up outside              normal look, nothing runs
// Not interactable, disabled or hidden: nothing runs.

#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace ml {

class Button : public Selectable, public PointerClickHandler {
 public:
  UiEvent<> onClick;  // the click actions, run in order

  void OnPointerClick(PointerEvent& e) override;
  // Runs the click actions as a click would (only when interactable).
  void Click();
};

}  // namespace ml
