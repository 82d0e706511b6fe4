/*
 * Builds the controls that screens are put together from: cards, labels, buttons, switches,
 * pop-ups and chapter pages. MakeScreen comes first, since the Screen it returns carries the
 * canvas that pop-ups are added to and the click sound that buttons and switches play. The larger
 * makers are built from the smaller: a button is a card with an icon and a label, a title bar a
 * label and a button. Behaviour comes in as callbacks, which are copied into the control's
 * listener, and the pointers returned let the caller place, fill or wire up the result.
 */
#include "screens/kit/Kit.h"

#include "screens/kit/ScrollSnapRect.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "economy/UIController.h"
#include "persistence/PlayerSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "rules/LevelNumbers.h"
#include "screens/kit/StoryArt.h"
#include "shell/NormalButton.h"
#include "shell/PopUpStack.h"

namespace scenes::kit {

// One click source sits on the canvas and serves the whole screen. Controls keep a plain pointer
// to it, so they must not outlive this canvas.
Screen MakeScreen(ml::Engine& engine, const std::string& name) {
  ml::GameObject* canvas = engine.CreateObject(name);
  canvas->AddComponent<ml::Canvas>();
  auto* click = canvas->AddComponent<ml::AudioSource>();
  click->clip = ml::AudioClip::Load("sounds/click.wav");
  return {engine, canvas, click};
}

// The sound setting is read at each press, so switching sound off silences controls that are
// already built. A null source is simply silent.
void PlayClick(ml::AudioSource* click) {
  if (click && persistence::PlayerSettings::SoundOn()) click->Play();
}

ml::Sprite UiIcon(const std::string& name) {
  return ml::Sprite::FromFile("art/ui/" + name + ".svg", {1, 1});
}

ml::Sprite Art(const std::string& name) {
  return ml::Sprite::FromFile("art/" + name + ".svg", {1, 1});
}

std::string SvgColour(ml::Color c) {
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

// The colour is not part of the key, so each fill needs a key of its own. The circle reaches 28
// units from its centre (25 plus half of the 6 wide stroke), so a square under 56 would cut it
// off.
ml::Sprite DotSprite(const char* key, ml::Color fill, int square) {
  return ml::Sprite::FromSvg(
      key,
      fmt::format("<svg xmlns='http://www.w3.org/2000/svg' width='{0}' height='{0}' "
                  "viewBox='0 0 {0} {0}'><circle cx='{1}' cy='{1}' r='25' fill='{2}' "
                  "stroke='{3}' stroke-width='6'/></svg>",
                  square, square / 2, SvgColour(fill), SvgColour(colour::kInk)),
      {1, 1});
}

void MakePageControls(const Screen& ui, ml::GameObject* panel, levels::ScrollSnapRect& pages,
                      int pageCount) {
  ml::GameObject* icons =
      &ml::AddBox(panel, "PageIcons", {.at = {0, -690}, .size = {700, 60}})->gameObject();
  // The index that falls on the centre of the row. With 10 pages it is 4.5, so the dots run from
  // -4.5 * 66 = -297 to 297 and stay centred for an odd or even count.
  const float middle = (static_cast<float>(pageCount) - 1.0f) * 0.5f;
  for (int p = 0; p < pageCount; ++p)
    ml::AddPicture(
        icons, {.name = fmt::format("PageIcon{}", p + 1),
                .place = {.at = {(static_cast<float>(p) - middle) * 66.0f, 0}, .size = {44, 44}},
                .sprite = DotSprite("page-dot-off", colour::kDotOff),
                .color = colour::kWhite,
                .raycastTarget = false});
  // The scroller gets the dots' parent and both pictures, so it can mark the current page. All
  // dots start as unselected; none is picked out here.
  pages.pageSelectionIcons = icons;
  pages.unselectedPage = DotSprite("page-dot-off", colour::kDotOff);
  pages.selectedPage = DotSprite("page-dot-on", colour::kPink);
  // These buttons carry no action of their own, only the click sound; turning the page is left to
  // the scroller, which receives both objects below.
  auto arrow = [&](const char* name, const char* icon, float x) {
    return &MakeButton(ui, panel,
                       {.name = name,
                        .place = {.at = {x, -690}, .size = {120, 120}},
                        .icon = UiIcon(icon),
                        .iconSize = 80})
                ->gameObject();
  };
  pages.prevButton = arrow("PrevPage", "arrow-left", -440);
  pages.nextButton = arrow("NextPage", "arrow-right", 440);
}

// Builds a masked view with a page for each chapter, then the scrolling, then the dots and arrows.
// The dots and arrows go on the panel, not in the view, where the mask would cut them off: they
// sit at -690, while the view ends at 20 - 620 = -600.
levels::ScrollSnapRect& MakeChapterPages(const Screen& ui, ml::GameObject* panel,
                                         const ChapterPagesDef& def) {
  constexpr ml::Vec2 kView{1000, 1240};
  ml::GameObject* view = &ml::AddBox(panel, def.name, {.at = {0, 20}, .size = kView})->gameObject();
  // Fully transparent, so the view has a picture of its own without hiding the panel behind it.
  ml::AddImage(view, {}, colour::kWhite.WithAlpha(0.0f));
  view->AddComponent<ml::Mask>();
  ml::RectTransform* content = ml::AddBox(view, "Pages", {.size = kView});
  for (int chapter = 1; chapter <= rules::kChapters; ++chapter) {
    // Every page is made at the same spot, the middle of the content; nothing here spreads them
    // out, that is the page scroller's work.
    ml::GameObject* page =
        &ml::AddBox(&content->gameObject(), fmt::format("Page{}", chapter), {.size = kView})
             ->gameObject();
    MakeLabel(page, {.name = "Chapter",
                     .place = def.title,
                     .text = fmt::format("Chapter {} · {}", chapter, ChapterTitle(chapter)),
                     .fontSize = font::kRow});
    // Called after the title is added, so what the caller puts on the page lies over it. The
    // chapter number starts at 1.
    if (def.fill) def.fill(page, chapter);
  }
  auto* scroll = view->AddComponent<ml::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = true;
  scroll->vertical = false;
  // The page scroller places the pages itself once a drag ends.
  scroll->inertia = false;
  auto* pages = view->AddComponent<levels::ScrollSnapRect>();
  MakePageControls(ui, panel, *pages, rules::kChapters);
  return *pages;
}

// The stroke is centred on the rectangle's edge, so the rectangle is inset by half the outline to
// keep it whole. For w = 300 and outline 6 it starts at 3 and is 294 wide, and the stroke then
// covers exactly 0 to 300.
ml::Sprite CardSprite(int w, int h, int radius, int outline, ml::Color fill) {
  // White cards keep the key they always had, so the picture cache is shared between them.
  const bool white = fill == colour::kWhite;
  // Everything that changes the drawing must also be in the key below, or two different cards
  // would share one picture.
  std::string svg = fmt::format(
      "<svg xmlns='http://www.w3.org/2000/svg' width='{0}' height='{1}' viewBox='0 0 {0} {1}'>"
      "<rect x='{3}' y='{3}' width='{4}' height='{5}' rx='{2}' fill='{7}' "
      "stroke='{8}' stroke-width='{6}'/></svg>",
      w, h, radius, outline / 2.0, w - outline, h - outline, outline, SvgColour(fill),
      SvgColour(colour::kInk));
  // The colour goes in as a format argument: GCC 12 at -O3 misreads `"-" + string` as an
  // overlapping copy and stops the release build.
  const std::string key =
      white ? fmt::format("ui-card-{}x{}-{}-{}", w, h, radius, outline)
            : fmt::format("ui-card-{}x{}-{}-{}-{}", w, h, radius, outline, SvgColour(fill));
  return ml::Sprite::FromSvg(key, svg, {1, 1});
}

// Icons keep their proportions inside the given size and take no touches, so a press on an icon
// reaches the control beneath it.
ml::Image* MakeIcon(ml::GameObject* parent, const IconDef& def) {
  return ml::AddPicture(parent, {.name = def.name,
                                 .place = def.place,
                                 .sprite = def.sprite,
                                 .color = def.color,
                                 .preserveAspect = true,
                                 .raycastTarget = false});
}

ml::Text* MakeLabel(ml::GameObject* parent, const LabelDef& def) {
  return ml::AddLabel(parent, {.name = def.name,
                               .place = def.place,
                               .text = def.text,
                               .fontSize = def.fontSize,
                               .color = def.color,
                               .align = def.align,
                               .bold = def.bold});
}

// With paintFill the colour is drawn into the picture and the outline keeps its ink colour.
// Otherwise a white card is tinted through the image colour, so cards of one size and radius share
// a picture whatever their colour.
ml::GameObject* MakeCard(ml::GameObject* parent, const CardDef& def) {
  ml::GameObject* obj = &ml::AddBox(parent, def.name, def.place)->gameObject();
  // The picture is drawn from place.size, with fractions cut off, so a card needs an explicit
  // size; one placed by fill alone would ask for a 0 by 0 picture.
  const int w = static_cast<int>(def.place.size.x), h = static_cast<int>(def.place.size.y);
  if (def.paintFill)
    ml::AddImage(obj, CardSprite(w, h, def.radius, kOutline, def.color), colour::kWhite);
  else
    ml::AddImage(obj, CardSprite(w, h, def.radius), def.color);
  return obj;
}

namespace {

// A button's card with its icon and caption, without the control.
ml::GameObject* MakeButtonFace(ml::GameObject* parent, const ButtonDef& def) {
  const ml::Vec2 size = def.place.size;
  ml::GameObject* obj = MakeCard(parent, {.name = def.name,
                                          .place = def.place,
                                          .color = def.color,
                                          .radius = def.radius,
                                          .paintFill = def.paintFill});
  const bool icon = !def.icon.empty();
  const bool both = icon && !def.caption.empty();
  if (icon) {
    // An icon alone takes 70% of the shorter side; with a caption it shrinks and moves up to make
    // room. On a 150 by 150 button that is 82.5 units, raised by 21, with the caption 45 below the
    // middle.
    float s = def.iconSize > 0.0f ? def.iconSize : std::min(size.x, size.y) * (both ? 0.55f : 0.7f);
    MakeIcon(obj, {.place = {.at = {0.0f, both ? size.y * 0.14f : 0.0f}, .size = {s, s}},
                   .sprite = def.icon});
  }
  // The child exists only when there is a caption, and its name matters: the home scene looks up
  // "Caption" on the Play button to move and rewrite it.
  if (!def.caption.empty())
    MakeLabel(obj,
              {.name = "Caption",
               .place = {.at = {0.0f, both ? -size.y * 0.3f : 0.0f}, .size = {size.x - 20, 60}},
               .text = def.caption,
               .fontSize = def.captionSize > 0.0f ? def.captionSize
                           : both                 ? font::kCaption
                                                  : font::kButton});
  return obj;
}

// A short squeeze of the button: "Pressed" plays it, then the button rests.
std::shared_ptr<const ml::AnimatorController> PressPulse() {
  // Built on the first call and then shared by every squeezing button; it is const because a
  // change would show on all of them.
  static const auto controller = [] {
    auto c = std::make_shared<ml::AnimatorController>();
    ml::AnimationTrack rest;
    rest.scale = {{0.0f, {1, 1}}};
    ml::AnimationTrack squeeze;
    // Down to 90% at 0.08 s and back to full size at 0.2 s, which is also the state's length, so
    // the button returns to rest without a jump.
    squeeze.scale = {{0.0f, {1, 1}}, {0.08f, {0.9f, 0.9f}}, {0.2f, {1, 1}}};
    c->states = {{"Idle", {"Idle", 1.0f, true, {rest}}},
                 {"Pressed", {"Pressed", 0.2f, false, {squeeze}}}};
    // The first entry starts the squeeze on "Pressed"; the second names no trigger and leads back
    // to Idle.
    c->transitions = {{"", "Pressed", "Pressed"}, {"Pressed", "", "Idle"}};
    return std::shared_ptr<const ml::AnimatorController>(c);
  }();
  return controller;
}

}  // namespace

ml::Button* MakeButton(const Screen& ui, ml::GameObject* parent, const ButtonDef& def) {
  ml::GameObject* obj = MakeButtonFace(parent, def);
  auto* b = obj->AddComponent<ml::Button>();
  // The action is copied, so the definition may be a temporary. The click plays before the action,
  // which may load another scene or hide this button; with no action the button still clicks.
  b->onClick.AddListener([click = ui.click, action = def.onClick] {
    PlayClick(click);
    if (action) action();
  });
  return b;
}

// Same face and click as MakeButton, but on shell::AnimateButton, for actions that a double tap
// must not run twice. Without squeeze no animator is added.
shell::AnimateButton* MakePressButton(const Screen& ui, ml::GameObject* parent,
                                      const ButtonDef& def, bool squeeze) {
  ml::GameObject* obj = MakeButtonFace(parent, def);
  if (squeeze) obj->AddComponent<ml::Animator>()->controller = PressPulse();
  auto* b = obj->AddComponent<shell::AnimateButton>();
  b->onClick().AddListener([click = ui.click, action = def.onClick] {
    PlayClick(click);
    if (action) action();
  });
  return b;
}

// Title and back button hang from the top edge at the same y, which keeps them level; a negative y
// moves both down. The title is centred on the parent, not on the space beside the button.
TitleBar MakeTitleBar(const Screen& ui, ml::GameObject* parent, const TitleBarDef& def) {
  ml::Text* title =
      MakeLabel(parent, {.name = def.titleName,
                         .place = {.anchor = {0.5f, 1}, .at = {0, def.y}, .size = {def.width, 110}},
                         .text = def.title,
                         .fontSize = font::kHeadline});
  ml::Button* back =
      MakeButton(ui, parent,
                 {.name = def.backName,
                  .place = {.anchor = {0, 1}, .at = {110, def.y}, .size = {130, 130}},
                  .icon = UiIcon("arrow-left"),
                  .iconSize = 84,
                  .onClick = def.onBack});
  return {title, back};
}

// Returns the label, not the pill, because the caller has to keep the amount up to date; it reads
// "0" until then.
ml::Text* MakeCoinCounter(ml::GameObject* parent, const CoinCounterDef& def) {
  ml::GameObject* pill =
      MakeCard(parent, {.name = def.name, .place = def.place, .radius = radius::kPill});
  MakeIcon(pill, {.name = "CoinIcon", .place = def.icon, .sprite = Art("coin")});
  ml::Text* count = MakeLabel(
      pill, {.name = def.labelName, .place = def.label, .text = "0", .fontSize = font::kAmount});
  // A long amount shrinks to stay on one line inside the pill instead of wrapping out of it.
  count->wrap = false;
  count->shrinkToFit = true;
  return count;
}

// The "on" picture always lies underneath, and the "off" picture of the same size covers it as the
// toggle's graphic, so the toggle changes the look by showing or hiding just one. The cover takes
// no touches, which therefore reach the switch.
ml::Toggle* MakeSwitch(const Screen& ui, ml::GameObject* parent, const SwitchDef& def) {
  ml::RectTransform* rt = ml::AddBox(parent, def.name, def.place);
  ml::AddImage(&rt->gameObject(), UiIcon("switch-on"), colour::kWhite);
  ml::Image* off = ml::AddPicture(&rt->gameObject(), {.name = "Off",
                                                      .place = {.size = def.place.size},
                                                      .sprite = UiIcon("switch-off"),
                                                      .color = colour::kWhite,
                                                      .raycastTarget = false});
  auto* toggle = rt->gameObject().AddComponent<ml::Toggle>();
  toggle->graphic = off;
  toggle->onValueChanged.AddListener([click = ui.click, change = def.onChange](bool on) {
    PlayClick(click);
    if (change) change(on);
  });
  return toggle;
}

// The root fills the canvas with a veil and holds the card, so showing or hiding the root moves
// both together. Pop-ups are added at the end of the canvas, so one built later lies over those
// built before it. Callers put their buttons on the returned card.
PopUp MakePopUp(const Screen& ui, const PopUpDef& def) {
  ml::GameObject* root = &ml::AddBox(ui.canvas, def.name, {.fill = true})->gameObject();
  ml::AddImage(root, {}, colour::kVeil);
  ml::GameObject* card = &ml::AddBox(root, "Card", {.size = def.cardSize})->gameObject();
  ml::AddImage(card,
               CardSprite(static_cast<int>(def.cardSize.x), static_cast<int>(def.cardSize.y),
                          radius::kPopUp),
               colour::kCream);
  MakeLabel(card,
            {.name = "Title",
             .place = {.anchor = {0.5f, 1.0f}, .at = {0, -90}, .size = {def.cardSize.x - 80, 100}},
             .text = def.title,
             .fontSize = font::kTitle});
  if (!def.text.empty())
    MakeLabel(
        card,
        {.name = "Text",
         .place = {.anchor = {0.5f, 1.0f}, .at = {0, -200}, .size = {def.cardSize.x - 100, 120}},
         .text = def.text,
         .bold = false});
  // The back key closes it; a pop-up whose close control does more says so (BackCloses::On).
  root->AddComponent<shell::BackCloses>();
  // Starts hidden; the caller shows it by making the root active, not the card.
  root->SetActive(false);
  return {root, card};
}

// Both are held as refs and checked separately, so the callback may run after either is gone, and
// the game resumes even if the pop-up no longer exists.
std::function<void()> CloseAndResume(ml::GameObject* popUp, economy::UIController& hud) {
  return [pop = ml::Ref<ml::GameObject>(popUp), hud = ml::Ref<economy::UIController>(&hud)] {
    if (pop) pop->SetActive(false);
    if (hud) hud->ResumeGame();
  };
}

// Like a pop-up but without a veil, title or text: the screen above the card stays undimmed. The
// card stands on its bottom edge, 12 units above the bottom of the canvas.
PopUp MakeBottomCard(const Screen& ui, const BottomCardDef& def) {
  ml::GameObject* root = &ml::AddBox(ui.canvas, def.name, {.fill = true})->gameObject();
  ml::GameObject* card =
      &ml::AddBox(root, "Card",
                  {.anchor = {0.5f, 0}, .at = {0, 12}, .size = def.size, .pivot = {0.5f, 0}})
           ->gameObject();
  ml::AddImage(
      card, CardSprite(static_cast<int>(def.size.x), static_cast<int>(def.size.y), radius::kPopUp),
      colour::kCream);
  root->AddComponent<shell::BackCloses>();
  root->SetActive(false);
  return {root, card};
}

// Sets only the title; the rest of the look keeps the overlay's defaults.
ml::RewardedAdOverlay::Look AdvertLook() {
  ml::RewardedAdOverlay::Look look;
  look.title = "Missing Line";
  return look;
}

}  // namespace scenes::kit
