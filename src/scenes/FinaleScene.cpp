/*
 * Builds the closing picture of the story entirely on one canvas, without creating a camera
 * object. The backdrop goes in first, then the two characters, the heart and the text, and last
 * the two buttons, which load the home scene or the first level.
 */
#include "scenes/FinaleScene.h"

#include "levels/LevelNumbers.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "scenes/StoryArt.h"
#include "scenes/kit/Kit.h"
#include "shell/NormalButton.h"

namespace scenes {

void BuildFinaleScene(ml::Engine& engine) {
  namespace colour = kit::colour;
  kit::Screen ui = kit::MakeScreen(engine);
  ml::GameObject* c = ui.canvas;
  // Fills the canvas, so it is kept from being a raycast target: it is scenery and should not take
  // presses.
  ml::AddPicture(c, {.name = "Backdrop",
                     .place = {.fill = true},
                     .sprite = ml::Sprite::FromFile("art/story/wedding.svg", {1, 1}),
                     .color = colour::kWhite,
                     .raycastTarget = false});
  // Before the vicar, in the arch: Leo on the left, Mia on the right.
  kit::MakeIcon(c, {.name = "Leo",
                    .place = {.at = {-230, -190}, .size = {330, 476}},
                    .sprite = HappyCharacter("leo")});
  // Same size and height as Leo with x mirrored. The two are 460 apart and 330 wide, which leaves
  // a gap of 130 between them.
  kit::MakeIcon(c, {.name = "Mia",
                    .place = {.at = {230, -190}, .size = {330, 476}},
                    .sprite = HappyCharacter("mia")});
  kit::MakeIcon(c, {.name = "Heart",
                    .place = {.at = {0, 230}, .size = {110, 100}},
                    .sprite = kit::Art("heart")});
  kit::MakeLabel(c, {.name = "Title",
                     .place = {.anchor = {0.5f, 1}, .at = {0, -190}, .size = {1000, 170}},
                     .text = "The end",
                     .fontSize = kit::font::kGameTitle});
  kit::MakeLabel(c, {.name = "Text",
                     .place = {.anchor = {0.5f, 1}, .at = {0, -320}, .size = {940, 90}},
                     .text = "Leo and Mia, happily ever after.",
                     .fontSize = kit::font::kLead,
                     .bold = false});
  // Both click handlers copy this pointer, since they run after the function has returned.
  ml::Engine* e = &engine;
  kit::MakePressButton(ui, c,
                       {.name = "HomeButton",
                        .place = {.anchor = {0.5f, 0}, .at = {-230, 170}, .size = {400, 150}},
                        .icon = kit::UiIcon("home"),
                        .iconSize = 70,
                        .caption = "Home",
                        .onClick = [e] { e->LoadScene(levels::kHomeBuildIndex); }});
  // Mirrors the Home button: 460 apart and 400 wide leaves 60 between them. The target goes
  // through LevelBuildIndex because LoadScene takes a build index, not a level number.
  kit::MakePressButton(
      ui, c,
      {.name = "PlayAgain",
       .place = {.anchor = {0.5f, 0}, .at = {230, 170}, .size = {400, 150}},
       .color = colour::kGreen,
       .paintFill = true,
       .caption = "Level 1",
       .captionSize = kit::font::kBigButton,
       .onClick = [e] { e->LoadScene(levels::LevelBuildIndex(levels::kFirstLevel)); }});
}

}  // namespace scenes
