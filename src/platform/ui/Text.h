#pragma once
// Text: a label. The string is rasterised once at the size the canvas draws it and kept as
// a texture until the text, the font, the size or the wrap width changes; colour changes are
// a tint and cost nothing. Lines wrap at the rectangle's width, between words only: a word
// wider than the rectangle makes the whole text smaller until it fits. The block of lines is
// placed inside the rectangle by `alignment` and may overflow it.
//
// Not a raycast target unless asked: labels on buttons and over the picture must not take
// the pointer from what lies under them.

#include <string>

#include "platform/ui/FontRasterizer.h"
#include "platform/ui/Graphic.h"

namespace ml {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  ~Text() override;

  std::string text;                           // UTF-8
  std::string font = "fonts/DejaVuSans.ttf";  // asset path of a TrueType font
  bool bold = false;                          // uses the font's "-Bold" file next to it
  float fontSize = 40.0f;                     // canvas units (a 1080-unit-wide screen)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at the rectangle's width
  // When not wrapping: a line wider than the rectangle is drawn smaller to fit it (a coin
  // count of many digits stays on one line inside its pill).
  bool shrinkToFit = false;

  void Draw(UiDrawContext& ctx, const RectPlacement& placement) override;

  // How many times the text was rasterised (drawing the same text again costs nothing).
  int rasterizations() const { return rasterizations_; }

 protected:
  void OnDestroy() override;

 private:
  struct Key {
    std::string text, font;
    int pixelSize = 0, wrapWidth = 0;
    HorizontalAlign align = HorizontalAlign::Left;
    bool operator==(const Key&) const = default;
  };
  void DropTexture();
  // The pixel size at which the longest word of `text` fits the request's wrap width (the
  // request's own size when it does).
  static int WordFitSize(FontRasterizer& raster, const TextRequest& request,
                         const std::string& text);

  Key key_;
  std::string fontFile_, fontPath_;  // the asset path chosen and where it was found
  RenderDevice* device_ = nullptr;
  TextureId texture_ = 0;
  Size textureSize_;
  int rasterizations_ = 0;
  bool tried_ = false;
};

}  // namespace ml
