#pragma once
// What the album scene's parts hand each other. Internal to src/screens/album.

#include "levelfile/LevelFile.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/UiBuild.h"

namespace album {
class StrokeImage;
}

namespace scenes {

// A level's picture on the canvas with the player's stroke over it.
struct AlbumPicture {
  ml::GameObject* root = nullptr;        // the box, clipped to the picture
  album::StrokeImage* stroke = nullptr;  // the stroke, over the picture and under the faces
  // With `animated`: the states "Before" (the picture as the level opens), "Win" (the win
  // moment, then "Won") and "Won" (the picture as won); nullptr otherwise.
  ml::Animator* animator = nullptr;
};

// The picture of `level` as won (its missing part left to the player's stroke), as large as fits
// in `place` keeping its shape, under `parent`. `animated` adds the win moment: the part shown
// before the win, the characters' reactions and hearts, sparkles and the tick.
AlbumPicture BuildAlbumPicture(ml::GameObject* parent, const levels::LevelFile& level,
                               ml::Place place, bool animated);

// The state names of an animated picture's animator.
inline constexpr const char* kBeforeWin = "Before";
inline constexpr const char* kWinMoment = "Win";
inline constexpr const char* kWon = "Won";
// When the tick shows in the win moment, in seconds from its start.
inline constexpr float kTickAt = 0.5f;

}  // namespace scenes
