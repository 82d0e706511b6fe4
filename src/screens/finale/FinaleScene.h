#pragma once
// The finale (build index 102), after level 100: Leo and Mia's wedding before the vicar, in
// their wedding clothes under the flower arch; the bells swing and chime, petals fall, and the
// couple step in and turn to each other as a heart appears between them; "The end", and
// controls back home and to level 1 (Play again). The back key goes home. The music plays on.
//
// Object names: "Canvas", "Wedding" (the picture standing on the bottom), "Vicar", "Couple"
// ("Leo", "Mia", "Heart"), "BellLeft", "BellRight", "Petals", "Title", "HomeButton",
// "PlayAgain".

namespace ml {
class Engine;
}

namespace scenes {

void BuildFinaleScene(ml::Engine& engine);

}  // namespace scenes
