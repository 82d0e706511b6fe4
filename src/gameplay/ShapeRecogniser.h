#pragma once
// ShapeRecogniser: a gesture recognizer for one-stroke doodles. Once switched on with SwitchOn(),
// it follows the primary pointer while it is held, reduces the movement to diagonal direction codes
// and, when the pointer is released, picks the known pattern that the codes fit best. ShowMatch()
// then shows that pattern on a label and names the shape ("V", "W", "8" ...). It knows nothing of
// the levels and changes nothing in them.
//
// Codes, each comparing a sample with the last sample that counted (screen pixels, y up):
//   1 "1 "  right and up      2 "2 "  left and up
//   3 "3 "  left and down     4 "4 "  right and down
// A sample counts once it is a step (3% of the screen's shorter side) from the last one that
// did, so a finger's tremble gives no codes. A move within about 8 degrees of level or plumb
// gives no code (and the next move is judged from its end), and a run of samples with the same
// code adds it once: a V drawn left to right is "4 1 ".
//
// Recognition step, every frame while alive:
//   waiting, pointer held   -> press point = pointer (whole pixels); dir, shapename emptied
//   pointer held            -> Sample(): one sample
//   pointer released        -> Match(dir); back to waiting, offsets and dirr to 0
//
// A match keeps the contained pattern with the smallest surplus (extra characters of the
// codes around it), at most 4, the earliest in the list among equal surpluses. A press that
// fits nothing leaves the last result in place.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace ml {
class Text;
}

namespace gameplay {

// --- the recognizer's rules, free of any scene ---

// A known pattern of codes and the name of the shape it stands for ("" when it has none).
struct DirectionPattern {
  std::string_view pattern;
  std::string_view name;
};
inline constexpr int kDirectionPatternCount = 39;
// The known patterns, in the order in which a match tries them. "1 2 " is there twice; the
// second can never win over the first. The last two are the 8 as it is written from the top.
extern const std::array<DirectionPattern, kDirectionPatternCount> kDirectionPatterns;

// Largest number of characters the codes may have beyond a pattern that they contain.
inline constexpr int kLargestSurplus = 4;
// The surplus a match starts from: larger than any that counts.
inline constexpr int kNoSurplusYet = 100;

// How far a sample must be from the last one that counted: this share of the screen's shorter
// side.
inline constexpr float kStepShare = 0.03f;
// A move whose smaller side is at most this share of its larger one (about 8 degrees) runs
// straight across or up and down.
inline constexpr float kAxisSlope = 0.14f;

// The code of a movement from `from` to `to` (offsets in whole pixels): 1 to 4, or 0 when it
// runs (nearly) straight across or up and down.
int DirectionCode(ml::Vec2 from, ml::Vec2 to);
// The text a code adds to the codes of a press ("1 " to "4 "); "" for anything else.
std::string_view DirectionCodeText(int code);

// The outcome of matching a code string against a list of patterns.
struct PatternMatch {
  int index = -1;               // the winning pattern's place in the list; -1: none fits
  int surplus = kNoSurplusYet;  // its surplus
};
PatternMatch BestPattern(std::string_view codes, const std::vector<std::string>& patterns);

// The name of the shape that a known pattern stands for; "" for an unnamed or unknown one.
std::string_view ShapeNameOf(std::string_view pattern);

// --- the component ---

class ShapeRecogniser : public ml::Component {
 public:
  // The codes of the current or last press, in order; emptied at each new press.
  std::string dir;
  // The press point, screen pixels truncated to whole ones.
  float x = 0.0f;
  float y = 0.0f;
  // The last code added to dir; 0 when none yet.
  int dirr = 0;
  // Build index of the scene it runs in, taken before the first frame.
  int level = 0;
  // Shows the matched pattern when ShowMatch() runs.
  ml::Ref<ml::Text> pos;
  // True while waiting for a new press.
  bool start = true;
  // The recognizer works only while true: off before the first frame, on from SwitchOn().
  bool alive = false;
  // The name of the recognized shape; emptied at each new press.
  std::string shapename;
  // Offset from the press point of the last sample that gave a code.
  float rx = 0.0f;
  float ry = 0.0f;
  // Offset from the press point of the current sample.
  float xaxis = 0.0f;
  float yaxis = 0.0f;
  // The smallest surplus found by the latest match (kNoSurplusYet: it found nothing).
  int max = kNoSurplusYet;
  // The best pattern of the latest match that found one; "" until one does.
  std::string final;
  // The known patterns, filled before the first frame.
  std::vector<std::string> shapes;

  // Switches recognition on from the next frame.
  void SwitchOn();
  // Shows `final` on pos and names its shape, when it has a name (the argument is unused).
  void ShowMatch(const std::string& f);
  // Opens the scene after this one (build index level + 1); the argument is unused.
  void OpenNextScene(int nextl);
  // Opens this scene again.
  void ReloadScene();
  // Sets the reference for the next code.
  void SetReference(float toX, float toY);
  // Adds the text of code a to dir (1 to 4; anything else adds nothing).
  void AddCode(int a);
  // One sample of the held pointer.
  void Sample();
  // One match of a code string; keeps the best pattern in final.
  void Match(const std::string& codes);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The pointer in whole pixels.
  ml::Vec2 PointerPixels() const;
  // The step a sample must move to count, in pixels.
  float StepPixels() const;
};

}  // namespace gameplay
