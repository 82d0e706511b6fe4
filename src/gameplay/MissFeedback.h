#pragma once
// MissFeedback: why a stroke lost. The lost stroke's ink stays for a moment as a warm-red copy
// that fades away, with a short word near where the finger lifted: "Too long" when it ran
// over the length budget, "Missed a spot" when it passed too few checkpoints. A tap (a stroke
// that never moved) shows nothing. The word stands just above the lift point, or the nearest
// place around it that is clear of the characters' faces.

#include <string>
#include <vector>

#include "gameplay/TutorialHand.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "rules/Judging.h"

namespace ml {
class GameObject;
class LineRenderer;
class Text;
}  // namespace ml

namespace gameplay {

// The word shown for a miss ("" for None); why a stroke lost is rules::MissOf.
const char* MissWord(rules::Miss miss);

class MissFeedback : public ml::Component {
 public:
  // Seconds the copy and the word take to fade away.
  float seconds = 0.9f;
  // The characters' faces (world units), which the word keeps clear of.
  std::vector<WorldBox> faces;

  // Shows the reason for a lost stroke: a copy of `positions` (world points) and the word
  // near `lift` (a world point).
  void Show(const std::vector<ml::Vec2>& positions, float width, ml::Vec2 lift, rules::Miss why);

  // What is showing now (tests and the level screen read these).
  bool showing() const { return left_ > 0.0f; }
  std::string word() const;

 protected:
  void Update() override;

 private:
  void Clear();
  ml::Ref<ml::GameObject> copy_;
  ml::Ref<ml::GameObject> canvas_;
  ml::Ref<ml::LineRenderer> line_;
  ml::Ref<ml::Text> label_;
  float left_ = 0.0f;
};

}  // namespace gameplay
