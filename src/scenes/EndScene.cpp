/*
 * Builds the closing screen in code: a camera, two hearts placed in world units, and a canvas
 * holding a title, a line of text and one button that leads back to level 1. An empty note selects
 * the default text. The button's listener outlives the build function and keeps plain pointers to
 * the engine and the click sound's source, so both must exist for as long as the button can be
 * pressed.
 */
#include "scenes/EndScene.h"

#include <fmt/format.h>

#include "gameplay/CameraScale.h"
#include "levels/LevelNumbers.h"
#include "persistence/PlayerSettings.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace scenes {
namespace {

const ml::Color kInk = ml::Color8(59, 42, 74);

// Anchored at the parent's middle, so `pos` is an offset from there: {0, 0} centres the caption in
// its button.
ml::Text* Label(ml::GameObject* parent, const char* name, ml::Vec2 pos, ml::Vec2 size,
                const std::string& text, float fontSize, bool bold) {
  return ml::AddText(&ml::AddRect(parent, name, {0.5f, 0.5f}, pos, size)->gameObject(), text,
                     fontSize, kInk, ml::TextAnchor::MiddleCenter, bold);
}

}  // namespace

void BuildEndScene(ml::Engine& engine, const std::string& note) {
  ml::GameObject* camObj = engine.CreateObject("Main Camera");
  camObj->AddComponent<ml::Camera>()->backgroundColor = ml::Color::Hex(0xFDF0E0);
  camObj->AddComponent<gameplay::CameraScale>();

  // Two hearts side by side, for Leo and Mia.
  for (int i = 0; i < 2; ++i) {
    ml::GameObject* heart = engine.CreateObject(fmt::format("heart{}", i));
    // Mirrored about x = 0: the centres are 0.9 apart and the tilts equal and opposite.
    heart->transform().localPosition = {i == 0 ? -0.45f : 0.45f, 1.2f};
    heart->transform().localRotation = i == 0 ? 12.0f : -12.0f;
    auto* r = heart->AddComponent<ml::SpriteRenderer>();
    r->sprite = ml::Sprite::FromFile("art/heart.svg", {1.0f, 0.92f});
  }

  ml::GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<ml::Canvas>();
  auto* click = canvas->AddComponent<ml::AudioSource>();
  click->clip = ml::AudioClip::Load("sounds/click.wav");
  Label(canvas, "Title", {0, 40}, {1000, 120}, "The end, for now", 84, true);
  Label(canvas, "Text", {0, -80}, {940, 120},
        note.empty() ? "More of Leo and Mia's story is on its way." : note, 44, false);

  ml::GameObject* b = &ml::AddRect(canvas, "PlayAgain", {0.5f, 0.5f}, {0, -320}, {560, 150})->gameObject();
  // The outline is 7 wide and centred on the rectangle's edge, so the rectangle is inset by 3.5 on
  // each side (3.5 + 553 + 3.5 = 560); without the inset the picture's border would cut it.
  ml::AddImage(b, ml::Sprite::FromSvg(
                      "end-button",
                      "<svg xmlns='http://www.w3.org/2000/svg' width='560' height='150' viewBox='0 0 560 150'>"
                      "<rect x='3.5' y='3.5' width='553' height='143' rx='40' fill='#7FCB8F' stroke='#3B2A4A' "
                      "stroke-width='7'/></svg>",
                      {1, 1}));
  Label(b, "Caption", {0, 0}, {540, 120}, "Back to level 1", 52, true);
  auto* button = b->AddComponent<ml::Button>();
  ml::Engine* e = &engine;
  // Captures copies of the pointers, since the locals are gone when a press comes. The sound
  // setting is read at each press, not when the scene is built.
  button->onClick.AddListener([e, click] {
    if (persistence::PlayerSettings::isSound()) click->Play();
    e->LoadScene(levels::LevelBuildIndex(1));
  });
}

}  // namespace scenes
