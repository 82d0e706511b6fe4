// The browser host. The page (web/shell.js) mounts the browser's database over the data
// folder before the game starts; this side tells the page of every finished write (so it can
// copy the files into the database), turns the browser's back gesture into the back key,
// opens links in a new tab, shares pictures through the browser (its share sheet, or a
// download), and lets the settings hand kept files to the player as downloads. Frames come
// from the page's animation timer. The build has no threads: everything here runs on the
// page's one thread.

#include <SDL.h>
#include <emscripten.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/Downloads.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/sdl/SdlMedia.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/RectTransform.h"

namespace ml {
namespace {

void AfterWrite(const std::filesystem::path& path, bool ok, const std::string& error) {
  std::string p = path.string();
  EM_ASM({ Module.mlAfterWrite(UTF8ToString($0), $1, UTF8ToString($2)); }, p.c_str(), ok ? 1 : 0,
         error.c_str());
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
  EM_ASM({ Module.mlOpenLink(UTF8ToString($0)); }, url.c_str());
}

// Hands the bytes of `file` to the page as a download named `name`.
bool Download(const std::filesystem::path& file, const std::string& name, const char* type) {
  std::string bytes, error;
  if (!ReadWholeFile(file, bytes, error)) {
    Log::Error("Cannot download {}: {}", file.string(), error);
    return false;
  }
  EM_ASM({ Module.mlDownload(UTF8ToString($0), UTF8ToString($1), HEAPU8.slice($2, $2 + $3)); },
         name.c_str(), type, bytes.data(), bytes.size());
  Log::Info("Downloaded {} as {}", file.string(), name);
  return true;
}

// The browser's share sheet: the page hands the picture to the Web Share API where the
// browser has it (a phone's own share sheet), and downloads it otherwise. The answer comes
// back from the page and reaches the game at the start of a frame.
class WebShareSheet final : public ShareSheetService {
 public:
  explicit WebShareSheet(Engine& engine) : engine_(engine) { current = this; }
  ~WebShareSheet() override {
    if (current == this) current = nullptr;
  }

  void Show(ShareRequest request) override {
    if (request.files().empty()) {
      Log::Error("Cannot share: the request has no file");
      request.Answer(ShareResult::NotShared, {});
      return;
    }
    const ShareRequest::File& file = request.files().front();
    std::string bytes, error;
    if (!ReadWholeFile(file.path, bytes, error)) {
      Log::Error("Cannot share {}: {}", file.path, error);
      request.Answer(ShareResult::NotShared, {});
      return;
    }
    const std::string type = file.type.empty() ? "image/png" : file.type;
    const int id = ++lastId_;
    const std::string subject = request.subject(), text = request.text();
    pending_.emplace(id, std::move(request));
    EM_ASM(
        {
          Module.mlShare($0, UTF8ToString($1), HEAPU8.slice($2, $2 + $3), UTF8ToString($4),
                         UTF8ToString($5));
        },
        id, type.c_str(), bytes.data(), bytes.size(), subject.c_str(), text.c_str());
  }

  // From the page: how request `id` ended.
  void Answered(int id, ShareResult result, std::string app) {
    engine_.Post([this, id, result, app = std::move(app)] {
      auto it = pending_.find(id);
      if (it == pending_.end()) return;
      ShareRequest request = std::move(it->second);
      pending_.erase(it);
      request.Answer(result, app);
    });
  }

  static inline WebShareSheet* current = nullptr;

 private:
  Engine& engine_;
  int lastId_ = 0;
  std::map<int, ShareRequest> pending_;
};

// While frames repeat the one on the canvas, the loop runs on a timer instead of the page's
// animation frames: a page that asks for none lets the browser rest (no frames composed), and
// the game still looks at input and time every kRestMs (a touch is taken at most two frames
// late, where it went down). The first new frame asks for animation frames again.
constexpr int kRestMs = 33;

void Rest(bool shown) {
  static bool resting = false;
  static int repeats = 0;
  repeats = shown ? 0 : repeats + 1;
  if (!resting && repeats >= 2) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kRestMs);
    resting = true;
  } else if (resting && shown) {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    resting = false;
  }
}

void Frame(void* arg) {
  static bool shown = false;
  auto* frame = static_cast<std::function<bool()>*>(arg);
  bool more = (*frame)();
  Rest(WindowFrameShown());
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
  // The browser's sheet in place of the desktop's pop-up (which only installs itself where
  // there is none).
  ShareSheetSystem::Of(engine).service = std::make_unique<WebShareSheet>(engine);
  engine.Add<FileDownloads>().download = [](const std::filesystem::path& file) {
    return Download(file, file.filename().string(), "application/octet-stream");
  };
}

void RunFrameLoop(std::function<bool()> frame) {
  // Kept for as long as the page runs: the loop outlives this call.
  auto* kept = new std::function<bool()>(std::move(frame));
  // 0: one frame per animation frame of the page; true: do not return into main.
  emscripten_set_main_loop_arg(Frame, kept, 0, true);
}

bool SharePicture(const std::filesystem::path& picture) {
  return Download(picture, picture.filename().string(), "image/png");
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

// The page calls this when a share it was handed ends: 1 shared, 0 not shared (the player
// closed the sheet, or it failed), with what took it ("web-share", "download").
extern "C" EMSCRIPTEN_KEEPALIVE void ml_web_share_answer(int id, int shared, const char* app) {
  if (ml::WebShareSheet* sheet = ml::WebShareSheet::current)
    sheet->Answered(id, shared ? ml::ShareResult::Shared : ml::ShareResult::NotShared,
                    app ? app : "");
}

// Where a shown UI object is, for the page's tests, which tap controls by name: its middle
// and size in canvas pixels (y down), four floats that stay until the next call; null when
// there is no such object on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const float* ml_web_where(const char* name) {
  static float out[4];
  if (!ml::Engine::Exists() || !name) return nullptr;
  ml::Engine& engine = ml::Engine::Get();
  ml::GameObject* obj = engine.Find(name);
  if (!obj || !obj->activeInHierarchy()) return nullptr;
  auto* rt = obj->GetComponent<ml::RectTransform>();
  if (!rt) return nullptr;
  const ml::RectPlacement p = rt->placement();
  const ml::Vec2 a = p.toScreen.Apply({p.rect.x, p.rect.y});
  const ml::Vec2 b = p.toScreen.Apply({p.rect.x + p.rect.w, p.rect.y + p.rect.h});
  const ml::Vec2 centre = engine.ScreenToWindow({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f});
  out[0] = centre.x;
  out[1] = centre.y;
  out[2] = b.x > a.x ? b.x - a.x : a.x - b.x;
  out[3] = b.y > a.y ? b.y - a.y : a.y - b.y;
  return out;
}
