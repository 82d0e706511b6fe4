/*
 * Spends each back press once: on closing a pop-up if one is open, otherwise on the scene's own
 * action.
 */
#include "shell/BackKey.h"

#include "platform/Engine.h"
#include "rules/LevelNumbers.h"
#include "shell/PopUpStack.h"

namespace shell {

void BackKey::Update() {
  ml::Engine& e = engine();
  if (!e.input().backPressed()) return;
  if (closeTopmost ? closeTopmost() : CloseTopmost(e)) return;
  switch (action) {
    case Back::kNothing:
      return;
    case Back::kHome:
      e.LoadScene(rules::kHomeBuildIndex);
      return;
    case Back::kQuitPrompt:
    case Back::kSettings:
    case Back::kStoryOn:
    case Back::kReturn:
      // Tested first, because calling an empty std::function throws.
      if (screenStep) screenStep();
      return;
  }
}

}  // namespace shell
