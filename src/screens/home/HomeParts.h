#pragma once
// What the home scene's parts hand each other. Internal to src/screens/home.

#include <vector>

#include "screens/Preload.h"
#include "screens/kit/Kit.h"

namespace decor {
class HomeDecor;
}  // namespace decor

namespace economy {
class NewDailyReward;
}  // namespace economy

namespace levels {
class ControlSlider;
class LevelLoader;
class ScrollSnapRect;
}  // namespace levels

namespace scenes {

struct LevelPicker {
  levels::ControlSlider* slider = nullptr;
  levels::ScrollSnapRect* pages = nullptr;
};

// The level picker panel "levelPicker", built hidden to the right of the screen.
LevelPicker BuildLevelPicker(const kit::Screen& ui, levels::LevelLoader& loader);
// The chapter panel "ChapterPanel" (the picker's sliderLevel); a slide opens the picker
// on its chapter's page.
ml::GameObject* BuildChapterSlides(const kit::Screen& ui, LevelPicker picker);

// The decor room in "Room/RoomBackdrop" (its picture off), the shop button in "DecorShopSlot", the
// shop and ink colour panels and the no-money pop-up.
decor::HomeDecor* BuildHomeDecor(const kit::Screen& ui);

// The daily reward: the calendar control in "DailyRewardSlot" and its panel "DailyReward",
// built over everything else (call it last).
economy::NewDailyReward* BuildDailyReward(const kit::Screen& ui);

// Their pictures at the sizes they are drawn, for the start scene to rasterise ahead.
std::vector<ArtPiece> PickerArt();
std::vector<ArtPiece> ChapterArt();

// Where the chapter panel stands while shown (it starts at the picker's sliderLevel place).
inline constexpr ml::Vec2 kChaptersShown{0.0f, 90.0f};
inline constexpr float kChaptersSlide = 0.25f;

}  // namespace scenes
