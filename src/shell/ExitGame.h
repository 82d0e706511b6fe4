#pragma once
// ExitGame: a control that quits the game (the settings panel's Quit).

#include "platform/Component.h"

namespace shell {

class ExitGame : public ml::Component {
 public:
  // Quits the app at once.
  void Exitgame();
};

}  // namespace shell
