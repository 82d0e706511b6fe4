#pragma once
// TutorialHand: the hand of the tutorial level, tracing the solution over and over. It
// fades in at the stroke's start, waits, moves along the stroke at a calm speed, waits at the
// end and fades out; the completion sequence hides its object on a win.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"

namespace gameplay {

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

 protected:
  void Start() override;
  void Update() override;

 private:
  ml::Vec2 PointAt(float distance) const;
  float length_ = 0.0f;
  float clock_ = 0.0f;
};

}  // namespace gameplay
