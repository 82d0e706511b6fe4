#pragma once
// A backend: where frames are drawn and where input comes from. The windowed and the
// offscreen backends are two implementations of this one interface; nothing else in the
// game asks which one it runs on.

#include <memory>
#include <string>

#include "platform/BackendMedia.h"
#include "platform/Math.h"
#include "platform/RenderDevice.h"

namespace ml {

class Engine;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual RenderDevice& device() = 0;
  // Moves the window system's events into the engine's input queue.
  virtual void PollEvents(Engine& engine) = 0;
  // Shows the finished frame.
  virtual void Present() = 0;
  virtual bool windowed() const = 0;
  // Opens a link with the system's handler (a browser or store page).
  virtual void OpenUrl(const std::string& url) = 0;
  // A fresh set of media for one engine; the backend must outlive them.
  virtual BackendMedia CreateMedia() = 0;
};

struct BackendOptions {
  Size size{540, 960};
  std::string title = "Missing Line";
};

// Both return nullptr with `error` set when SDL cannot give them.
std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error);
std::unique_ptr<Backend> CreateOffscreenBackend(const BackendOptions& options, std::string& error);

}  // namespace ml
