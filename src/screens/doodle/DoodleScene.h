#pragma once
// The doodle pad: a quiet scene, opened from the settings panel, where the player draws a
// shape in one stroke and the shape recogniser names it ("V", "W", "M", "8" ...); the
// shapes it suggests are drawn under the name, each from its starting dot. Back (the control
// or the back key) returns to the scene the pad was opened from; Again opens the pad afresh;
// Next opens the scene after it, and is there only when the scene table has one.
//
// Object names: "ShapeName", "Guides" ("GuideV", "GuideW", "GuideM", "Guide8"), "Note",
// "Back", "Again", "Next".

namespace ml {
class Engine;
}

namespace shell {
class BackKey;
}

namespace scenes {

// `back` gets the way back to the scene the pad was opened from.
void BuildDoodleScene(ml::Engine& engine, shell::BackKey& back);

// Opens the doodle pad at the end of this frame, remembering the running scene as the one
// Back returns to.
void OpenDoodle(ml::Engine& engine);

}  // namespace scenes
