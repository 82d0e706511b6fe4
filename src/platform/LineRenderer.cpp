#include "platform/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"

namespace ml {
namespace {

constexpr float kFeather = 1.5f;     // pixels of alpha falloff at the edge
constexpr float kMergePx = 0.75f;    // points closer than this to the last kept one merge
constexpr float kJoinCos = 0.9986f;  // cos 3 degrees: sharper turns get a round join
// Below this many triangles drawing the mesh costs less than copying a screen-sized texture
// (measured: the two cost the same at 3,000-4,000 triangles).
constexpr size_t kBakeTriangles = 4000;

}  // namespace

LineRenderer::~LineRenderer() {
  // The texture belongs to the device that made it, so that device must still exist here.
  if (baked_ && bakeDevice_) bakeDevice_->DestroyTexture(baked_);
}

void LineRenderer::Invalidate(size_t from) {
  dirtyFrom_ = std::min(dirtyFrom_, from);
}

// Growing needs no rebuild, since new positions lie past consumed_. Shrinking from 10 consumed
// positions to 7 marks index 7, and Render then rebuilds. Negative counts become 0. New positions
// start at the origin, so set them before the next Render.
void LineRenderer::SetPositionCount(int count) {
  size_t n = static_cast<size_t>(std::max(0, count));
  if (n < positions_.size()) Invalidate(n);
  positions_.resize(n);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || static_cast<size_t>(index) >= positions_.size()) return;
  positions_[static_cast<size_t>(index)] = position;
  if (static_cast<size_t>(index) < consumed_) Invalidate(static_cast<size_t>(index));
}

// Lays four vertices across the line at each end (clear, solid, solid, clear), joined by three
// quads: a feather, the solid core and the other feather. The two points must differ, or the
// normal is zero and the piece has no width.
void LineRenderer::AppendSegment(std::vector<Vertex>& v, std::vector<int>& idx, Vec2 a,
                                 Vec2 b) const {
  Vec2 n = Perp(Normalized(b - a));
  // The feather straddles the nominal edge: radius 4 gives a solid core to 3.25 and a fade out to
  // 4.75. The floor keeps some core in very thin lines.
  float ri = std::max(0.25f, radius_ - kFeather * 0.5f);
  float ro = radius_ + kFeather * 0.5f;
  Color solid = meshColor_, clear = meshColor_.WithAlpha(0.0f);
  int base = static_cast<int>(v.size());
  for (Vec2 p : {a, b}) {
    v.push_back({p + n * ro, clear, {}});
    v.push_back({p + n * ri, solid, {}});
    v.push_back({p - n * ri, solid, {}});
    v.push_back({p - n * ro, clear, {}});
  }
  for (int k = 0; k < 3; ++k) {
    int a0 = base + k, a1 = base + k + 1, b0 = base + 4 + k, b1 = base + 5 + k;
    idx.insert(idx.end(), {a0, a1, b1, a0, b1, b0});
  }
}

void LineRenderer::AppendDisc(std::vector<Vertex>& v, std::vector<int>& idx, Vec2 c) const {
  float ri = std::max(0.25f, radius_ - kFeather * 0.5f);
  float ro = radius_ + kFeather * 0.5f;
  // Larger discs get more sides: radius 20 gives ceil(20.75 * 0.8) = 17.
  int segments = std::clamp(static_cast<int>(std::ceil(ro * 0.8f)), 8, 48);
  Color solid = meshColor_, clear = meshColor_.WithAlpha(0.0f);
  int centre = static_cast<int>(v.size());
  v.push_back({c, solid, {}});
  for (int i = 0; i < segments; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    Vec2 dir{std::cos(a), std::sin(a)};
    v.push_back({c + dir * ri, solid, {}});
    v.push_back({c + dir * ro, clear, {}});
  }
  for (int i = 0; i < segments; ++i) {
    // The last slice wraps round to the first ring pair, closing the disc.
    int j = (i + 1) % segments;
    int ci = centre + 1 + 2 * i, oi = ci + 1, cj = centre + 1 + 2 * j, oj = cj + 1;
    idx.insert(idx.end(), {centre, ci, cj, ci, oi, oj, ci, oj, cj});
  }
}

