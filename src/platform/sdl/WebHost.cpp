// The browser host. The page (web/shell.js) mounts the browser's database over the data
// folder before the game starts; this side copies every finished write into it, turns the
// browser's back gesture into the back key, opens links in a new tab, and downloads shared
// pictures. Frames come from the page's animation timer.

#include <SDL.h>
#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Host.h"
#include "platform/Log.h"

namespace ml {
namespace {

// Writes happen on the main thread or on a worker; the page's file system and its database
// live on the main thread, so the copy is asked for there.
void AfterWrite(const std::filesystem::path& path, bool ok, const std::string& error) {
  std::string p = path.string();
  MAIN_THREAD_EM_ASM({ Module.mlAfterWrite(UTF8ToString($0), $1, UTF8ToString($2)); }, p.c_str(),
                     ok ? 1 : 0, error.c_str());
}

bool IsWebLink(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

void OpenInNewTab(const std::string& url) {
  // Only web links: a javascript: or data: link would run in the game's own page. The new
  // tab gets no handle back to this page.
  if (!IsWebLink(url)) {
    Log::Error("Cannot open {}: only http and https links open from the game", url);
    return;
  }
  MAIN_THREAD_EM_ASM({ Module.mlOpenLink(UTF8ToString($0)); }, url.c_str());
}

void Frame(void* arg) {
  static bool shown = false;
  auto* frame = static_cast<std::function<bool()>*>(arg);
  bool more = (*frame)();
  if (!shown) {
    shown = true;
    EM_ASM({ Module.mlFirstFrame(); });
  }
  if (!more) {
    emscripten_cancel_main_loop();
    EM_ASM({ Module.mlStopped(); });
  }
}

}  // namespace

void InstallHost(Engine& engine) {
  SetWriteObserver(AfterWrite);
  engine.urlOpener = OpenInNewTab;
}

void RunFrameLoop(std::function<bool()> frame) {
  // Kept for as long as the page runs: the loop outlives this call.
  auto* kept = new std::function<bool()>(std::move(frame));
  // 0: one frame per animation frame of the page; true: do not return into main.
  emscripten_set_main_loop_arg(Frame, kept, 0, true);
}

bool SharePicture(const std::filesystem::path& picture) {
  std::ifstream in(picture, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    Log::Error("Cannot share {}: it cannot be read", picture.string());
    return false;
  }
  if (bytes.empty()) {
    Log::Error("Cannot share {}: there is no such picture", picture.string());
    return false;
  }
  std::string name = picture.filename().string();
  MAIN_THREAD_EM_ASM({ Module.mlDownload(UTF8ToString($0), HEAPU8.slice($1, $1 + $2)); },
                     name.c_str(), bytes.data(), bytes.size());
  Log::Info("Shared picture {} as a download", name);
  return true;
}

}  // namespace ml

// The page calls this when the player goes back (the browser's back gesture or button).
// It arrives as the back key, exactly as a phone's back button would.
extern "C" EMSCRIPTEN_KEEPALIVE void ml_web_back() {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.sym = SDLK_AC_BACK;
  down.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
}
