#pragma once
// The finale (build index 102), after level 100: Leo and Mia's wedding before the vicar,
// "The end", and controls back home and to level 1.
//
// Object names: "Canvas", "Title", "Leo", "Mia", "HomeButton", "PlayAgain".

namespace ml {
class Engine;
}

namespace scenes {

void BuildFinaleScene(ml::Engine& engine);

}  // namespace scenes
