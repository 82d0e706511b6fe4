#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace ml {
namespace {

HorizontalAlign AlignOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return HorizontalAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return HorizontalAlign::Right;
    default:
      return HorizontalAlign::Left;
  }
}

// 0 bottom, 1 middle, 2 top.
int RowOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      return 2;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 1;
    default:
      return 0;
  }
}

std::string BoldFile(const std::string& font) {
  if (font.size() > 4 && font.ends_with(".ttf"))
    return font.substr(0, font.size() - 4) + "-Bold.ttf";
  return font;
}

}  // namespace

Text::~Text() = default;

void Text::OnDestroy() {
  DropTexture();
}

void Text::DropTexture() {
  // The device is gone when the engine has already let go of it.
  if (texture_ && device_ && Engine::Exists() && Engine::Get().device() == device_)
    device_->DestroyTexture(texture_);
  texture_ = 0;
  device_ = nullptr;
  tried_ = false;
}

int Text::WordFitSize(FontRasterizer& raster, const TextRequest& request, const std::string& text) {
  // The longest word, by its width at the asked size.
  int widest = 0;
  std::string_view longest;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(" \n\t", at);
    if (start == std::string::npos) break;
    size_t end = text.find_first_of(" \n\t", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view word(text.data() + start, end - start);
    const int w = raster.LineWidth(request, word);
    if (w > widest) {
      widest = w;
      longest = word;
    }
    at = end;
  }
  int size = request.pixelSize;
  if (widest <= request.wrapWidth || longest.empty()) return size;
  size = std::max(1, size * request.wrapWidth / widest);
  // Glyphs do not scale exactly with the size: step down until the word fits.
  TextRequest smaller = request;
  for (int tries = 0; tries < 8 && size > 1; ++tries) {
    smaller.pixelSize = size;
    const int w = raster.LineWidth(smaller, longest);
    if (w >= 0 && w <= request.wrapWidth) break;
    --size;
  }
  return size;
}

void Text::Draw(UiDrawContext& ctx, const RectPlacement& p) {
  Color tint = drawnColor();
  if (text.empty() || tint.a <= 0.0f) return;
  auto* fonts = engine().Get<TextSystem>();
  FontRasterizer* raster = fonts ? fonts->rasterizer() : nullptr;
  if (!raster) {
    static std::once_flag once;
    std::call_once(once,
                   [] { Log::Error("Labels are not drawn: no font rasterizer is installed"); });
    return;
  }
  const float scale = ctx.canvasScale;
  // Finding the assets folder costs file-system calls: once per font choice, not per frame.
  std::string file = bold ? BoldFile(font) : font;
  if (file != fontFile_) {
    fontFile_ = file;
    fontPath_ = Paths::Asset(file).string();
  }
  Key key{text, fontPath_, static_cast<int>(std::lround(fontSize * scale)),
          wrap ? std::max(1, static_cast<int>(std::floor(p.rect.w * scale))) : 0,
          AlignOf(alignment)};
  if (key.pixelSize <= 0) return;

  TextureId tex = texture_;
  Size texSize = textureSize_;
  // A failed text is not tried again until something about it changes.
  // A device made anew at the same address (a resized offscreen surface) no longer holds the
  // texture: its size tells.
  bool fresh = !ctx.keepTextures || !tried_ || device_ != &ctx.device || !(key == key_) ||
               (texture_ && ctx.device.TextureSize(texture_) != textureSize_);
  if (fresh) {
    TextBitmap bmp;
    std::string error;
    TextRequest req{key.font, key.pixelSize, key.wrapWidth, key.align};
    // A word never breaks: when the longest word is wider than the rectangle, the whole text is
    // drawn smaller until it fits (a caption in a small play area, a long word on a button).
    if (key.wrapWidth > 0) req.pixelSize = WordFitSize(*raster, req, key.text);
    bool ok = raster->Rasterize(req, key.text, bmp, error);
    ++rasterizations_;
    tex =
        ok && bmp.w > 0 && bmp.h > 0 ? ctx.device.CreateTexture(bmp.w, bmp.h, bmp.rgba.data()) : 0;
    texSize = {bmp.w, bmp.h};
    if (ctx.keepTextures) {
      DropTexture();
      key_ = key;
      device_ = &ctx.device;
      texture_ = tex;
      textureSize_ = texSize;
      tried_ = true;
    }
  }
  if (!tex) return;
  // The picture's size in own units; it is placed in the rectangle by the alignment.
  float w = static_cast<float>(texSize.w) / scale, h = static_cast<float>(texSize.h) / scale;
  const Rect& r = p.rect;
  if (shrinkToFit && !wrap && w > r.w && w > 0.0f) {
    const float k = r.w / w;
    w *= k;
    h *= k;
  }
  float x = r.x;
  if (key.align == HorizontalAlign::Center)
    x = r.x + (r.w - w) * 0.5f;
  else if (key.align == HorizontalAlign::Right)
    x = r.x + r.w - w;
  int row = RowOf(alignment);
  float y = row == 2 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) * 0.5f : r.y;
  DrawUiRect(ctx.device, tex, {x, y, w, h}, p.toScreen, tint, true);
  if (!ctx.keepTextures) ctx.device.DestroyTexture(tex);
}

}  // namespace ml
