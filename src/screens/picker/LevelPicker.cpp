// The level picker: ten pages of ten level buttons in a page scroller, with page icons, the
// previous and next controls, the picker's coin label and a close control.

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "persistence/SaveSystem.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rules/LevelNumbers.h"
#include "screens/LevelLoader.h"
#include "screens/home/HomeParts.h"
#include "screens/kit/ScrollSnapRect.h"
#include "screens/picker/ControlSlider.h"
#include "shell/NormalButton.h"

namespace scenes {
namespace {

using ml::GameObject;
using ml::Vec2;
namespace colour = kit::colour;
namespace font = kit::font;

constexpr Vec2 kLevelButton{420, 190};

// Level `level`'s button: locked as the scene makes it; the picker opens the playable ones.
ml::Selectable* LevelButton(GameObject* page, int level, int slot, levels::LevelLoader& loader) {
  const float x = slot % 2 == 0 ? -230.0f : 230.0f;
  const float y = 400.0f - 215.0f * static_cast<float>(slot / 2);
  GameObject* obj =
      &ml::AddBox(page, fmt::format("Level{}", level), {.at = {x, y}, .size = kLevelButton})
           ->gameObject();
  ml::Image* look =
      ml::AddImage(obj, ml::Sprite::FromFile("art/home/level-locked.svg", {1, 1}), colour::kWhite);
  kit::MakeLabel(obj, {.name = "Number",
                       .place = {.at = {50, 0}, .size = {260, 120}},
                       .text = std::to_string(level),
                       .fontSize = font::kNumber});
  // A won level's gold star; the newest level's heart (the picker keeps it only there).
  kit::MakeIcon(obj, {.name = "Star",
                      .place = {.anchor = {1, 1}, .at = {-52, -52}, .size = {64, 64}},
                      .sprite = kit::UiIcon("star-gold")})
      ->gameObject()
      .SetActive(false);
  kit::MakeIcon(obj, {.name = levels::kNewestMarkerName,
                      .place = {.anchor = {1, 1}, .at = {-50, -50}, .size = {64, 64}},
                      .sprite = kit::Art("heart")});
  // A press button: a double tap opens the level once. Inside the pages it is taken when the
  // finger lifts without a swipe.
  auto* button = obj->AddComponent<shell::NormalButton>();
  button->targetGraphic = look;
  button->interactable = false;
  // A locked level shows its own picture, not a faded one.
  button->colors.disabledColor = colour::kWhite;
  ml::Ref<levels::LevelLoader> open(&loader);
  button->onClick().AddListener([open, level] {
    if (open) open->LoadLevel(rules::LevelBuildIndex(level));
  });
  return button;
}

// Marks each level button once the picker has set them up: a won level (the one after it is
// open) shows its gold star, a locked one only its padlock, and the newest playable level keeps
// its heart and beats gently, so it stands out.
class LevelMarks : public ml::Component {
 public:
  std::vector<ml::Ref<GameObject>> buttons;  // index i: level i + 1

 protected:
  void Start() override {
    const auto& save = persistence::SaveSystem::instance;
    if (!save) return;
    const std::vector<int>& list = save->playableLevelList;
    auto open = [&](int level) { return std::find(list.begin(), list.end(), level) != list.end(); };
    const int newest = list.empty() ? 0 : list.back();
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (!buttons[i]) continue;
      const int level = static_cast<int>(i) + 1;
      if (GameObject* star = buttons[i]->Find("Star")) star->SetActive(open(level + 1));
      // The picker hides the heart on the playable levels before the newest; not on locked ones.
      if (GameObject* heart = buttons[i]->Find(levels::kNewestMarkerName); heart && !open(level))
        heart->SetActive(false);
      if (level == newest && open(level)) Beat(*buttons[i]);
    }
  }

 private:
  static void Beat(GameObject& button) {
    static const auto controller = [] {
      auto c = std::make_shared<ml::AnimatorController>();
      ml::AnimationTrack pulse;
      pulse.scale = {{0.0f, {1, 1}}, {0.5f, {1.05f, 1.05f}}, {1.0f, {1, 1}}, {1.6f, {1, 1}}};
      c->states = {{"Beat", {"Beat", 1.6f, true, {pulse}}}};
      return std::shared_ptr<const ml::AnimatorController>(c);
    }();
    button.AddComponent<ml::Animator>()->controller = controller;
  }
};

}  // namespace

std::vector<ArtPiece> PickerArt() {
  std::vector<ArtPiece> out;
  for (const char* look : {"locked", "done", "newest"})
    out.push_back(
        {ml::Sprite::FromFile(fmt::format("art/home/level-{}.svg", look), {1, 1}), kLevelButton});
  return out;
}

LevelPicker BuildLevelPicker(const kit::Screen& ui, levels::LevelLoader& loader) {
  ml::RectTransform* panelRect = ml::AddBox(ui.canvas, "levelPicker", {.fill = true});
  panelRect->anchoredPosition = levels::kPickerHidden;
  GameObject* panel = &panelRect->gameObject();
  ml::AddImage(panel, {}, colour::kMargin);
  auto* slider = panel->AddComponent<levels::ControlSlider>();
  slider->levelPicker = panelRect;
  slider->playableImage = {ml::Sprite::FromFile("art/home/level-done.svg", {1, 1}),
                           ml::Sprite::FromFile("art/home/level-newest.svg", {1, 1})};

  ml::Ref<levels::ControlSlider> self(slider);
  kit::MakeTitleBar(ui, panel,
                    {.backName = "CloseLevels", .title = "Levels", .width = 500, .onBack = [self] {
                       if (self) self->LevelPickerOff();
                     }});
  slider->coinText = kit::MakeCoinCounter(
      panel, {.name = "PickerCoins",
              .labelName = "PickerCoinText",
              .place = {.anchor = {1, 1}, .at = {-190, -110}, .size = {280, 110}},
              .icon = {.anchor = {0, 0.5f}, .at = {60, 0}, .size = {76, 76}},
              .label = {.at = {40, 0}, .size = {170, 80}}});

  levels::ScrollSnapRect& pages =
      kit::MakeChapterPages(ui, panel,
                            {.name = "LevelPages",
                             .title = {.at = {0, 560}, .size = {960, 80}},
                             .fill = [&](GameObject* page, int chapter) {
                               for (int s = 0; s < rules::kLevelsPerChapter; ++s)
                                 slider->listLevelButton.emplace_back(LevelButton(
                                     page, rules::FirstLevelOfChapter(chapter) + s, s, loader));
                             }});
  // After the picker's own set-up, which runs first.
  auto* marks = panel->AddComponent<LevelMarks>();
  for (const auto& b : slider->listLevelButton)
    marks->buttons.emplace_back(b ? &b->gameObject() : nullptr);
  return {slider, &pages};
}

}  // namespace scenes
