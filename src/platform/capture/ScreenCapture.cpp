/*
 * Turns the engine's current frame into RGB pixels, then into PNG bytes, then into a file.
 * SaveScreen runs the whole chain, and CaptureScreenshot defers it to the end of the frame through
 * a routine. Reading at multiple 1 needs just the engine's render device, while larger multiples
 * and PNG encoding go through the CaptureMedia held by the engine's CaptureSystem. Failures travel
 * up as false plus an error text, and the outermost logging call turns that into one log line.
 */
#include "platform/capture/ScreenCapture.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Routine.h"

namespace ml {
namespace {

// Null both when the engine has no CaptureSystem and when that system holds no media, so callers
// need a single check.
CaptureMedia* MediaOf(Engine& engine) {
  auto* capture = engine.Get<CaptureSystem>();
  return capture ? capture->media() : nullptr;
}

// The largest picture a capture makes: a 5x capture of a 1440 x 3200 phone and more,
// but not a size that would exhaust memory.
constexpr long long kMaxPixels = 160'000'000;

// The path is taken by value because the coroutine outlives its caller's arguments; the engine is
// held by reference and must still exist on resumption.
Routine CaptureAtEndOfFrame(Engine& engine, std::string path, int multiple) {
  co_await EndOfFrame{};
  ScreenCapture::SaveScreen(engine, path, multiple);
}

}  // namespace

bool ScreenCapture::ReadScreen(Engine& engine, Picture& out) {
  return ReadScreen(engine, 1, out);
}

bool ScreenCapture::ReadScreen(Engine& engine, int multiple, Picture& out) {
  std::string error;
  if (ReadScreen(engine, multiple, out, error)) return true;
  Log::Error("Cannot capture the screen: {}", error);
  return false;
}

bool ScreenCapture::ReadScreen(Engine& engine, int multiple, Picture& out, std::string& error) {
  // Zero and negative multiples count as 1, so the scaling below starts at 2.
  if (multiple <= 1) {
    RenderDevice* device = engine.device();
    if (!device) {
      error = "nothing is drawn (no render device)";
      return false;
    }
    if (!device->ReadPixels(out.rgb, out.w, out.h) || out.w <= 0 || out.h <= 0) {
      error = "its pixels cannot be read";
      return false;
    }
    return true;
  }
  Size screen = engine.screenSize();
  Size big{screen.w * multiple, screen.h * multiple};
  // Widened before multiplying, as the product may not fit an int. A 1440 x 3200 screen at 5x
  // gives 7200 x 16000 = 115,200,000 pixels and passes; 6x gives 165,888,000 and is refused.
  if (static_cast<long long>(big.w) * big.h > kMaxPixels) {
    error = fmt::format("at {}x its size, {}x{} pixels is too large", multiple, big.w, big.h);
    return false;
  }
  CaptureMedia* media = MediaOf(engine);
  if (!media) {
    error = fmt::format("at {}x its size it needs an offscreen renderer, and none is installed",
                        multiple);
    return false;
  }
  std::unique_ptr<RenderDevice> device = media->CreateOffscreenDevice(big, error);
  if (!device) {
    error = fmt::format("at {}x its size: {}", multiple, error);
    return false;
  }
  // The new device holds no frame yet, so drawing must come before reading its pixels.
  engine.RenderFrame(*device);
  if (!device->ReadPixels(out.rgb, out.w, out.h) || out.w <= 0 || out.h <= 0) {
    error = fmt::format("at {}x its size its pixels cannot be read", multiple);
    return false;
  }
  return true;
}

bool ScreenCapture::SavePng(Engine& engine, const Picture& picture, const std::string& path,
                            std::string& error) {
  CaptureMedia* media = MediaOf(engine);
  if (!media) {
    error = "no PNG encoder is installed";
    return false;
  }
  return SavePng(*media, picture, path, error);
}

bool ScreenCapture::EncodePng(Engine& engine, const Picture& picture, std::vector<std::byte>& png,
                              std::string& error) {
  CaptureMedia* media = MediaOf(engine);
  if (!media) {
    error = "no PNG encoder is installed";
    return false;
  }
  return EncodePng(*media, picture, png, error);
}

bool ScreenCapture::EncodePng(CaptureMedia& media, const Picture& picture,
                              std::vector<std::byte>& png, std::string& error) {
  // Three bytes per pixel: a 2 x 2 picture needs at least 12. A longer buffer is accepted.
  if (picture.w <= 0 || picture.h <= 0 ||
      picture.rgb.size() < static_cast<size_t>(picture.w) * static_cast<size_t>(picture.h) * 3) {
    error = "the picture is empty";
    return false;
  }
  return media.EncodePng(picture, png, error);
}

bool ScreenCapture::SavePng(CaptureMedia& media, const Picture& picture, const std::string& path,
                            std::string& error) {
  std::vector<std::byte> png;
  if (!EncodePng(media, picture, png, error)) return false;
  // The old file stays whole until the new one is: written beside it, then renamed over it.
  return WriteFileAtomically(path, std::span<const std::byte>(png), error);
}

bool ScreenCapture::SaveScreen(Engine& engine, const std::string& path, int multiple) {
  Picture picture;
  std::string error;
  // Uses the overload that doesn't log, and stops at the first failure, so the line below reports
  // that step's reason once.
  if (!ReadScreen(engine, multiple, picture, error) || !SavePng(engine, picture, path, error)) {
    Log::Error("Cannot write the screenshot {}: {}", path, error);
    return false;
  }
  Log::Info("Screenshot written to {} ({}x{})", path, picture.w, picture.h);
  return true;
}

void ScreenCapture::CaptureScreenshot(Component& owner, std::string path, int multiple) {
  owner.StartRoutine(CaptureAtEndOfFrame(owner.engine(), std::move(path), multiple));
}

}  // namespace ml
