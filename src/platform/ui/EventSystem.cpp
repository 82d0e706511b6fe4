#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystems.h"

namespace ml {
namespace {

// The handler kinds are separate interfaces, so a component is tested for one by a dynamic_cast.
template <class H>
bool Handles(const GameObject& g) {
  for (const auto& c : g.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The nearest object from `start` upwards with an active handler of kind H.
template <class H>
GameObject* HandlerOf(GameObject* start) {
  for (GameObject* g = start; g; g = g->parent())
    if (Handles<H>(*g)) return g;
  return nullptr;
}

// Calls every active handler of kind H on `target`. A handler may add components or
// destroy things, so the list is taken first and each entry checked again.
template <class H, class F>
void Execute(const Ref<GameObject>& target, F&& call) {
  if (!target) return;
  std::vector<Ref<Component>> list;
  for (const auto& c : target->components())
    if (dynamic_cast<H*>(c.get())) list.emplace_back(c.get());
  for (auto& r : list)
    if (r && r->isActiveAndEnabled()) call(*dynamic_cast<H*>(r.get()));
}

}  // namespace

EventSystem& EventSystem::current() {
  return *ui::Install(Engine::Get()).events;
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
  return canvases_.Raycast(screen);
}

bool EventSystem::IsPointerOverControl() const {
  const Input& in = engine_.input();
  // With no finger down, the mouse position is used, so hovering counts too.
  Vec2 at = in.touchCount() > 0 ? in.GetTouch(0).position : in.pointerPosition();
  return IsPointerOverControl(at);
}

const PointerEvent* EventSystem::pointer(int pointerId, PointerButton button) const {
  for (const PointerEvent& e : pointers_)
    if (e.pointerId == pointerId && e.button == button) return &e;
  return nullptr;
}

// The result points into pointers_ and is good only until a pointer is added or erased.
PointerEvent* EventSystem::Find(int pointerId, PointerButton button) {
  for (PointerEvent& e : pointers_)
    if (e.pointerId == pointerId && e.button == button) return &e;
  return nullptr;
}

// For example, with the default 0.4 s: a tap on A at 0.0 s, then one on B at 0.3 s, is dropped and
// moves the guard's time to 0.3, so a third tap on B at 0.6 s is dropped as well. The guard's
// position and target stay those of A.
bool EventSystem::DropAsRepeatTap(const PointerEvent& e, GameObject* target) {
  if (e.button != PointerButton::Primary) return false;
  // Canvas units to pixels: 100 units are 50 pixels on a 540 x 960 screen.
  const float radius = multiTapRadius * Canvas::ScaleFor(engine_.screenSize(), {1080.0f, 1920.0f});
  const bool repeat = lastTap_.valid && e.pressTime - lastTap_.time < multiTapTime &&
                      Distance(e.pressPosition, lastTap_.at) <= radius;
  if (repeat && target && lastTap_.target != target) {
    lastTap_.time = e.pressTime;
    return true;
  }
  if (repeat && !target) return false;  // a tap beside every control keeps the guard as it is
  // A press that is no repeat and hits no control stores valid = false, which ends the guard.
  lastTap_ = {target != nullptr, e.pointerId, e.pressPosition, e.pressTime,
              Ref<GameObject>(target)};
  return false;
}

void EventSystem::OnObjectDestroyed(GameObject& obj) {
  // The tapped control goes (with its scene, most often): its guard starts again now.
  if (lastTap_.valid && lastTap_.target.get() == &obj)
    lastTap_.time = std::max(lastTap_.time, engine_.time().realtimeSinceStartup);
}

void EventSystem::Press(PointerEvent& e) {
  e.hit = Raycast(e.position);
  e.pressPosition = e.position;
  e.pressTime = engine_.time().realtimeSinceStartup;
  e.delta = {};
  e.eligibleForClick = true;
  e.dragging = false;
  {
    GameObject* down = HandlerOf<PointerDownHandler>(e.hit.get());
    GameObject* target = down ? down : HandlerOf<PointerClickHandler>(e.hit.get());
    // Something that only takes drags also counts as a control for the guard.
    if (!target) target = HandlerOf<DragHandler>(e.hit.get());
    if (DropAsRepeatTap(e, target)) {
      // The object under the finger still counts as a control (drawing ignores the touch).
      e.pressed = nullptr;
      e.dragged = nullptr;
      e.eligibleForClick = false;
      // The pointer stays in pointers_ with no pressed or dragged object, so its later moves and
      // release call no handler.
      return;
    }
  }
  e.dragged = e.button == PointerButton::Primary ? HandlerOf<DragHandler>(e.hit.get()) : nullptr;
  Execute<InitializeDragHandler>(e.dragged, [&](auto& h) { h.OnInitializePotentialDrag(e); });
  // Looked up after the initialise handlers have run, so changes they made to the objects count.
  GameObject* down = HandlerOf<PointerDownHandler>(e.hit.get());
  e.pressed = down ? down : HandlerOf<PointerClickHandler>(e.hit.get());
  Execute<PointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(PointerEvent& e, Vec2 position) {
  e.delta = position - e.position;
  // A resting pointer gives no OnDrag and costs no raycast.
  if (e.delta == Vec2{}) return;
  e.position = position;
  e.hit = Raycast(position);
  if (!e.dragged) return;
  if (!e.dragging) {
    float threshold = dragThreshold * Canvas::ScaleFor(engine_.screenSize(), {1080.0f, 1920.0f});
    if (Distance(position, e.pressPosition) < threshold) return;
    e.dragging = true;
    // The time was copied from this press, so an exact match tells that the guard is its own; a
    // drag leaves another tap's guard alone.
    if (lastTap_.valid && lastTap_.pointerId == e.pointerId && lastTap_.time == e.pressTime)
      lastTap_.valid = false;
    Execute<BeginDragHandler>(e.dragged, [&](auto& h) { h.OnBeginDrag(e); });
    // The drag takes the pointer: the pressed control lets go and will not be clicked.
    if (e.pressed != e.dragged) {
      Execute<PointerUpHandler>(e.pressed, [&](auto& h) { h.OnPointerUp(e); });
      e.pressed = nullptr;
      e.eligibleForClick = false;
    }
  }
  Execute<DragHandler>(e.dragged, [&](auto& h) { h.OnDrag(e); });
}

void EventSystem::Release(PointerEvent& e, bool cancelled) {
  e.hit = Raycast(e.position);
  Execute<PointerUpHandler>(e.pressed, [&](auto& h) { h.OnPointerUp(e); });
  // Looked up after OnPointerUp: a control that disabled itself there is no longer the click
  // target.
  GameObject* clickTarget = HandlerOf<PointerClickHandler>(e.hit.get());
  if (!cancelled && e.eligibleForClick && e.pressed && e.pressed == clickTarget)
    Execute<PointerClickHandler>(e.pressed, [&](auto& h) { h.OnPointerClick(e); });
  if (e.dragging) Execute<EndDragHandler>(e.dragged, [&](auto& h) { h.OnEndDrag(e); });
  e.dragging = false;
}

void EventSystem::InputStep(Engine& engine) {
  const Input& in = engine.input();
  // Touches (the mouse's left button is the first touch).
  for (const Touch& t : in.touches()) {
    PointerEvent* e = Find(t.fingerId, PointerButton::Primary);
    if (t.phase == TouchPhase::Began) {
      // The finger id is in use again before its old press ended, so that press is cancelled
      // before its entry is reset.
      if (e) Release(*e, true);
      if (!e) {
        pointers_.push_back({});
        e = &pointers_.back();
      }
      *e = PointerEvent{};
      e->pointerId = t.fingerId;
      e->position = t.position;
      Press(*e);
      continue;
    }
    if (!e) continue;
    // Runs on the ending frame too, so the last stretch of movement can still start a drag before
    // the release.
    Move(*e, t.position);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
      Release(*e, t.phase == TouchPhase::Canceled);
  }
  // Forget pointers whose touch is over; one that vanished without an end is cancelled.
  std::erase_if(pointers_, [&](PointerEvent& e) {
    // Other buttons have no touch to match and would be cancelled here; their own up event removes
    // them below.
    if (e.button != PointerButton::Primary) return false;
    for (const Touch& t : in.touches())
      if (t.fingerId == e.pointerId)
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    Release(e, true);
    return true;
  });
  // Secondary and middle mouse buttons: down, up and click, no drags.
  for (const MouseButtonEvent& m : in.otherButtons()) {
    // These buttons all use pointer id 0 and are told apart by button.
    PointerEvent* e = Find(0, m.button);
    if (m.down) {
      if (!e) {
        pointers_.push_back({});
        e = &pointers_.back();
      }
      *e = PointerEvent{};
      e->button = m.button;
      e->position = m.position;
      Press(*e);
    } else if (e) {
      e->position = m.position;
      Release(*e, false);
      PointerEvent* gone = e;
      std::erase_if(pointers_, [gone](const PointerEvent& p) { return &p == gone; });
    }
  }
}

}  // namespace ml
