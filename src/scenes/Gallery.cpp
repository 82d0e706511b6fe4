/*
 * Lays out one still page of interface controls, each shown in several states, so their look can
 * be checked at a glance. BuildGallery makes the canvas and a 1080 x 1920 page, then fills it from
 * top to bottom in headed sections. The Make helpers build a rectangle, dress it with images, add
 * the control component and hand that back, so the caller can then change its state. No listeners
 * are attached, so pressing a control changes nothing beyond the control itself and what is bound
 * to it. Two things move by themselves: a star driven by an animator, and a chip whose tween
 * starts the next one when it ends.
 */
#include "scenes/Gallery.h"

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

namespace scenes {
namespace {

using ml::Color;
using ml::Color8;
using ml::GameObject;
using ml::RectTransform;
using ml::Vec2;

// kCard is more than the card fill: it also colours button captions, check marks and slider knobs,
// so changing it changes those too.
const Color kPaper = Color8(244, 239, 230);
const Color kInk = Color8(59, 42, 74);
const Color kOrange = Color8(255, 138, 61);
const Color kTeal = Color8(42, 157, 143);
const Color kCard = Color8(255, 255, 255);
const Color kTrack = Color8(222, 214, 202);

// Drawn in white so that the colour of the image showing it decides the final colour. The star
// below works the same way, which lets one drawing serve in several colours.
ml::Sprite Check() {
  return ml::Sprite::FromSvg(
      "gallery-check",
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
      "<path d='M18 52 L42 76 L84 26' fill='none' stroke='#ffffff' stroke-width='16' "
      "stroke-linecap='round' stroke-linejoin='round'/></svg>",
      {1, 1});
}

ml::Sprite Star() {
  return ml::Sprite::FromSvg(
      "gallery-star",
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
      "<path d='M50 4 L62 38 L98 38 L69 60 L80 95 L50 74 L20 95 L31 60 L2 38 L38 38 Z' "
      "fill='#ffffff'/></svg>",
      {1, 1});
}

// A rectangle under `parent`, its pivot at `pos` from the parent's top-left corner.
RectTransform* Box(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                   Vec2 anchor = {0.0f, 1.0f}, Vec2 pivot = {0.0f, 1.0f}) {
  // AddRect takes the anchor before the position, while Box takes it last so that it can default
  // to the top-left corner. With that default, y values are negative going down the page.
  return ml::AddRect(parent, name, anchor, pos, size, pivot);
}

// A label filling an object of its own below `parent`.
ml::Text* ChildLabel(GameObject* parent, const std::string& text, float size, Color color,
                     ml::TextAnchor align = ml::TextAnchor::MiddleCenter, bool bold = false) {
  // The label gets a child object because the parent already carries an image of its own. Filling
  // the parent centres the caption without any position arithmetic.
  GameObject* g = parent->AddChild("Label");
  g->AddComponent<RectTransform>()->FillParent();
  return ml::AddText(g, text, size, color, align, bold);
}

ml::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& text,
                       Vec2 pos, Vec2 size, Color color) {
  // The sprite is made at the button's own size, so its corners keep their radius of 28 instead of
  // being stretched. The fraction of a non-whole size is dropped by the cast.
  RectTransform* rt = Box(parent, name, pos, size);
  ml::AddImage(&rt->gameObject(), ml::RoundedRectSprite(static_cast<int>(size.x), static_cast<int>(size.y), 28),
          color);
  auto* b = rt->gameObject().AddComponent<ml::Button>();
  ChildLabel(&rt->gameObject(), text, 38, kCard, ml::TextAnchor::MiddleCenter, true);
  return b;
}

ml::Toggle* MakeToggle(GameObject* parent, const std::string& name, const std::string& text,
                       Vec2 pos, bool on) {
  // The box is 80 wide and the text starts at 100, leaving a gap of 20. Both hang from the left
  // middle of the 300 x 90 row, so they stay level with each other.
  RectTransform* rt = Box(parent, name, pos, {300, 90});
  GameObject* obj = &rt->gameObject();
  RectTransform* box = Box(obj, "Box", {0, 0}, {80, 80}, {0.0f, 0.5f}, {0.0f, 0.5f});
  auto* bg = ml::AddImage(&box->gameObject(), ml::RoundedRectSprite(80, 80, 18), kTeal);
  RectTransform* mark = Box(&box->gameObject(), "Checkmark", {0, 0}, {64, 64}, {0.5f, 0.5f},
                            {0.5f, 0.5f});
  auto* check = ml::AddImage(&mark->gameObject(), Check(), kCard);
  // The mark lies over the box, so it must not take the pointer itself.
  check->raycastTarget = false;
  RectTransform* lab = Box(obj, "Text", {100, 0}, {200, 80}, {0.0f, 0.5f}, {0.0f, 0.5f});
  ml::AddText(&lab->gameObject(), text, 36, kInk, ml::TextAnchor::MiddleLeft);
  auto* t = obj->AddComponent<ml::Toggle>();
  t->targetGraphic = bg;
  // The check mark is the graphic that stands for the on state, while the box behind it is the one
  // that takes the state tints. The state is set after both are assigned, and without notifying
  // listeners.
  t->graphic = check;
  t->SetIsOnWithoutNotify(on);
  return t;
}

ml::Slider* MakeSlider(GameObject* parent, const std::string& name, Vec2 pos, float value) {
  RectTransform* rt = Box(parent, name, pos, {440, 60});
  GameObject* obj = &rt->gameObject();
  // The anchors below stretch the track across the slider, so the width of -60 is an inset: 440 -
  // 60 = 380, the width its sprite is drawn for.
  RectTransform* track = Box(obj, "Track", {0, 0}, {-60, 20}, {0.5f, 0.5f});
  track->anchorMin = {0.0f, 0.5f};
  track->anchorMax = {1.0f, 0.5f};
  track->pivot = {0.5f, 0.5f};
  ml::AddImage(&track->gameObject(), ml::RoundedRectSprite(380, 20, 10), kTrack);
  // The fill has no size of its own; its anchors give it one. At value 0.3 it covers 0.3 of 380,
  // which is 114 units.
  RectTransform* fill = Box(&track->gameObject(), "Fill", {0, 0}, {0, 0});
  fill->anchorMin = {0.0f, 0.0f};
  fill->anchorMax = {value, 1.0f};
  ml::AddImage(&fill->gameObject(), ml::RoundedRectSprite(380, 20, 10), kOrange)->raycastTarget = false;
  // Inset by 60, the width of the handle, so the handle's centre runs from 30 to 410 and the knob
  // stays inside the 440 units at both ends. At 0.3 the centre is at 30 + 114 = 144, right at the
  // end of the fill.
  RectTransform* area = Box(obj, "Handle Area", {0, 0}, {-60, 0});
  area->anchorMin = {0.0f, 0.0f};
  area->anchorMax = {1.0f, 1.0f};
  area->pivot = {0.5f, 0.5f};
  RectTransform* handle = Box(&area->gameObject(), "Handle", {0, 0}, {60, 60}, {value, 0.5f},
                              {0.5f, 0.5f});
  auto* knob = ml::AddImage(&handle->gameObject(), ml::DiscSprite(), kCard);
  // The slider's own rectangle takes the pointer (an invisible hit area over the track).
  ml::AddImage(obj, {}, Color{1, 1, 1, 0});
  auto* s = obj->AddComponent<ml::Slider>();
  // The slider moves these two rectangles by their anchors. The anchors above were already given
  // the starting value, so the layout agrees with the value set below.
  s->fillRect = fill;
  s->handleRect = handle;
  s->targetGraphic = knob;
  s->SetValueWithoutNotify(value);
  return s;
}

// `handle` is the handle's expected size: an SVG stays sharp only drawn at its own shape.
ml::Scrollbar* MakeScrollbar(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                             Vec2 handle, ml::FillDirection dir) {
  RectTransform* rt = Box(parent, name, pos, size);
  GameObject* obj = &rt->gameObject();
  ml::AddImage(obj, ml::RoundedRectSprite(static_cast<int>(size.x), static_cast<int>(size.y), 12), kTrack);
  RectTransform* area = Box(obj, "Sliding Area", {0, 0}, {0, 0});
  area->FillParent();
  // The handle starts out filling the sliding area; the scrollbar then places it from its size and
  // value. The size passed in as `handle` only shapes the sprite.
  RectTransform* bar = Box(&area->gameObject(), "Handle", {0, 0}, {0, 0});
  bar->FillParent();
  auto* h = ml::AddImage(&bar->gameObject(), ml::RoundedRectSprite(static_cast<int>(handle.x),
                                                       static_cast<int>(handle.y), 12), kTeal);
  auto* scrollbar = obj->AddComponent<ml::Scrollbar>();
  scrollbar->handleRect = bar;
  scrollbar->direction = dir;
  scrollbar->targetGraphic = h;
  return scrollbar;
}

void AddPulse(GameObject* obj) {
  auto controller = std::make_shared<ml::AnimatorController>();
  ml::AnimationClip pulse;
  pulse.name = "Pulse";
  pulse.loop = true;
  ml::AnimationTrack track;
  // The first and last keys of scale and colour are equal, so the loop closes without a jump. The
  // rotation ends at 72 degrees, a fifth of a turn, where a five-pointed star looks as it did at
  // 0.
  track.scale = {{0.0f, {1.0f, 1.0f}}, {0.6f, {1.25f, 1.25f}}, {1.2f, {1.0f, 1.0f}}};
  track.rotation = {{0.0f, 0.0f}, {1.2f, 72.0f}};
  track.color = {{0.0f, kOrange}, {0.6f, Color8(255, 200, 0)}, {1.2f, kOrange}};
  pulse.tracks.push_back(track);
  controller->states.push_back({"Pulse", pulse});
  ml::AnimationClip still;
  still.name = "Still";
  // The entries go by position, so they must follow the field order of AnimationTrack: the third
  // is scale, the fourth rotation, the fifth colour. One key each at time 0 holds a plain teal
  // star.
  still.tracks.push_back({{}, {}, {{0.0f, {1.0f, 1.0f}}}, {{0.0f, 0.0f}}, {{0.0f, kTeal}}, {}});
  controller->states.push_back({"Still", still});
  // Each transition reads as from-state, trigger, to-state. BuildGallery fires neither trigger.
  controller->transitions.push_back({"Pulse", "Stop", "Still"});
  controller->transitions.push_back({"Still", "Go", "Pulse"});
  auto* animator = obj->AddComponent<ml::Animator>();
  animator->controller = controller;
}

// A chip that slides from end to end of its 400-unit lane, one tween after another.
struct Shuttle : ml::Component {
  bool right = true;
  void Start() override { Go(); }
  void Go() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    // The tween's callback can come after the chip is gone, so it holds a checked reference
    // instead of a bare `this`.
    ml::Ref<Shuttle> self(this);
    ml::Tween::AnchorPos(*rt, {right ? 340.0f : 0.0f, rt->anchoredPosition.y}, 1.2f,
                         ml::Ease::InOutQuad)
        .OnComplete([self] {
          if (!self) return;
          // Turned round before the next call, so the targets alternate 340, 0, 340. The far end
          // is the lane's 400 less the chip's 60, measured at the chip's left edge.
          self->right = !self->right;
          self->Go();
        });
  }
};

}  // namespace

