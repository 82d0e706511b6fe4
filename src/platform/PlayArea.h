#pragma once
// The play area: the part of the window that the game is drawn in and touched in. The game is
// laid out for portrait phones (the reference 1080x1920, 9:16) and sets its widest shape to
// that: a window no wider (9:16 itself, or the taller 9:19.5 and 9:20 of many phones) is the
// play area whole, as it always was; a wider one (a desktop window, a tablet held sideways, a
// browser tab) gets the 9:16 middle, centred, with bars at the sides, so no part of a picture
// is cut off. An engine without a widest shape uses the whole window, whatever its shape.
//
//   window 540x960    play area 540x960 at (0, 0)       (9:16: the whole window)
//   window 1080x2340  play area 1080x2340 at (0, 0)     (taller: the whole window)
//   window 1920x1080  play area 608x1080 at (656, 0)    (wider: 9:16, bars left and right)

#include "platform/Math.h"

namespace ml {

// The game's widest play area, width : height.
inline constexpr Size kPortraitAspect{9, 16};

// A rectangle of whole pixels in the window, y down from the top-left corner.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// The play area of a window of `output` pixels whose widest shape is `widest` (width :
// height; {0, 0}: any shape, the whole window).
constexpr PixelRect PlayAreaOf(Size output, Size widest = kPortraitAspect) {
  const PixelRect whole{0, 0, output.w, output.h};
  if (output.w <= 0 || output.h <= 0 || widest.w <= 0 || widest.h <= 0) return whole;
  // Only a window wider than the shape gets bars: compared in whole numbers, so the shape
  // itself has none.
  const long long ww = widest.w, wh = widest.h;
  if (static_cast<long long>(output.w) * wh <= static_cast<long long>(output.h) * ww) return whole;
  const int w = static_cast<int>((static_cast<long long>(output.h) * ww * 2 + wh) / (2 * wh));
  return {(output.w - w) / 2, 0, w, output.h};
}

}  // namespace ml
