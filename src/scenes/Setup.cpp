/*
 * Sets the colour the engine clears to, which is black.
 */
#include "scenes/Setup.h"

#include "platform/Engine.h"

namespace scenes {

void SetUpEngine(ml::Engine& engine) {
  engine.clearColor = ml::Color::Hex(0x000000);
}

}  // namespace scenes
