#pragma once
// TutorialHand: the hand of the tutorial level, tracing the solution over and over. It
// fades in at the stroke's start, waits, moves along the stroke at a calm speed, waits at the
// end and fades out; the completion sequence hides its object on a win.
//
// It keeps out of the player's way and off the characters' faces:
//   finger down (any touch)   hidden at once; when the finger lifts, the round starts over
//   at Start                  of the four ways the picture can lie around the fingertip
//                             (as drawn, mirrored left-right, up-down, or both) it takes the
//                             one that covers a face at the fewest points of the path
//   over a face all the same  fades out there and back in after it

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"

namespace gameplay {

// A world rectangle by its corners.
struct WorldBox {
  ml::Vec2 min;
  ml::Vec2 max;
  bool Overlaps(const WorldBox& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

class TutorialHand : public ml::Component {
 public:
  // World points of the stroke to show, in drawing order.
  std::vector<ml::Vec2> path;
  // World units a second along the path.
  float speed = 1.0f;
  // Seconds the hand rests at each end.
  float rest = 0.5f;
  // The hand's picture; its pivot is the fingertip.
  ml::Ref<ml::SpriteRenderer> picture;
  // The characters' faces, which the picture must never cover.
  std::vector<WorldBox> faces;

  // Where the picture lies with the fingertip at `tip`, in the way chosen at Start.
  WorldBox PictureBox(ml::Vec2 tip) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  ml::Vec2 PointAt(float distance) const;
  WorldBox PictureBox(ml::Vec2 tip, ml::Vec2 mirror) const;
  bool CoversAFace(const WorldBox& box) const;

  float length_ = 0.0f;
  float clock_ = 0.0f;
  ml::Vec2 mirror_{1.0f, 1.0f};  // the picture's scale: -1 mirrors it about the fingertip
  float faceFade_ = 1.0f;        // 0 while the picture would cover a face
};

}  // namespace gameplay
