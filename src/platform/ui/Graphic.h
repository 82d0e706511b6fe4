#pragma once
// Graphic: the base of everything a canvas draws (Image, Text). A graphic that is a raycast
// target is what the pointer hits; its object then receives the pointer's events.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RenderDevice.h"
#include "platform/ui/RectTransform.h"

namespace ml {

// A colour from 8-bit channels, as artists write them (255, 175, 45, 255).
constexpr Color Color8(int r, int g, int b, int a = 255) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// What a graphic draws into.
struct UiDrawContext {
  RenderDevice& device;
  float canvasScale = 1.0f;  // screen pixels per canvas unit, without the objects' own scales
  // False when drawing into a one-off device (a high-resolution capture): nothing drawn there
  // may be kept for the next frame.
  bool keepTextures = true;
};

class Graphic : public Component {
 public:
  Color color;                // tint with alpha, components 0 to 1
  bool raycastTarget = true;  // the pointer hits it (only while enabled and shown)
  // Multiplied into `color` by the control that owns this graphic (pressed and disabled
  // looks of buttons, the fade of a toggle's check mark); scene code leaves it alone.
  Color stateTint;

  Color drawnColor() const { return color * stateTint; }
  virtual void Draw(UiDrawContext& ctx, const RectPlacement& placement) = 0;
};

// Draws a texture (0: plain colour) over a rectangle given in its own units.
void DrawUiRect(RenderDevice& device, TextureId texture, const Rect& rect, const Affine& toScreen,
                Color tint, bool snapToPixels = false);

}  // namespace ml
