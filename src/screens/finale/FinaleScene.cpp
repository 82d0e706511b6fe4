#include "screens/finale/FinaleScene.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rules/LevelNumbers.h"
#include "screens/kit/Kit.h"
#include "screens/kit/StoryArt.h"
#include "shell/NormalButton.h"

namespace scenes {
namespace {

using ml::GameObject;
using ml::Vec2;
namespace colour = kit::colour;

// The wedding picture is drawn for this rectangle; it stands on the bottom of the screen and a
// taller phone shows more sky above it.
constexpr Vec2 kWedding{1080, 1920};
// The sky at the top of the picture, carried on above it.
constexpr ml::Color kSky = ml::Color::Hex(0xF6D6E4);
constexpr Vec2 kCharacter{340, 491};  // the characters' 360 x 520 drawings
constexpr Vec2 kVicar{290, 419};
constexpr Vec2 kBell{130, 162};

// Where the couple stand (feet, from the bottom middle of the picture) before and after they
// turn to each other, and how far they lean in.
constexpr Vec2 kLeoAt{-250, 430}, kLeoTurned{-198, 430};
constexpr float kLean = 6.0f;
constexpr float kTurnStart = 1.2f, kTurnEnd = 2.0f;

// Petals: a pink or white leaf of 40 x 26 with a thin outline.
ml::Sprite Petal(bool pink) {
  const std::string svg = fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="26" viewBox="0 0 40 26">)"
      R"(<path d="M3 13 C10 2 30 2 37 13 C30 24 10 24 3 13 Z" fill="{}" stroke="#{:06X}" )"
      R"(stroke-width="2.5"/></svg>)",
      kit::SvgColour(pink ? colour::kBlush : colour::kWhite), colour::kInkHex);
  return ml::Sprite::FromSvg(pink ? "finale-petal-pink" : "finale-petal-white", svg, {1, 1});
}

template <class T>
std::vector<ml::Keyframe<T>> Keys(std::initializer_list<std::pair<float, T>> keys) {
  std::vector<ml::Keyframe<T>> out;
  for (const auto& [t, v] : keys) out.push_back({t, v});
  return out;
}

// The couple: they stand side by side, then step in and lean to each other, and a heart
// pops between them and stays, beating gently.
std::shared_ptr<ml::AnimatorController> CoupleController() {
  auto c = std::make_shared<ml::AnimatorController>();
  const Vec2 miaAt{-kLeoAt.x, kLeoAt.y}, miaTurned{-kLeoTurned.x, kLeoTurned.y};
  ml::AnimationClip turn{"Turn", kTurnEnd + 0.6f, false, {}};
  ml::AnimationTrack leo{.path = "Leo"};
  leo.position = Keys<Vec2>({{0.0f, kLeoAt}, {kTurnStart, kLeoAt}, {kTurnEnd, kLeoTurned}});
  leo.rotation = Keys<float>({{0.0f, 0.0f}, {kTurnStart, 0.0f}, {kTurnEnd, -kLean}});
  ml::AnimationTrack mia{.path = "Mia"};
  mia.position = Keys<Vec2>({{0.0f, miaAt}, {kTurnStart, miaAt}, {kTurnEnd, miaTurned}});
  mia.rotation = Keys<float>({{0.0f, 0.0f}, {kTurnStart, 0.0f}, {kTurnEnd, kLean}});
  ml::AnimationTrack heart{.path = "Heart"};
  heart.scale = Keys<Vec2>({{0.0f, {0, 0}},
                            {kTurnEnd, {0, 0}},
                            {kTurnEnd + 0.3f, {1.25f, 1.25f}},
                            {kTurnEnd + 0.6f, {1, 1}}});
  turn.tracks = {leo, mia, heart};

  ml::AnimationClip together{"Together", 1.2f, true, {}};
  ml::AnimationTrack leoStill{.path = "Leo"};
  leoStill.position = Keys<Vec2>({{0.0f, kLeoTurned}});
  leoStill.rotation = Keys<float>({{0.0f, -kLean}});
  ml::AnimationTrack miaStill{.path = "Mia"};
  miaStill.position = Keys<Vec2>({{0.0f, miaTurned}});
  miaStill.rotation = Keys<float>({{0.0f, kLean}});
  ml::AnimationTrack beat{.path = "Heart"};
  beat.scale =
      Keys<Vec2>({{0.0f, {1, 1}}, {0.15f, {1.12f, 1.12f}}, {0.3f, {1, 1}}, {1.2f, {1, 1}}});
  together.tracks = {leoStill, miaStill, beat};

  c->states = {{"Turn", turn}, {"Together", together}};
  c->transitions = {{"Turn", "", "Together"}};
  return c;
}

