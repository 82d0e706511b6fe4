#pragma once
// RenderDevice over an SDL_Renderer: the same drawing code for the window and offscreen.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/RenderDevice.h"

namespace ml {

class SdlRenderDevice : public RenderDevice {
 public:
  explicit SdlRenderDevice(SDL_Renderer* renderer);
  ~SdlRenderDevice() override;

  Size OutputSize() const override;
  void Clear(Color color) override;
  TextureId LoadTexture(const std::string& path, int pixelW, int pixelH) override;
  TextureId LoadSvg(const std::string& key, const std::string& svg, int pixelW,
                    int pixelH) override;
  TextureId CreateTexture(int w, int h, const uint8_t* rgba) override;
  void DestroyTexture(TextureId id) override;
  Size TextureSize(TextureId id) const override;
  void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                     TextureId texture) override;
  void DrawTexture(TextureId texture, Rect dst, float angleDegrees, Color tint) override;
  void DrawTextureRegion(TextureId texture, Rect src, Rect dst, Color tint) override;
  void FillRect(Rect rect, Color color) override;
  TextureId CreateTarget(int w, int h, Color clear) override;
  bool SetTarget(TextureId target) override;
  void SetClip(std::optional<Rect> clip) override;
  void SetViewport(std::optional<Rect> area, Color bars) override;
  bool ReadPixels(std::vector<uint8_t>& rgb, int& w, int& h) override;

  void SceneChanged() override;
  bool FinishFrame() override;
  void Redraw() override { redraw_ = true; }
  // Off: every frame is drawn, even one that repeats the one shown.
  void SetSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
  // Frames put on the renderer and frames left out because they repeated the one on screen.
  size_t framesDrawn() const { return framesDrawn_; }
  size_t framesSkipped() const { return framesSkipped_; }
  void SetStillCache(bool on) override {
    stillCache_ = on;
    if (!on) DropStill();
  }
  StillCache stillCache() const override { return {stillBuilt_, stillCopied_}; }
  // How many times a new scene came up.
  size_t scenesChanged() const { return scenesChanged_; }

  SDL_Renderer* renderer() const { return renderer_; }
  void DropAllTextures();

  PictureCache pictureCache() const override;
  FirstPictures firstPictures() const override { return first_; }
  void SetPictureBudget(size_t bytes) override { budget_ = bytes; }

  // Still layers are kept only when they are more than the Clear that begins a frame.
  static constexpr size_t kStillCalls = 2;
  // Still layers are drawn anew at most this often (in frames).
  static constexpr size_t kStillRebuildFrames = 8;
  // A picture drawn at more sizes than this is rasterised in size steps from then on.
  static constexpr int kExactSizes = 4;
  static constexpr size_t kDefaultBudget = size_t{96} << 20;
  // The frames of a new scene whose pictures firstPictures() lists.
  static constexpr int kFirstFrames = 3;

 private:
  // One rasterisation of a cached picture.
  struct Raster {
    int w = 0, h = 0;
    TextureId id = 0;
    uint64_t lastUse = 0;
  };
  struct Picture {
    std::vector<Raster> rasters;
    int sizesMade = 0;  // rasterisations since the picture was last released
  };

  // One drawing call of a frame, noted as the renderer will be given it.
  struct Call {
    enum class Kind : uint8_t { Clear, Triangles, Copy, Fill, Clip };
    Kind kind = Kind::Clear;
    bool flag = false;  // Copy: without blending; Clip: a clip is set; Clear: a viewport is set
    SDL_Color color{};  // Clear and Fill: the colour; Copy: the tint
    SDL_Color bars{};   // Clear with a viewport: the colour of the output around it
    TextureId texture = 0;
    SDL_FRect rect{};  // Copy: the destination; Fill: the rectangle
    SDL_Rect clip{};  // Clip: the clip; Clear with a viewport: the viewport (output pixels, y down)
    double angle = 0.0;  // Copy: SDL's clockwise angle; 0 draws upright
    SDL_Rect src{};      // Copy: the part of the texture (pixels, y down); empty: all of it
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    bool operator==(const Call& o) const;
  };
  // A frame's calls with the vertices and indices they draw.
  struct Frame {
    Size output{};
    std::vector<Call> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Reset(Size out) {
      output = out;
      calls.clear();
      vertices.clear();
      indices.clear();
    }
    bool Same(const Frame& o) const;
    bool Uses(TextureId id) const;
    bool Clips() const;  // whether a Clip call sets a clip
  };

