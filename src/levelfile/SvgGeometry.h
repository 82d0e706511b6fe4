#pragma once
// The bits of SVG geometry a level needs outside the rasteriser: transform lists, path data
// flattened into polylines, and the rough extent of shapes (for cropping a layer).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace levels {

// An SVG transform matrix [a c e; b d f; 0 0 1], mapping (x, y) to (a x + c y + e, b x + d y + f).
struct Affine {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, e = 0.0f, f = 0.0f;

  ml::Vec2 Apply(ml::Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // This transform applied after `inner` (the parent's matrix times the child's).
  Affine operator*(const Affine& inner) const;
  // How much a length grows, taken along the axis that grows most.
  float MaxScale() const;
};

// Parses a `transform` attribute ("translate(10 20) rotate(30)"); nothing on a syntax error,
// with `error` saying what is wrong.
std::optional<Affine> ParseTransform(std::string_view text, std::string& error);

// Parses path data into polylines (one per subpath), curves and arcs cut into chords of at
// most `maxStep` user units. Nothing on a syntax error, with `error` naming the problem.
std::optional<std::vector<std::vector<ml::Vec2>>> FlattenPath(std::string_view d, float maxStep,
                                                              std::string& error);

// Parses a list of numbers ("1,2 3.5-4"), as in `points` or `viewBox`.
std::optional<std::vector<float>> ParseNumberList(std::string_view text);

// An axis-aligned box that grows to hold points; empty until the first one.
struct Bounds {
  ml::Vec2 min{1e30f, 1e30f};
  ml::Vec2 max{-1e30f, -1e30f};

  bool empty() const { return min.x > max.x; }
  void Add(ml::Vec2 p);
  void Grow(float margin);
};

}  // namespace levels
