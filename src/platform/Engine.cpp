/*
 * Runs the game one Step at a time over a tree of owned objects, a flat list of their components
 * and a list of suspended coroutines. Work that would disturb a walk in progress is put off:
 * awakes gather until the outermost build scope closes, Destroy only marks and queues, and
 * LoadScene stores an index that the end of a frame picks up. RunDestructions and BuildScene free
 * memory only after the destroy steps have run and the flat list has dropped its raw pointers.
 * Post alone takes a mutex; the other state expects a single thread.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace ml {

Engine* Engine::current_ = nullptr;

Engine::Engine() {
  assert(!current_ && "one engine at a time");
  current_ = this;
}

// Coroutine frames go before the components that own them. current_ is cleared last, so Get still
// works in the destroy steps of objects and systems.
Engine::~Engine() {
  // Everything goes, survivors too, with their destroy steps.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  while (!roots_.empty()) {
    std::vector<std::unique_ptr<GameObject>> graveyard;
    for (auto& r : roots_) DestroyNow(*r);
    graveyard.swap(roots_);
  }
  components_.clear();
  // Last added, first gone: a system may point into one added before it.
  while (!systems_.empty()) systems_.pop_back();
  current_ = nullptr;
}

Engine& Engine::Get() {
  assert(current_ && "no engine is running");
  return *current_;
}
bool Engine::Exists() {
  return current_ != nullptr;
}

// ---------------------------------------------------------------- frame

void Engine::PushEvent(const InputEvent& e) {
  events_.push_back(e);
}

void Engine::Post(std::function<void()> task) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(task));
}

void Engine::Step(float dt) {
  assert(!inFrame_ && "Step called from inside a frame");
  inFrame_ = true;
  if (dt < 0.0f) dt = 0.0f;
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.realtimeSinceStartup += dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;

  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(postMutex_);
    // Swapping lets the tasks run without the mutex: a task may call Post itself without deadlock,
    // and what it posts waits for the next frame.
    tasks.swap(posted_);
  }
  for (auto& t : tasks) t();

  for (const InputEvent& e : events_) {
    if (e.type == InputEvent::Type::Resize) SetScreenSize({e.width, e.height});
    if (e.type == InputEvent::Type::Quit) quitRequested_ = true;
  }
  // The device's own size overrides any Resize event. Both must be settled before the mapping
  // below, which reads area_.
  if (device_) SetScreenSize(device_->OutputSize());
  std::vector<InputEvent> events;
  // Events pushed from here on land in the emptied queue and are seen next frame.
  events.swap(events_);
  MapIntoPlayArea(events);
  input_.BeginFrame(events, screen_.h);
  for (auto* s : SystemList()) s->InputStep(*this);

  RunStarts();
  RunUpdates();
  RunRoutines(false);
  for (auto* s : SystemList()) s->AnimationStep(*this, time_.deltaTime);

  if (device_) RenderFrame(*device_);
  RunRoutines(true);
  RunDestructions();
  if (queuedScene_ >= 0) {
    // Cleared before the build, so that a LoadScene call made while the new scene is being built
    // stays queued for the end of the next frame.
    int index = std::exchange(queuedScene_, -1);
    BuildScene(index);
  }
  // Ended routines keep their slot, with a null handle, until here: RunRoutines walks by index,
  // and an erase in mid-walk would shift the entries.
  std::erase_if(routines_, [](const auto& r) { return !r->handle; });
  inFrame_ = false;
}

void Engine::SetScreenSize(Size window) {
  window_ = window;
  area_ = PlayAreaOf(window, playAspect_);
  screen_ = {area_.w, area_.h};
}

void Engine::SetPlayAspect(Size widest) {
  playAspect_ = widest;
  SetScreenSize(window_);
}

// With an area at x = 210 and 540 wide, a press at x = 200 becomes -10, is dropped, and its
// pointer and button are remembered until the release. A press at 300 becomes 90 and passes; if it
// then drags into a bar its moves still pass, with coordinates outside the area.
void Engine::MapIntoPlayArea(std::vector<InputEvent>& events) {
  // An area at the origin needs no shift, but pointers barred before a resize must still have the
  // rest of their events dropped.
  if (area_.x == 0 && area_.y == 0 && barPointers_.empty()) return;
  std::erase_if(events, [&](InputEvent& e) {
    using T = InputEvent::Type;
    if (e.type != T::PointerDown && e.type != T::PointerMove && e.type != T::PointerUp &&
        e.type != T::PointerCancel)
      return false;
    e.x -= static_cast<float>(area_.x);
    e.y -= static_cast<float>(area_.y);
    const std::pair key{e.pointerId, e.button};
    auto barred = std::find(barPointers_.begin(), barPointers_.end(), key);
    if (e.type == T::PointerDown) {
      const bool inBars = e.x < 0.0f || e.y < 0.0f || e.x >= static_cast<float>(area_.w) ||
                          e.y >= static_cast<float>(area_.h);
      if (inBars && barred == barPointers_.end()) barPointers_.push_back(key);
      if (!inBars && barred != barPointers_.end()) barPointers_.erase(barred);
      return inBars;
    }
    if (barred == barPointers_.end()) return false;
    if (e.type == T::PointerUp || e.type == T::PointerCancel) barPointers_.erase(barred);
    return true;
  });
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(obj));
  return raw;
}

GameObject* Engine::Instantiate(const Template& t, GameObject* parent, Vec3 position) {
  BuildScope scope(*this);
  GameObject* obj = CreateObject(t.name, parent);
  obj->transform().SetPosition(position);
  if (t.build) t.build(*obj);
  return obj;
}

// Only marks and queues: the object stays in the tree until RunDestructions, while Find already
// skips it. The mark also makes a second call harmless.
void Engine::Destroy(GameObject* obj) {
  if (!obj || obj->destroyPending_ || !obj->alive()) return;
  obj->destroyPending_ = true;
  destroyObjects_.emplace_back(obj);
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyPending_ || !c->alive()) return;
  c->destroyPending_ = true;
  destroyComponents_.emplace_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // BuildScene looks for survives_ on roots alone, so the object has to become one; SetParent
  // clears the flag again if it is later put under a parent.
  if (obj->parent_) obj->SetParent(nullptr);
  obj->survives_ = true;
}

// A path is split at its first slash: for "a/b/c" each root named "a" is asked for "b/c". A plain
// name is tried on a root, then on everything below it, before the next root. Hidden objects are
// found too.
GameObject* Engine::Find(std::string_view path) const {
  size_t slash = path.find('/');
  for (const auto& r : roots_) {
    if (r->destroyPending_) continue;
    if (slash != std::string_view::npos) {
      if (r->name == path.substr(0, slash))
        if (GameObject* g = r->Find(path.substr(slash + 1))) return g;
      continue;
    }
    if (r->name == path) return r.get();
    if (GameObject* g = r->FindDeep(path)) return g;
  }
  return nullptr;
}

// A component on a hidden object gets no Awake here; PropagateActive gives it when the object is
// first shown.
void Engine::Register(Component& c) {
  c.order_ = nextOrder_++;
  components_.push_back(&c);
  if (building_ > 0)
    pendingAwake_.emplace_back(&c);
  else if (c.owner_->activeInHierarchy())
    AwakeAndEnable(c);
}

void Engine::AwakeAndEnable(Component& c) {
  // Set before the call, so that an Awake which hides and shows its own object isn't run a second
  // time.
  c.awoken_ = true;
  c.Awake();
  // Awake may have destroyed, disabled or hidden the component, so everything is checked afresh.
  if (!c.destroyPending_ && c.enabled_ && c.owner_->activeInHierarchy()) c.OnEnable();
}

void Engine::FlushAwake() {
  while (!pendingAwake_.empty()) {
    std::vector<Ref<Component>> batch;
    // An Awake may instantiate a template, whose build scope flushes again from inside this loop.
    // The swap gives that inner call a list of its own. The awoken_ test below covers components
    // already woken by a SetActive in an earlier Awake of the batch.
    batch.swap(pendingAwake_);
    for (auto& r : batch)
      if (r && !r->awoken_ && !r->destroyPending_ && r->owner_->activeInHierarchy())
        AwakeAndEnable(*r);
  }
}

void Engine::RunStarts() {
  // Start may add components and make the vector reallocate, hence the index and the fixed count.
  // Newcomers get their Start next frame, and RunUpdates passes over them until then.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::RunUpdates() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

// Repeats until both queues are empty, since a destroy step may call Destroy again. The graveyards
// keep the memory until the function returns, because CompactComponents still has to ask each
// listed component whether it is alive.
void Engine::RunDestructions() {
  std::vector<std::unique_ptr<GameObject>> objectGraveyard;
  std::vector<std::unique_ptr<Component>> componentGraveyard;
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects_);
    for (auto& r : objs) {
      if (!r) continue;
      GameObject& o = *r;
      DestroyNow(o);
      auto& list = o.parent_ ? o.parent_->children_ : roots_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == &o; });
      if (it != list.end()) {
        objectGraveyard.push_back(std::move(*it));
        list.erase(it);
      }
    }
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& r : comps) {
      if (!r) continue;
      Component& c = *r;
      DestroyComponentNow(c);
      auto& list = c.owner_->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == &c; });
      if (it != list.end()) {
        componentGraveyard.push_back(std::move(*it));
        list.erase(it);
      }
    }
  }
  if (!objectGraveyard.empty() || !componentGraveyard.empty()) CompactComponents();
}

// Runs the destroy steps without freeing anything: systems hear of the object first, then its
// components go, then its children. OnDisable goes only to components that were awake, enabled and
// shown; one that never had Awake gets no OnDestroy either.
void Engine::DestroyNow(GameObject& obj) {
  obj.destroyPending_ = true;
  for (const auto& s : systems_) s.system->OnObjectDestroyed(obj);
  bool shown = obj.activeInHierarchy();
  for (auto& c : obj.components_) {
    if (!c->alive()) continue;
    c->destroyPending_ = true;
    StopRoutinesOf(*c);
    if (c->awoken_ && c->enabled_ && shown) c->OnDisable();
    if (c->awoken_) c->OnDestroy();
    c->MarkDestroyed();
  }
  for (auto& ch : obj.children_)
    if (ch->alive()) DestroyNow(*ch);
  obj.MarkDestroyed();
}

void Engine::DestroyComponentNow(Component& c) {
  if (!c.alive()) return;
  StopRoutinesOf(c);
  if (c.awoken_ && c.enabled_ && c.owner_->activeInHierarchy()) c.OnDisable();
  if (c.awoken_) c.OnDestroy();
  c.MarkDestroyed();
}

void Engine::CompactComponents() {
  // Reads through every pointer, so it must run before the destroyed components are freed.
  std::erase_if(components_, [](Component* c) { return !c->alive(); });
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(int buildIndex) {
  queuedScene_ = buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
  assert(!inFrame_ && "LoadSceneNow inside a frame; use LoadScene");
  BuildScene(buildIndex);
}

void Engine::BuildScene(int buildIndex) {
  // Looked up before anything is torn down, so an unknown index leaves the current scene whole.
  const SceneTable::Entry* entry = scenes_.Find(buildIndex);
  if (!entry) {
    Log::Error("Scene {} is not in the scene table; staying in the current scene", buildIndex);
    return;
  }
  {
    // The inner block frees the old scene before the new one is built. Survivors stay in roots_ in
    // their old order, ahead of the new scene's roots.
    std::vector<std::unique_ptr<GameObject>> graveyard;
    for (auto& r : roots_)
      if (!r->survives_ && r->alive()) DestroyNow(*r);
    for (auto& r : roots_)
      if (!r->alive()) graveyard.push_back(std::move(r));
    std::erase_if(roots_, [](auto& r) { return !r; });
    CompactComponents();
  }
  // Changed only now, so the old scene's destroy steps still read the old index and name.
  activeScene_ = buildIndex;
  activeSceneName_ = entry->name;
  if (device_) device_->SceneChanged();
  {
    BuildScope scope(*this);
    entry->build(*this);
  }
  // A copy that removes itself at creation (a second save record) is gone before the
  // scene's first frame.
  RunDestructions();
}

// ---------------------------------------------------------------- cameras, systems, app

Camera* Engine::mainCamera() const {
  for (Camera* c : FindAll<Camera>())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<EngineSystem*> Engine::SystemList() const {
  std::vector<EngineSystem*> list;
  list.reserve(systems_.size());
  for (const auto& s : systems_) list.push_back(s.system.get());
  return list;
}

void Engine::OpenURL(const std::string& url) {
  Log::Info("Opening {}", url);
  if (urlOpener) urlOpener(url);
}

void Engine::RenderFrame(RenderDevice& device) {
  Size screen = screen_;
  if (&device == device_) {
    // The window: the game is drawn in its play area, with bars beside it when it is wider.
    const Size window = device.OutputSize();
    const PixelRect a = PlayAreaOf(window, playAspect_);
    screen_ = {a.w, a.h};
    if (a == PixelRect{0, 0, window.w, window.h}) {
      device.SetViewport(std::nullopt);
    } else {
      // The play area counts y down from the top, the viewport up from the bottom: in a window 960
      // high, an area at y = 100 and 800 high starts at 960 - 100 - 800 = 60.
      device.SetViewport(Rect{static_cast<float>(a.x), static_cast<float>(window.h - a.y - a.h),
                              static_cast<float>(a.w), static_cast<float>(a.h)},
                         barColor);
    }
  } else {
    // Another device (a larger capture) is made in the play area's shape and is drawn whole.
    screen_ = device.OutputSize();
  }
  RenderWorld(device);
  for (auto* s : SystemList()) s->RenderUi(*this, device);
  screen_ = screen;
}

void Engine::RenderWorld(RenderDevice& device) {
  Camera* cam = mainCamera();
  device.Clear(cam ? cam->backgroundColor : clearColor);
  if (!cam) return;
  std::vector<Renderer*> list = FindAll<Renderer>();
  std::erase_if(list, [](Renderer* r) { return !r->enabled(); });
  // Stable, so renderers with equal sortingOrder keep the order in which FindAll listed them.
  std::stable_sort(list.begin(), list.end(),
                   [](Renderer* a, Renderer* b) { return a->sortingOrder < b->sortingOrder; });
  for (Renderer* r : list) r->Render(device, *cam);
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  if (!owner.gameObject().activeInHierarchy() || owner.destroyPending_) {
    Log::Error("A routine cannot start on the hidden object {}", owner.gameObject().name);
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = &owner;
  entry->handle = routine.Release();
  if (!entry->handle) return 0;
  RoutineEntry* raw = entry.get();
  routines_.push_back(std::move(entry));
  RoutineId id = raw->id;
  Resume(*raw, time_.time);
  return id;
}

// The running flag makes Stop leave the frame alone while its code is on the stack; the check
// after resume then destroys it. `base` is the time from which the next timed wait is counted.
void Engine::Resume(RoutineEntry& r, double base) {
  r.base = base;
  r.running = true;
  r.handle.resume();
  r.running = false;
  if (r.stopped || r.handle.done()) {
    r.handle.destroy();
    r.handle = {};
    return;
  }
  auto& p = r.handle.promise();
  r.kind = p.kind;
  r.frame = time_.frameCount;
  if (r.kind == WaitKind::Seconds) r.dueTime = r.base + static_cast<double>(p.seconds);
}

void Engine::RunRoutines(bool endOfFrame) {
  // Small slack so that a wait of 0.5 s is due after 30 frames of 1/60 s despite rounding.
  constexpr double kSlack = 1e-6;
  // A resumed routine may start others. They lie beyond n, and r stays valid when the vector grows
  // because each entry is held by its own pointer.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = *routines_[i];
    if (!r.handle || r.stopped) continue;
    if (endOfFrame) {
      if (r.kind == WaitKind::EndOfFrame) Resume(r, time_.time);
    } else if (r.frame < time_.frameCount) {
      // Timed waits count from the due time, not from the late frame that noticed it: two waits of
      // 0.5 s begun at 0 are due at 0.5 and 1.0, even if the first resumes at 0.51. They use
      // scaled time, so a time scale of 0 holds them.
      if (r.kind == WaitKind::NextFrame)
        Resume(r, time_.time);
      else if (r.kind == WaitKind::Seconds && time_.time + kSlack >= r.dueTime)
        Resume(r, r.dueTime);
    }
  }
}

void Engine::Stop(RoutineEntry& r) {
  if (!r.handle) return;
  // A routine that stops itself is still on the stack: its frame goes when it next suspends.
  if (r.running) {
    r.stopped = true;
  } else {
    r.handle.destroy();
    r.handle = {};
  }
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) Stop(*r);
}

void Engine::StopRoutinesOf(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) Stop(*r);
}

size_t Engine::runningRoutines() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const auto& r) { return r->handle && !r->stopped; }));
}

}  // namespace ml
