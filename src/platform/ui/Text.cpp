#include "platform/ui/Text.h"

#include <cmath>
#include <mutex>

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
