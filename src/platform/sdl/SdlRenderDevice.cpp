#include "platform/sdl/SdlRenderDevice.h"

#include "platform/AtomicFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace ml {
namespace {

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

bool operator==(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool operator==(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool IsSvg(const std::string& path) {
  return path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

// Where a copy into `r` may draw (x0, y0, x1, y1): `r` itself upright; turned about its
// centre, within the square around the circle through its corners.
std::array<float, 4> CopyBounds(const SDL_FRect& r, bool upright) {
  if (upright) return {r.x, r.y, r.x + r.w, r.y + r.h};
  const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
  const float d = 0.5f * std::sqrt(r.w * r.w + r.h * r.h);
  return {cx - d, cy - d, cx + d, cy + d};
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
  // Untextured geometry ignores its alpha edges unless the renderer blends.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderDevice::~SdlRenderDevice() {
  DropAllTextures();
}

void SdlRenderDevice::DropAllTextures() {
  // What the renderer shows may have drawn these: the next frame is drawn afresh.
  shownKnown_ = false;
  DropStill();
  for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
  textures_.clear();
  opaque_.clear();
  cache_.clear();
  rasterBytes_.clear();
  cachedBytes_ = 0;
}

Size SdlRenderDevice::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

void SdlRenderDevice::Clear(Color c) {
  // A new frame; the one before it ends first when nobody ended it.
  if (open_) Settle();
  // After a scene change (or a resize), what the new scene's first frame did not draw is let
  // go once that frame is done.
  Size out = OutputSize();
  if (lastOutput_.w > 0 && out != lastOutput_) sweepState_ = 1;
  lastOutput_ = out;
  if (sweepState_ == 2) {
    Sweep(sweepFrom_);
    sweepState_ = 0;
  }
  if (sweepState_ == 1) {
    sweepFrom_ = useClock_ + 1;
    sweepState_ = 2;
  }
  frameStart_ = useClock_ + 1;
  // The pictures of a new scene's first frames are noted, for the scenes before it next time.
  noting_ = firstFramesLeft_ > 0;
  if (noting_) {
    --firstFramesLeft_;
    first_.output = out;
  }
  frame_.Reset(out);
  open_ = true;
  drawn_ = false;
  exact_ = true;
  Call call;
  call.kind = Call::Kind::Clear;
  call.color = ToSdl(c);
  if (viewport_) {
    call.flag = true;
    call.clip = *viewport_;
    call.bars = bars_;
  }
  Note(call);
}

float SdlRenderDevice::ScreenHeight() const {
  if (viewport_ && !target_) return static_cast<float>(viewport_->h);
  return static_cast<float>(OutputSize().h);
}

void SdlRenderDevice::SetViewport(std::optional<Rect> area, Color bars) {
  // Between frames: a frame still open ends first, as the next Clear would end it.
  if (open_) Settle();
  bars_ = ToSdl(bars);
  if (area) {
    const int outH = OutputSize().h;
    const int w = static_cast<int>(std::lround(area->w));
    const int h = static_cast<int>(std::lround(area->h));
    viewport_ = SDL_Rect{static_cast<int>(std::lround(area->x)),
                         outH - static_cast<int>(std::lround(area->y)) - h, w, h};
  } else {
    viewport_.reset();
  }
  // The next frame's Clear sets it again (a frame left unchanged keeps what it shows); set now
  // as well, so that what is read before then is the new area.
  if (!target_) SDL_RenderSetViewport(renderer_, viewport_ ? &*viewport_ : nullptr);
}

// ---------------------------------------------------------------- frames

bool SdlRenderDevice::Call::operator==(const Call& o) const {
  return kind == o.kind && flag == o.flag && color == o.color && bars == o.bars &&
         texture == o.texture && rect == o.rect && clip == o.clip && angle == o.angle &&
         src == o.src && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
         firstIndex == o.firstIndex && indexCount == o.indexCount;
}

bool SdlRenderDevice::Frame::Same(const Frame& o) const {
  // SDL_Vertex is five floats and four bytes, without padding: compared byte for byte.
  return output == o.output && calls == o.calls && vertices.size() == o.vertices.size() &&
         (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(),
                                          vertices.size() * sizeof(SDL_Vertex)) == 0) &&
         indices == o.indices;
}

bool SdlRenderDevice::Frame::Uses(TextureId id) const {
  return std::any_of(calls.begin(), calls.end(), [id](const Call& c) { return c.texture == id; });
}

bool SdlRenderDevice::Frame::Clips() const {
  return std::any_of(calls.begin(), calls.end(),
                     [](const Call& c) { return c.kind == Call::Kind::Clip && c.flag; });
}

void SdlRenderDevice::Open() {
  if (open_) return;
  // Drawing with no frame begun goes straight onto the renderer, as before a first Clear.
  frame_.Reset(OutputSize());
  open_ = true;
  drawn_ = true;
  exact_ = false;
}

void SdlRenderDevice::Note(const Call& call) {
  Open();
  if (target_ && !drawn_ && call.kind != Call::Kind::Clear && !frame_.Uses(target_)) {
    // Drawn into the target at once; the screen's calls still wait for the frame's end, which
    // then knows that the target's picture changed.
    touched_.insert(target_);
    frame_.calls.push_back(call);
    Execute(frame_.calls.back());
    frame_.calls.pop_back();
    if (call.kind == Call::Kind::Triangles) {
      frame_.vertices.resize(call.firstVertex);
      frame_.indices.resize(call.firstIndex);
    }
    return;
  }
  if (!drawn_ && !target_ && !clipOn_ && Covers(call)) {
    // An opaque picture or fill over the whole screen hides all that was drawn before it:
    // those calls go (the Clear stays, for the bars around a viewport), so what moves under it
    // is neither drawn nor makes the frame new.
    frame_.calls.resize(1);
    frame_.vertices.clear();
    frame_.indices.clear();
  }
  if (call.kind == Call::Kind::Clip) clipOn_ = call.flag;
  if (call.kind == Call::Kind::Clear) clipOn_ = false;
  if (target_) {
    // Drawing into a target that this frame has already drawn on the screen changes what calls
    // already noted would show: the frame goes onto the renderer now, call by call from here,
    // and counts as new.
    Flush();
    exact_ = false;
  }
  frame_.calls.push_back(call);
  if (drawn_) Execute(frame_.calls.back());
}

bool SdlRenderDevice::OffScreen(float x0, float y0, float x1, float y1) const {
  // Into a target everything is drawn: it has a size of its own.
  if (target_) return false;
  const float w = static_cast<float>(viewport_ ? viewport_->w : OutputSize().w);
  const float h = static_cast<float>(viewport_ ? viewport_->h : OutputSize().h);
  // A pixel's worth of margin: what only touches the edge may still tint its last pixels.
  return x1 < -1.0f || y1 < -1.0f || x0 > w + 1.0f || y0 > h + 1.0f;
}

bool SdlRenderDevice::Covers(const Call& c) const {
  if (c.kind != Call::Kind::Fill && c.kind != Call::Kind::Copy) return false;
  const float w = static_cast<float>(viewport_ ? viewport_->w : frame_.output.w);
  const float h = static_cast<float>(viewport_ ? viewport_->h : frame_.output.h);
  const SDL_FRect& r = c.rect;
  if (!(r.x <= 0.0f && r.y <= 0.0f && r.x + r.w >= w && r.y + r.h >= h)) return false;
  // A fill in full alpha, or a copy made without blending (an opaque picture drawn upright in
  // full alpha).
  return c.kind == Call::Kind::Fill ? c.color.a == 255 : c.flag && c.angle == 0.0;
}

void SdlRenderDevice::Execute(const Call& c) {
  SDL_Texture* tex = nullptr;
  if (c.texture) {
    auto it = textures_.find(c.texture);
    if (it == textures_.end()) return;
    tex = it->second;
  }
  switch (c.kind) {
    case Call::Kind::Clear:
      // Set at every frame: SDL puts the viewport back to the whole window when it resizes.
      SDL_RenderSetViewport(renderer_, nullptr);
      SDL_RenderSetClipRect(renderer_, nullptr);
      if (c.flag) {
        // The whole output takes the bars' colour; then the viewport takes the frame's.
        SDL_SetRenderDrawColor(renderer_, c.bars.r, c.bars.g, c.bars.b, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderSetViewport(renderer_, &c.clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
        const SDL_Rect all{0, 0, c.clip.w, c.clip.h};
        SDL_RenderFillRect(renderer_, &all);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        break;
      }
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderClear(renderer_);
      break;
    case Call::Kind::Triangles:
      if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer_, tex, frame_.vertices.data() + c.firstVertex,
                         static_cast<int>(c.vertexCount),
                         c.indexCount ? frame_.indices.data() + c.firstIndex : nullptr,
                         static_cast<int>(c.indexCount));
      break;
    case Call::Kind::Copy:
      SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(tex, c.color.a);
      SDL_SetTextureBlendMode(tex, c.flag ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      if (c.angle == 0.0)
        SDL_RenderCopyF(renderer_, tex, c.src.w > 0 ? &c.src : nullptr, &c.rect);
      else
        SDL_RenderCopyExF(renderer_, tex, nullptr, &c.rect, c.angle, nullptr, SDL_FLIP_NONE);
      break;
    case Call::Kind::Fill:
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectF(renderer_, &c.rect);
      break;
    case Call::Kind::Clip:
      SDL_RenderSetClipRect(renderer_, c.flag ? &c.clip : nullptr);
      break;
  }
}

bool SdlRenderDevice::SameCall(const Frame& a, const Frame& b, size_t i) {
  return a.calls[i] == b.calls[i] && SameDraw(a, b, i);
}

size_t SdlRenderDevice::CommonStart(const Frame& a, const Frame& b) const {
  if (a.output != b.output) return 0;
  const size_t n = std::min(a.calls.size(), b.calls.size());
  size_t k = 0;
  // A picture drawn into during this frame shows something new wherever it is drawn.
  while (k < n && SameCall(a, b, k) && !touched_.contains(a.calls[k].texture)) ++k;
  return k;
}

bool SdlRenderDevice::SameDraw(const Frame& a, const Frame& b, size_t i) {
  Call x = a.calls[i], y = b.calls[i];
  // Where its vertices sit in each frame's list does not matter, only what they are.
  if (x.kind == Call::Kind::Triangles &&
      (x.vertexCount != y.vertexCount || x.indexCount != y.indexCount))
    return false;
  x.firstVertex = y.firstVertex = x.firstIndex = y.firstIndex = 0;
  if (!(x == y)) return false;
  const Call& xa = a.calls[i];
  const Call& yb = b.calls[i];
  if (xa.kind != Call::Kind::Triangles) return true;
  return std::memcmp(a.vertices.data() + xa.firstVertex, b.vertices.data() + yb.firstVertex,
                     xa.vertexCount * sizeof(SDL_Vertex)) == 0 &&
         std::equal(a.indices.begin() + xa.firstIndex,
                    a.indices.begin() + xa.firstIndex + xa.indexCount,
                    b.indices.begin() + yb.firstIndex);
}

SDL_FRect SdlRenderDevice::Box(const Frame& f, size_t i) {
  const Call& c = f.calls[i];
  // A pixel more all round: what the renderer rounds to whole pixels stays inside.
  auto grow = [](float x0, float y0, float x1, float y1) {
    return SDL_FRect{x0 - 1.0f, y0 - 1.0f, x1 - x0 + 2.0f, y1 - y0 + 2.0f};
  };
  switch (c.kind) {
    case Call::Kind::Clear:
      return {-1e9f, -1e9f, 2e9f, 2e9f};
    case Call::Kind::Clip:
      return {0.0f, 0.0f, -1.0f, -1.0f};  // draws nothing
    case Call::Kind::Fill:
      return grow(c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h);
    case Call::Kind::Copy: {
      const auto [x0, y0, x1, y1] = CopyBounds(c.rect, c.angle == 0.0);
      return grow(x0, y0, x1, y1);
    }
    case Call::Kind::Triangles: {
      if (c.vertexCount == 0) return {0.0f, 0.0f, -1.0f, -1.0f};
      const SDL_Vertex* v = f.vertices.data() + c.firstVertex;
      float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
      for (uint32_t k = 1; k < c.vertexCount; ++k) {
        x0 = std::min(x0, v[k].position.x);
        x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y);
        y1 = std::max(y1, v[k].position.y);
      }
      return grow(x0, y0, x1, y1);
    }
  }
  return {-1e9f, -1e9f, 2e9f, 2e9f};
}

namespace {

bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
  if (a.w < 0.0f || b.w < 0.0f) return false;
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void SdlRenderDevice::DropStill() {
  if (still_.texture) SDL_DestroyTexture(still_.texture);
  still_ = {};
}

bool SdlRenderDevice::StillMatches() const {
  const Frame& r = still_.frame;
  if (!still_.texture || still_.output != frame_.output || r.calls.size() != frame_.calls.size())
    return false;
  const size_t n = r.calls.size();
  for (size_t i = 0; i < n; ++i)
    if (still_.in[i] && (!SameDraw(frame_, r, i) || touched_.contains(frame_.calls[i].texture)))
      return false;
  // What is drawn live in front of a still call that comes later must not touch it: they are
  // drawn the other way round.
  const bool clipped = frame_.Clips();
  for (size_t i = 0; i < n; ++i) {
    if (still_.in[i]) continue;
    if (clipped && still_.lastIn > i) return false;
    const SDL_FRect box = Box(frame_, i);
    for (size_t j = i + 1; j <= still_.lastIn && j < n; ++j)
      if (still_.in[j] && Overlap(box, still_.boxes[j])) return false;
  }
  return true;
}

std::vector<char> SdlRenderDevice::DrawStill(const std::vector<char>& changed) {
  if (!stillCache_) return {};
  const Size out = frame_.output;
  const size_t n = frame_.calls.size();
  ++framesSinceBuild_;
  if (!StillMatches()) {
    DropStill();
    // Still layers that last only a frame or two (something moves across the calls they hold)
    // cost more than they save: then frames are drawn whole for a while.
    if (framesSinceBuild_ < kStillRebuildFrames) return {};
    // The still layers: the calls that were the same in this frame and the two before it,
    // and that nothing changing before them touches; when the frame clips, only the calls it
    // begins with.
    if (lastChanged_.size() != n) return {};
    const bool clipped = frame_.Clips();
    std::vector<char> in(n, 0);
    std::vector<SDL_FRect> boxes(n);
    std::vector<SDL_FRect> live;
    size_t count = 0, lastIn = 0;
    for (size_t i = 0; i < n; ++i) {
      boxes[i] = Box(frame_, i);
      bool still = !changed[i] && !lastChanged_[i];
      if (still && !live.empty()) {
        if (clipped) still = false;
        for (const SDL_FRect& b : live)
          if (still && Overlap(b, boxes[i])) still = false;
      }
      if (still) {
        in[i] = 1;
        ++count;
        lastIn = i;
      } else {
        live.push_back(boxes[i]);
      }
    }
    if (!in[0] || count < kStillCalls) return {};
    // Drawn once into a texture of the output's size, exactly as they would be on the screen.
    still_.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, out.w, out.h);
    if (!still_.texture || SDL_SetRenderTarget(renderer_, still_.texture) != 0) {
      DropStill();
      return {};
    }
    // Copied one to one: the nearest texel is the same pixel, for less work than blending four.
    SDL_SetTextureScaleMode(still_.texture, SDL_ScaleModeNearest);
    for (size_t i = 0; i < n; ++i)
      if (in[i]) Execute(frame_.calls[i]);
    SDL_SetRenderTarget(renderer_, nullptr);
    still_.output = out;
    still_.frame = frame_;
    still_.in = std::move(in);
    still_.boxes = std::move(boxes);
    still_.lastIn = lastIn;
    ++stillBuilt_;
    framesSinceBuild_ = 0;
  }
  // Copied whole onto the screen, then the renderer is left as the calls before the first live
  // one leave it: the viewport of their Clear and the clip of their last Clip.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureBlendMode(still_.texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, still_.texture, nullptr, nullptr);
  const std::vector<Call>& calls = frame_.calls;
  if (calls.front().kind == Call::Kind::Clear && calls.front().flag)
    SDL_RenderSetViewport(renderer_, &calls.front().clip);
  for (size_t i = 0; i < n && still_.in[i]; ++i)
    if (calls[i].kind == Call::Kind::Clip)
      SDL_RenderSetClipRect(renderer_, calls[i].flag ? &calls[i].clip : nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ++stillCopied_;
  return still_.in;
}

void SdlRenderDevice::Flush() {
  if (!open_ || drawn_) return;
  SDL_Texture* target = nullptr;
  if (target_) {
    auto it = textures_.find(target_);
    if (it != textures_.end()) target = it->second;
    // The noted calls are for the screen.
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  std::vector<char> inStill;
  const size_t n = frame_.calls.size();
  if (exact_ && n > 0 && frame_.calls.front().kind == Call::Kind::Clear) {
    // Which calls differ from the frame on screen (a picture drawn into during this frame shows
    // something new wherever it is drawn). Frames of other lengths compare as far as they
    // begin alike.
    std::vector<char> changed(n, 1);
    if (shownKnown_ && shown_.output == frame_.output) {
      if (shown_.calls.size() == n) {
        for (size_t i = 0; i < n; ++i)
          changed[i] = !SameDraw(frame_, shown_, i) || touched_.contains(frame_.calls[i].texture);
      } else {
        const size_t common = CommonStart(frame_, shown_);
        for (size_t i = 0; i < common; ++i) changed[i] = 0;
      }
    }
    inStill = DrawStill(changed);
    lastChanged_ = std::move(changed);
  }
  for (size_t i = 0; i < n; ++i)
    if (inStill.empty() || !inStill[i]) Execute(frame_.calls[i]);
  if (target_) SDL_SetRenderTarget(renderer_, target);
  drawn_ = true;
}

bool SdlRenderDevice::Settle() {
  if (!open_) return false;
  // A picture drawn into during this frame makes a frame that draws it new.
  const bool touched = std::any_of(frame_.calls.begin(), frame_.calls.end(),
                                   [this](const Call& c) { return touched_.contains(c.texture); });
  const bool same = skipUnchanged_ && !drawn_ && exact_ && shownKnown_ && !redraw_ && !touched &&
                    frame_.Same(shown_);
  touched_.clear();
  noting_ = false;
  if (same) {
    // The renderer holds this very frame already: nothing to draw or show.
    open_ = false;
    ++framesSkipped_;
    return false;
  }
  Flush();
  open_ = false;
  ++framesDrawn_;
  redraw_ = false;
  shownKnown_ = exact_;
  if (exact_) std::swap(shown_, frame_);
  return true;
}

bool SdlRenderDevice::FinishFrame() {
  return Settle();
}

void SdlRenderDevice::SceneChanged() {
  sweepState_ = 1;
  // The new scene's still layers are its own.
  DropStill();
  lastChanged_.clear();
  framesSinceBuild_ = kStillRebuildFrames;
  ++scenesChanged_;
  first_ = {};
  firstSeen_.clear();
  firstFramesLeft_ = kFirstFrames;
  noting_ = false;
}

TextureId SdlRenderDevice::Adopt(SDL_Texture* tex) {
  if (!tex) return 0;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  TextureId id = next_++;
  textures_[id] = tex;
  return id;
}

namespace {

// True when every pixel of the surface is fully opaque.
bool AllOpaque(SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (SDL_ISPIXELFORMAT_INDEXED(f->format) || SDL_HasColorKey(s)) return false;
  if (f->Amask == 0) return f->BytesPerPixel >= 3;
  if (f->BytesPerPixel != 4) return false;
  if (SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// The next size step at or above `v`: steps of a fourth of an octave (about 19 %).
int StepUp(int v) {
  int n = static_cast<int>(std::ceil(4.0 * std::log2(static_cast<double>(std::max(1, v)))));
  int s = static_cast<int>(std::ceil(std::exp2(n / 4.0)));
  while (s < v) s = static_cast<int>(std::ceil(std::exp2(++n / 4.0)));
  return s;
}

constexpr double kStep = 1.1892071150027210;  // 2^(1/4)
// No picture is rasterised larger than this; a bigger one is drawn scaled up.
constexpr int kMaxRasterSide = 8192;
constexpr long long kMaxRasterPixels = 4096LL * 4096LL;

}  // namespace

TextureId SdlRenderDevice::FromSurface(SDL_Surface* surface) {
  if (!surface) return 0;
  bool opaque = AllOpaque(surface);
  TextureId id = Adopt(SDL_CreateTextureFromSurface(renderer_, surface));
  SDL_FreeSurface(surface);
  if (id && opaque) opaque_.insert(id);
  return id;
}

template <class Make>
TextureId SdlRenderDevice::Cached(const std::string& key, int pw, int ph, Make make) {
  Picture& pic = cache_[key];
  ++useClock_;
  Raster* use = nullptr;
  for (Raster& r : pic.rasters)
    if (r.w == pw && r.h == ph) use = &r;
  const bool sized = pw > 0 && ph > 0;
  if (!use && sized && pic.sizesMade >= kExactSizes) {
    // A picture drawn at many sizes (a growing or shrinking animation): any raster up to a
    // step larger will do, scaled down when drawn.
    for (Raster& r : pic.rasters)
      if (r.w >= pw && r.h >= ph && r.w <= pw * kStep + 1.0 && r.h <= ph * kStep + 1.0 &&
          (!use || r.w < use->w))
        use = &r;
  }
  if (use) {
    use->lastUse = useClock_;
    return use->id;
  }
  int w = pw, h = ph;
  if (sized && pic.sizesMade >= kExactSizes) {
    const int side = std::max(pw, ph);
    const double f = static_cast<double>(StepUp(side)) / side;
    w = std::max(pw, static_cast<int>(std::lround(pw * f)));
    h = std::max(ph, static_cast<int>(std::lround(ph * f)));
  }
  if (sized) {
    SDL_RendererInfo info{};
    int maxSide = kMaxRasterSide;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
      maxSide = std::min({maxSide, info.max_texture_width, info.max_texture_height});
    double f = std::min(1.0, static_cast<double>(maxSide) / std::max(w, h));
    f = std::min(f,
                 std::sqrt(static_cast<double>(kMaxRasterPixels) / (static_cast<double>(w) * h)));
    if (f < 1.0) {
      w = std::max(1, static_cast<int>(w * f));
      h = std::max(1, static_cast<int>(h * f));
    }
  }
  TextureId id = FromSurface(make(w, h));
  if (!id) {
    if (pic.rasters.empty()) cache_.erase(key);
    return 0;
  }
  Size made = TextureSize(id);
  pic.rasters.push_back({w, h, id, useClock_});
  ++rastersMade_;
  // A sized raster is found again by the size it was asked for; a file's own size by 0 x 0.
  if (!sized) pic.rasters.back().w = pic.rasters.back().h = 0;
  ++pic.sizesMade;
  const size_t bytes = static_cast<size_t>(made.w) * static_cast<size_t>(made.h) * 4;
  rasterBytes_[id] = bytes;
  cachedBytes_ += bytes;
  KeepInBudget();
  return id;
}

void SdlRenderDevice::ForgetRaster(TextureId id) {
  auto b = rasterBytes_.find(id);
  if (b == rasterBytes_.end()) return;
  cachedBytes_ -= b->second;
  rasterBytes_.erase(b);
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    auto& list = it->second.rasters;
    auto r = std::find_if(list.begin(), list.end(), [id](const Raster& x) { return x.id == id; });
    if (r == list.end()) continue;
    list.erase(r);
    if (list.empty()) cache_.erase(it);
    return;
  }
}

void SdlRenderDevice::Sweep(uint64_t usedSince) {
  std::vector<TextureId> unused;
  for (const auto& [key, pic] : cache_)
    for (const Raster& r : pic.rasters)
      if (r.lastUse < usedSince) unused.push_back(r.id);
  for (TextureId id : unused) DestroyTexture(id);
}

void SdlRenderDevice::KeepInBudget() {
  while (cachedBytes_ > budget_) {
    // The raster used longest ago, but never one drawn in this frame.
    const Raster* oldest = nullptr;
    for (const auto& [key, pic] : cache_)
      for (const Raster& r : pic.rasters)
        if (r.lastUse < frameStart_ && (!oldest || r.lastUse < oldest->lastUse)) oldest = &r;
    if (!oldest) return;
    DestroyTexture(oldest->id);
  }
}

RenderDevice::PictureCache SdlRenderDevice::pictureCache() const {
  PictureCache c;
  for (const auto& [key, pic] : cache_) c.rasters += pic.rasters.size();
  c.bytes = cachedBytes_;
  c.made = rastersMade_;
  return c;
}

void SdlRenderDevice::NoteAsk(const std::string& path, const std::string& key,
                              const std::string* svg, int w, int h) {
  std::string seen =
      (svg ? "svg:" + key : path) + ' ' + std::to_string(w) + ' ' + std::to_string(h);
  if (!firstSeen_.insert(std::move(seen)).second) return;
  PictureAsk ask;
  ask.path = path;
  ask.key = key;
  if (svg) ask.svg = std::make_shared<const std::string>(*svg);
  ask.w = w;
  ask.h = h;
  first_.pictures.push_back(std::move(ask));
}

TextureId SdlRenderDevice::LoadTexture(const std::string& path, int pixelW, int pixelH) {
  if (failed_.contains(path)) return 0;
  const bool svg = IsSvg(path);
  // A PNG is loaded once at its own size and scaled when drawn.
  const int pw = svg ? pixelW : 0, ph = svg ? pixelH : 0;
  if (noting_) NoteAsk(path, {}, nullptr, pw, ph);
  // The file's full path is worked out only when it is read, never for a raster in hand.
  std::string full;
  std::string readError;
  TextureId id = Cached(path, pw, ph, [&](int w, int h) -> SDL_Surface* {
    // Read through the one checked reader: a regular file of a sane size, never a FIFO.
    if (full.empty()) full = Paths::Asset(path).string();
    std::string bytes;
    if (!ReadWholeFile(full, bytes, readError)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return surface;
  });
  if (!id) {
    if (full.empty()) full = Paths::Asset(path).string();
    Log::Error("Cannot load the picture {}: {}", full,
               readError.empty() ? IMG_GetError() : readError);
    failed_[path] = true;
  }
  return id;
}

TextureId SdlRenderDevice::LoadSvg(const std::string& key, const std::string& svg, int pixelW,
                                   int pixelH) {
  const std::string k = "svg:" + key;
  if (failed_.contains(k)) return 0;
  if (noting_) NoteAsk({}, key, &svg, pixelW, pixelH);
  TextureId id = Cached(k, pixelW, pixelH, [&](int w, int h) -> SDL_Surface* {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return surface;
  });
  if (!id) {
    Log::Error("Cannot draw the picture {}: {}", key, IMG_GetError());
    failed_[k] = true;
  }
  return id;
}

TextureId SdlRenderDevice::CreateTexture(int w, int h, const uint8_t* rgba) {
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) return 0;
  SDL_UpdateTexture(tex, nullptr, rgba, w * 4);
  return Adopt(tex);
}

void SdlRenderDevice::DestroyTexture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  // A picture the open frame draws reaches the renderer before it goes.
  if (open_ && !drawn_ && frame_.Uses(id)) Flush();
  if (still_.frame.Uses(id)) DropStill();
  SDL_DestroyTexture(it->second);
  textures_.erase(it);
  opaque_.erase(id);
  ForgetRaster(id);
}

Size SdlRenderDevice::TextureSize(TextureId id) const {
  auto it = textures_.find(id);
  if (it == textures_.end()) return {};
  int w = 0, h = 0;
  SDL_QueryTexture(it->second, nullptr, nullptr, &w, &h);
  return {w, h};
}

void SdlRenderDevice::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                    TextureId texture) {
  if (vertices.empty()) return;
  if (texture && !textures_.contains(texture)) return;
  Open();
  const float height = ScreenHeight();
  Call call;
  call.kind = Call::Kind::Triangles;
  call.texture = texture;
  call.firstVertex = static_cast<uint32_t>(frame_.vertices.size());
  call.vertexCount = static_cast<uint32_t>(vertices.size());
  call.firstIndex = static_cast<uint32_t>(frame_.indices.size());
  call.indexCount = static_cast<uint32_t>(indices.size());
  float x0 = vertices[0].position.x, x1 = x0, y0 = height - vertices[0].position.y, y1 = y0;
  for (const Vertex& v : vertices) {
    SDL_Vertex& out = frame_.vertices.emplace_back();
    out.position = {v.position.x, height - v.position.y};
    out.color = ToSdl(v.color);
    out.tex_coord = {v.uv.x, v.uv.y};
    x0 = std::min(x0, out.position.x);
    x1 = std::max(x1, out.position.x);
    y0 = std::min(y0, out.position.y);
    y1 = std::max(y1, out.position.y);
  }
  if (OffScreen(x0, y0, x1, y1)) {
    frame_.vertices.resize(call.firstVertex);
    return;
  }
  frame_.indices.insert(frame_.indices.end(), indices.begin(), indices.end());
  Note(call);
}

void SdlRenderDevice::DrawTexture(TextureId texture, Rect dst, float angleDegrees, Color tint) {
  auto it = textures_.find(texture);
  if (it == textures_.end() || dst.w <= 0.0f || dst.h <= 0.0f) return;
  SDL_Texture* tex = it->second;
  const float height = ScreenHeight();
  SDL_FRect r{dst.x, height - dst.y - dst.h, dst.w, dst.h};
  const bool upright = angleDegrees == 0.0f;
  if (upright) {
    // A picture rasterised for this rectangle is drawn at exactly its own size, on whole
    // pixels: the renderer would otherwise round the rectangle a pixel smaller and scale it.
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (std::fabs(r.w - static_cast<float>(tw)) <= 1.0f &&
        std::fabs(r.h - static_cast<float>(th)) <= 1.0f) {
      r.x = std::floor(r.x + (r.w - static_cast<float>(tw)) * 0.5f + 0.5f);
      r.y = std::floor(r.y + (r.h - static_cast<float>(th)) * 0.5f + 0.5f);
      r.w = static_cast<float>(tw);
      r.h = static_cast<float>(th);
    }
  }
  if (const auto [x0, y0, x1, y1] = CopyBounds(r, upright); OffScreen(x0, y0, x1, y1)) return;
  // A fully opaque picture drawn upright and untinted in alpha covers what is below it:
  // copying it without blending gives the same pixels for less work.
  Call call;
  call.kind = Call::Kind::Copy;
  call.flag = upright && ToByte(tint.a) == 255 && opaque_.contains(texture);
  call.color = ToSdl(tint);
  call.texture = texture;
  call.rect = r;
  // A positive SDL angle turns clockwise on screen; the engine's angles turn the other way.
  call.angle = upright ? 0.0 : -static_cast<double>(angleDegrees);
  Note(call);
}

void SdlRenderDevice::DrawTextureRegion(TextureId texture, Rect src, Rect dst, Color tint) {
  auto it = textures_.find(texture);
  if (it == textures_.end() || src.w <= 0.0f || src.h <= 0.0f || dst.w <= 0.0f || dst.h <= 0.0f)
    return;
  int tw = 0, th = 0;
  SDL_QueryTexture(it->second, nullptr, nullptr, &tw, &th);
  // Whole pixels of the texture, rows counted from its top as SDL counts them.
  const int x0 = std::max(0, static_cast<int>(std::floor(src.x)));
  const int x1 = std::min(tw, static_cast<int>(std::ceil(src.x + src.w)));
  const int y0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(th) - src.y - src.h)));
  const int y1 = std::min(th, static_cast<int>(std::ceil(static_cast<float>(th) - src.y)));
  if (x1 <= x0 || y1 <= y0) return;
  const float height = ScreenHeight();
  SDL_FRect r{dst.x, height - dst.y - dst.h, dst.w, dst.h};
  if (OffScreen(r.x, r.y, r.x + r.w, r.y + r.h)) return;
  Call call;
  call.kind = Call::Kind::Copy;
  call.color = ToSdl(tint);
  call.texture = texture;
  call.rect = r;
  call.src = {x0, y0, x1 - x0, y1 - y0};
  Note(call);
}

TextureId SdlRenderDevice::CreateTarget(int w, int h, Color clear) {
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) return 0;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, tex) != 0) {
    SDL_DestroyTexture(tex);
    return 0;
  }
  SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                         ToByte(clear.a));
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, previous);
  return Adopt(tex);
}

