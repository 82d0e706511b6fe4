#pragma once
// SwipeController: the chapter slides, one per chapter, side by side in a scroll view,
// with a dot per slide. It sits on the slides' parent (slide i is its child i; dot i is
// child i of `imageContent`) and moves the view only through the view's scroll bar, whose
// value runs from 0 (first slide) to 1 (last slide).
//
// Slide i stands at pos[i] = i / (n - 1) and owns the open band (pos[i] - distance / 2,
// pos[i] + distance / 2); a target on a band's end centres no slide.
//
//   before the first frame   the slide of the newest playable level's chapter becomes the
//                            target (levels 1-10: slide 0 ... 91-100: slide 9; an empty list:
//                            slide 0; anything else keeps the scene's start target)
//   every frame, quiet       (for a little over 0.3 s after a dot or arrow press) nothing
//   every frame, otherwise   pointer held: the target follows the bar (a drag);
//                            pointer up: the bar eases 0.8 of the way to the centred slide;
//                            then the centred slide grows half-way to 1 and its dot towards
//                            1.2 with the centred dot sprite, every other slide shrinks
//                            towards 0.8 (factor 0.8) and its dot towards 0.8 (factor 0.1)
//   WhichBtnClicked(b)       the target becomes the slide of b's place among its siblings
//   MoveSlideLeft / Right    one slide to the left / right, unless quiet or already past the
//                            first / last slide
// The easing uses fixed factors per frame, so its speed follows the frame rate.

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"

namespace ml {
class Scrollbar;
}

namespace levels {

class SwipeController : public ml::Component {
 public:
  // [0]: the dot of a slide that is not centred, [1]: the centred slide's dot.
  std::array<ml::Sprite, 2> colors;
  // Carries the view's horizontal scroll bar.
  ml::Ref<ml::GameObject> scrollbar;
  // Its children are the dots, one per slide.
  ml::Ref<ml::GameObject> imageContent;
  // The target position, 0 to 1; decides which slide is centred.
  float scroll_pos = 0.0f;
  // Slide positions on the 0 to 1 scale, and their spacing.
  std::vector<float> pos;
  float distance = 0.0f;
  // A dot or arrow press is settling; nothing runs meanwhile.
  bool runIt = false;
  // Seconds since runIt was set.
  float time = 0.0f;
  // The newest playable level's number.
  int highestLevelComplete = 0;

  void WhichBtnClicked(ml::GameObject& button);
  void MoveSlideLeft();
  void MoveSlideRight();
  void ShowSlide();

 protected:
  void Start() override;
  void Update() override;

 private:
  int SlideCount() const { return static_cast<int>(pos.size()); }
  bool InBand(int i) const;
  ml::Scrollbar* Bar() const;
  bool ready_ = false;
};

// Seconds a dot or arrow press keeps the slides still.
inline constexpr float kSlideQuietPeriod = 0.3f;

}  // namespace levels