  // Adds a call to the open frame; it reaches the renderer at once when the frame is already
  // there (or is being drawn into a target), else when the frame ends and is new.
  void Note(const Call& call);
  // Begins a frame drawn straight onto the renderer when drawing starts with no Clear.
  void Open();
  void Execute(const Call& call);
  // Whether a box (screen pixels, y down) lies wholly outside the screen (the viewport): what
  // is drawn there shows nothing, so it is not drawn, nor does it make a frame new.
  bool OffScreen(float x0, float y0, float x1, float y1) const;
  // Whether a call paints every pixel of the screen (the viewport) opaquely.
  bool Covers(const Call& call) const;
  // Puts the open frame's noted calls on the renderer now, the still layers from their texture.
  void Flush();
  // Whether call `i` of two frames draws the same, with the same vertices.
  static bool SameCall(const Frame& a, const Frame& b, size_t i);
  // How many calls `a` begins with that `b` begins with too, none drawing a picture that was
  // drawn into during this frame.
  size_t CommonStart(const Frame& a, const Frame& b) const;
  // Whether call `i` of two frames draws the same, wherever its vertices sit in each.
  static bool SameDraw(const Frame& a, const Frame& b, size_t i);
  // The screen box (pixels, y down, a pixel wider all round) that call `i` may draw in.
  static SDL_FRect Box(const Frame& f, size_t i);
  // Whether the still layers hold this frame's still calls, and what is drawn live keeps clear
  // of those it is drawn behind.
  bool StillMatches() const;
  // Copies the still layers onto the screen, first drawing them anew when they do not match
  // (from the calls that were the same in this frame and the two before it: `changed` marks
  // what differs from the frame on screen); which calls they hold, none when there are none.
  std::vector<char> DrawStill(const std::vector<char>& changed);
  void DropStill();
  // Ends the open frame: true when it was put on the renderer.
  bool Settle();

  TextureId Adopt(SDL_Texture* tex);
  TextureId FromSurface(SDL_Surface* surface);
  // The raster of `key` to draw at pw x ph, making one with `make` when none will do.
  template <class Make>
  TextureId Cached(const std::string& key, int pw, int ph, Make make);
  void ForgetRaster(TextureId id);
  // Notes a picture asked for while a new scene's first frames are drawn.
  void NoteAsk(const std::string& path, const std::string& key, const std::string* svg, int w,
               int h);
  void Sweep(uint64_t usedSince);
  void KeepInBudget();
  // The height that y-up positions are turned over in: the viewport's on the screen, else the
  // output's (or the target's).
  float ScreenHeight() const;

  SDL_Renderer* renderer_;
  std::unordered_map<TextureId, SDL_Texture*> textures_;
  std::unordered_set<TextureId> opaque_;  // pictures without a single see-through pixel
  std::map<std::string, Picture> cache_;
  std::unordered_map<TextureId, size_t> rasterBytes_;
  size_t cachedBytes_ = 0;
  size_t rastersMade_ = 0;
  size_t budget_ = kDefaultBudget;
  uint64_t useClock_ = 0;    // counts cache look-ups
  uint64_t frameStart_ = 0;  // useClock_ at the last Clear
  int sweepState_ = 0;       // 1: a scene changed; 2: its first frame is being drawn
  uint64_t sweepFrom_ = 0;
  Size lastOutput_{};
  std::map<std::string, bool> failed_;         // files already reported as unloadable
  FirstPictures first_;                        // what the scene's first frames asked for
  std::unordered_set<std::string> firstSeen_;  // those asks, as "key w h", each once
  int firstFramesLeft_ = 0;                    // frames of the new scene still to note
  bool noting_ = false;                        // the open frame is one of them
  struct Still {
    SDL_Texture* texture = nullptr;
    Size output{};
    Frame frame;                   // the frame it was drawn from
    std::vector<char> in;          // the calls of that frame it holds
    std::vector<SDL_FRect> boxes;  // where each call of that frame draws
    size_t lastIn = 0;             // the last call it holds
  };
  Still still_;
  size_t framesSinceBuild_ = kStillRebuildFrames;
  std::vector<char> lastChanged_;  // the calls the last frame drawn changed from the one before
  bool stillCache_ = true;
  bool clipOn_ = false;  // the open frame's last Clip set a clip
  size_t stillBuilt_ = 0, stillCopied_ = 0;
  std::unordered_set<TextureId> touched_;  // targets drawn into during the open frame
  Frame frame_;                            // the frame being drawn
  Frame shown_;         // the last frame put on the renderer, when it is known exactly
  bool open_ = false;   // a frame was begun and not ended
  bool drawn_ = false;  // the open frame's calls are on the renderer already
  bool exact_ = false;  // the open frame's calls say all it shows (nothing drawn into targets)
  bool shownKnown_ = false;
  bool redraw_ = false;
  bool skipUnchanged_ = true;
  TextureId target_ = 0;              // what SetTarget chose; 0 is the screen
  std::optional<SDL_Rect> viewport_;  // of the output, y down; none: the whole output
  SDL_Color bars_{};
  size_t framesDrawn_ = 0, framesSkipped_ = 0, scenesChanged_ = 0;
  TextureId next_ = 1;
};

}  // namespace ml
