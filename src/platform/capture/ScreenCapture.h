#pragma once
// ScreenCapture: the screen as a 24-bit RGB picture (no alpha channel, no smaller copies),
// and PNG files of it.
//
// A capture must see the finished frame, so call these from an end-of-frame routine
// (`co_await EndOfFrame{}`), or let CaptureScreenshot start one. A capture at a whole
// multiple of the screen size draws the current frame again into a fresh offscreen picture
// that many times larger (world and UI, every picture rasterised at the new size); it needs
// the offscreen devices that the backend hands the engine (the CaptureSystem), as does PNG
// encoding.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/RenderDevice.h"

namespace ml {

class Component;

struct Picture {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgb;  // 24-bit RGB, rows top first
};

// What a backend provides for captures: fresh offscreen devices (for captures at a multiple
// of the screen size) and PNG encoding.
class CaptureMedia {
 public:
  virtual ~CaptureMedia() = default;
  // A device drawing into a fresh picture of `size` pixels; nullptr with `error` set.
  virtual std::unique_ptr<RenderDevice> CreateOffscreenDevice(Size size, std::string& error) = 0;
  // `picture` as a PNG file's bytes; false with `error` set.
  virtual bool EncodePng(const Picture& picture, std::vector<std::byte>& png,
                         std::string& error) = 0;
};

// The engine's captures: the media the backend handed over.
class CaptureSystem final : public EngineSystem {
 public:
  explicit CaptureSystem(std::unique_ptr<CaptureMedia> media) : media_(std::move(media)) {}
  CaptureMedia* media() const { return media_.get(); }

 private:
  std::unique_ptr<CaptureMedia> media_;
};

class ScreenCapture {
 public:
  // The screen as drawn so far in this frame. False (and a logged reason) when there is no
  // frame to read.
  static bool ReadScreen(Engine& engine, Picture& out);
  // The current frame drawn again at `multiple` x the screen size (1: the screen as drawn).
  static bool ReadScreen(Engine& engine, int multiple, Picture& out);
  // The same, logging nothing: false with `error` set to the reason.
  static bool ReadScreen(Engine& engine, int multiple, Picture& out, std::string& error);
  // Writes a picture as PNG through the engine's capture media, replacing any file of that
  // name only once the new one is complete (AtomicFile.h: the temporary file is made anew,
  // never through a link). False with `error` set when it cannot.
  static bool SavePng(Engine& engine, const Picture& picture, const std::string& path,
                      std::string& error);
  // The same through a backend's capture media directly, for a picture made without an engine.
  static bool SavePng(CaptureMedia& media, const Picture& picture, const std::string& path,
                      std::string& error);
  // The picture as PNG bytes, to be written by the caller; false with `error` set.
  static bool EncodePng(Engine& engine, const Picture& picture, std::vector<std::byte>& png,
                        std::string& error);
  static bool EncodePng(CaptureMedia& media, const Picture& picture, std::vector<std::byte>& png,
                        std::string& error);
  // Reads the screen (at a multiple of its size) and writes it; logs the outcome, a failure
  // as one error line naming the file.
  static bool SaveScreen(Engine& engine, const std::string& path, int multiple = 1);
  // At the end of this frame, the screen (at `multiple` x its size) to a PNG file. The
  // routine runs on `owner` and ends with it.
  static void CaptureScreenshot(Component& owner, std::string path, int multiple = 1);
};

}  // namespace ml
