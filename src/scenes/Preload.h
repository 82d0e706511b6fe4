#pragma once
// Pictures a scene will draw, with the size it draws them at, so that the start scene can
// rasterise them into the picture cache while it waits. Internal to src/scenes.

#include <vector>

#include "platform/Math.h"
#include "platform/SpriteRenderer.h"

namespace scenes {

struct ArtPiece {
  ml::Sprite sprite;
  ml::Vec2 size;       // canvas units (a picture on the screen), or world units
  bool world = false;  // a picture in the level's world
};

// The home scene's and the story scene's pictures on a canvas of `canvas` units.
std::vector<ArtPiece> HomeArt(ml::Vec2 canvas);
std::vector<ArtPiece> StoryArt(ml::Vec2 canvas);

}  // namespace scenes
