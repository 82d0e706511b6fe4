#pragma once
// The control gallery: every UI control in its states, with a tween and an animator
// running, for visual checks and the README picture. It is not in the game's scene table;
// `missing-line --scene gallery` opens it.

namespace ml {
class Engine;
}

namespace scenes {

// Builds the gallery in the current (empty) scene.
void BuildGallery(ml::Engine& engine);

}  // namespace scenes
