#pragma once
// The SDL side of text, sound and screen capture, and the one call that sets up an engine's
// UI, animation, sound and capture (no SDL in this header).

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/RenderDevice.h"

namespace ml {

class AudioDevice;
class Engine;
class FontRasterizer;

// Call once after the engine has its render device, before the first scene:
//   - adds the UI systems (event system, canvas drawing) and the animation system (tweens,
//     animators) to `engine`;
//   - once per process: SDL_ttf text, SDL_mixer sound (with no sound device the game runs
//     silently and says so once in the log), and the offscreen renderer and PNG encoder
//     that screen captures use.
// Calling it again for the same engine changes nothing.
void InstallSdlMedia(Engine& engine);

// The pieces, for code that wants one of them alone.
std::unique_ptr<FontRasterizer> CreateSdlFontRasterizer();
// nullptr with `why` set when no sound can be opened; a device with `why` set when sound
// goes to SDL's silent driver because the real one failed.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string& why);
// A software renderer drawing into a fresh surface of `size` pixels.
std::unique_ptr<RenderDevice> CreateSdlOffscreenDevice(Size size, std::string& error);

}  // namespace ml
