#pragma once
// "The end, for now": the scene after the last level there is (build index 102, and every
// level number that has no file yet). It thanks the player and leads back to level 1. It
// also stands in for a level whose file cannot be read, saying so.

#include <string>

namespace ml {
class Engine;
}

namespace scenes {

void BuildEndScene(ml::Engine& engine, const std::string& note = {});

}  // namespace scenes
