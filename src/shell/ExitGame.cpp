/*
 * Logs the quit, then asks the engine to end the app.
 */
#include "shell/ExitGame.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace shell {

void ExitGame::Exitgame() {
  ml::Log::Info("Quitting the game");
  engine().Quit();
}

}  // namespace shell
