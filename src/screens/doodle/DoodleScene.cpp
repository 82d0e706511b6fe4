#include "screens/doodle/DoodleScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "decor/InkColours.h"
#include "gameplay/CameraScale.h"
#include "gameplay/ShapeRecogniser.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"
#include "screens/kit/Kit.h"
#include "shell/BackKey.h"

namespace scenes {
namespace {

using gameplay::ShapeRecogniser;
using ml::GameObject;
namespace colour = kit::colour;
namespace font = kit::font;

// The scene Back returns to: the one the pad was opened from.
int backTo = rules::kHomeBuildIndex;

// The paper the player draws on, in world units, above the result and the controls.
constexpr ml::Vec2 kPaperSize{3.7f, 3.55f};
constexpr ml::Vec2 kPaperCentre{0.0f, 0.62f};
constexpr float kInkWidth = 0.06f;

constexpr const char* kFirstNote = "Try a V, a W, an M or an 8.";
constexpr const char* kNoFit = "No shape fits that stroke; the last one stays.";
constexpr const char* kNoFitYet = "No shape fits that stroke. Try a V, a W, an M or an 8.";
constexpr const char* kNoName = "That one has no name. Try a V, a W, an M or an 8.";

// The shapes the pad suggests, each as it is drawn in one stroke from its dot, in a 100 x 100
// box (y down).
struct Guide {
  const char* name;
  std::vector<ml::Vec2> points;
};
std::vector<Guide> Guides() {
  std::vector<ml::Vec2> eight;
  // From the top, round the top loop to the left, through the middle, round the bottom.
  for (int i = 0; i <= 48; ++i) {
    const float t = 6.2831853f * static_cast<float>(i) / 48.0f;
    eight.push_back({50.0f - 26.0f * std::sin(2.0f * t), 50.0f - 42.0f * std::cos(t)});
  }
  return {{"V", {{18, 18}, {50, 84}, {82, 18}}},
          {"W", {{8, 20}, {28, 82}, {50, 38}, {72, 82}, {92, 20}}},
          {"M", {{8, 82}, {28, 20}, {50, 64}, {72, 20}, {92, 82}}},
          {"8", std::move(eight)}};
}

// A guide's picture: its line in the ink, a dot where the finger starts.
ml::Sprite GuideSprite(const Guide& g) {
  std::string points;
  for (const ml::Vec2& p : g.points) points += fmt::format("{:.1f},{:.1f} ", p.x, p.y);
  const std::string svg = fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
      R"(<polyline points="{}" fill="none" stroke="#{:06X}" stroke-width="7" )"
      R"(stroke-linecap="round" stroke-linejoin="round"/>)"
      R"(<circle cx="{:.1f}" cy="{:.1f}" r="9" fill="{}" stroke="#{:06X}" stroke-width="3"/>)"
      R"(</svg>)",
      points, colour::kInkHex, g.points.front().x, g.points.front().y,
      kit::SvgColour(colour::kPink), colour::kInkHex);
  return ml::Sprite::FromSvg(fmt::format("doodle-guide-{}", g.name), svg, {1, 1});
}

ml::Sprite Paper() {
  const std::string svg = fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="370" height="355" viewBox="0 0 370 355">)"
      R"(<rect x="3" y="3" width="364" height="349" rx="22" fill="{}" stroke="{}" )"
      R"(stroke-width="4" stroke-dasharray="14 10"/></svg>)",
      kit::SvgColour(colour::kCream), kit::SvgColour(colour::kPaperEdge));
  return ml::Sprite::FromSvg("doodle-paper", svg, kPaperSize);
}

// Keeps the ink on the paper: a finger that runs off it draws along the paper's edge (the
// recognizer still follows the finger itself), so no ink covers the labels or the controls.
ml::Vec2 OnPaper(ml::Vec2 at) {
  const ml::Vec2 half{kPaperSize.x / 2 - kInkWidth / 2, kPaperSize.y / 2 - kInkWidth / 2};
  return {std::clamp(at.x, kPaperCentre.x - half.x, kPaperCentre.x + half.x),
          std::clamp(at.y, kPaperCentre.y - half.y, kPaperCentre.y + half.y)};
}

// Joins the recognizer to the pad: switches it on, draws the ink of each press, asks for the
// shape when the finger lifts and writes its name.
class DoodlePad : public ml::Component {
 public:
  ml::Ref<ShapeRecogniser> recognizer;
  ml::Ref<ml::LineRenderer> ink;
  ml::Ref<ml::Camera> cam;
  ml::Ref<ml::Text> nameLabel;
  ml::Ref<ml::Text> noteLabel;

 protected:
  void Update() override {
    if (!recognizer) return;
    // Before the first frame the recognizer switches itself off; on from here.
    if (!recognizer->alive) recognizer->SwitchOn();

    const ml::Input& input = engine().input();
    if (input.pointerPressed()) {
      // A press on a control is a tap on it, not a doodle: the last drawing stays.
      auto* events = engine().Get<ml::EventSystem>();
      drawing_ = !(events && events->IsPointerOverControl());
      if (drawing_ && ink) ink->SetPositionCount(0);
    }
    if (drawing_ && ink && cam && (input.pointerHeld() || input.pointerReleased())) {
      const int n = ink->positionCount();
      ink->SetPositionCount(n + 1);
      ink->SetPosition(n, ml::Vec3(OnPaper(cam->ScreenToWorldPoint(input.pointerPosition()))));
    }
    if (input.pointerReleased()) {
      recognizer->ShowMatch("");
      if (drawing_) Show();
      drawing_ = false;
    }
  }

