/*
 * Wires a new engine to an optional backend, moving each media part into the system that uses it.
 * The scene table is filled last, so its callback finds the systems already installed.
 */
#include "platform/Boot.h"

#include "platform/anim/Tween.h"
#include "platform/audio/AudioSystem.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/services/ServicesPlatform.h"
#include "platform/ui/FontRasterizer.h"
#include "platform/ui/UiSystems.h"

namespace ml {

void Boot(Engine& engine, const BootOptions& o) {
  Backend* backend = o.backend;
  engine.SetPlayAspect(o.playAspect);
  // With draw off, the screen size comes from the options, though the backend still supplies links
  // and media below.
  if (backend && o.draw) {
    engine.SetDevice(&backend->device());
    engine.SetScreenSize(backend->device().OutputSize());
  } else {
    engine.SetScreenSize(o.screen);
  }
  if (backend) {
    // The opener keeps the raw pointer, so the backend must outlive its use.
    engine.urlOpener = [backend](const std::string& url) { backend->OpenUrl(url); };
    BackendMedia media = backend->CreateMedia();
    engine.Add<TextSystem>(std::move(media.fonts));
    engine.Add<AudioSystem>(std::move(media.audio), media.audioProblem);
    engine.Add<CaptureSystem>(std::move(media.capture));
  }
  // Push messaging, analytics and crash reports: nothing starts until a scene asks.
  engine.Add<ServicesSystem>(std::make_shared<LocalServicesPlatform>(engine));
  ui::Install(engine);
  anim::Install(engine);
  if (o.scenes) o.scenes(engine.scenes());
}

}  // namespace ml
