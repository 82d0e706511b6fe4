#pragma once
// "The end, for now": the scene of every level number that has no file yet, so the level
// after the last one there is. It thanks the player and leads back to level 1. It also
// stands in for a level whose file cannot be read, saying so.

#include <string>

namespace ml {
class Engine;
}

namespace scenes {

void BuildEndScene(ml::Engine& engine, const std::string& note = {});

}  // namespace scenes
