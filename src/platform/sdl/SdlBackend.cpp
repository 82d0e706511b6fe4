// The two SDL2 backends: a resizable portrait window, and an offscreen software renderer
// drawing into a surface (no display needed). Both draw through SdlRenderDevice.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/SdlMedia.h"
#include "platform/sdl/SdlRenderDevice.h"

namespace ml {
namespace {

bool g_frameShown = true;

Key FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return Key::Unknown;
  }
}

PointerButton FromSdlButton(Uint8 b) {
  if (b == SDL_BUTTON_RIGHT) return PointerButton::Secondary;
  if (b == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
  return PointerButton::Primary;
}

// Window events -> engine input. The left mouse button is the first touch; real fingers
// follow it as touches 1, 2, ...
void Translate(const SDL_Event& ev, Engine& engine, Size output, Size window) {
  float sx = window.w > 0 ? static_cast<float>(output.w) / static_cast<float>(window.w) : 1.0f;
  float sy = window.h > 0 ? static_cast<float>(output.h) / static_cast<float>(window.h) : 1.0f;
  InputEvent e;
  switch (ev.type) {
    case SDL_QUIT:
      e.type = InputEvent::Type::Quit;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;
      e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                              : InputEvent::Type::PointerUp;
      e.button = FromSdlButton(ev.button.button);
      e.x = static_cast<float>(ev.button.x) * sx;
      e.y = static_cast<float>(ev.button.y) * sy;
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK)) return;
      e.type = InputEvent::Type::PointerMove;
      e.x = static_cast<float>(ev.motion.x) * sx;
      e.y = static_cast<float>(ev.motion.y) * sy;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      e.type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
               : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                         : InputEvent::Type::PointerMove;
      e.pointerId = 1 + static_cast<int>(ev.tfinger.fingerId & 0xffff);
      e.x = ev.tfinger.x * static_cast<float>(output.w);
      e.y = ev.tfinger.y * static_cast<float>(output.h);
      break;
    case SDL_KEYDOWN:
      if (ev.key.repeat) return;
      e.type = InputEvent::Type::KeyDown;
      e.key = FromSdl(ev.key.keysym.sym);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
      e.type = InputEvent::Type::Resize;
      e.width = output.w;
      e.height = output.h;
      break;
    default:
      return;
  }
  engine.PushEvent(e);
}

bool InitSdl(const char* driver, std::string& error) {
  if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  return true;
}

class WindowBackend final : public Backend {
 public:
  bool Open(const BackendOptions& o, std::string& error) {
    if (!InitSdl(nullptr, error)) return false;
    // With no display SDL falls back to drivers that show nothing; a window nobody can see
    // would run forever, so say so instead.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
      error = "no display found (use --offscreen to run without one)";
      return false;
    }
    // A GL renderer: the windowed software renderer is slow without frame-buffer tricks.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2,opengl,software");
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.size.w, o.size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = SDL_GetError();
      return false;
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
      error = SDL_GetError();
      return false;
    }
    device_ = std::make_unique<SdlRenderDevice>(renderer_);
    // For the benchmarks: $ML_FRAME_LOG names a file that gets one line a frame.
    if (const char* log = std::getenv("ML_FRAME_LOG"); log && *log) {
      frameLog_ = std::fopen(log, "w");
      if (!frameLog_) Log::Error("Cannot write the frame log {}", log);
    }
    // In a page too a frame that repeats the one shown is not drawn: a WebGL canvas that is
    // not drawn in an animation frame keeps showing its picture, so a still page rests.
    return true;
  }
  ~WindowBackend() override {
    if (frameLog_) std::fclose(frameLog_);
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  RenderDevice& device() override { return *device_; }
  void PollEvents(Engine& engine) override {
    SDL_Event ev;
    Size output = device_->OutputSize();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    while (SDL_PollEvent(&ev)) {
      // What the window system showed may be gone or stretched: draw the next frame afresh.
      if (ev.type == SDL_WINDOWEVENT && ev.window.event != SDL_WINDOWEVENT_MOVED &&
          ev.window.event != SDL_WINDOWEVENT_ENTER && ev.window.event != SDL_WINDOWEVENT_LEAVE)
        device_->Redraw();
      Translate(ev, engine, output, {ww, wh});
    }
  }
  void Present() override {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    g_frameShown = device_->FinishFrame();
    if (g_frameShown) {
      SDL_RenderPresent(renderer_);
      next_ = Clock::now() + kFrame;
      LogFrame(true);
      return;
    }
    LogFrame(false);
#ifndef __EMSCRIPTEN__
    // The screen already shows this frame: rest until input comes or the next frame is due,
    // as long as showing it would have waited.
    for (;;) {
      const auto now = Clock::now();
      if (now >= next_) break;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_ - now).count();
      if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<long long>(1, left))) &&
          InputWaiting())
        return;  // the next frame comes now, a little early, and keeps its due time
    }
    next_ = std::max(next_ + kFrame, Clock::now());
