// FontRasterizer over SDL_ttf: white glyphs, alpha-blended, wrapped and aligned by SDL_ttf.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/sdl/SdlMedia.h"
#include "platform/ui/FontRasterizer.h"

namespace ml {
namespace {

// Both overrides get their font from Font(), which starts SDL_ttf on demand and owns what it
// opens, so callers must not close the pointer.
class SdlFontRasterizer final : public FontRasterizer {
 public:
  ~SdlFontRasterizer() override {
    // Fonts are closed first, because TTF_Quit shuts down the library they belong to.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
  }

  bool Rasterize(const TextRequest& req, std::string_view text, TextBitmap& out,
                 std::string& error) override {
    out = {};
    // Empty text succeeds with the cleared bitmap before the font is looked up, so a bad font path
    // is not reported here.
    if (text.empty()) return true;
    TTF_Font* font = Font(req.fontPath, req.pixelSize, error);
    if (!font) return false;
    int align = req.align == HorizontalAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                : req.align == HorizontalAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                      : TTF_WRAPPED_ALIGN_LEFT;
    // Alignment is stored in the font, and requests with the same path and size share one, so it
    // is set again before each render.
    TTF_SetFontWrappedAlign(font, align);
    // A string_view need not end in a null byte, which the C call relies on.
    std::string s(text);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(
        font, s.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(req.wrapWidth));
    if (!glyphs) {
      error = TTF_GetError();
      return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) {
      error = SDL_GetError();
      return false;
    }
    out.w = rgba->w;
    out.h = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 4);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because a surface row may be padded. With w = 3 and a pitch of 16, row 2
    // is read from byte 32 and written at byte 24.
    for (int y = 0; y < out.h; ++y)
      std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(out.w) * 4,
                  src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                  static_cast<size_t>(out.w) * 4);
    SDL_FreeSurface(rgba);
    return true;
  }

  // Measures the text as one line, ignoring wrapWidth and align; -1 means the font or the
  // measuring failed.
  int LineWidth(const TextRequest& req, std::string_view text) override {
    std::string error;
    TTF_Font* font = Font(req.fontPath, req.pixelSize, error);
    if (!font) return -1;
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) == 0 ? w : -1;
  }

 private:
  TTF_Font* Font(const std::string& path, int size, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
      error = TTF_GetError();
      return nullptr;
    }
    auto key = std::make_pair(path, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Failures are kept by path alone, so one failed size also stops new sizes of that file, while
    // sizes already open are still found above.
    if (failed_.contains(path)) {
      error = "the font could not be opened";
      return nullptr;
    }
    std::string notRegular;
    TTF_Font* font =
        IsReadableRegularFile(path, notRegular) ? TTF_OpenFont(path.c_str(), size) : nullptr;
    if (!font) {
      error = notRegular.empty() ? TTF_GetError() : notRegular;
      // Said once per file; the labels using it stay empty.
      Log::Error("Cannot open the font {}: {}", path, error);
      failed_.insert(path);
      return nullptr;
    }
    fonts_[key] = font;
    return font;
  }

  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::set<std::string> failed_;
};

}  // namespace

std::unique_ptr<FontRasterizer> CreateSdlFontRasterizer() {
  return std::make_unique<SdlFontRasterizer>();
}

}  // namespace ml
