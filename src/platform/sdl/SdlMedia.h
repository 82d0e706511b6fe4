#pragma once
// The SDL side of text, sound and screen capture: the media table both backends hand to
// each engine they boot (no SDL in this header).

#include <memory>
#include <string>

#include "platform/BackendMedia.h"
#include "platform/Math.h"
#include "platform/RenderDevice.h"

namespace ml {

// SDL_ttf text, SDL_mixer sound (with no sound device, SDL's silent driver or none, and the
// reason), and the offscreen renderer and PNG encoder that screen captures use.
BackendMedia CreateSdlMedia();

// The pieces.
std::unique_ptr<FontRasterizer> CreateSdlFontRasterizer();
// nullptr with `why` set when no sound can be opened; a device with `why` set when sound
// goes to SDL's silent driver because the real one failed.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string& why);
// A software renderer drawing into a fresh surface of `size` pixels.
std::unique_ptr<RenderDevice> CreateSdlOffscreenDevice(Size size, std::string& error);

}  // namespace ml
