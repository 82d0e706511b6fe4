#pragma once
// The start scene (build index 0): the game's title with Leo and Mia, and the loading bar
// with its percentage. Its LevelLoader sends a first run to the story after 5 s and every
// later run home after 5 s. Meanwhile the pictures of the scene that comes next, and of
// the level that Play would open, are rasterised into the picture cache one per frame; the
// bar shows the share done, and never runs ahead of the wait (it is full after 4.5 s).
//
// Object names: "LevelLoader", "Canvas", "Title", "Leo", "Mia", "LoadingBar", "Percent".

namespace ml {
class Engine;
}

namespace scenes {

void BuildStartScene(ml::Engine& engine);

}  // namespace scenes
