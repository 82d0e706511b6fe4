#pragma once
// StrokeImage: a player's stroke drawn over a picture on the canvas. Its rectangle shows the
// world rectangle `worldSize` around the world origin (the level's picture), and the stroke is
// drawn there as the level draws the ink: a thick line with round joins and ends and a
// feathered edge of a pixel and a half, never thinner than `minPixels`. It takes no touches.

#include <vector>

#include "platform/Math.h"
#include "platform/RenderDevice.h"
#include "platform/ui/Graphic.h"

namespace album {

class StrokeImage : public ml::Graphic {
 public:
  StrokeImage() { raycastTarget = false; }

  // World units, oldest first.
  std::vector<ml::Vec2> points;
  // The world rectangle the graphic's rectangle shows, centred on the world origin.
  ml::Vec2 worldSize{4.0f, 5.0f};
  // World units, as the level's ink.
  float width = 0.045f;
  // The thinnest the line is drawn, in screen pixels (a small picture still shows it).
  float minPixels = 2.0f;

  void Draw(ml::UiDrawContext& ctx, const ml::RectPlacement& placement) override;

 private:
  std::vector<ml::Vec2> drawnAt_;  // the screen points the mesh was built for
  float drawnRadius_ = 0.0f;
  ml::Color drawnColor_;
  std::vector<ml::Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace album
