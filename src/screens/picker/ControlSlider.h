#pragma once
// ControlSlider: the level picker. Once, before the first frame, it places `sliderLevel`
// at (2160, 90), marks the level buttons of the playable levels and gives the newest one
// its own look; every frame it keeps the picker's coin label current; LevelPickerOn and
// LevelPickerOff move the picker panel to (0, 0) and (2160, 0) at once.
//
//   ShowLevel, for each entry v of the playable-levels list in list order:
//     button v - 1 (skipped when there is no such button) becomes interactable and takes
//     playableImage[0]; its "Image" child is hidden unless v equals the list's length
//   then highestLevelComplete = last entry - 1 (0 for an empty list), and that button,
//   when there is one, takes playableImage[1]
// Every other button stays as the scene made it: locked. Buttons do not change when levels
// are won elsewhere, only when the scene opens again.

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace economy {
class UIController;
}

namespace levels {

class ControlSlider : public ml::Component {
 public:
  // The picker panel that LevelPickerOn and LevelPickerOff move.
  ml::Ref<ml::RectTransform> levelPicker;
  // A panel placed at (2160, 90) when the scene opens.
  ml::Ref<ml::RectTransform> sliderLevel;
  // Level buttons; index i opens level i + 1.
  std::vector<ml::Ref<ml::Selectable>> listLevelButton;
  // [0]: a playable level's button, [1]: the newest playable level's.
  std::array<ml::Sprite, 2> playableImage;
  // The picker's coin label.
  ml::Ref<ml::Text> coinText;
  // The screen's HUD, whose counter the coin label follows (set by the home screen's builder).
  ml::Ref<economy::UIController> hud;
  // Button index of the newest playable level.
  int highestLevelComplete = 0;

  void LevelPickerOn();
  void LevelPickerOff();
  void ShowLevel();

 protected:
  void Start() override;
  void Update() override;

 private:
  // The button at `index` when there is one (a missing one, or an index outside the list,
  // gives nullptr).
  ml::Selectable* ButtonAt(int index) const;
};

// Where the picker panel stands when shown and when hidden, and where sliderLevel starts.
inline constexpr ml::Vec2 kPickerShown{0.0f, 0.0f};
inline constexpr ml::Vec2 kPickerHidden{2160.0f, 0.0f};
inline constexpr ml::Vec2 kSliderLevelStart{2160.0f, 90.0f};
// The child of a level button that the newest playable level keeps.
inline constexpr const char* kNewestMarkerName = "Image";

}  // namespace levels
