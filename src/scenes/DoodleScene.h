#pragma once
// The doodle pad: a quiet scene, opened from the settings panel, where the player draws a
// shape in one stroke and the direction recognizer names it ("V", "W", "8" ...), with the
// codes it saw under the name. Back (the control or the back key) returns to the scene the
// pad was opened from; Again opens the pad afresh; Next opens the scene after it, when the
// scene table has one (otherwise the control is greyed out).

namespace ml {
class Engine;
}

namespace scenes {

void BuildDoodleScene(ml::Engine& engine);

// Opens the doodle pad at the end of this frame, remembering the running scene as the one
// Back returns to.
void OpenDoodle(ml::Engine& engine);

}  // namespace scenes