#endif
  }
  bool windowed() const override {
    return true;
  }
  void OpenUrl(const std::string& url) override {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Error("Cannot open {}: {}", url, SDL_GetError());
  }
  // Sound comes up beside the first frames: a player sees the level at once.
  BackendMedia CreateMedia() override {
    return CreateSdlMedia(/*audioInBackground=*/true);
  }

 private:
  // True when an event waits that the game uses. The pointer passing over the window with no
  // button held means nothing to it: those are dropped here, so that they do not end the wait.
  static bool InputWaiting() {
    SDL_Event events[16];
    const int n = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < n; ++i) {
      const SDL_Event& ev = events[i];
      if (ev.type != SDL_MOUSEMOTION ||
          (ev.motion.which != SDL_TOUCH_MOUSEID && (ev.motion.state & SDL_BUTTON_LMASK)))
        return true;
    }
    if (n <= 0) return false;
    SDL_FlushEvent(SDL_MOUSEMOTION);
    return false;
  }

  // One line a frame in the frame log: microseconds since the last frame was handed over,
  // 1 when this one was drawn and shown (0: it repeated the one on screen), and how many
  // scenes were loaded so far (a load happens at the end of a frame, before it is shown).
  void LogFrame(bool shown) {
    if (!frameLog_) return;
    const auto now = std::chrono::steady_clock::now();
    const long long us =
        lastFrame_.time_since_epoch().count() == 0
            ? 0
            : std::chrono::duration_cast<std::chrono::microseconds>(now - lastFrame_).count();
    lastFrame_ = now;
    std::fprintf(frameLog_, "%lld %d %zu\n", us, shown ? 1 : 0, device_->scenesChanged());
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_;
  std::chrono::steady_clock::time_point next_{};  // when the next frame is due
  std::FILE* frameLog_ = nullptr;
  std::chrono::steady_clock::time_point lastFrame_{};
};

class OffscreenBackend final : public Backend {
 public:
  bool Open(const BackendOptions& o, std::string& error) {
    if (!InitSdl("dummy", error)) return false;
    device_ = CreateSdlOffscreenDevice(o.size, error);
    return device_ != nullptr;
  }
  ~OffscreenBackend() override {
    device_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  RenderDevice& device() override { return *device_; }
  // Events pushed into SDL's queue (by a test, say) arrive exactly as a window's would.
  void PollEvents(Engine& engine) override {
    SDL_Event ev;
    Size output = device_->OutputSize();
    while (SDL_PollEvent(&ev)) Translate(ev, engine, output, output);
  }
  // Nothing is shown offscreen; a frame that repeats the last one is not drawn again.
  void Present() override { device_->FinishFrame(); }
  bool windowed() const override { return false; }
  // Offscreen there is nobody to show a page to.
  void OpenUrl(const std::string& url) override {
    Log::Info("Not opening {}: the offscreen game has no browser", url);
  }
  BackendMedia CreateMedia() override { return CreateSdlMedia(); }

 private:
  std::unique_ptr<RenderDevice> device_;
};

}  // namespace

bool WindowFrameShown() {
  return g_frameShown;
}

std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error) {
  auto b = std::make_unique<WindowBackend>();
  if (!b->Open(options, error)) return nullptr;
  return b;
}

std::unique_ptr<Backend> CreateOffscreenBackend(const BackendOptions& options, std::string& error) {
  auto b = std::make_unique<OffscreenBackend>();
  if (!b->Open(options, error)) return nullptr;
  return b;
}

}  // namespace ml
