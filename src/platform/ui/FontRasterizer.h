#pragma once
// FontRasterizer: turns a string into a picture of white glyphs on transparent pixels. The
// SDL backend implements it with SDL_ttf (platform/sdl/SdlText.cpp); Text tints the picture
// with its colour when drawing, so a colour change never rasterises again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace ml {

enum class HorizontalAlign { Left, Center, Right };

struct TextRequest {
  std::string fontPath;                           // a TrueType file, full path
  int pixelSize = 16;                             // font size in screen pixels
  int wrapWidth = 0;                              // screen pixels; 0 breaks lines only at '\n'
  HorizontalAlign align = HorizontalAlign::Left;  // of the lines within the picture
};

struct TextBitmap {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgba;  // 32-bit RGBA, rows top first
};

class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // False with `error` set when the font cannot be used; an empty text gives an empty bitmap.
  virtual bool Rasterize(const TextRequest& request, std::string_view text, TextBitmap& out,
                         std::string& error) = 0;
  // The width in pixels of `text` on one line (the request's wrap width is not used); -1 when
  // the font cannot be used. This one rasterises; a backend may measure without drawing.
  virtual int LineWidth(const TextRequest& request, std::string_view text) {
    TextRequest line = request;
    line.wrapWidth = 0;
    TextBitmap bmp;
    std::string error;
    return Rasterize(line, text, bmp, error) ? bmp.w : -1;
  }
};

// The engine's text: the rasterizer the backend handed over, used by every label. Without
// it (an engine that draws nothing) labels are not drawn.
class TextSystem final : public EngineSystem {
 public:
  explicit TextSystem(std::unique_ptr<FontRasterizer> rasterizer)
      : rasterizer_(std::move(rasterizer)) {}
  FontRasterizer* rasterizer() const { return rasterizer_.get(); }

 private:
  std::unique_ptr<FontRasterizer> rasterizer_;
};

}  // namespace ml
