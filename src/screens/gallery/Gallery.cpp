/*
 * Builds one page that shows the UI controls side by side in their different states, filled with
 * sample values and with no click or change handlers attached. The helpers assemble a control from
 * boxes, pictures and labels, tell the component which parts are its own, and return it so that
 * BuildGallery can adjust or disable it. BuildGallery then places the sections from top to bottom
 * at fixed distances, so making one taller means moving those below it. Two things move on their
 * own: a star driven by an animator, and a chip that keeps starting its next tween.
 */
#include "screens/gallery/Gallery.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuild.h"
#include "screens/kit/Kit.h"

namespace scenes {
namespace {

using ml::Color;
using ml::GameObject;
using ml::RectTransform;
using ml::Vec2;

namespace colour = kit::colour;
namespace font = kit::font;
namespace radius = kit::radius;

// Everything in the gallery is placed from its parent's top-left corner, its own top-left
// corner at `at`, unless told otherwise.
ml::Place TopLeft(Vec2 at, Vec2 size, Vec2 anchor = {0.0f, 1.0f}, Vec2 pivot = {0.0f, 1.0f}) {
  // With the default anchor, lower on the page means a more negative y: {60, -210} is 60 right of
  // and 210 below the parent's corner. Passing kMiddle for both anchor and pivot centres the
  // object on its parent instead.
  return {.anchor = anchor, .at = at, .size = size, .pivot = pivot};
}
constexpr Vec2 kMiddleLeft{0.0f, 0.5f};
constexpr Vec2 kMiddle{0.5f, 0.5f};

// Pass the size the sprite will be shown at, so that the corners keep radius `r`; fractions of a
// unit are cut off.
ml::Sprite Rounded(Vec2 size, int r) {
  return ml::RoundedRectSprite(static_cast<int>(size.x), static_cast<int>(size.y), r);
}

// A label filling an object of its own below `parent`.
ml::Text* ChildLabel(GameObject* parent, const std::string& text, float size, Color color,
                     ml::TextAnchor align = ml::TextAnchor::MiddleCenter, bool bold = false) {
  return ml::AddLabel(parent, {.place = {.fill = true},
                               .text = text,
                               .fontSize = size,
                               .color = color,
                               .align = align,
                               .bold = bold});
}

ml::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& text,
                       Vec2 pos, Vec2 size, Color color) {
  ml::Image* look = ml::AddPicture(parent, {.name = name,
                                            .place = TopLeft(pos, size),
                                            .sprite = Rounded(size, radius::kGalleryButton),
                                            .color = color});
  // The button sits on the same object as its picture, and the label is a child that fills it, so
  // a new size needs changing in one place only.
  auto* b = look->gameObject().AddComponent<ml::Button>();
  ChildLabel(&look->gameObject(), text, font::kGalleryButton, colour::kWhite,
             ml::TextAnchor::MiddleCenter, true);
  return b;
}

ml::Toggle* MakeToggle(GameObject* parent, const std::string& name, const std::string& text,
                       Vec2 pos, bool on) {
  GameObject* obj = &ml::AddBox(parent, name, TopLeft(pos, {300, 90}))->gameObject();
  ml::Image* bg = ml::AddPicture(obj, {.name = "Box",
                                       .place = TopLeft({0, 0}, {80, 80}, kMiddleLeft, kMiddleLeft),
                                       .sprite = Rounded({80, 80}, radius::kGalleryToggle),
                                       .color = colour::kDeepTeal});
  // The checkmark lies on top of the box, so it is kept from taking the pointer and a press there
  // reaches the box.
  ml::Image* check =
      ml::AddPicture(&bg->gameObject(), {.name = "Checkmark",
                                         .place = TopLeft({0, 0}, {64, 64}, kMiddle, kMiddle),
                                         .sprite = kit::UiIcon("check-white"),
                                         .color = colour::kWhite,
                                         .raycastTarget = false});
  // Starting at 100 leaves a gap of 20 after the 80-wide box, and a width of 200 then uses up the
  // row's 300.
  ml::AddLabel(obj, {.name = "Text",
                     .place = TopLeft({100, 0}, {200, 80}, kMiddleLeft, kMiddleLeft),
                     .text = text,
                     .fontSize = font::kGalleryToggle,
                     .color = colour::kInk,
                     .align = ml::TextAnchor::MiddleLeft});
  auto* t = obj->AddComponent<ml::Toggle>();
  t->targetGraphic = bg;
  t->graphic = check;
  // The state is set last, when the toggle already has its box and checkmark.
  t->SetIsOnWithoutNotify(on);
  return t;
}

// `value` must be from 0 to 1, because it is also used directly as an anchor for the fill and the
// handle.
ml::Slider* MakeSlider(GameObject* parent, const std::string& name, Vec2 pos, float value) {
  GameObject* obj = &ml::AddBox(parent, name, TopLeft(pos, {440, 60}))->gameObject();
  ml::Image* trackLook = ml::AddPicture(obj, {.name = "Track",
                                              .place = TopLeft({0, 0}, {-60, 20}, kMiddle),
                                              .sprite = Rounded({380, 20}, radius::kTrack),
                                              .color = colour::kTrack});
  // Once the anchors stretch across the slider, the width of -60 becomes an inset: 440 - 60 = 380,
  // the width the sprite is drawn for. That leaves 30 at each end, half a handle, so the handle
  // stays inside the slider even at 0 and 1.
  auto* track = trackLook->gameObject().GetComponent<RectTransform>();
  track->anchorMin = {0.0f, 0.5f};
  track->anchorMax = {1.0f, 0.5f};
  track->pivot = {0.5f, 0.5f};
  ml::Image* fillLook =
      ml::AddPicture(&track->gameObject(), {.name = "Fill",
                                            .place = TopLeft({0, 0}, {0, 0}),
                                            .sprite = Rounded({380, 20}, radius::kTrack),
                                            .color = colour::kOrange,
                                            .raycastTarget = false});
  // The fill has no size of its own; its anchors cover the left share of the track. At 0.3 that is
  // 0.3 x 380 = 114 units.
  auto* fill = fillLook->gameObject().GetComponent<RectTransform>();
  fill->anchorMin = {0.0f, 0.0f};
  fill->anchorMax = {value, 1.0f};
  // The handle moves in an area with the same inset as the track, which keeps its centre on the
  // end of the fill: at 0.3, 30 + 114 = 144 from the slider's left edge. Change one inset and the
  // other must follow.
  RectTransform* area = ml::AddBox(obj, "Handle Area", TopLeft({0, 0}, {-60, 0}));
  area->anchorMin = {0.0f, 0.0f};
  area->anchorMax = {1.0f, 1.0f};
  area->pivot = {0.5f, 0.5f};
  ml::Image* knob = ml::AddPicture(&area->gameObject(),
                                   {.name = "Handle",
                                    .place = TopLeft({0, 0}, {60, 60}, {value, 0.5f}, kMiddle),
                                    .sprite = ml::DiscSprite(),
                                    .color = colour::kWhite});
  // The slider's own rectangle takes the pointer (an invisible hit area over the track).
  ml::AddImage(obj, {}, colour::kWhite.WithAlpha(0.0f));
  auto* s = obj->AddComponent<ml::Slider>();
  s->fillRect = fill;
  s->handleRect = knob->gameObject().GetComponent<RectTransform>();
  s->targetGraphic = knob;
  // The anchors already show `value`; this gives the slider the same number without telling any
  // listeners.
  s->SetValueWithoutNotify(value);
  return s;
}

// `handle` is the handle's expected size: an SVG stays sharp only drawn at its own shape.
ml::Scrollbar* MakeScrollbar(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                             Vec2 handle, ml::FillDirection dir) {
  ml::Image* look = ml::AddPicture(parent, {.name = name,
                                            .place = TopLeft(pos, size),
                                            .sprite = Rounded(size, radius::kBar),
                                            .color = colour::kTrack});
  GameObject* obj = &look->gameObject();
  RectTransform* area = ml::AddBox(obj, "Sliding Area", {.pivot = {0.0f, 1.0f}, .fill = true});
  // The handle starts out filling the whole sliding area, and the scrollbar's size decides how
  // much of it remains. `handle` affects only the sprite, so callers work it out from the bar's
  // length and the size they expect.
  ml::Image* h =
      ml::AddPicture(&area->gameObject(), {.name = "Handle",
                                           .place = {.pivot = {0.0f, 1.0f}, .fill = true},
                                           .sprite = Rounded(handle, radius::kBar),
                                           .color = colour::kDeepTeal});
  auto* scrollbar = obj->AddComponent<ml::Scrollbar>();
  scrollbar->handleRect = h->gameObject().GetComponent<RectTransform>();
  scrollbar->direction = dir;
  scrollbar->targetGraphic = h;
  return scrollbar;
}

// Gives `obj` an animator with two states: Pulse, which loops, and Still, which holds one pose.
// "Stop" leads from Pulse to Still and "Go" leads back.
void AddPulse(GameObject* obj) {
  auto controller = std::make_shared<ml::AnimatorController>();
  ml::AnimationClip pulse;
  pulse.name = "Pulse";
  pulse.loop = true;
  ml::AnimationTrack track;
  // Scale and colour end on the values they began with, so the loop has no jump.
  track.scale = {{0.0f, {1.0f, 1.0f}}, {0.6f, {1.25f, 1.25f}}, {1.2f, {1.0f, 1.0f}}};
  // 72 degrees is a fifth of a turn, after which a five-pointed star looks as it did at the start,
  // so the jump back to 0 does not show.
  track.rotation = {{0.0f, 0.0f}, {1.2f, 72.0f}};
  track.color = {{0.0f, colour::kOrange}, {0.6f, colour::kGold}, {1.2f, colour::kOrange}};
  pulse.tracks.push_back(track);
  controller->states.push_back({"Pulse", pulse});
  ml::AnimationClip still;
  still.name = "Still";
  // The values are given by position and must keep to the order of the track's fields. The single
  // keys for scale, rotation and colour put back whatever Pulse had reached: size 1, no turn, deep
  // teal.
  still.tracks.push_back(
      {{}, {}, {{0.0f, {1.0f, 1.0f}}}, {{0.0f, 0.0f}}, {{0.0f, colour::kDeepTeal}}, {}});
  controller->states.push_back({"Still", still});
  controller->transitions.push_back({"Pulse", "Stop", "Still"});
  controller->transitions.push_back({"Still", "Go", "Pulse"});
  auto* animator = obj->AddComponent<ml::Animator>();
  animator->controller = controller;
}

// A chip that slides from end to end of its 400-unit lane, one tween after another.
struct Shuttle : ml::Component {
  // The end the next slide heads for; true at first because the chip is placed at the left end.
  bool right = true;
  void Start() override { Go(); }
  void Go() {
    // The chip's left edge runs from 0 to 340, since 400 less the chip's own 60 is 340. Its y is
    // read back and kept.
    auto* rt = gameObject().GetComponent<RectTransform>();
    // The tween may finish after this component is gone, so the callback holds a Ref it can test
    // rather than a bare `this`.
    ml::Ref<Shuttle> self(this);
    ml::Tween::AnchorPos(*rt, {right ? 340.0f : 0.0f, rt->anchoredPosition.y}, 1.2f,
                         ml::Ease::InOutQuad)
        .OnComplete([self] {
          if (!self) return;
          // The direction is flipped before Go runs again; the other way round, the chip would be
          // sent to the end it is already at.
          self->right = !self->right;
          self->Go();
        });
  }
};

}  // namespace

