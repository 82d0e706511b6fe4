#pragma once
// Image: a picture (or, with no sprite, a plain rectangle) of its rectangle's size, tinted
// by its colour. An SVG picture is rasterised at the size the canvas draws the rectangle,
// without the objects' own scales, so a scale tween does not rasterise it again each frame.

#include "platform/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace ml {

class Image : public Graphic {
 public:
  Sprite sprite;  // PNG or SVG; empty draws a plain rectangle of `color` (its size is unused)
  bool preserveAspect = false;  // fit the picture inside the rectangle keeping its shape

  void Draw(UiDrawContext& ctx, const RectPlacement& placement) override;
};

}  // namespace ml
