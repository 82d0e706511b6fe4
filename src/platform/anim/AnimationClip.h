#pragma once
// AnimationClip: keyframed changes of an object (and of objects below it) over time.
// Between two keys a value moves in a straight line; a sprite changes at its key.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/SpriteRenderer.h"

namespace ml {

template <class T>
struct Keyframe {
  float time = 0.0f;  // seconds from the clip's start
  T value{};
};

// What a clip does to one object.
struct AnimationTrack {
  std::string path;  // a child path below the animated object ("a/b"), empty for itself
  // The anchored position of a UI rectangle, the local position of other objects.
  std::vector<Keyframe<Vec2>> position;
  std::vector<Keyframe<Vec2>> scale;      // local scale
  std::vector<Keyframe<float>> rotation;  // local rotation, degrees counter-clockwise
  std::vector<Keyframe<Color>> color;     // an Image's, Text's or SpriteRenderer's colour
  std::vector<Keyframe<Sprite>> sprite;   // an Image's or SpriteRenderer's picture
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds; 0 means the time of the last key
  bool loop = false;    // starts again at its end; otherwise holds its last frame
  std::vector<AnimationTrack> tracks;

  float duration() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    auto last = [&end](const auto& keys) {
      if (!keys.empty()) end = std::max(end, keys.back().time);
    };
    for (const AnimationTrack& t : tracks) {
      last(t.position);
      last(t.scale);
      last(t.rotation);
      last(t.color);
      last(t.sprite);
    }
    return end;
  }
};

}  // namespace ml