void BuildGallery(ml::Engine& engine) {
  ml::Engine::BuildScope scope(engine);
  engine.clearColor = kPaper;
  GameObject* root = engine.CreateObject("Gallery");
  root->AddComponent<ml::Canvas>();
  GameObject* bg = root->AddChild("Background");
  bg->AddComponent<RectTransform>()->FillParent();
  bg->AddComponent<ml::Image>()->color = kPaper;
  // Everything sits in the 1080 x 1920 reference area, centred on taller screens.
  RectTransform* page = Box(root, "Page", {0, 0}, {1080, 1920}, {0.5f, 0.5f}, {0.5f, 0.5f});
  GameObject* p = &page->gameObject();

  RectTransform* title = Box(p, "Title", {60, -40}, {960, 90});
  ml::AddText(&title->gameObject(), "Missing Line  ·  controls", 60, kInk, ml::TextAnchor::MiddleLeft,
        true);

  // `top` is a positive distance down from the page's top edge and is negated here, unlike the
  // positions given to the helpers.
  auto heading = [&](const std::string& text, float top) {
    RectTransform* rt = Box(p, "Heading " + text, {60, -top}, {960, 50});
    ml::AddText(&rt->gameObject(), text, 34, Color8(120, 104, 130), ml::TextAnchor::MiddleLeft, true);
  };

  heading("Buttons: normal, pressed, not interactable", 150);
  // Three columns of 300 with gaps of 30 start at 60, 390 and 720 and end at 1020, which leaves
  // the same margin of 60 on the right.
  MakeButton(p, "Button Normal", "Play", {60, -210}, {300, 110}, kOrange);
  ml::Button* pressed = MakeButton(p, "Button Pressed", "Hint", {390, -210}, {300, 110}, kOrange);
  // Nobody is pressing this button, so its normal colour is replaced with the pressed one to show
  // that look permanently.
  pressed->colors.normalColor = pressed->colors.pressedColor;
  MakeButton(p, "Button Disabled", "Skip", {720, -210}, {300, 110}, kOrange)->interactable = false;

  heading("Toggles: on, off, not interactable", 350);
  MakeToggle(p, "Toggle On", "Music", {60, -410}, true);
  MakeToggle(p, "Toggle Off", "Sound", {390, -410}, false);
  MakeToggle(p, "Toggle Disabled", "Vibrate", {720, -410}, true)->interactable = false;

  heading("Sliders and a scrollbar", 530);
  MakeSlider(p, "Slider", {60, -590}, 0.3f);
  MakeSlider(p, "Slider Disabled", {560, -590}, 0.75f)->interactable = false;
  ml::Scrollbar* hbar =
      MakeScrollbar(p, "Scrollbar", {60, -680}, {960, 36}, {288, 36},
                    ml::FillDirection::LeftToRight);
  // A size of 0.3 on a bar 960 long gives a handle of 288, the size its sprite was made for above.
  // Change one and the other must follow.
  hbar->SetSize(0.3f);
  hbar->SetValueWithoutNotify(0.35f);

  heading("Scroll view with a mask and a bound scrollbar", 750);
  RectTransform* view = Box(p, "Scroll View", {60, -810}, {900, 420});
  GameObject* viewObj = &view->gameObject();
  ml::AddImage(viewObj, ml::RoundedRectSprite(900, 420, 24), kCard);
  viewObj->AddComponent<ml::Mask>();
  // Eight rows of 120 plus 20: the last row starts at 860 and ends at 960, leaving 20 below it. At
  // 980 high in a view of 420, there are 560 units to scroll.
  RectTransform* content = Box(viewObj, "Content", {0, 0}, {0, 8 * 120 + 20}, {0.0f, 1.0f},
                               {0.5f, 1.0f});
  // Stretches the content to the view's width, which is why its own width is 0. The top pivot
  // keeps the first row at the top of the view.
  content->anchorMax = {1.0f, 1.0f};
  for (int i = 0; i < 8; ++i) {
    bool open = i < 3;
    ml::Button* row = MakeButton(&content->gameObject(), fmt::format("Level {}", i + 1),
                                 fmt::format("Level {}", i + 1), {30, -20.0f - 120.0f * i},
                                 {840, 100}, open ? kTeal : Color8(170, 160, 180));
    // Row 4 has the grey of a closed level but still takes presses, so grey can be compared with
    // and without the disabled tint of rows 5 to 8.
    row->interactable = open || i == 3;
  }
  auto* scroll = viewObj->AddComponent<ml::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  // A child of the page, not of the view, so the mask does not cut it off. Its expected handle is
  // the visible share of the content: 420 x 420 / 980 = 180.
  ml::Scrollbar* vbar =
      MakeScrollbar(p, "Scroll View Bar", {980, -810}, {40, 420}, {40, 180},
                    ml::FillDirection::BottomToTop);
  scroll->verticalScrollbar = vbar;

  heading("Labels: alignment, size, colour, wrapping", 1260);
  const std::pair<ml::TextAnchor, const char*> aligns[] = {
      {ml::TextAnchor::UpperLeft, "upper left"},
      {ml::TextAnchor::MiddleCenter, "middle centre"},
      {ml::TextAnchor::LowerRight, "lower right"}};
  for (int i = 0; i < 3; ++i) {
    RectTransform* cell = Box(p, fmt::format("Align {}", i), {60.0f + 330.0f * i, -1320},
                              {300, 120});
    ml::AddImage(&cell->gameObject(), ml::RoundedRectSprite(300, 120, 16), Color8(236, 228, 216));
    ml::Text* t = ChildLabel(&cell->gameObject(), aligns[i].second, 30, kInk, aligns[i].first);
    // Shrinks the filling label to 276 x 100 inside its 300 x 120 cell, so text aligned to a
    // corner does not touch the edge.
    t->gameObject().GetComponent<RectTransform>()->sizeDelta = {-24, -20};
  }
  RectTransform* para = Box(p, "Paragraph", {60, -1460}, {620, 150});
  ml::AddText(&para->gameObject(),
        "Trace the missing part of the picture with one stroke. Long labels wrap at the "
        "rectangle's width.",
        30, kInk, ml::TextAnchor::UpperLeft);
  RectTransform* big = Box(p, "Coins", {720, -1460}, {300, 150});
  ml::AddText(&big->gameObject(), "1250", 84, kOrange, ml::TextAnchor::MiddleCenter, true);

  heading("Images: alpha 255, 128, 40; an animator; a tween", 1640);
  const int alphas[] = {255, 128, 40};
  for (int i = 0; i < 3; ++i) {
    RectTransform* s = Box(p, fmt::format("Star {}", i), {60.0f + 130.0f * i, -1700}, {110, 110});
    ml::AddImage(&s->gameObject(), Star(), Color8(255, 175, 45, alphas[i]));
  }
  // The centre pivot makes the star grow and turn in place. Its y is the middle of the still
  // stars, -1700 - 55, and at scale 1.25 its left edge is at about 431, just clear of the last
  // still star's end at 430.
  RectTransform* pulse = Box(p, "Pulsing Star", {500, -1755}, {110, 110}, {0.0f, 1.0f},
                             {0.5f, 0.5f});
  ml::AddImage(&pulse->gameObject(), Star(), kOrange);
  AddPulse(&pulse->gameObject());
  RectTransform* lane = Box(p, "Lane", {620, -1725}, {400, 60});
  ml::AddImage(&lane->gameObject(), ml::RoundedRectSprite(400, 60, 30), kTrack);
  // The pivot is at the chip's left edge, so x = 0 and x = 340 put it flush with the two ends of
  // the lane.
  RectTransform* chip = Box(&lane->gameObject(), "Chip", {0, 0}, {60, 60}, {0.0f, 0.5f},
                            {0.0f, 0.5f});
  ml::AddImage(&chip->gameObject(), ml::DiscSprite(), kTeal);
  chip->gameObject().AddComponent<Shuttle>();
}

}  // namespace scenes
