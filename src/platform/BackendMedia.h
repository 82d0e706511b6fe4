#pragma once
// What a backend hands each engine besides its screen, as one table: text, sound and
// captures. The boot (platform/Boot.h) gives each part to the engine system that uses it.

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/ui/FontRasterizer.h"

namespace ml {

struct BackendMedia {
  std::unique_ptr<FontRasterizer> fonts;  // labels' text
  std::unique_ptr<AudioDevice> audio;     // sound; nullptr when no device could be opened
  std::string audioProblem;               // why sound is silent or stood in for, when it is
  std::unique_ptr<CaptureMedia> capture;  // offscreen pictures and PNG files for captures
};

}  // namespace ml
