#pragma once
// The story scene (build index 103), which a first run sees after the start scene: how Leo
// and Mia meet, in four panels. The first two pop in as the scene opens ("StoryAnim1");
// Next (StoryAnim.ShowSecondHalf) plays the second half ("StoryAnim2"), the last two
// panels, after which Play starts level 1 through the LevelLoader. The back key does what the
// controls do next: Next in the first half, Play in the second.
//
// Object names: "LevelLoader", "Canvas", "Story" (the animated container), "Panel1" ...
// "Panel4", "NextButton", "PlayButton".

namespace ml {
class Engine;
}
namespace shell {
class BackKey;
}

namespace scenes {

// `back` gets what the controls do next.
void BuildStoryScene(ml::Engine& engine, shell::BackKey& back);

}  // namespace scenes
