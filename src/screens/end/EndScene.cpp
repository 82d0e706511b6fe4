/*
 * Builds a still scene in code: a camera, two mirrored hearts placed in world units, and a canvas
 * with a title, one line of text and a button. The caller can only change the line of text; the
 * button is the way out, loading the first level.
 */
#include "screens/end/EndScene.h"

#include <fmt/format.h>

#include "gameplay/CameraScale.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "rules/LevelNumbers.h"
#include "screens/kit/Kit.h"
#include "shell/NormalButton.h"

namespace scenes {

void BuildEndScene(ml::Engine& engine, const std::string& note) {
  ml::GameObject* camObj = engine.CreateObject("Main Camera");
  camObj->AddComponent<ml::Camera>()->backgroundColor = kit::colour::kMargin;
  camObj->AddComponent<gameplay::CameraScale>();

  // Two hearts side by side, for Leo and Mia.
  for (int i = 0; i < 2; ++i) {
    // The pair is mirrored about x = 0: heart0 at -0.45 turned by 12, heart1 at 0.45 turned by
    // -12.
    ml::GameObject* heart = engine.CreateObject(fmt::format("heart{}", i));
    heart->transform().localPosition = {i == 0 ? -0.45f : 0.45f, 1.2f};
    heart->transform().localRotation = i == 0 ? 12.0f : -12.0f;
    auto* r = heart->AddComponent<ml::SpriteRenderer>();
    r->sprite = ml::Sprite::FromFile("art/heart.svg", {1.0f, 0.92f});
  }

  kit::Screen ui = kit::MakeScreen(engine);
  kit::MakeLabel(ui.canvas, {.name = "Title",
                             .place = {.at = {0, 40}, .size = {1000, 120}},
                             .text = "The end, for now",
                             .fontSize = kit::font::kHeadline});
  // A note replaces the usual line entirely, it is not added to it.
  kit::MakeLabel(ui.canvas,
                 {.name = "Text",
                  .place = {.at = {0, -80}, .size = {940, 120}},
                  .text = note.empty() ? "More of Leo and Mia's story is on its way." : note,
                  .fontSize = kit::font::kLead,
                  .bold = false});
  // The click comes after this function has returned, so the handler copies a pointer to the
  // engine, which must outlive the button.
  ml::Engine* e = &engine;
  kit::MakePressButton(
      ui, ui.canvas,
      {.name = "PlayAgain",
       .place = {.at = {0, -320}, .size = {560, 150}},
       .color = kit::colour::kGreen,
       .radius = kit::radius::kBadge,
       .paintFill = true,
       .caption = "Back to level 1",
       .captionSize = kit::font::kBigButton,
       .onClick = [e] { e->LoadScene(rules::LevelBuildIndex(rules::kFirstLevel)); }});
}

}  // namespace scenes
