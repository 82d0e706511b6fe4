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
// reason), and the offscreen renderer and PNG encoder that screen captures use. Sound opened
// `inBackground` comes up on a worker thread while the game starts (see LateAudioDevice).
BackendMedia CreateSdlMedia(bool audioInBackground = false);

// The pieces.
std::unique_ptr<FontRasterizer> CreateSdlFontRasterizer();
// nullptr with `why` set when no sound can be opened; a device with `why` set when sound
// goes to SDL's silent driver because the real one failed. In the background, the device
// comes at once and opens on a worker thread, which reports any problem itself.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string& why, bool inBackground = false);
// Whether the window's last frame was drawn and shown; false when it repeated the one on
// screen (then nothing was drawn). The page's frame loop rests on it.
bool WindowFrameShown();
// A software renderer drawing into a fresh surface of `size` pixels.
std::unique_ptr<RenderDevice> CreateSdlOffscreenDevice(Size size, std::string& error);

}  // namespace ml