void LineRenderer::Render(RenderDevice& device, const Camera& camera) {
  if (positions_.empty() || color.a <= 0.0f) return;
  const Vec2 camPos = camera.transform().position().xy();
  const float ppu = camera.PixelsPerUnit();
  const Size screen = engine().screenSize();
  const float radius = std::max(0.5f, width * ppu * 0.5f);
  const Vec3 objPos = transform().position();
  if (camPos != camPos_ || ppu != camPpu_ || screen != camScreen_ || radius != radius_ ||
      color != meshColor_ || (!useWorldSpace && objPos != objPos_) || dirtyFrom_ < consumed_) {
    vertices_.clear();
    indices_.clear();
    kept_.clear();
    consumed_ = 0;
    camPos_ = camPos;
    camPpu_ = ppu;
    camScreen_ = screen;
    radius_ = radius;
    meshColor_ = color;
    objPos_ = objPos;
    if (baked_ && bakeDevice_) bakeDevice_->DestroyTexture(baked_);
    baked_ = 0;
    bakedIndices_ = 0;
  }
  dirtyFrom_ = SIZE_MAX;

  auto toScreen = [&](size_t i) {
    Vec2 w = useWorldSpace ? positions_[i].xy() : transform().TransformPoint(positions_[i].xy());
    return camera.WorldToScreenPoint(w);
  };
  // The last position is the open end (a finger's tip that moves every frame): it is drawn
  // fresh each frame and never goes into the mesh, so moving it costs nothing.
  const size_t upto = positions_.size() - 1;
  for (size_t i = consumed_; i < upto; ++i) {
    Vec2 s = toScreen(i);
    if (kept_.empty()) {
      kept_.push_back(s);
      continue;
    }
    if (Distance(s, kept_.back()) < kMergePx) continue;
    if (kept_.size() == 1) {
      AppendDisc(vertices_, indices_, kept_[0]);
    } else {
      Vec2 in = Normalized(kept_.back() - kept_[kept_.size() - 2]);
      Vec2 out = Normalized(s - kept_.back());
      if (Dot(in, out) < kJoinCos) AppendDisc(vertices_, indices_, kept_.back());
    }
    AppendSegment(vertices_, indices_, kept_.back(), s);
    kept_.push_back(s);
  }
  consumed_ = upto;
  tail_ = toScreen(upto);

  if (indices_.size() / 3 >= kBakeTriangles && (baked_ == 0 || bakeDevice_ != &device)) {
    if (baked_ && bakeDevice_) bakeDevice_->DestroyTexture(baked_);
    bakeDevice_ = &device;
    // Cleared to the ink's own colour at alpha 0, so blended edges keep the ink's colour.
    baked_ = device.CreateTarget(screen.w, screen.h, meshColor_.WithAlpha(0.0f));
    bakedIndices_ = 0;
    bakedLo_ = {1e30f, 1e30f};
    bakedHi_ = {-1e30f, -1e30f};
  }
  if (baked_ && device.SetTarget(baked_)) {
    if (bakedIndices_ < indices_.size()) {
      // Only the new triangles, with just the vertices they use.
      std::span<const int> fresh = std::span(indices_).subspan(bakedIndices_);
      const int first = *std::min_element(fresh.begin(), fresh.end());
      std::vector<int> rebased(fresh.begin(), fresh.end());
      for (int& i : rebased) i -= first;
      std::span<const Vertex> used = std::span(vertices_).subspan(static_cast<size_t>(first));
      device.DrawTriangles(used, rebased);
      for (const Vertex& v : used) {
        bakedLo_ = {std::min(bakedLo_.x, v.position.x), std::min(bakedLo_.y, v.position.y)};
        bakedHi_ = {std::max(bakedHi_.x, v.position.x), std::max(bakedHi_.y, v.position.y)};
      }
    }
    bakedIndices_ = indices_.size();
    device.SetTarget(0);
    // Only the box the stroke covers, a pixel wider all round, on whole pixels: outside it the
    // texture is clear and would change nothing.
    const float x0 = std::max(0.0f, std::floor(bakedLo_.x) - 1.0f);
    const float y0 = std::max(0.0f, std::floor(bakedLo_.y) - 1.0f);
    const float x1 = std::min(static_cast<float>(screen.w), std::ceil(bakedHi_.x) + 1.0f);
    const float y1 = std::min(static_cast<float>(screen.h), std::ceil(bakedHi_.y) + 1.0f);
    if (x1 > x0 && y1 > y0) {
      const Rect box{x0, y0, x1 - x0, y1 - y0};
      device.DrawTextureRegion(baked_, box, box, Color{});
    }
  } else if (!indices_.empty()) {
    device.DrawTriangles(vertices_, indices_);
  }
  // The open end changes every frame: its last piece and round cap are built fresh.
  std::vector<Vertex> v;
  std::vector<int> idx;
  if (!kept_.empty() && Distance(tail_, kept_.back()) >= kMergePx) {
    if (kept_.size() == 1) AppendDisc(v, idx, kept_[0]);
    AppendSegment(v, idx, kept_.back(), tail_);
  }
  AppendDisc(v, idx, tail_);
  device.DrawTriangles(v, idx);
}

}  // namespace ml
