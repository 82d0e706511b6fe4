#pragma once
// WinningStroke: keeps the stroke that wins the level in the album. Every frame it notes the
// game time at which each point of the stroke in progress first appears in the drawing
// component's points; when the drawing component hands over the winning stroke at the release,
// the points get those times (a point it has not seen yet, the present), and the simplified
// drawing goes into the album with the ink it was drawn in and the device's date.
//
// It sits in the level scene on the drawing component's object, after it.

#include <vector>

#include "gameplay/DrawLine.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace album {

class WinningStroke : public ml::Component {
 public:
  // The drawing component whose points it times.
  ml::Ref<gameplay::DrawLine> drawer;

  // The winning stroke as the drawing component holds it at the release (its ink as drawn, world
  // units, oldest first), and its colour; kept for the level of the running scene.
  void Keep(const std::vector<ml::Vec2>& points, ml::Color ink);

 protected:
  void Update() override;

 private:
  // Game time at which point i of the stroke in progress was first seen.
  std::vector<double> seen_;
  // The stroke's first point, to tell a new stroke from the one being timed.
  ml::Vec2 first_;
};

}  // namespace album
