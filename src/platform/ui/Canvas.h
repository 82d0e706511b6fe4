#pragma once
// Canvas: the root of a screen-space UI. It is drawn over the world every frame, after it,
// in the order of `sortingOrder` (then of the scene tree).
//
// Scaling: the canvas is laid out for a reference screen of 1080 x 1920 units and scaled
// by scale = min(screen width / 1080, screen height / 1920), so the whole reference
// rectangle always fits on the screen and the spare room extends the canvas in the other
// direction. A 1080 x 2160 phone gets a 1080 x 2160 unit canvas at scale 1; a 540 x 960
// window one of 1080 x 1920 at scale 0.5; a 1536 x 2048 tablet 1440 x 1920 at 1.0667.
// A window resize is followed in the next frame (the engine reads the new size then).
//
// The canvas's own RectTransform is driven: it covers the screen with its origin (pivot) at
// the centre of the screen. A Canvas below another Canvas is laid out as a plain rectangle.
// Adding a Canvas adds the UI systems to an engine that lacks them (ml::ui::Install).

#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080.0f, 1920.0f};  // canvas units of the reference screen
  int sortingOrder = 0;                        // higher draws later, on top, and is hit first

  // Screen pixels per canvas unit for the engine's current screen.
  float scaleFactor() const;
  // Canvas size in canvas units.
  Vec2 size() const;
  // A canvas that has no Canvas above it.
  bool isRootCanvas() const;

  static float ScaleFor(Size screen, Vec2 reference);

 protected:
  void Awake() override;
};

}  // namespace ml
