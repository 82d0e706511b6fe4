#pragma once
// ExitManager: the back key on the home screen asks before it quits.
//
//   frame  back key (home scene)     ExitManager
//   n      pressed, prompt closed    logs "Back Button pressed for the first time", shows
//                                    the quit prompt, starts counting from frame n + 1
//   n+1..  pressed within 3 s        quits the app
//          3 s of scaled game time   hides the prompt; the next press starts over
// Back presses in any other scene are left alone. The prompt's Quit control quits at once;
// its Stay control closes it and ends the count.
//
// When another pop-up or panel of the home screen is open, back closes that first and the
// prompt does not show (`closeTopmost` answers whether it closed one). Where the game has no
// quit (`quits` false: a web page, which the browser closes), back only closes what is open.

#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "rules/LevelNumbers.h"

namespace shell {

class ExitManager : public ml::Component {
 public:
  static constexpr int kQuitSceneBuildIndex = rules::kHomeBuildIndex;
  static constexpr float kQuitWindow = 3.0f;  // seconds of scaled game time

  // The quit prompt shown after the first back press.
  ml::Ref<ml::GameObject> quitObject;
  // True while the prompt is up and a second back press quits.
  bool clickedBefore = false;
  // Closes the topmost open pop-up or panel other than the prompt; whether there was one.
  std::function<bool()> closeTopmost;
  // Whether back may quit the game: false where there is no quit (a web page).
  bool quits = true;

  // Quits the app at once (the prompt's Quit control).
  void Quit();
  // Closes the prompt and ends the count (the prompt's Stay control).
  void Stay();

 protected:
  void Update() override;

 private:
  ml::Routine quitingTimer();

  ml::RoutineId timer_ = 0;
};

}  // namespace shell