bool SdlRenderDevice::SetTarget(TextureId target) {
  SDL_Texture* tex = nullptr;
  if (target) {
    auto it = textures_.find(target);
    if (it == textures_.end()) return false;
    tex = it->second;
  }
  if (SDL_SetRenderTarget(renderer_, tex) != 0) return false;
  target_ = target;
  return true;
}

void SdlRenderDevice::FillRect(Rect rect, Color c) {
  if (rect.w <= 0.0f || rect.h <= 0.0f || c.a <= 0.0f) return;
  const float height = ScreenHeight();
  Call call;
  call.kind = Call::Kind::Fill;
  call.color = ToSdl(c);
  call.rect = {rect.x, height - rect.y - rect.h, rect.w, rect.h};
  if (OffScreen(call.rect.x, call.rect.y, call.rect.x + call.rect.w, call.rect.y + call.rect.h))
    return;
  Note(call);
}

void SdlRenderDevice::SetClip(std::optional<Rect> clip) {
  Call call;
  call.kind = Call::Kind::Clip;
  if (clip) {
    const float height = ScreenHeight();
    call.flag = true;
    call.clip = {static_cast<int>(std::floor(clip->x)),
                 static_cast<int>(std::floor(height - clip->y - clip->h)),
                 static_cast<int>(std::ceil(clip->w)), static_cast<int>(std::ceil(clip->h))};
  }
  Note(call);
}

bool SdlRenderDevice::ReadPixels(std::vector<uint8_t>& rgb, int& w, int& h) {
  // The frame being drawn is read as it will be shown.
  Flush();
  // The viewport SDL holds now (it reads exactly that), so the size always fits the pixels.
  SDL_Rect vp{};
  SDL_RenderGetViewport(renderer_, &vp);
  if (vp.w <= 0 || vp.h <= 0) {
    const Size s = OutputSize();
    vp = {0, 0, s.w, s.h};
  }
  w = vp.w;
  h = vp.h;
  rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) == 0;
}

}  // namespace ml
