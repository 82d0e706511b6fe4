/*
 * Draws the canvases and finds what lies under a point, using two recursive walks over the object
 * tree. Both place each object inside its parent, skip inactive subtrees and visit an object
 * before its children, so what is drawn last is also what a raycast prefers. RootCanvases gives
 * both the same canvas order, which Raycast reads backwards.
 */
#include "platform/ui/UiSystems.h"

#include <algorithm>
#include <optional>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace ml {
namespace {

// No clip yet means unbounded, so b is taken whole. {0,0,100,100} with {80,50,60,60} gives
// {80,50,20,50}; rectangles that don't meet give a zero width or height, never a negative one.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What the walks need of one object, found in one pass over its components.
struct Parts {
  const RectTransform* rect = nullptr;
  const Mask* mask = nullptr;
  bool hasGraphic = false;

  explicit Parts(const GameObject& obj) {
    for (const auto& c : obj.components()) {
      Component* p = c.get();
      if (!rect)
        if (auto* r = dynamic_cast<const RectTransform*>(p)) {
          rect = r;
          continue;
        }
      // Disabled graphics count too; the walks check each one's state before using it.
      if (dynamic_cast<Graphic*>(p)) {
        hasGraphic = true;
        continue;
      }
      if (!mask)
        if (auto* m = dynamic_cast<const Mask*>(p); m && m->enabled()) mask = m;
    }
  }
  // Without a RectTransform an object passes its parent's placement on to its children.
  RectPlacement Place(const RectPlacement& parent) const {
    return rect ? rect->PlaceIn(parent) : parent;
  }
};

struct DrawWalk {
  UiDrawContext& ctx;
  int drawn = 0;

  void Visit(const GameObject& obj, const RectPlacement& parent, const std::optional<Rect>& clip,
             bool root = false) {
    if (!obj.activeSelf()) return;
    Parts parts(obj);
    // A root's placement arrives already computed, so it must not be placed inside itself.
    RectPlacement p = root ? parent : parts.Place(parent);
    // A mask with showMaskGraphic off hides its own object's graphics, while the children are
    // still drawn.
    if (parts.hasGraphic && (!parts.mask || parts.mask->showMaskGraphic)) {
      for (const auto& c : obj.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->isActiveAndEnabled()) {
          g->Draw(ctx, p);
          ++drawn;
        }
      }
    }
    if (obj.childCount() == 0) return;
    std::optional<Rect> inner = clip;
    if (parts.mask) {
      Vec2 corners[4];
      CornersOf(p, corners);
      // The clip is the bounding box of the placed corners, so a rotated mask clips to a larger
      // upright rectangle.
      inner = Intersect(clip, BoundsOf(corners));
      ctx.device.SetClip(inner);
    }
    for (const auto& child : obj.children()) Visit(*child, p, inner);
    // Puts the outer clip back, or the siblings drawn next would be cut by this mask.
    if (parts.mask) ctx.device.SetClip(clip);
  }
};

struct RaycastWalk {
  Vec2 point;
  GameObject* best = nullptr;

  void Visit(GameObject& obj, const RectPlacement& parent, bool root = false) {
    if (!obj.activeSelf()) return;
    Parts parts(obj);
    RectPlacement p = root ? parent : parts.Place(parent);
    // A transform without an inverse, such as a zero scale, counts as not hit.
    auto inv = p.toScreen.Inverse();
    bool inside = inv && p.rect.Contains(inv->Apply(point));
    if (inside && parts.hasGraphic) {
      for (const auto& c : obj.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->raycastTarget && g->isActiveAndEnabled()) {
          // Later hits overwrite earlier ones, leaving the topmost object.
          best = &obj;
          break;
        }
      }
    }
    // Nothing of a mask's children is hit outside the mask.
    if (!inside && parts.mask) return;
    for (const auto& child : obj.children()) Visit(*child, p);
  }
};

}  // namespace

std::vector<Canvas*> CanvasSystem::RootCanvases() const {
  std::vector<Canvas*> list = engine_.FindAll<Canvas>();
  std::erase_if(list, [](Canvas* c) { return !c->enabled() || !c->isRootCanvas(); });
  // Stable, so canvases with equal sortingOrder keep the order FindAll gave them.
  std::stable_sort(list.begin(), list.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return list;
}

GameObject* CanvasSystem::Raycast(Vec2 screen) const {
  std::vector<Canvas*> canvases = RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    GameObject& obj = (*it)->gameObject();
    RaycastWalk walk{screen};
    walk.Visit(obj, RectTransform::PlacementOf(obj), true);
    if (walk.best) return walk.best;
  }
  return nullptr;
}

void CanvasSystem::AnimationStep(Engine& engine, float) {
  // Unscaled time replaces the scaled step passed in, so scrolling doesn't depend on the time
  // scale.
  float dt = engine.time().unscaledDeltaTime;
  for (ScrollRect* s : engine.FindAll<ScrollRect>())
    if (s->isActiveAndEnabled()) s->LateStep(dt);
}

void CanvasSystem::RenderUi(Engine& engine, RenderDevice& device) {
  drawn_ = 0;
  for (Canvas* canvas : RootCanvases()) {
    // Textures are kept only when drawing to the engine's own device; for another one, Text makes
    // and destroys its texture within the draw.
    UiDrawContext ctx{device, canvas->scaleFactor(), &device == engine.device()};
    DrawWalk walk{ctx};
    GameObject& obj = canvas->gameObject();
    walk.Visit(obj, RectTransform::PlacementOf(obj), std::nullopt, true);
    device.SetClip(std::nullopt);
    drawn_ += walk.drawn;
  }
}

namespace ui {

Systems Install(Engine& engine) {
  // The canvases first: the event system asks them what is under the pointer.
  auto* canvases = engine.Get<CanvasSystem>();
  if (!canvases) canvases = &engine.Add<CanvasSystem>(engine);
  auto* events = engine.Get<EventSystem>();
  if (!events) events = &engine.Add<EventSystem>(engine, *canvases);
  return {events, canvases};
}

}  // namespace ui
}  // namespace ml
