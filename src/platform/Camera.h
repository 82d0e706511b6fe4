#pragma once
// An orthographic camera: shows `orthographicSize` world units from the centre of the screen
// to its top edge, centred on its object's position.

#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  // half the visible height, world units
  Color backgroundColor = Color::Hex(0x202030);

  // Screen pixels (y up) <-> world units; the depth of the result is dropped.
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec2 world) const;
  // How many screen pixels one world unit spans.
  float PixelsPerUnit() const;
};

}  // namespace ml
