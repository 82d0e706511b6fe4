#pragma once
// A 2D affine map (rotation, scale, shear and translation): how a UI rectangle's own units
// land on the screen.

#include <cmath>
#include <optional>

#include "platform/Math.h"

namespace ml {

struct Affine {
  // x' = a x + c y + tx,  y' = b x + d y + ty
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // This map after `o`: (this * o)(p) == this(o(p)).
  constexpr Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Nothing when the map squashes the plane (a scale of 0 on some axis).
  std::optional<Affine> Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    float id = 1.0f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0.0f, 0.0f};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  // Lengths of the images of the x and y unit vectors: the map's scale on each axis.
  Vec2 AxisScale() const { return {std::hypot(a, b), std::hypot(c, d)}; }
  // Turned or mirrored (not a plain scale and move).
  bool axisAligned() const { return b == 0.0f && c == 0.0f && a > 0.0f && d > 0.0f; }

  static constexpr Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

}  // namespace ml
