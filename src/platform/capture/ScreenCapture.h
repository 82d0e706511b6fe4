#pragma once
// ScreenCapture: the screen as a 24-bit RGB picture (no alpha channel, no smaller copies),
// and PNG files of it.
//
// A capture must see the finished frame, so call these from an end-of-frame routine
// (`co_await EndOfFrame{}`), or let CaptureScreenshot start one. A capture at a whole
// multiple of the screen size draws the current frame again into a fresh offscreen picture
// that many times larger (world and UI, every picture rasterised at the new size); it needs
// the offscreen device maker that the backend installs (ml::InstallSdlMedia), as does PNG
// encoding.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/RenderDevice.h"

namespace ml {

class Component;
class Engine;

struct Picture {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgb;  // 24-bit RGB, rows top first
};

class ScreenCapture {
 public:
  // The screen as drawn so far in this frame. False (and a logged reason) when there is no
  // frame to read.
  static bool ReadScreen(Engine& engine, Picture& out);
  // The current frame drawn again at `multiple` x the screen size (1: the screen as drawn).
  static bool ReadScreen(Engine& engine, int multiple, Picture& out);
  // Writes a picture as PNG, replacing any file of that name only once the new one is
  // complete. False with `error` set when it cannot.
  static bool SavePng(const Picture& picture, const std::string& path, std::string& error);
  // Reads the screen (at a multiple of its size) and writes it; logs the outcome.
  static bool SaveScreen(Engine& engine, const std::string& path, int multiple = 1);
  // At the end of this frame, the screen (at `multiple` x its size) to a PNG file. The
  // routine runs on `owner` and ends with it.
  static void CaptureScreenshot(Component& owner, std::string path, int multiple = 1);

  // What the backend provides: a fresh offscreen device of a size (for captures at a
  // multiple), and PNG encoding. Installed by ml::InstallSdlMedia.
  using DeviceMaker = std::function<std::unique_ptr<RenderDevice>(Size, std::string& error)>;
  using PngEncoder =
      std::function<bool(const std::string& path, const Picture&, std::string& error)>;
  static void InstallBackend(DeviceMaker makeDevice, PngEncoder encodePng);
};

}  // namespace ml
