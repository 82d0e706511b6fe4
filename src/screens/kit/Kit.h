#pragma once
// The screen kit: the game's widgets, each built from a small definition struct with the
// theme's defaults, the way a physics body is built from its body definition:
//
//   kit::Screen ui = kit::MakeScreen(engine);
//   kit::PopUp pop = kit::MakePopUp(ui, {.name = "PopUpNoMoney", .cardSize = {860, 700},
//                                        .title = "Not enough coins"});
//   kit::MakeButton(ui, pop.card, {.name = "Close", .place = {.anchor = {0.5f, 0}, .at = {0, 90},
//                   .size = {480, 110}}, .caption = "Close", .onClick = [] { ... }});
//
// Boxes, pictures and labels are the plain ones of platform/ui/UiBuild.h with the theme's
// colours; buttons, switches and pop-ups are the game's: a card with a plum outline, the
// click sound (when the sound setting is on), and a pop-up's veil, card and title.

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/SpriteRenderer.h"
#include "platform/services/RewardedAdOverlay.h"
#include "platform/ui/UiBuild.h"
#include "screens/kit/Theme.h"

namespace levels {
class ScrollSnapRect;
}

namespace economy {
class UIController;
}

namespace ml {
class AudioSource;
class Button;
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace ml

namespace shell {
class AnimateButton;
}

namespace scenes::kit {

// What a screen's widgets share: the canvas they go on and its click sound.
struct Screen {
  ml::Engine& engine;
  ml::GameObject* canvas = nullptr;
  ml::AudioSource* click = nullptr;
};

// A root canvas object named `name` with the click sound on it.
Screen MakeScreen(ml::Engine& engine, const std::string& name = "Canvas");
// Plays the click sound, when there is one and the sound setting is on.
void PlayClick(ml::AudioSource* click);

// A picture from assets/art/ui, by what it shows ("gear", "star-gold", ...).
ml::Sprite UiIcon(const std::string& name);
// A picture from assets/art ("coin", "eraser", ...).
ml::Sprite Art(const std::string& name);
// A rounded card of w x h with a plum outline `outline` wide, filled with `fill` (white
// cards take their colour from the image that shows them).
ml::Sprite CardSprite(int w, int h, int radius, int outline = kOutline,
                      ml::Color fill = colour::kWhite);

// A round dot with the plum outline, filled with `fill`, cached under `key`, in the middle of a
// square `square` wide (60: the dot fills it; 120: a square twice its size, which is what a
// finger hits).
ml::Sprite DotSprite(const char* key, ml::Color fill, int square = 60);

// A colour as an SVG picture writes it: "#3B2A4A" (its alpha left out).
std::string SvgColour(ml::Color c);

// The paged scrollers' controls under a panel of `pageCount` pages: a row of page dots (the
// shown page's pink) and the previous and next arrows, handed to `pages`.
void MakePageControls(const Screen& ui, ml::GameObject* panel, levels::ScrollSnapRect& pages,
                      int pageCount);

// The paged scrollers' pages, one a chapter (the level picker's, the album's): a masked view
// named `name` under `panel` that only moves sideways and that the page scroller on it glides,
// each page headed by "Chapter N · its title" at `title`, then filled by `fill(page, chapter)`;
// the page controls go under it.
struct ChapterPagesDef {
  std::string name = "Pages";
  ml::Place title;
  std::function<void(ml::GameObject* page, int chapter)> fill;
};
levels::ScrollSnapRect& MakeChapterPages(const Screen& ui, ml::GameObject* panel,
                                         const ChapterPagesDef& def);

// An icon: a picture that keeps its shape and takes no touches.
struct IconDef {
  std::string name = "Icon";
  ml::Place place;
  ml::Sprite sprite;
  ml::Color color = colour::kWhite;
};
ml::Image* MakeIcon(ml::GameObject* parent, const IconDef& def);

// A label in the game's ink, bold unless told.
struct LabelDef {
  std::string name = "Label";
  ml::Place place;
  std::string text;
  float fontSize = font::kBody;
  ml::Color color = colour::kInk;
  bool bold = true;
  ml::TextAnchor align = ml::TextAnchor::MiddleCenter;
};
ml::Text* MakeLabel(ml::GameObject* parent, const LabelDef& def);

// A card: a rounded, outlined rectangle of `color`, for badges and panels. A card is white
// and tinted by its image, which darkens its outline with the colour too; `paintFill` paints
// the colour into the picture instead, so the outline stays pure ink.
struct CardDef {
  std::string name = "Card";
  ml::Place place;
  ml::Color color = colour::kWhite;
  int radius = radius::kButton;
  bool paintFill = false;
};
ml::GameObject* MakeCard(ml::GameObject* parent, const CardDef& def);

// A button: a card of `color` with an icon, a caption or both (the icon above), that plays
// the click sound and then runs `onClick`. `iconSize` and `captionSize` 0 size the icon and
// the caption from the button.
struct ButtonDef {
  std::string name = "Button";
  ml::Place place;
  ml::Color color = colour::kWhite;
  int radius = radius::kButton;
  bool paintFill = false;
  ml::Sprite icon;
  float iconSize = 0.0f;
  std::string caption;
  float captionSize = 0.0f;
  std::function<void()> onClick;
};
ml::Button* MakeButton(const Screen& ui, ml::GameObject* parent, const ButtonDef& def);
// The same button as a press button, for controls a double tap could harm: it squeezes
// when the pointer goes down on it, runs `onClick` 0.1 s later and ignores presses for 0.3 s.
// `squeeze` false leaves out the squeeze, for a button whose scale something else animates.
shell::AnimateButton* MakePressButton(const Screen& ui, ml::GameObject* parent,
                                      const ButtonDef& def, bool squeeze = true);

// A screen's title at the top, with the back arrow at the left of it (the level picker, the
// chapters, the album and its large view). `y` places both, from the top edge down.
struct TitleBarDef {
  std::string titleName = "Title";
  std::string backName = "Back";
  std::string title;
  float width = 600.0f;
  float y = -110.0f;
  std::function<void()> onBack;
};
struct TitleBar {
  ml::Text* title = nullptr;
  ml::Button* back = nullptr;
};
TitleBar MakeTitleBar(const Screen& ui, ml::GameObject* parent, const TitleBarDef& def);

// The coin counter: a white pill with the coin at its left and the count beside it, "0" until
// something writes the balance into it. The count stays on one line (five digits and more drawn
// smaller). The places default to the size of the level and home screens' counter.
struct CoinCounterDef {
  std::string name = "Coins";
  std::string labelName = "CoinText";
  ml::Place place;
  ml::Place icon = {.anchor = {0, 0.5f}, .at = {65, 0}, .size = {80, 80}};
  ml::Place label = {.at = {40, 0}, .size = {180, 80}};
};
ml::Text* MakeCoinCounter(ml::GameObject* parent, const CoinCounterDef& def);

// A settings switch: teal with its knob right, or grey with its knob left. The toggle is the
// "off" mark: while it is on, the grey look covers the teal one (a toggle on means the
// setting is off). `onChange` runs on a click, after the click sound.
struct SwitchDef {
  std::string name = "Switch";
  ml::Place place;
  std::function<void(bool)> onChange;
};
ml::Toggle* MakeSwitch(const Screen& ui, ml::GameObject* parent, const SwitchDef& def);

// A pop-up: a dim veil over the whole screen that takes every touch, and a cream card with
// a title and an optional line of text. Built hidden. The back key hides it while it is the
// topmost one open; `shell::BackCloses::On(pop.root, ...)` gives it its close control's action.
struct PopUpDef {
  std::string name = "PopUp";
  ml::Vec2 cardSize{860, 700};
  std::string title;
  std::string text;
};
struct PopUp {
  ml::GameObject* root = nullptr;
  ml::GameObject* card = nullptr;
};
PopUp MakePopUp(const Screen& ui, const PopUpDef& def);
// What a pop-up's close control does when the pop-up held the game: hides `popUp` and lets the
// game run again (`hud`'s pause flag off).
std::function<void()> CloseAndResume(ml::GameObject* popUp, economy::UIController& hud);

// A card that opens after a win: low on the screen over the controls, clear of the picture,
// with no veil, so the won picture stays in sight (and touches beside the card reach what lies
// there). `root` fills the screen and takes no touches; `card` stands on the bottom edge. Built
// hidden; the back key hides it while it is the topmost one open, as for a pop-up.
struct BottomCardDef {
  std::string name = "Card";
  ml::Vec2 size{1040, 262};
};
PopUp MakeBottomCard(const Screen& ui, const BottomCardDef& def);
// The height of the band under a level's picture on the shortest screen the game fills
// (9:16), in canvas units: a bottom card fits in it.
inline constexpr float kBandUnderPicture = 285.0f;

// The look of the local advert service's video: a stand-in advert's own dark colours (the
// overlay's), with the game's name on it.
ml::RewardedAdOverlay::Look AdvertLook();

}  // namespace scenes::kit
