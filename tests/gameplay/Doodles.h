#pragma once
// Shapes a player draws on a 540 x 960 screen, as pointer positions in y-up screen pixels,
// one a frame, and a way to draw one through the harness's pointer.

#include <cmath>
#include <vector>

#include "support/GameHarness.h"

namespace doodles {

using Path = std::vector<ml::Vec2>;

// Straight segments through `corners`, `perSegment` frames each.
inline Path Polyline(const Path& corners, int perSegment = 12) {
  Path out;
  for (size_t i = 0; i + 1 < corners.size(); ++i)
    for (int k = 0; k < perSegment; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(perSegment);
      out.push_back(corners[i] + (corners[i + 1] - corners[i]) * t);
    }
  out.push_back(corners.back());
  return out;
}

// Down-right, then up-right.
inline Path V() {
  return Polyline({{100, 600}, {200, 400}, {300, 600}});
}
inline Path W() {
  return Polyline({{60, 600}, {150, 400}, {270, 560}, {390, 400}, {480, 600}});
}
// An 8 as it is written: from the top right over to the left, down through the middle,
// round the bottom and back up to the top.
inline Path Eight() {
  Path out;
  const int frames = 120;
  const float t0 = -0.35f, t1 = 2.0f * 3.14159265f;
  for (int i = 0; i <= frames; ++i) {
    const float t = t0 + (t1 - t0) * static_cast<float>(i) / frames;
    out.push_back({270.0f - 120.0f * std::sin(2.0f * t), 480.0f + 200.0f * std::cos(t)});
  }
  return out;
}
// A circle drawn anticlockwise from its bottom.
inline Path Circle() {
  Path out;
  const int frames = 60;
  for (int i = 0; i <= frames; ++i) {
    const float a = -3.14159265f / 2.0f + 2.0f * 3.14159265f * static_cast<float>(i) / frames;
    out.push_back({270.0f + 150.0f * std::cos(a), 480.0f + 150.0f * std::sin(a)});
  }
  return out;
}
inline Path M() {
  return Polyline({{60, 400}, {150, 600}, {270, 440}, {390, 600}, {480, 400}});
}
// An 8 as most people write it: from the top round the top loop to the left (or to the right),
// down through the middle, round the bottom loop and back up to the top.
inline Path EightFromTop(bool leftFirst, int frames = 120) {
  Path out;
  const float side = leftFirst ? -1.0f : 1.0f;
  for (int i = 0; i <= frames; ++i) {
    const float t = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(frames);
    out.push_back({270.0f + side * 110.0f * std::sin(2.0f * t), 520.0f + 180.0f * std::cos(t)});
  }
  return out;
}
// The same stroke drawn from its other end.
inline Path Reversed(Path p) {
  return {p.rbegin(), p.rend()};
}
// A finger's tremble: each point moved by up to `pixels` either way, the same every run.
inline Path Trembling(Path p, float pixels = 2.0f) {
  unsigned seed = 12345u;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 16) % 2001u) / 1000.0f - 1.0f;
  };
  for (ml::Vec2& v : p) v = {v.x + pixels * next(), v.y + pixels * next()};
  return p;
}
inline Path Horizontal() {
  return Polyline({{80, 500}, {460, 500}});
}
inline Path Diagonal() {
  return Polyline({{100, 300}, {400, 600}});
}

// Presses at the first point, moves through the rest one frame each, and releases.
inline void Draw(mltest::GameHarness& h, const Path& screen) {
  const float height = static_cast<float>(h.size().h);
  h.Down(screen.front().x, height - screen.front().y);
  for (size_t i = 1; i < screen.size(); ++i) h.Move(screen[i].x, height - screen[i].y);
  h.Up();
}

}  // namespace doodles
