#pragma once
// ScrollRect: a scroll view. The player drags its content rectangle inside the viewport
// (the view's own rectangle unless set); when let go the content glides on with its
// velocity, slowing by `decelerationRate` per second, and an elastic view pulls content
// that was dragged past an end back in. Scrollbars bound to it show the position and size
// and move the content when the player drags them.
//
//   frame         ScrollRect
//   pointer down  velocity = 0 (a glide stops under the finger)
//   drag begins   remembers the pointer and the content's anchored position
//   drag moves    content = start + pointer movement (in the viewport's units), only along
//                 the enabled axes; past an end: clamped, or rubber-banded when elastic
//   every frame   (animation step, real time) while dragging, velocity follows the
//                 content's movement; after, the content moves by velocity and slows, or
//                 springs back when past an end; bars and onValueChanged follow any move
// `velocity` can be read and set by code: setting it to zero stops a glide at once.
//
// Normalized position: 0 shows the content's left (bottom) end, 1 its right (top) end.

#include "platform/Ref.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiEvent.h"

namespace ml {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public InitializeDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  Ref<RectTransform> content;   // the moving rectangle, a child of the viewport
  Ref<RectTransform> viewport;  // the visible window; the view's own rectangle when unset
  bool horizontal = true;       // the content moves left and right
  bool vertical = true;         // the content moves up and down
  MovementType movementType = MovementType::Elastic;  // what happens past the content's ends
  float elasticity = 0.1f;                            // seconds the spring-back takes, roughly
  bool inertia = true;                                // the content glides on after a drag
  float decelerationRate = 0.135f;     // fraction of the velocity left after one second
  Ref<Scrollbar> horizontalScrollbar;  // shows and sets the horizontal position
  Ref<Scrollbar> verticalScrollbar;    // shows and sets the vertical position
  Vec2 velocity;                       // canvas units per second of the content's anchored position
  UiEvent<Vec2> onValueChanged;        // the normalized position, after every move

  bool dragging() const { return dragging_; }
  void StopMovement() { velocity = {}; }

  Vec2 normalizedPosition() const { return {NormalizedOf(0), NormalizedOf(1)}; }
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return NormalizedOf(0); }
  float verticalNormalizedPosition() const { return NormalizedOf(1); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

  void OnInitializePotentialDrag(PointerEvent& e) override;
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;

  // The per-frame glide; run by the UI's animation step with real (unscaled) seconds.
  void LateStep(float dt);

 protected:
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  RectTransform* view() const;
  Bounds ViewBounds() const;
  // The content's bounds in the viewport's units; a content smaller than the view counts as
  // the view's size, placed by its pivot.
  Bounds ContentBounds() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  float NormalizedOf(int axis) const;
  void SetNormalized(int axis, float value);
  void BindScrollbars();
  void UpdateScrollbars(Vec2 offset);

  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 prevPosition_;
  bool havePrev_ = false;
  Bounds prevContent_, prevView_;
  Ref<Scrollbar> boundH_, boundV_;
  int listenerH_ = 0, listenerV_ = 0;
};

}  // namespace ml
