#pragma once
// Engine: owns the scene objects, runs the frame and holds time, input and the scene table.
//
// Frame order of Step(dt), the only way a frame runs, in play and in tests:
//   main-thread tasks -> input -> systems' input step -> first-frame steps -> every-frame
//   steps -> routines whose wait ended -> systems' animation step (tweens, animators) ->
//   render world, then UI -> end-of-frame routines -> destructions -> queued scene load

#include <cassert>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/PlayArea.h"
#include "platform/RenderDevice.h"
#include "platform/Routine.h"
#include "platform/SceneTable.h"
#include "platform/Template.h"
#include "platform/Time.h"

namespace ml {

class Camera;

// A part of the engine: the UI event system, tweens and animators, which run at fixed points
// of every frame, and the media (text, sound, captures), which only hold what the backend
// gave. The engine owns its systems, one of each type, and runs them in the order they were
// added; they go after the scene objects, so an object's destroy step can still use them.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void InputStep(Engine&) {}
  virtual void AnimationStep(Engine&, float /*scaledDt*/) {}
  virtual void RenderUi(Engine&, RenderDevice&) {}
  // Called when a scene object is about to be destroyed (drop anything that points into it).
  virtual void OnObjectDestroyed(GameObject&) {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine; there is one at a time.
  static Engine& Get();
  static bool Exists();

  // --- frame ---
  void Step(float dt);
  void PushEvent(const InputEvent& e);
  // Events queued for the next frame (what a replay recorder writes down).
  const std::vector<InputEvent>& pendingEvents() const { return events_; }
  // Runs `task` on the main thread at the start of the next frame; safe from any thread.
  void Post(std::function<void()> task);
  // Draws the world, then the UI, into `device` at the device's own size (screenSize()
  // reads that size meanwhile). Step draws the frame this way; a high-resolution capture
  // draws the same frame again into a larger offscreen device.
  void RenderFrame(RenderDevice& device);

  const Time& time() const { return time_; }
  void SetTimeScale(float s) { time_.timeScale = s; }
  const Input& input() const { return input_; }

  // The screen the game sees: the play area of the window (platform/PlayArea.h), in pixels.
  Size screenSize() const { return screen_; }
  // The window's size in pixels; the screen becomes its play area.
  void SetScreenSize(Size window);
  // The widest shape of the play area (width : height); {0, 0}, the default: the whole window.
  // The game sets kPortraitAspect.
  void SetPlayAspect(Size widest);
  // Where the play area lies in the window (pixels, y down from the top-left corner).
  PixelRect playArea() const { return area_; }
  // A screen point (y up, play-area pixels) in window pixels (y down), as input events give it.
  Vec2 ScreenToWindow(Vec2 screen) const {
    return {static_cast<float>(area_.x) + screen.x,
            static_cast<float>(area_.y + area_.h) - screen.y};
  }
  // The colour of the bars beside the play area of a window wider than it.
  Color barColor = Color::Hex(0x000000);
  RenderDevice* device() const { return device_; }
  void SetDevice(RenderDevice* device) { device_ = device; }
  Color clearColor = Color::Hex(0x000000);

  // --- objects ---
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A new copy of a template, placed at `position` under `parent` (nullptr: a root).
  GameObject* Instantiate(const Template& t, GameObject* parent = nullptr, Vec3 position = {});
  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject* obj);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // The first object with this name, searching every root depth first; `path` may be "a/b".
  GameObject* Find(std::string_view path) const;
  template <class T>
  std::vector<T*> FindAll(bool includeHidden = false) const {
    std::vector<T*> out;
    for (const auto& r : roots_) r->GetComponentsInChildren<T>(out, includeHidden);
    return out;
  }

  // Building: components added inside a build get their creation step when it ends, so that
  // a whole scene or copy is wired up before any Awake runs.
  class BuildScope {
   public:
    explicit BuildScope(Engine& e) : e_(e) { ++e_.building_; }
    ~BuildScope() {
      if (--e_.building_ == 0) e_.FlushAwake();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& e_;
  };

  // --- scenes ---
  SceneTable& scenes() { return scenes_; }
  // Queues loading of a scene; it happens at the end of this frame.
  void LoadScene(int buildIndex);
  // Loads a scene right away (start-up and tests); never from inside a frame, where the
  // scene's objects are being walked (use LoadScene there).
  void LoadSceneNow(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  const std::string& activeSceneName() const { return activeSceneName_; }

  // --- cameras and systems ---
  Camera* mainCamera() const;
  // Adds a system of type T, built from `args`; an engine has at most one of each type.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<EngineSystem, T>, "engine systems derive from EngineSystem");
    assert(!Get<T>() && "a system of this type is already in the engine");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& system = *owned;
    systems_.push_back({std::type_index(typeid(T)), std::move(owned)});
    return system;
  }
  // The system of exactly type T, or nullptr when none was added.
  template <class T>
  T* Get() const {
    for (const auto& s : systems_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    return nullptr;
  }

  // --- app ---
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Opens a link in the system's browser or store; the backend provides how.
  void OpenURL(const std::string& url);
  std::function<void(const std::string&)> urlOpener;

  // --- routines (used by Component) ---
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner);
  size_t runningRoutines() const;

 private:
  friend class GameObject;

  struct RoutineEntry {
    RoutineId id = 0;
    Component* owner = nullptr;
    Routine::Handle handle{};
    WaitKind kind = WaitKind::None;
    double dueTime = 0.0;          // for timed waits
    double base = 0.0;             // the time the routine's clock stands at
    unsigned long long frame = 0;  // the frame in which it last suspended
    bool running = false;
    bool stopped = false;
  };

  void Register(Component& c);
  void AwakeAndEnable(Component& c);
  void FlushAwake();
  void RunStarts();
  void RunUpdates();
  void Resume(RoutineEntry& r, double base);
  void Stop(RoutineEntry& r);
  void RunRoutines(bool endOfFrame);
  void RunDestructions();
  void DestroyNow(GameObject& obj);
  void DestroyComponentNow(Component& c);
  void CompactComponents();
  void BuildScene(int buildIndex);
  void RenderWorld(RenderDevice& device);
  // Moves pointer events from window pixels into the play area's; drops touches that go down
  // in the bars, with everything they do after.
  void MapIntoPlayArea(std::vector<InputEvent>& events);

  static Engine* current_;

  Time time_;
  Input input_;
  Size screen_{540, 960};
  PixelRect area_{0, 0, 540, 960};
  Size window_{540, 960};
  Size playAspect_{};
  std::vector<std::pair<int, PointerButton>> barPointers_;  // went down in the bars
  RenderDevice* device_ = nullptr;
  SceneTable scenes_;
  std::vector<std::unique_ptr<GameObject>> roots_;

  std::vector<Component*> components_;  // creation order; nullptr once destroyed
  std::vector<Ref<Component>> pendingAwake_;
  int building_ = 0;
  unsigned long long nextOrder_ = 1;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutineId_ = 1;

  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;

  int queuedScene_ = -1;
  int activeScene_ = -1;
  std::string activeSceneName_;

  std::vector<InputEvent> events_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  struct OwnedSystem {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };
  std::vector<OwnedSystem> systems_;
  // The systems in the order they run, copied so that a system added during a step waits
  // for the next one.
  std::vector<EngineSystem*> SystemList() const;
  bool quitRequested_ = false;
  bool inFrame_ = false;
};

}  // namespace ml
