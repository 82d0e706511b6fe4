#pragma once
// A thick polyline with round joins and caps, drawn as triangles with a 1.5-pixel feathered
// edge. Positions are usually added one at a time while a finger moves; the mesh is kept in
// screen pixels and only the new end is built each frame, so a stroke of 100,000 positions
// still costs little. Points closer than a pixel to the last kept one are merged. Once the
// mesh is large, the finished part is drawn once into a screen-sized texture and only the new
// triangles are added to it, so a frame no longer redraws the whole stroke; only the part of
// that texture the stroke covers is copied onto the screen.

#include <vector>

#include "platform/Math.h"
#include "platform/RenderDevice.h"
#include "platform/Renderer.h"

namespace ml {

class LineRenderer : public Renderer {
 public:
  float width = 0.08f;  // world units
  Color color = Color::Hex(0x3B2A4A);
  bool useWorldSpace = true;  // false: positions are in this object's local space

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const { return positions_.at(static_cast<size_t>(index)); }
  const std::vector<Vec3>& positions() const { return positions_; }

  void Render(RenderDevice& device, const Camera& camera) override;
  // Triangles in the cached mesh (for tests and benchmarks).
  size_t cachedTriangles() const { return indices_.size() / 3; }
  ~LineRenderer() override;

 private:
  void Invalidate(size_t from);
  void AppendSegment(std::vector<Vertex>& v, std::vector<int>& idx, Vec2 a, Vec2 b) const;
  void AppendDisc(std::vector<Vertex>& v, std::vector<int>& idx, Vec2 c) const;

  std::vector<Vec3> positions_;

  // The cached mesh, valid for one camera view, width and colour.
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Vec2> kept_;
  Vec2 tail_;
  size_t consumed_ = 0;
  size_t dirtyFrom_ = 0;
  Vec2 camPos_;
  float camPpu_ = 0.0f;
  Size camScreen_;
  float radius_ = 0.0f;
  Color meshColor_;
  Vec3 objPos_;
  // The baked texture and how many of the mesh's indices it already holds.
  RenderDevice* bakeDevice_ = nullptr;
  TextureId baked_ = 0;
  size_t bakedIndices_ = 0;
  // What the baked texture holds lies within this box (screen pixels, y up).
  Vec2 bakedLo_, bakedHi_;
};

}  // namespace ml
