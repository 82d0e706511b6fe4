#pragma once
// Position, rotation and scale of a scene object, relative to its parent.

#include "platform/Math.h"

namespace ml {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition;          // world units, relative to the parent
  float localRotation = 0.0f;  // degrees, counter-clockwise
  Vec2 localScale{1.0f, 1.0f};

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 position() const;  // world position
  void SetPosition(Vec3 world);
  float rotation() const;  // world rotation in degrees
  Vec2 lossyScale() const;

  // Local point -> world point, and back.
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

 private:
  GameObject& owner_;
};

}  // namespace ml
