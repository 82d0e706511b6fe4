#pragma once
// What the engine draws with. The SDL backends implement it; the engine core never sees SDL.
// Every position handed to a device is in screen pixels with y up.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace ml {

using TextureId = uint32_t;  // 0 is "no texture"

struct Vertex {
  Vec2 position;  // screen pixels, y up
  Color color;
  Vec2 uv;  // 0..1 across the texture, v down from the texture's top row
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  virtual Size OutputSize() const = 0;
  virtual void Clear(Color color) = 0;

  // A PNG or SVG file; an SVG is rasterised at `pixelW` x `pixelH` (0: its own size).
  // The device keeps textures by file and size, within a budget, and may hand back a
  // slightly larger raster of a picture drawn at many sizes; 0 when the file cannot be loaded.
  // Ask again every frame: a picture a scene no longer draws is let go.
  virtual TextureId LoadTexture(const std::string& path, int pixelW = 0, int pixelH = 0) = 0;
  // An SVG document held in memory, rasterised at a size; cached by `key` and size.
  virtual TextureId LoadSvg(const std::string& key, const std::string& svg, int pixelW,
                            int pixelH) = 0;
  // 32-bit RGBA pixels, rows top first.
  virtual TextureId CreateTexture(int w, int h, const uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  virtual Size TextureSize(TextureId id) const = 0;

  // Triangles with alpha blending; `texture` 0 draws plain colour.
  virtual void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                             TextureId texture = 0) = 0;
  // A whole texture into a screen rectangle, rotated counter-clockwise about its centre:
  // the fast path for sprites, images and text.
  virtual void DrawTexture(TextureId texture, Rect dst, float angleDegrees, Color tint) = 0;
  // The part `src` of a texture (its pixels, y up from its bottom row) into a screen
  // rectangle, upright: a copy of only the part that holds something.
  virtual void DrawTextureRegion(TextureId texture, Rect src, Rect dst, Color tint) = 0;
  // A texture that can be drawn into, cleared to `clear`; 0 when the device has none.
  virtual TextureId CreateTarget(int w, int h, Color clear) = 0;
  // Draws into `target` from now on, or into the screen again with 0. Same pixel space as the
  // screen (y up); false when the target cannot be used.
  virtual bool SetTarget(TextureId target) = 0;
  // A plain-colour rectangle with alpha blending: the fast path for untextured panels.
  virtual void FillRect(Rect rect, Color color) = 0;
  // Clips drawing to a rectangle of screen pixels, or not at all.
  virtual void SetClip(std::optional<Rect> clip) = 0;
  // Draws into `area` of the output (pixels, y up) from now on, as if it were the whole
  // screen: positions count from its bottom-left corner, drawing stays inside it, Clear
  // paints the rest of the output `bars`, and ReadPixels reads only the area. Nothing: the
  // whole output again.
  virtual void SetViewport(std::optional<Rect> area, Color bars = {}) = 0;

  // A new scene is up: once its first frame is drawn, cached pictures it did not use go.
  virtual void SceneChanged() {}
  // What the device holds rasterised for pictures drawn by file or key, and its bytes.
  struct PictureCache {
    size_t rasters = 0;
    size_t bytes = 0;
    size_t made = 0;  // rasterisations so far
  };
  virtual PictureCache pictureCache() const { return {}; }
  // The most the picture cache keeps before it lets go of what was drawn longest ago.
  virtual void SetPictureBudget(size_t /*bytes*/) {}
  // A picture as drawing asked the cache for it: an asset file, or an SVG held in memory, at
  // a size in pixels (0 x 0: a file's own size).
  struct PictureAsk {
    std::string path;  // the asset file; empty for an SVG held in memory
    std::string key;   // that SVG's key, and its document
    std::shared_ptr<const std::string> svg;
    int w = 0, h = 0;
  };
  // The pictures the first frames of the scene on screen asked for, each once, in the order
  // asked, and the output size they were drawn at: what a scene before it can make ready the
  // next time this one comes up. Empty until a scene has come up and drawn.
  struct FirstPictures {
    Size output{};
    std::vector<PictureAsk> pictures;
  };
  virtual FirstPictures firstPictures() const { return {}; }

  // The finished frame as 24-bit RGB rows, top first.
  virtual bool ReadPixels(std::vector<uint8_t>& rgb, int& w, int& h) = 0;

  // Ends the frame begun by the last Clear. True when it is new on the renderer and must be
  // shown; false when it repeats the frame already on screen call for call (then nothing
  // was drawn), or when no frame was begun. A device that does not compare frames draws
  // every one.
  virtual bool FinishFrame() { return true; }
  // The next frame is drawn even if it repeats the last one (the window was uncovered,
  // resized or shown again).
  virtual void Redraw() {}

  // The still layers: the calls a frame begins with, when the frames before it began with
  // the same ones, are drawn once into a texture of the output's size, and frames that begin
  // with them copy that texture instead of drawing them again (a resize, a scene change or a
  // change among those calls draws them anew). The same pixels either way; off: every call
  // is drawn every frame.
  virtual void SetStillCache(bool /*on*/) {}
  struct StillCache {
    size_t built = 0;   // times the still layers were drawn into their texture
    size_t copied = 0;  // frames that copied them
  };
  virtual StillCache stillCache() const { return {}; }
};

// Draws a textured rectangle given by its four corners (bottom-left, bottom-right,
// top-right, top-left) in screen pixels.
void DrawQuad(RenderDevice& device, TextureId texture, const Vec2 corners[4], Color tint);

}  // namespace ml