void BuildGallery(ml::Engine& engine) {
  // Held until the function returns, so everything below is created while it is alive.
  ml::Engine::BuildScope scope(engine);
  engine.clearColor = colour::kPaper;
  GameObject* root = engine.CreateObject("Gallery");
  root->AddComponent<ml::Canvas>();
  // The background fills the canvas rather than the page, so the paper colour also covers what a
  // taller screen shows above and below the page.
  ml::AddPicture(root, {.name = "Background", .place = {.fill = true}, .color = colour::kPaper});
  // Everything sits in the 1080 x 1920 reference area, centred on taller screens.
  GameObject* p =
      &ml::AddBox(root, "Page", TopLeft({0, 0}, {1080, 1920}, kMiddle, kMiddle))->gameObject();

  ml::AddLabel(p, {.name = "Title",
                   .place = TopLeft({60, -40}, {960, 90}),
                   .text = "Missing Line  ·  controls",
                   .fontSize = font::kPageTitle,
                   .color = colour::kInk,
                   .align = ml::TextAnchor::MiddleLeft,
                   .bold = true});

  // `top` is a positive distance from the top of the page, negated here. Each section's contents
  // start 60 below its heading: heading at 150, buttons at 210.
  auto heading = [&](const std::string& text, float top) {
    ml::AddLabel(p, {.name = "Heading " + text,
                     .place = TopLeft({60, -top}, {960, 50}),
                     .text = text,
                     .fontSize = font::kCaption,
                     .color = colour::kHeading,
                     .align = ml::TextAnchor::MiddleLeft,
                     .bold = true});
  };

  // The three columns start at 60, 390 and 720: 300 wide with gaps of 30, ending at 1020 to leave
  // the same margin of 60 on the right.
  heading("Buttons: normal, pressed, not interactable", 150);
  MakeButton(p, "Button Normal", "Play", {60, -210}, {300, 110}, colour::kOrange);
  ml::Button* pressed =
      MakeButton(p, "Button Pressed", "Hint", {390, -210}, {300, 110}, colour::kOrange);
  // Makes the resting colour the pressed one, so the pressed look shows without a pointer on the
  // button.
  pressed->colors.normalColor = pressed->colors.pressedColor;
  MakeButton(p, "Button Disabled", "Skip", {720, -210}, {300, 110}, colour::kOrange)->interactable =
      false;

  heading("Toggles: on, off, not interactable", 350);
  MakeToggle(p, "Toggle On", "Music", {60, -410}, true);
  MakeToggle(p, "Toggle Off", "Sound", {390, -410}, false);
  MakeToggle(p, "Toggle Disabled", "Vibrate", {720, -410}, true)->interactable = false;

  heading("Sliders and a scrollbar", 530);
  MakeSlider(p, "Slider", {60, -590}, 0.3f);
  MakeSlider(p, "Slider Disabled", {560, -590}, 0.75f)->interactable = false;
  // The sprite width follows from the size set below: 0.3 x 960 = 288. Change them together.
  ml::Scrollbar* hbar = MakeScrollbar(p, "Scrollbar", {60, -680}, {960, 36}, {288, 36},
                                      ml::FillDirection::LeftToRight);
  hbar->SetSize(0.3f);
  hbar->SetValueWithoutNotify(0.35f);

  heading("Scroll view with a mask and a bound scrollbar", 750);
  GameObject* viewObj = &ml::AddPicture(p, {.name = "Scroll View",
                                            .place = TopLeft({60, -810}, {900, 420}),
                                            .sprite = Rounded({900, 420}, radius::kGalleryView),
                                            .color = colour::kWhite})
                             ->gameObject();
  viewObj->AddComponent<ml::Mask>();
  // Height is 20 at the top plus 120 for each of the 8 rows (100 and a gap of 20), 980 in all. The
  // pivot is on the top edge, so the list hangs from the top of the view.
  RectTransform* content = ml::AddBox(
      viewObj, "Content", TopLeft({0, 0}, {0, 8 * 120 + 20}, {0.0f, 1.0f}, {0.5f, 1.0f}));
  // Stretched to the view's width of 900, which the rows fit as 30 + 840 + 30.
  content->anchorMax = {1.0f, 1.0f};
  for (int i = 0; i < 8; ++i) {
    // Three kinds of row: Levels 1 to 3 are teal and can be pressed, Level 4 has the locked colour
    // but can still be pressed, and the rest are locked and disabled.
    bool open = i < 3;
    ml::Button* row = MakeButton(&content->gameObject(), fmt::format("Level {}", i + 1),
                                 fmt::format("Level {}", i + 1), {30, -20.0f - 120.0f * i},
                                 {840, 100}, open ? colour::kDeepTeal : colour::kLocked);
    row->interactable = open || i == 3;
  }
  auto* scroll = viewObj->AddComponent<ml::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  // The bar belongs to the page, not to the view, so it stands outside the mask, 20 to the right
  // of it. The view shows 420 of 980 units, so the handle is expected to be 420 x 420 / 980 = 180
  // long; a different number of rows changes that.
  ml::Scrollbar* vbar = MakeScrollbar(p, "Scroll View Bar", {980, -810}, {40, 420}, {40, 180},
                                      ml::FillDirection::BottomToTop);
  scroll->verticalScrollbar = vbar;

  heading("Labels: alignment, size, colour, wrapping", 1260);
  const std::pair<ml::TextAnchor, const char*> aligns[] = {
      {ml::TextAnchor::UpperLeft, "upper left"},
      {ml::TextAnchor::MiddleCenter, "middle centre"},
      {ml::TextAnchor::LowerRight, "lower right"}};
  // The count must match `aligns`. A fourth cell would start at 1050 and run off the 1080-wide
  // page.
  for (int i = 0; i < 3; ++i) {
    ml::Image* cell = ml::AddPicture(p, {.name = fmt::format("Align {}", i),
                                         .place = TopLeft({60.0f + 330.0f * i, -1320}, {300, 120}),
                                         .sprite = Rounded({300, 120}, radius::kGalleryCell),
                                         .color = colour::kCell});
    ml::Text* t = ChildLabel(&cell->gameObject(), aligns[i].second, font::kSmall, colour::kInk,
                             aligns[i].first);
    // The label fills its cell, so a negative size keeps the text off the edges: 276 by 100 inside
    // 300 by 120.
    t->gameObject().GetComponent<RectTransform>()->sizeDelta = {-24, -20};
  }
  ml::AddLabel(
      p, {.name = "Paragraph",
          .place = TopLeft({60, -1460}, {620, 150}),
          .text = "Trace the missing part of the picture with one stroke. Long labels wrap at the "
                  "rectangle's width.",
          .fontSize = font::kSmall,
          .color = colour::kInk,
          .align = ml::TextAnchor::UpperLeft});
  ml::AddLabel(p, {.name = "Coins",
                   .place = TopLeft({720, -1460}, {300, 150}),
                   .text = "1250",
                   .fontSize = font::kHeadline,
                   .color = colour::kOrange,
                   .bold = true});

  heading("Images: alpha 255, 128, 40; an animator; a tween", 1640);
  // Alphas on the 0 to 255 scale, divided below to give 1, about 0.5 and about 0.16.
  const int alphas[] = {255, 128, 40};
  for (int i = 0; i < 3; ++i)
    ml::AddPicture(p, {.name = fmt::format("Star {}", i),
                       .place = TopLeft({60.0f + 130.0f * i, -1700}, {110, 110}),
                       .sprite = kit::UiIcon("star-white"),
                       .color = colour::kStar.WithAlpha(static_cast<float>(alphas[i]) / 255.0f)});
  // The pivot is in the middle so that the star grows and turns about its own centre. A centre at
  // 1755 with a height of 110 spans 1700 to 1810, level with the three stars beside it.
  ml::Image* pulse =
      ml::AddPicture(p, {.name = "Pulsing Star",
                         .place = TopLeft({500, -1755}, {110, 110}, {0.0f, 1.0f}, kMiddle),
                         .sprite = kit::UiIcon("star-white"),
                         .color = colour::kOrange});
  AddPulse(&pulse->gameObject());
  // Its top at 1725 and height of 60 put the lane's middle at 1755, in line with the pulsing star.
  ml::Image* lane = ml::AddPicture(p, {.name = "Lane",
                                       .place = TopLeft({620, -1725}, {400, 60}),
                                       .sprite = Rounded({400, 60}, radius::kGalleryLane),
                                       .color = colour::kTrack});
  // Anchored to the lane's left end, so an x of 0 means the left end, as Shuttle expects. The
  // lane's 400 and the chip's 60 are built into its 340, so change all three together.
  ml::Image* chip = ml::AddPicture(&lane->gameObject(),
                                   {.name = "Chip",
                                    .place = TopLeft({0, 0}, {60, 60}, kMiddleLeft, kMiddleLeft),
                                    .sprite = ml::DiscSprite(),
                                    .color = colour::kDeepTeal});
  chip->gameObject().AddComponent<Shuttle>();
}

}  // namespace scenes