 private:
  // The name of the shape only; a stroke that fits nothing keeps the last name.
  void Show() {
    const bool matched = recognizer->max < gameplay::kNoSurplusYet;
    const bool named = !recognizer->shapename.empty();
    if (nameLabel && !recognizer->final.empty())
      nameLabel->text = named ? recognizer->shapename : "?";
    if (noteLabel)
      noteLabel->text = !matched ? (recognizer->final.empty() ? kNoFitYet : kNoFit)
                        : named  ? ""
                                 : kNoName;
  }

  bool drawing_ = false;
};

}  // namespace

void OpenDoodle(ml::Engine& engine) {
  if (engine.activeSceneIndex() != rules::kDoodleBuildIndex) backTo = engine.activeSceneIndex();
  engine.LoadScene(rules::kDoodleBuildIndex);
}

void BuildDoodleScene(ml::Engine& engine, shell::BackKey& back) {
  ml::Engine* e = &engine;
  back.screenStep = [e] { e->LoadScene(backTo); };
  GameObject* camObj = engine.CreateObject("Main Camera");
  auto* cam = camObj->AddComponent<ml::Camera>();
  cam->backgroundColor = colour::kMargin;
  camObj->AddComponent<gameplay::CameraScale>();

  GameObject* paper = engine.CreateObject("Paper");
  paper->transform().localPosition = kPaperCentre;
  paper->AddComponent<ml::SpriteRenderer>()->sprite = Paper();

  GameObject* inkObj = engine.CreateObject("DoodleInk");
  auto* ink = inkObj->AddComponent<ml::LineRenderer>();
  ink->width = kInkWidth;
  ink->color = decor::LineColour();
  ink->sortingOrder = 10;

  kit::Screen ui = kit::MakeScreen(engine);
  GameObject* c = ui.canvas;
  kit::MakeLabel(c, {.name = "Title",
                     .place = {.anchor = {0.5f, 1}, .at = {0, -130}, .size = {1000, 110}},
                     .text = "Doodle",
                     .fontSize = font::kHeadline});
  kit::MakeLabel(c, {.name = "Lead",
                     .place = {.anchor = {0.5f, 1}, .at = {0, -230}, .size = {1000, 70}},
                     .text = "Draw a shape in one stroke",
                     .fontSize = font::kLead,
                     .bold = false});
  ml::Text* name =
      kit::MakeLabel(c, {.name = "ShapeName",
                         .place = {.anchor = {0.5f, 0}, .at = {0, 545}, .size = {1000, 150}},
                         .text = "?",
                         .fontSize = font::kGameTitle});
  // The shapes to try, each drawn from its dot.
  GameObject* guides =
      &ml::AddBox(c, "Guides", {.anchor = {0.5f, 0}, .at = {0, 400}, .size = {640, 110}})
           ->gameObject();
  const std::vector<Guide> shapes = Guides();
  for (size_t i = 0; i < shapes.size(); ++i)
    kit::MakeIcon(
        guides, {.name = fmt::format("Guide{}", shapes[i].name),
                 .place = {.at = {(static_cast<float>(i) - 1.5f) * 160.0f, 0}, .size = {100, 100}},
                 .sprite = GuideSprite(shapes[i])});
  ml::Text* note =
      kit::MakeLabel(c, {.name = "Note",
                         .place = {.anchor = {0.5f, 0}, .at = {0, 295}, .size = {1000, 60}},
                         .text = kFirstNote,
                         .fontSize = font::kBody,
                         .bold = false});

  GameObject* recognizerObj = engine.CreateObject("Direction");
  auto* recognizer = recognizerObj->AddComponent<ShapeRecogniser>();
  // After the recognizer, so that it sees each release after the recognizer has matched it.
  auto* pad = recognizerObj->AddComponent<DoodlePad>();
  pad->recognizer = recognizer;
  pad->ink = ink;
  pad->cam = cam;
  pad->nameLabel = name;
  pad->noteLabel = note;

  ml::Ref<ShapeRecogniser> r(recognizer);
  // Next only when the scene table has a scene after the pad: a control that can do nothing
  // is not shown.
  const bool next =
      engine.scenes().Find(rules::NextBuildIndex(engine.activeSceneIndex())) != nullptr;
  const float gap = next ? 330.0f : 165.0f;
  kit::MakeButton(ui, c,
                  {.name = "Back",
                   .place = {.anchor = {0.5f, 0}, .at = {-gap, 170}, .size = {280, 150}},
                   .icon = kit::UiIcon("arrow-left"),
                   .caption = "Back",
                   .onClick = [e] { e->LoadScene(backTo); }});
  kit::MakeButton(
      ui, c,
      {.name = "Again",
       .place = {.anchor = {0.5f, 0}, .at = {next ? 0.0f : gap, 170}, .size = {280, 150}},
       .color = colour::kTeal,
       .icon = kit::UiIcon("restart"),
       .caption = "Again",
       .onClick = [r] {
         if (r) r->ReloadScene();
       }});
  if (next)
    kit::MakeButton(ui, c,
                    {.name = "Next",
                     .place = {.anchor = {0.5f, 0}, .at = {gap, 170}, .size = {280, 150}},
                     .color = colour::kGreen,
                     .icon = kit::UiIcon("arrow-right"),
                     .caption = "Next",
                     .onClick = [r] {
                       if (r) r->OpenNextScene(0);
                     }});
}

}  // namespace scenes