// A bell swinging from its ring, starting at `phase` (0 or half a swing).
std::shared_ptr<ml::AnimatorController> BellController(bool reversed) {
  auto c = std::make_shared<ml::AnimatorController>();
  const float a = reversed ? -16.0f : 16.0f;
  ml::AnimationClip ring{"Ring", 1.6f, true, {}};
  ml::AnimationTrack swing;
  swing.rotation = Keys<float>({{0.0f, 0.0f}, {0.4f, a}, {0.8f, 0.0f}, {1.2f, -a}, {1.6f, 0.0f}});
  ring.tracks = {swing};
  c->states = {{"Ring", ring}};
  return c;
}

// A petal falling from above the screen to below it, drifting sideways and turning, over and
// over; `start` is where on its way it is when the scene opens (0 to 1).
std::shared_ptr<ml::AnimatorController> PetalController(float x, float drift, float seconds,
                                                        float start) {
  auto c = std::make_shared<ml::AnimatorController>();
  constexpr float kTop = 1300.0f, kBottom = -1300.0f;
  const float fall = kTop - kBottom;
  const float y0 = kTop - fall * start;
  const float tBottom = seconds * (1.0f - start);
  ml::AnimationClip clip{"Fall", seconds, true, {}};
  ml::AnimationTrack t;
  // Down from where it starts to the bottom, then from the top back down to where it started.
  auto at = [&](float y) {
    const float share = (kTop - y) / fall;
    return Vec2{x + drift * std::sin(share * 9.0f), y};
  };
  std::vector<std::pair<float, Vec2>> keys;
  const int steps = 8;
  for (int i = 0; i <= steps; ++i) {
    const float y = y0 + (kBottom - y0) * static_cast<float>(i) / steps;
    keys.push_back({tBottom * static_cast<float>(i) / steps, at(y)});
  }
  for (int i = 0; i <= steps; ++i) {
    const float y = kTop + (y0 - kTop) * static_cast<float>(i) / steps;
    keys.push_back(
        {tBottom + 0.001f + (seconds - tBottom - 0.001f) * static_cast<float>(i) / steps, at(y)});
  }
  for (const auto& [time, v] : keys) t.position.push_back({time, v});
  t.rotation = Keys<float>({{0.0f, start * 360.0f}, {seconds, start * 360.0f + 360.0f}});
  clip.tracks = {t};
  c->states = {{"Fall", clip}};
  return c;
}

// The bells chime as they start to ring, when the sound is on.
class FinaleControls : public ml::Component {
 public:
  ml::Ref<ml::AudioSource> chime;

 protected:
  void Start() override { StartRoutine(Chime()); }

 private:
  ml::Routine Chime() {
    for (int i = 0; i < 3; ++i) {
      co_await ml::Wait{i == 0 ? 0.4f : 0.8f};
      kit::PlayClick(chime.get());
    }
  }
};

void BuildPetals(GameObject* canvas) {
  GameObject* petals = &ml::AddBox(canvas, "Petals", {.fill = true})->gameObject();
  struct P {
    float x, drift, seconds, start;
    bool pink;
  };
  const P list[] = {{-420, 40, 7.0f, 0.05f, true},   {-300, 30, 8.5f, 0.55f, false},
                    {-160, 50, 6.5f, 0.30f, true},   {-40, 35, 9.0f, 0.80f, true},
                    {90, 45, 7.5f, 0.15f, false},    {220, 30, 8.0f, 0.65f, true},
                    {350, 40, 6.8f, 0.40f, true},    {460, 25, 9.5f, 0.90f, false},
                    {-230, 35, 10.0f, 0.95f, false}, {300, 50, 7.2f, 0.25f, true}};
  for (size_t i = 0; i < std::size(list); ++i) {
    const P& p = list[i];
    ml::Image* leaf = kit::MakeIcon(petals, {.name = fmt::format("Petal{}", i + 1),
                                             .place = {.at = {p.x, 0}, .size = {40, 26}},
                                             .sprite = Petal(p.pink)});
    leaf->gameObject().AddComponent<ml::Animator>()->controller =
        PetalController(p.x, p.drift, p.seconds, p.start);
  }
}

}  // namespace

