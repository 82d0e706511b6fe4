#pragma once
// WinMotion: a part of the picture that comes alive once the level is won (the balloon bobs,
// the kite rises, the dog wags). The level file names the motion (levels::WinMotion); this
// component plays it on its object from the win on, about the motion's pivot, and can keep
// the part hidden until then. Reactions: how a story character moves when it reacts.

#include <vector>

#include "levelfile/LevelFile.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/anim/AnimationClip.h"

namespace gameplay {

class DetectShapes;

// Where a part sits and how it is turned and sized `t` seconds into its motion (before its
// delay: at rest), relative to its place in the picture.
struct MotionPose {
  ml::Vec2 offset;        // world units, added to the rotated place
  float rotation = 0.0f;  // degrees counter-clockwise about the pivot
  float scale = 1.0f;     // about the pivot
};
MotionPose PoseAt(const levels::WinMotion& motion, float t);

class WinMotion : public ml::Component {
 public:
  levels::WinMotion motion;
  // The level's checkpoint collector: the motion starts when it reports the win.
  ml::Ref<DetectShapes> detector;
  // Hidden (its renderers off) until the win, like the hidden part.
  bool hiddenUntilWin = false;

  // Seconds since the win, or a negative number before it.
  float sinceWin() const { return sinceWin_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(bool on);
  ml::Vec2 home_;  // the object's world position in the picture
  float homeRotation_ = 0.0f;
  ml::Vec2 homeScale_{1.0f, 1.0f};
  float sinceWin_ = -1.0f;
};

// The position, rotation and scale keys of a character's reaction, for its rig, with the
// length of the reaction in seconds.
struct ReactionKeys {
  std::vector<ml::Keyframe<ml::Vec2>> position;
  std::vector<ml::Keyframe<float>> rotation;
  std::vector<ml::Keyframe<ml::Vec2>> scale;
  float length = 0.0f;
};
ReactionKeys ReactionFor(levels::Reaction reaction);

}  // namespace gameplay
