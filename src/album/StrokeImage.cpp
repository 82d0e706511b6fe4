/*
 * Builds a triangle mesh for a polyline in screen pixels and draws it. Draw maps the world points
 * to the screen, and a Mesh appends a disc at each joined point and a band between neighbours to
 * the vertex and index lists. The lists stay with the component, so an unchanged stroke is drawn
 * again without being rebuilt.
 */
#include "album/StrokeImage.h"

#include <algorithm>
#include <cmath>

namespace album {
namespace {

constexpr float kFeather = 1.5f;  // pixels of the soft edge
constexpr float kPi = 3.14159265358979f;

ml::Vertex At(ml::Vec2 p, ml::Color c) {
  return {p, c, {0.0f, 0.0f}};
}

class Mesh {
 public:
  // The feather straddles the radius: radius 2 gives a solid core to 1.25 and a fade out to 2.75.
  // The floor of 0.25 keeps some solid core in a very thin line.
  Mesh(std::vector<ml::Vertex>& v, std::vector<int>& i, float radius, ml::Color colour)
      : v_(v),
        i_(i),
        inner_(std::max(radius - kFeather / 2, 0.25f)),
        outer_(radius + kFeather / 2),
        solid_(colour),
        clear_(colour) {
    clear_.a = 0.0f;
  }

  // A band from a to b: solid in the middle, fading to nothing at both edges.
  void Segment(ml::Vec2 a, ml::Vec2 b) {
    const ml::Vec2 d = b - a;
    const float len = ml::Length(d);
    // Equal ends give no direction, and the normal below would divide by zero.
    if (len <= 0.0f) return;
    const ml::Vec2 n{-d.y / len, d.x / len};
    const int base = static_cast<int>(v_.size());
    for (ml::Vec2 p : {a, b}) {
      v_.push_back(At(p + n * outer_, clear_));
      v_.push_back(At(p + n * inner_, solid_));
      v_.push_back(At(p - n * inner_, solid_));
      v_.push_back(At(p - n * outer_, clear_));
    }
    // Each end adds four vertices, so base + 4 + k faces base + k; the three quads are fade, core,
    // fade.
    for (int k = 0; k < 3; ++k) Quad(base + k, base + k + 1, base + 5 + k, base + 4 + k);
  }

  // A round join or end at c.
  void Disc(ml::Vec2 c) {
    // An outer radius of 10 gives 12 steps; small discs stay at 6 and large ones stop at 24.
    const int steps = std::clamp(static_cast<int>(outer_ * 1.2f), 6, 24);
    const int centre = static_cast<int>(v_.size());
    v_.push_back(At(c, solid_));
    for (int k = 0; k < steps; ++k) {
      const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(steps);
      const ml::Vec2 dir{std::cos(a), std::sin(a)};
      v_.push_back(At(c + dir * inner_, solid_));
      v_.push_back(At(c + dir * outer_, clear_));
    }
    for (int k = 0; k < steps; ++k) {
      const int in = centre + 1 + 2 * k;
      // The remainder joins the last ring pair back to the first.
      const int next = centre + 1 + 2 * ((k + 1) % steps);
      i_.insert(i_.end(), {centre, in, next});
      Quad(in, in + 1, next + 1, next);
    }
  }

 private:
  void Quad(int a, int b, int c, int d) { i_.insert(i_.end(), {a, b, c, a, c, d}); }

  std::vector<ml::Vertex>& v_;
  std::vector<int>& i_;
  float inner_, outer_;
  ml::Color solid_, clear_;
};

}  // namespace

void StrokeImage::Draw(ml::UiDrawContext& ctx, const ml::RectPlacement& p) {
  const ml::Color tint = drawnColor();
  // Past this check the points are not empty, which at.front() needs, and the divisions by
  // worldSize are defined.
  if (points.empty() || tint.a <= 0.0f || p.rect.w <= 0.0f || p.rect.h <= 0.0f ||
      worldSize.x <= 0.0f || worldSize.y <= 0.0f)
    return;
  const ml::Vec2 perWorld{p.rect.w / worldSize.x, p.rect.h / worldSize.y};
  const ml::Vec2 middle{p.rect.x + p.rect.w / 2, p.rect.y + p.rect.h / 2};
  std::vector<ml::Vec2> at;
  at.reserve(points.size());
  for (ml::Vec2 w : points)
    at.push_back(p.toScreen.Apply(middle + ml::Vec2{w.x * perWorld.x, w.y * perWorld.y}));
  const float pixels = width * perWorld.x * p.toScreen.AxisScale().x;
  const float radius = std::max(pixels, minPixels) / 2;
  if (at != drawnAt_ || radius != drawnRadius_ || !(tint == drawnColor_)) {
    vertices_.clear();
    indices_.clear();
    Mesh mesh(vertices_, indices_, radius, tint);
    ml::Vec2 last = at.front();
    mesh.Disc(last);
    for (std::size_t i = 1; i < at.size(); ++i) {
      // A point closer than half a pixel to the last one joined adds nothing (but the end is
      // always drawn).
      if (ml::Distance(at[i], last) < 0.5f && i + 1 < at.size()) continue;
      mesh.Segment(last, at[i]);
      mesh.Disc(at[i]);
      last = at[i];
    }
    drawnAt_ = std::move(at);
    drawnRadius_ = radius;
    drawnColor_ = tint;
  }
  if (!indices_.empty()) ctx.device.DrawTriangles(vertices_, indices_, 0);
}

}  // namespace album