void BuildFinaleScene(ml::Engine& engine) {
  kit::Screen ui = kit::MakeScreen(engine);
  GameObject* c = ui.canvas;
  ml::AddImage(&ml::AddBox(c, "Sky", {.fill = true})->gameObject(), {}, kSky);
  GameObject* wedding =
      &ml::AddBox(c, "Wedding", {.anchor = {0.5f, 0}, .size = kWedding, .pivot = {0.5f, 0}})
           ->gameObject();
  ml::AddPicture(wedding, {.name = "Backdrop",
                           .place = {.fill = true},
                           .sprite = ml::Sprite::FromFile("art/story/wedding.svg", {1, 1}),
                           .color = colour::kWhite,
                           .raycastTarget = false});
  // The bells at the top of the flower arch, swinging from their rings.
  for (int side : {-1, 1}) {
    ml::Image* bell =
        kit::MakeIcon(wedding, {.name = side < 0 ? "BellLeft" : "BellRight",
                                .place = {.anchor = {0.5f, 0},
                                          .at = {static_cast<float>(side) * 200.0f, 1400},
                                          .size = kBell,
                                          .pivot = {0.5f, 1.0f - 14.0f / 150.0f}},
                                .sprite = ml::Sprite::FromFile("art/story/bell.svg", {1, 1})});
    bell->gameObject().AddComponent<ml::Animator>()->controller = BellController(side > 0);
  }
  // The vicar in the church door, Leo and Mia before him in their wedding clothes.
  kit::MakeIcon(wedding, {.name = "Vicar",
                          .place = {.anchor = {0.5f, 0},
                                    .at = {0, 478},
                                    .size = kVicar,
                                    .pivot = {0.5f, 30.0f / 520.0f}},
                          .sprite = HappyCharacter("vicar-wedding")});
  GameObject* couple =
      &ml::AddBox(wedding, "Couple", {.anchor = {0.5f, 0}, .size = kWedding, .pivot = {0.5f, 0}})
           ->gameObject();
  for (const char* name : {"Leo", "Mia"}) {
    const bool leo = std::string(name) == "Leo";
    kit::MakeIcon(couple, {.name = name,
                           .place = {.anchor = {0.5f, 0},
                                     .at = {leo ? kLeoAt.x : -kLeoAt.x, kLeoAt.y},
                                     .size = kCharacter,
                                     .pivot = {0.5f, 30.0f / 520.0f}},
                           .sprite = HappyCharacter(leo ? "leo-wedding" : "mia-wedding")});
  }
  kit::MakeIcon(couple, {.name = "Heart",
                         .place = {.anchor = {0.5f, 0}, .at = {0, 1010}, .size = {110, 100}},
                         .sprite = kit::Art("heart")})
      ->gameObject()
      .transform()
      .localScale = {0, 0};
  couple->AddComponent<ml::Animator>()->controller = CoupleController();
  BuildPetals(c);

  kit::MakeLabel(c, {.name = "Title",
                     .place = {.anchor = {0.5f, 1}, .at = {0, -190}, .size = {1000, 170}},
                     .text = "The end",
                     .fontSize = kit::font::kGameTitle});
  kit::MakeLabel(c, {.name = "Text",
                     .place = {.anchor = {0.5f, 1}, .at = {0, -320}, .size = {940, 90}},
                     .text = "Leo and Mia, happily ever after.",
                     .fontSize = kit::font::kLead,
                     .bold = false});
  ml::Engine* e = &engine;
  kit::MakePressButton(ui, c,
                       {.name = "HomeButton",
                        .place = {.anchor = {0.5f, 0}, .at = {-230, 170}, .size = {400, 150}},
                        .icon = kit::UiIcon("home"),
                        .iconSize = 70,
                        .caption = "Home",
                        .onClick = [e] { e->LoadScene(rules::kHomeBuildIndex); }});
  kit::MakePressButton(
      ui, c,
      {.name = "PlayAgain",
       .place = {.anchor = {0.5f, 0}, .at = {230, 170}, .size = {400, 150}},
       .color = colour::kGreen,
       .paintFill = true,
       .caption = "Play again",
       .captionSize = kit::font::kBigButton,
       .onClick = [e] { e->LoadScene(rules::LevelBuildIndex(rules::kFirstLevel)); }});

  auto* controls = c->AddComponent<FinaleControls>();
  auto* chime = c->AddChild("Chime")->AddComponent<ml::AudioSource>();
  chime->clip = ml::AudioClip::Load("sounds/ting.wav");
  controls->chime = chime;
}

}  // namespace scenes
