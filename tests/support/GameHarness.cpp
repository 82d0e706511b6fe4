/*
 * Runs the engine on an offscreen backend with a data folder per harness, and plays input into it
 * frame by frame. Construction points the process-wide paths, preferences and log at the test
 * before booting; destruction takes the path override back, so harnesses should not overlap.
 * Stepping polls the backend and then advances the engine, while pointer and key helpers go
 * through player_, which polls the same backend by callback. Object lookups turn a path into a
 * screen point for tapping, and the save helpers work on the file on disk.
 */
#include "support/GameHarness.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "persistence/SaveFile.h"
#include "platform/Boot.h"
#include "platform/Camera.h"
#include "platform/Paths.h"
#include "platform/Prefs.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/ui/RectTransform.h"
#include "screens/GameScenes.h"

namespace mltest {

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "missing-line-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so pattern must be a mutable buffer and
  // afterwards holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

// The poll callback captures this and looks up backend_ only when called, because the backend is
// created later, in the body.
GameHarness::GameHarness(HarnessOptions o)
    : engine_(std::make_unique<ml::Engine>()),
      player_(*engine_, {}, [this] { backend_->PollEvents(*engine_); }) {
  if (o.dataDir.empty()) {
    temp_ = std::make_unique<TempDir>();
    dataDir_ = temp_->path();
  } else {
    // A folder passed in is not owned, so it stays after the harness is gone.
    dataDir_ = o.dataDir;
  }
  // The folder must be set before the preferences reload, which would otherwise run against the
  // previous one.
  ml::Paths::SetDataDir(dataDir_);
  ml::Prefs::Reload();
  ml::Log::SetEcho(std::getenv("ML_TEST_ECHO") != nullptr);
  ml::Log::ClearCaptured();
  // Sound goes to SDL's silent driver: no test depends on the machine's sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ml::BackendOptions bo;
  bo.size = o.size;
  std::string error;
  backend_ = ml::CreateOffscreenBackend(bo, error);
  if (!backend_) throw std::runtime_error("offscreen backend: " + error);
  ml::Boot(*engine_, {.backend = backend_.get(),
                      .playAspect = o.playAspect,
                      .scenes = scenes::RegisterGameScenes});
  // Without a scene, a test can prepare preferences or files before loading one itself.
  if (o.loadScene) engine_->LoadSceneNow(o.buildIndex);
}

GameHarness::~GameHarness() {
  // The engine goes first because Boot gave it a raw pointer to the backend.
  engine_.reset();
  backend_.reset();
  ml::Prefs::Reload();
  ml::Paths::ClearDataDirOverride();
}

void GameHarness::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) {
    backend_->PollEvents(*engine_);
    engine_->Step(dt);
  }
}

void GameHarness::StepSeconds(float seconds, float dt) {
  // Rounds to the nearest frame, with at least one: 0.1 s at 1/60 s is 6.5 after adding the half,
  // so 6 frames.
  int frames = static_cast<int>(seconds / dt + 0.5f);
  Step(frames < 1 ? 1 : frames, dt);
}

bool GameHarness::StepUntil(const std::function<bool()>& done, float seconds) {
  // The condition is tested before the first step, so one that already holds costs no frame.
  for (float waited = 0.0f; !done(); waited += kFrame) {
    if (waited >= seconds) return false;
    Step();
  }
  return true;
}

bool GameHarness::StepUntilTheWorkerAnswers(const std::function<bool()>& done) {
  // The limit is wall-clock time, since a worker thread does not follow the simulated frames; the
  // short sleep leaves it time to run.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void GameHarness::Down(float x, float y) {
  // Up takes no position and releases at the point remembered here.
  last_ = {x, y};
  player_.Frame(
      ml::InputEvent{ml::InputEvent::Type::PointerDown, 0, ml::PointerButton::Primary, x, y});
}

void GameHarness::Move(float x, float y) {
  last_ = {x, y};
  player_.Frame(
      ml::InputEvent{ml::InputEvent::Type::PointerMove, 0, ml::PointerButton::Primary, x, y});
}

void GameHarness::Up() {
  player_.Frame(ml::InputEvent{ml::InputEvent::Type::PointerUp, 0, ml::PointerButton::Primary,
                               last_.x, last_.y});
}

void GameHarness::Key(ml::Key key) {
  ml::InputEvent e;
  e.type = ml::InputEvent::Type::KeyDown;
  e.key = key;
  player_.Frame(e);
}

void GameHarness::Drag(ml::Vec2 from, ml::Vec2 to, int frames) {
  Down(from.x, from.y);
  // Starts at 1 because Down already covers the start; 4 frames give t = 0.25, 0.5, 0.75 and 1, so
  // the release lands on the end point.
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    Move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
  }
  Up();
}

void GameHarness::Tap(float x, float y) {
  last_ = {x, y};
  player_.TapWindow({x, y});
}

std::vector<uint8_t> GameHarness::Capture(int& w, int& h) {
  std::vector<uint8_t> rgb;
  backend_->device().ReadPixels(rgb, w, h);
  return rgb;
}

bool GameHarness::SaveCapture(const std::string& path) {
  ml::Picture picture;
  picture.rgb = Capture(picture.w, picture.h);
  std::string error;
  return ml::ScreenCapture::SavePng(*engine_, picture, path, error);
}

}  // namespace mltest

namespace mltest {

std::optional<ml::Vec2> GameHarness::ScreenPointOf(std::string_view path) const {
  ml::GameObject* obj = engine_->Find(path);
  // Inactive objects yield no point, which makes TapObject return false instead of tapping
  // something hidden.
  if (!obj || !obj->activeInHierarchy()) return std::nullopt;
  if (auto* rt = obj->GetComponent<ml::RectTransform>()) {
    ml::Rect b = rt->screenBounds();
    return ml::Vec2{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
  }
  ml::Camera* cam = engine_->mainCamera();
  if (!cam) return std::nullopt;
  return cam->WorldToScreenPoint(obj->transform().position().xy());
}

bool GameHarness::TapObject(std::string_view path) {
  std::optional<ml::Vec2> p = ScreenPointOf(path);
  if (!p) return false;
  TapScreen(*p);
  return true;
}

}  // namespace mltest

namespace mltest {

std::optional<persistence::SaveData> GameHarness::ReadSave() const {
  auto read =
      persistence::SaveFile::Read(persistence::SaveFile::In(ml::Paths::PersistentDataPath()));
  // Any status but Loaded gives an empty result, so callers cannot tell the causes apart.
  if (read.status != persistence::SaveFile::ReadStatus::Loaded) return std::nullopt;
  return read.data;
}

void GameHarness::WriteSave(const persistence::SaveData& record) const {
  auto written = persistence::SaveFile::Write(
      persistence::SaveFile::In(ml::Paths::PersistentDataPath()), record);
  if (!written.ok) throw std::runtime_error("cannot write the test's save file");
}

}  // namespace mltest
