#pragma once
// ExitManager: the back key on the home screen asks before it quits.
//
//   frame  back key (home scene)     ExitManager
//   n      pressed, prompt closed    Ask(): logs "Back Button pressed for the first time",
//                                    shows the quit prompt, starts counting from frame n + 1
//   n+1..  pressed within 3 s        quits the app (the prompt is open on top: back closes it
//                                    with Quit)
//          3 s of scaled game time   hides the prompt; the next press starts over
// The home screen's back key (BackKey.h) asks only when nothing else is open on top; back in
// any other scene does something else. The prompt's Quit control quits at once; its Stay
// control closes it and ends the count. Where the game has no quit (`quits` false: a web page,
// which the browser closes), Ask does nothing, so back only closes what is open.

#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace shell {

class ExitManager : public ml::Component {
 public:
  static constexpr float kQuitWindow = 3.0f;  // seconds of scaled game time

  // The quit prompt shown after the first back press.
  ml::Ref<ml::GameObject> quitObject;
  // True while the prompt is up and a second back press quits.
  bool clickedBefore = false;
  // Whether back may quit the game: false where there is no quit (a web page).
  bool quits = true;

  // The first press of the back key on the bare home screen: shows the prompt and starts the
  // count (nothing while the prompt is up, or where there is no quit).
  void Ask();
  // Quits the app at once (the prompt's Quit control, and back while the prompt is up).
  void Quit();
  // Closes the prompt and ends the count (the prompt's Stay control).
  void Stay();

 private:
  ml::Routine QuitPromptTimer();

  ml::RoutineId timer_ = 0;
};

}  // namespace shell
