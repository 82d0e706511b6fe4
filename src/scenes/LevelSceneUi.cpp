// The level screen: HUD, controls and pop-ups on a 1080 x 1920 canvas, bound to the level
// screen controller (canvasmanager), the HUD (UIController) and the GameManager.

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

#include "economy/UIController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LineDestroy.h"
#include "levels/LevelFile.h"
#include "levels/canvasmanager.h"
#include "persistence/PlayerSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuild.h"
#include "scenes/LevelSceneParts.h"

namespace scenes {
namespace {

using ml::Color;
using ml::Color8;
using ml::GameObject;
using ml::RectTransform;
using ml::Vec2;

// The same plum is written as #3B2A4A in the SVG strings below, and kTeal and kPink also recur
// there as hex values. A change of palette has to be made in both places.
const Color kInk = Color8(59, 42, 74);
const Color kWhite = Color8(255, 255, 255);
const Color kCream = Color8(255, 249, 240);
const Color kTeal = Color8(91, 181, 173);
const Color kMustard = Color8(233, 185, 73);
const Color kPink = Color8(242, 124, 143);
const Color kGreen = Color8(127, 203, 143);

// A format string: {0} and {1} are the width and height, used twice so that one drawing unit is
// one unit of the sprite's nominal size. A caller that adds text before formatting can go on from
// {2}, as Card does.
constexpr const char* kSvgHead = "<svg xmlns='http://www.w3.org/2000/svg' width='{0}' height='{1}' viewBox='0 0 {0} {1}'>";

// A rounded card with a plum outline; tinted by the image's colour.
ml::Sprite Card(int w, int h, int r, int outline = 7) {
  // A stroke lies half on each side of its path, so the rectangle is inset by half the outline to
  // keep the stroke from being clipped. A 240 x 150 card with outline 7 gets a 233 x 143 rectangle
  // at 3.5, 3.5.
  std::string svg = fmt::format(fmt::runtime(std::string(kSvgHead) +
                                             "<rect x='{3}' y='{3}' width='{4}' height='{5}' rx='{2}' fill='#ffffff' "
                                             "stroke='#3B2A4A' stroke-width='{6}'/></svg>"),
                                w, h, r, outline / 2.0, w - outline, h - outline, outline);
  // The name holds every parameter that changes the drawing, so two different cards never share
  // one. A new parameter belongs in the name as well.
  return ml::Sprite::FromSvg(fmt::format("ui-card-{}x{}-{}-{}", w, h, r, outline), svg, {1, 1});
}

// Only the head goes through the formatter; the body is appended afterwards, so braces in it would
// need no escaping. Body coordinates run from 0 to `size` on both axes.
ml::Sprite Icon(const std::string& name, const std::string& body, int size = 100) {
  return ml::Sprite::FromSvg("ui-icon-" + name,
                             fmt::format(fmt::runtime(kSvgHead), size, size) + body + "</svg>",
                             {1, 1});
}

// A plain pointer, so joining it to a string literal needs one side wrapped in std::string first,
// as the icons below do.
const char* kStroke = "fill='none' stroke='#3B2A4A' stroke-width='9' stroke-linecap='round' stroke-linejoin='round'";

// One tooth is drawn at the top and repeated every 45 degrees about the centre. The disc comes
// after the teeth and hides their inner ends: it reaches up to 17.5 with its stroke, so of a tooth
// from 6 to 26 the outer 11.5 units show.
ml::Sprite GearIcon() {
  std::string teeth;
  for (int i = 0; i < 8; ++i)
    teeth += fmt::format("<rect x='44' y='6' width='12' height='20' rx='4' fill='#3B2A4A' transform='rotate({} 50 50)'/>", i * 45);
  return Icon("gear", teeth + "<circle cx='50' cy='50' r='28' fill='#B8A7F0' stroke='#3B2A4A' stroke-width='9'/>"
                              "<circle cx='50' cy='50' r='9' fill='#3B2A4A'/>");
}
ml::Sprite RestartIcon() {
  return Icon("restart", std::string("<path d='M76 38 A30 30 0 1 0 80 58' ") + kStroke + "/>"
                         "<path d='M62 34 L80 36 L78 16' " + kStroke + "/>");
}
ml::Sprite BulbIcon() {
  return Icon("bulb", "<path d='M50 12 C28 12 18 30 22 46 C25 58 36 62 36 74 L64 74 C64 62 75 58 78 46 C82 30 72 12 50 12 Z' "
                      "fill='#FFD66B' stroke='#3B2A4A' stroke-width='7' stroke-linejoin='round'/>"
                      "<path d='M38 84 L62 84 M42 93 L58 93' " + std::string(kStroke) + "/>");
}
ml::Sprite VideoIcon() {
  return Icon("video", "<rect x='10' y='22' width='80' height='56' rx='14' fill='#F27C8F' stroke='#3B2A4A' stroke-width='7'/>"
                       "<path d='M42 36 L64 50 L42 64 Z' fill='#ffffff' stroke='#3B2A4A' stroke-width='5' stroke-linejoin='round'/>");
}
ml::Sprite SkipIcon() {
  return Icon("skip", "<path d='M14 24 L46 50 L14 76 Z M48 24 L80 50 L48 76 Z' fill='#8FCFE0' stroke='#3B2A4A' "
                      "stroke-width='7' stroke-linejoin='round'/><path d='M88 24 L88 76' " + std::string(kStroke) + "/>");
}
// The name does not include the fill, so each colour needs a name of its own from the caller.
ml::Sprite StarIcon(const char* fill, const char* name) {
  return Icon(name, fmt::format("<path d='M50 6 L62 38 L96 38 L69 59 L79 93 L50 73 L21 93 L31 59 L4 38 L38 38 Z' "
                                "fill='{}' stroke='#3B2A4A' stroke-width='6' stroke-linejoin='round'/>", fill));
}
// `extra` is more SVG laid over the speaker, such as sound waves to its right; the speaker itself
// ends at x = 54.
ml::Sprite SpeakerIcon(const char* name, const char* extra) {
  return Icon(name, std::string("<path d='M14 38 L32 38 L54 18 L54 82 L32 62 L14 62 Z' fill='#FFD66B' stroke='#3B2A4A' "
                                "stroke-width='7' stroke-linejoin='round'/>") + extra);
}
// Both looks have the same outline and size, so the off look hides the on look completely. The
// knob centres, 45 and 135, mirror each other about the middle of the 180 width.
ml::Sprite SwitchSprite(bool off) {
  // The switch a settings row shows: teal with its knob right (on), grey with its knob
  // left (off), drawn over the teal one.
  std::string svg = fmt::format(fmt::runtime(kSvgHead), 180, 90) +
                    fmt::format("<rect x='4' y='4' width='172' height='82' rx='41' fill='{}' stroke='#3B2A4A' stroke-width='7'/>"
                                "<circle cx='{}' cy='45' r='29' fill='#ffffff' stroke='#3B2A4A' stroke-width='7'/></svg>",
                                off ? "#D8D2DE" : "#5BB5AD", off ? 45 : 135);
  return ml::Sprite::FromSvg(off ? "ui-switch-off" : "ui-switch-on", svg, {1, 1});
}
ml::Sprite ArtFile(const char* file) { return ml::Sprite::FromFile(fmt::format("art/{}", file), {1, 1}); }

// The default pivot is the centre, so `pos` places the middle of the box relative to the anchor.
// With anchor {1, 1} and x = -80, a box 120 wide ends 20 short of the right edge.
RectTransform* Box(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   Vec2 pivot = {0.5f, 0.5f}) {
  return ml::AddRect(parent, name, anchor, pos, size, pivot);
}

ml::Image* Picture(GameObject* obj, const ml::Sprite& sprite, Color color = kWhite) {
  return ml::AddImage(obj, sprite, color);
}

// For decoration on top of a control: it takes no pointer, so a press on an icon reaches the
// button below it, and it keeps its proportions whatever box it is given.
ml::Image* PictureBox(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                      const ml::Sprite& sprite, Color color = kWhite) {
  auto* img = Picture(&Box(parent, name, anchor, pos, size)->gameObject(), sprite, color);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

ml::Text* Label(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                const std::string& text, float fontSize, Color color = kInk, bool bold = true,
                ml::TextAnchor align = ml::TextAnchor::MiddleCenter) {
  return ml::AddText(&Box(parent, name, anchor, pos, size)->gameObject(), text, fontSize, color, align,
                     bold);
}

// What the builders share while the screen is being made. It is a local of BuildLevelScreen, so a
// listener must copy what it needs from it and not capture the struct.
struct Ui {
  ml::Engine& engine;
  GameObject* canvas;
  ml::AudioSource* click;
};

// A button: a card of `color` with an icon and an optional caption, running `action` on a
// click after the click sound.
ml::Button* MakeButton(Ui& ui, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                       Vec2 size, Color color, const ml::Sprite* icon, const std::string& caption,
                       std::function<void()> action) {
  RectTransform* rt = Box(parent, name, anchor, pos, size);
  GameObject* obj = &rt->gameObject();
  Picture(obj, Card(static_cast<int>(size.x), static_cast<int>(size.y), 34), color);
  const bool both = icon && !caption.empty();
  if (icon) {
    // With a caption the icon shrinks and moves up to make room. On a 190 x 170 button it is 93.5
    // wide and raised by 23.8, with the caption 51 below the middle; alone it would be 119 and
    // centred.
    float s = std::min(size.x, size.y) * (both ? 0.55f : 0.7f);
    PictureBox(obj, "Icon", {0.5f, 0.5f}, {0.0f, both ? size.y * 0.14f : 0.0f}, {s, s}, *icon);
  }
  if (!caption.empty())
    Label(obj, "Caption", {0.5f, 0.5f}, {0.0f, both ? -size.y * 0.3f : 0.0f}, {size.x - 20, 60},
          caption, both ? 34.0f : 46.0f, kInk);
  auto* b = obj->AddComponent<ml::Button>();
  // Copied to a local because the listener outlives `ui`.
  ml::AudioSource* click = ui.click;
  b->onClick.AddListener([click, action = std::move(action)] {
    // The sound setting is read at each click, not when the button is built, so a change in the
    // settings panel applies to the very next press.
    if (click && persistence::PlayerSettings::isSound()) click->Play();
    // Calling an empty std::function throws, so a button may be made without an action.
    if (action) action();
  });
  return b;
}

// A pop-up: a dim veil over the whole screen that takes every touch, and a card.
GameObject* PopUp(Ui& ui, const std::string& name, Vec2 cardSize, const std::string& title,
                  const std::string& text, GameObject** card) {
  // Returns the root, which is what gets shown and hidden, and gives the card back through `card`
  // so the caller can add buttons to it. `card` must not be null.
  RectTransform* rt = Box(ui.canvas, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt->FillParent();
  GameObject* pop = &rt->gameObject();
  Picture(pop, {}, Color{0.12f, 0.08f, 0.16f, 0.5f});
  GameObject* c = &Box(pop, "Card", {0.5f, 0.5f}, {0, 0}, cardSize)->gameObject();
  Picture(c, Card(static_cast<int>(cardSize.x), static_cast<int>(cardSize.y), 48), kCream);
  Label(c, "Title", {0.5f, 1.0f}, {0, -90}, {cardSize.x - 80, 100}, title, 64);
  if (!text.empty())
    Label(c, "Text", {0.5f, 1.0f}, {0, -200}, {cardSize.x - 100, 120}, text, 40, kInk, false);
  // Pop-ups start hidden. The caller still adds its controls to the card afterwards, while it is
  // inactive.
  pop->SetActive(false);
  *card = c;
  return pop;
}

// Creates the permanent controls and stores those that other code must reach in the screen, the
// HUD and the manager. The button actions look up the controller's instance when pressed and do
// nothing if it is gone.
void BuildHud(Ui& ui, levels::canvasmanager& screen, economy::UIController& hud,
              gameplay::GameManager& manager) {
  GameObject* c = ui.canvas;
  // Top left: the level number.
  GameObject* badge = &Box(c, "LevelBadge", {0, 1}, {40, -40}, {240, 150}, {0, 1})->gameObject();
  Picture(badge, Card(240, 150, 40), kMustard);
  Label(badge, "Caption", {0.5f, 1.0f}, {0, -34}, {220, 40}, "LEVEL", 30);
  manager.levelText = Label(badge, "LevelNumber", {0.5f, 0.0f}, {0, 50}, {220, 80}, "", 68);
  // Top middle: the coins.
  GameObject* pill = &Box(c, "Coins", {0.5f, 1}, {0, -60}, {300, 110}, {0.5f, 1})->gameObject();
  Picture(pill, Card(300, 110, 55), kWhite);
  PictureBox(pill, "CoinIcon", {0, 0.5f}, {65, 0}, {80, 80}, ArtFile("coin.svg"));
  hud.coinText = Label(pill, "CoinText", {0.5f, 0.5f}, {40, 0}, {180, 80}, "0", 56);
  // Top right: restart and settings.
  MakeButton(ui, c, "RestartButton", {1, 1}, {-205, -95}, {120, 120}, kWhite, nullptr, "",
             [] { if (levels::canvasmanager::instance) levels::canvasmanager::instance->LoadNext1(); });
  // Found by the name given just above, so the two strings must stay the same. The button was made
  // without an icon so that the picture can have its own size: 80 here, where MakeButton would
  // pick 84.
  GameObject* restart = c->Find("RestartButton");
  PictureBox(restart, "Icon", {0.5f, 0.5f}, {0, 0}, {80, 80}, RestartIcon());
  MakeButton(ui, c, "SettingsButton", {1, 1}, {-80, -95}, {120, 120}, kWhite, nullptr, "",
             [] {
               const auto& s = levels::canvasmanager::instance;
               // Despite its name, settingButton holds the settings panel, which BuildLevelScreen
               // assigns after this HUD is built. That works because it is read at the press.
               // Without a panel the game is not paused either, since only the panel's Close
               // button would resume it.
               if (!s || !s->settingButton) return;
               if (const auto& h = economy::UIController::instance) h->PauseGame();
               s->settingButton->SetActive(true);
             });
  PictureBox(c->Find("SettingsButton"), "Icon", {0.5f, 0.5f}, {0, 0}, {84, 84}, GearIcon());

  // Bottom row: hint, coin video, eraser, skip video; the next-level control in the middle.
  ml::Sprite bulb = BulbIcon(), video = VideoIcon(), skip = SkipIcon(), eraser = ArtFile("eraser.svg");
  // Five across the bottom, 190 wide, with the next-level control in the middle.
  screen.hintButton = MakeButton(ui, c, "HintButton", {0, 0}, {115, 125}, {190, 170}, kWhite, &bulb,
                                 "20", [] { if (levels::canvasmanager::instance) levels::canvasmanager::instance->OpenHint(); });
  screen.addRewardedCoin = MakeButton(ui, c, "CoinVideoButton", {0, 0}, {320, 125}, {190, 170}, kWhite, &video,
                                      "+20", [] { if (levels::canvasmanager::instance) levels::canvasmanager::instance->AdsCoin_Button(); });
  // The eraser is not made with MakeButton: it has no Button, caption or click sound, and the
  // LineDestroy component on the same object handles it. On a canvas 1080 wide it covers 665 to
  // 855, between the next-level control's end at 645 and the skip button's start at 870.
  RectTransform* er = Box(c, "Eraser", {1, 0}, {-320, 125}, {190, 170});
  Picture(&er->gameObject(), Card(190, 170, 34), kWhite);
  PictureBox(&er->gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {110, 110}, eraser);
  er->gameObject().AddComponent<gameplay::LineDestroy>();
  MakeButton(ui, c, "SkipVideoButton", {1, 0}, {-115, 125}, {190, 170}, kWhite, &skip, "skip",
             [] { if (levels::canvasmanager::instance) levels::canvasmanager::instance->AdsSkip_Button(); });
  ml::Button* next = MakeButton(ui, c, "NextLevel", {0.5f, 0}, {0, 125}, {210, 170}, kGreen, nullptr, "Next",
                                [] { if (levels::canvasmanager::instance) levels::canvasmanager::instance->NextLevel(); });
  // Hidden from the start; the manager is given the object so that it can be shown later.
  next->gameObject().SetActive(false);
  manager.NextLevel = &next->gameObject();
}

GameObject* BuildSettings(Ui& ui, economy::UIController& hud) {
  GameObject* card = nullptr;
  GameObject* panel = PopUp(ui, "SettingsPanel", {820, 860}, "Settings", "", &card);
  // Holds what differs between the rows. The pointers to members name the HUD field that receives
  // the toggle and the HUD method to run, so one loop can build all the rows.
  struct Row {
    const char* name;
    const char* label;
    ml::Sprite icon;
    ml::Ref<ml::Toggle> economy::UIController::*field;
    void (economy::UIController::*handler)();
  };
  const Row rows[] = {
      {"MusicToggle", "Music", Icon("note", "<path d='M36 74 L36 22 L80 14 L80 64' " + std::string(kStroke) +
                                                "/><circle cx='28' cy='76' r='12' fill='#3B2A4A'/><circle cx='72' cy='66' r='12' fill='#3B2A4A'/>"),
       &economy::UIController::MusicTog, &economy::UIController::OnClickMusic},
      {"SoundToggle", "Sound", SpeakerIcon("speaker", "<path d='M66 36 Q76 50 66 64 M76 26 Q92 50 76 74' fill='none' stroke='#3B2A4A' stroke-width='7' stroke-linecap='round'/>"),
       &economy::UIController::SoundTog, &economy::UIController::OnClickSound},
      {"VibrateToggle", "Vibration", Icon("phone", "<rect x='30' y='10' width='40' height='80' rx='10' fill='#8FCFE0' stroke='#3B2A4A' stroke-width='7'/>"
                                                   "<path d='M14 34 L14 66 M86 34 L86 66' " + std::string(kStroke) + "/>"),
       &economy::UIController::VibrateTog, &economy::UIController::OnClickVibrate},
  };
  // Rows are centred at -310, -450 and -590 from the card's top. The last one ends at -635 and the
  // Close button starts at -700, so a fourth row would need a taller card.
  float y = -310;
  for (const Row& r : rows) {
    PictureBox(card, std::string(r.name) + "Icon", {0, 1}, {110, y}, {90, 90}, r.icon);
    Label(card, std::string(r.name) + "Label", {0, 1}, {320, y}, {260, 90}, r.label, 48, kInk, true,
          ml::TextAnchor::MiddleLeft);
    RectTransform* rt = Box(card, r.name, {1, 1}, {-150, y}, {180, 90});
    // The on look is the base picture and is always there; the off look is a child laid over it.
    Picture(&rt->gameObject(), SwitchSprite(false));
    RectTransform* mark = Box(&rt->gameObject(), "Off", {0.5f, 0.5f}, {0, 0}, {180, 90});
    auto* offLook = Picture(&mark->gameObject(), SwitchSprite(true));
    offLook->raycastTarget = false;
    auto* toggle = rt->gameObject().AddComponent<ml::Toggle>();
    // The toggle works the other way round from its setting: its graphic, shown while the toggle
    // is on, is the off look. A toggle that is on therefore means music, sound or vibration is
    // off, and code that sets these toggles has to invert the stored value.
    toggle->graphic = offLook;
    // One flip of the stored setting per press: the handler runs on a click only, never
    // when the scene shows the stored state.
    auto handler = r.handler;
    // Copied, like the handler above, because `rows` and `ui` are gone by the time the listener
    // runs.
    ml::AudioSource* click = ui.click;
    toggle->onValueChanged.AddListener([handler, click](bool) {
      // Checked before the handler flips anything, so the press that turns sound off still clicks
      // and the press that turns it on is silent.
      if (click && persistence::PlayerSettings::isSound()) click->Play();
      // The new toggle value is ignored, because the handler flips the stored setting by itself.
      // The operator ->* needs a plain pointer, hence get().
      if (const auto& h = economy::UIController::instance) (h.get()->*handler)();
    });
    hud.*(r.field) = toggle;
    y -= 140;
  }
  // Undoes the pause made by the settings button. Any other way of closing this panel must also
  // call ResumeGame, or the game stays paused.
  MakeButton(ui, card, "Close", {0.5f, 0}, {0, 100}, {300, 120}, kTeal, nullptr, "Close", [panel] {
    panel->SetActive(false);
    if (const auto& h = economy::UIController::instance) h->ResumeGame();
  });
  return panel;
}

void BuildPopUps(Ui& ui, economy::UIController& hud, levels::canvasmanager& screen,
                 gameplay::GameManager& manager, const levels::LevelFile& level) {
  using levels::canvasmanager;
  using economy::UIController;
  ml::Sprite video = VideoIcon();
  // Reused for every pop-up: each PopUp call overwrites it, so the buttons of one pop-up must be
  // added before the next is created.
  GameObject* card = nullptr;

  // The coin bonus: "+10" floats up from the coin counter and fades.
  {
    RectTransform* rt = Box(ui.canvas, "coin10", {0.5f, 1}, {0, -260}, {260, 110});
    GameObject* c10 = &rt->gameObject();
    // The animation moves this inner badge, not coin10 itself. Its position keys start at {0, 0},
    // so on the outer object they would replace the offset of -260 below the top edge.
    GameObject* inner = &Box(c10, "Badge", {0.5f, 0.5f}, {0, 0}, {260, 110})->gameObject();
    Picture(inner, Card(260, 110, 55), kMustard);
    PictureBox(inner, "CoinIcon", {0, 0.5f}, {60, 0}, {76, 76}, ArtFile("coin.svg"))->raycastTarget = false;
    Label(inner, "Amount", {0.5f, 0.5f}, {35, 0}, {150, 80}, "+10", 56);
    inner->GetComponent<ml::Image>()->raycastTarget = false;
    auto controller = std::make_shared<ml::AnimatorController>();
    // The fields are name, length in seconds, looping and tracks. The length matches the last
    // colour key at 2.2, so the clip plays once and ends fully faded.
    ml::AnimationClip pop{"Pop", 2.2f, false, {}};
    ml::AnimationTrack t;
    t.path = "Badge";
    // Pops up from a fifth of its size, overshoots to 1.15 and settles at 0.4 seconds. The rise of
    // 40 units ends at 1.6, and only then does the fade begin.
    t.scale = {{0.0f, {0.2f, 0.2f}}, {0.25f, {1.15f, 1.15f}}, {0.4f, {1, 1}}};
    t.position = {{0.0f, {0, 0}}, {1.6f, {0, 40}}};
    t.color = {{0.0f, {1, 1, 1, 1}}, {1.6f, {1, 1, 1, 1}}, {2.2f, {1, 1, 1, 0}}};
    pop.tracks.push_back(t);
    // A colour track reaches only the object at its path, so the icon and the text need fades of
    // their own or they would stay behind when the badge disappears.
    for (const char* child : {"Badge/CoinIcon", "Badge/Amount"}) {
      ml::AnimationTrack fade;
      fade.path = child;
      fade.color = t.color;
      // The label is ink-coloured, and the copied keys are white. Its keys take the ink's red,
      // green and blue and keep only the alpha of the fade.
      if (std::string(child) == "Badge/Amount")
        for (auto& k : fade.color) k.value = {kInk.r, kInk.g, kInk.b, k.value.a};
      pop.tracks.push_back(fade);
    }
    controller->states = {{"Pop", pop}};
    c10->AddComponent<ml::Animator>()->controller = controller;
    auto* sound = c10->AddComponent<ml::AudioSource>();
    sound->clip = ml::AudioClip::Load("sounds/coins.wav");
    // Showing the object is enough to play the sound, so whoever activates coin10 does not have to
    // start it.
    sound->playOnShow = true;
    screen.fiveLevelAudio = sound;
    c10->SetActive(false);
    hud.coin10 = c10;
  }

  // Neither button here hides the pop-up itself; closing it is left to the methods they call. The
  // no-coins and no-video pop-ups further down differ, as their Close buttons hide them directly.
  hud.PopUpWatchAds = PopUp(ui, "PopUpWatchAds", {860, 700}, "+10 coins!",
                            "Watch a short video for 20 more?", &card);
  MakeButton(ui, card, "Watch", {0.5f, 0}, {0, 250}, {480, 140}, kPink, &video, "Watch",
             [] { if (canvasmanager::instance) canvasmanager::instance->AdsGift_Button(); });
  MakeButton(ui, card, "NoThanks", {0.5f, 0}, {0, 90}, {480, 110}, kWhite, nullptr, "No, thanks",
             [] { if (UIController::instance) UIController::instance->CloseDoublePanel(); });

  hud.PopUpCompleteChapter = PopUp(ui, "PopUpCompleteChapter", {860, 760}, "Chapter complete!",
                                   "A new page of Leo and Mia's story is waiting.", &card);
  {
    // The sound sits on the pop-up's root, the object that gets shown, so that playOnShow fires
    // along with the pop-up.
    auto* sound = hud.PopUpCompleteChapter->AddComponent<ml::AudioSource>();
    sound->clip = ml::AudioClip::Load("sounds/ting.wav");
    sound->playOnShow = true;
    screen.chapterCompleteAudio = sound;
  }
  MakeButton(ui, card, "Continue", {0.5f, 0}, {0, 290}, {480, 140}, kGreen, nullptr, "Continue",
             [] { if (UIController::instance) UIController::instance->CloseThisPanel(); });
  MakeButton(ui, card, "Watch", {0.5f, 0}, {0, 120}, {480, 130}, kPink, &video, "+20 coins",
             [] { if (canvasmanager::instance) canvasmanager::instance->AdsChapter_Button(); });

  // Rating: gold stars under grey covers; pressing star n clears the covers up to n.
  GameObject* rate = PopUp(ui, "rateUs", {900, 760}, "Enjoying the story?", "Tap a star to rate us.", &card);
  // Two names for two fills, as StarIcon needs.
  ml::Sprite gold = StarIcon("#FFD66B", "star-gold"), grey = StarIcon("#D8D2DE", "star-grey");
  for (int i = 0; i < 5; ++i) {
    // Centres run from -300 to 300 in steps of 150, so five stars of 140 take up 740 of the card's
    // 900. The index passed on counts from 0: the leftmost star sends 0 and the rightmost 4.
    ml::Button* star = MakeButton(ui, card, fmt::format("Star{}", i), {0.5f, 0.5f},
                                  {static_cast<float>(i - 2) * 150.0f, 20.0f}, {140, 140}, kCream, nullptr, "",
                                  [i] { if (UIController::instance) UIController::instance->RatePopUP(i); });
    // Makes the button's own card invisible but leaves its image in place to take the press. The
    // star pictures are separate images and keep their colour.
    star->gameObject().GetComponent<ml::Image>()->color.a = 0.0f;
    PictureBox(&star->gameObject(), "Gold", {0.5f, 0.5f}, {0, 0}, {120, 120}, gold);
    // The covers are stored by the same index that the press sends. Each is created after its gold
    // star and so lies on top of it.
    hud.starImgs[static_cast<size_t>(i)] =
        PictureBox(&star->gameObject(), "Cover", {0.5f, 0.5f}, {0, 0}, {120, 120}, grey);
  }
  MakeButton(ui, card, "Submit", {0.5f, 0}, {-170, 110}, {320, 130}, kGreen, nullptr, "Rate", [rate] {
    if (UIController::instance) UIController::instance->GotoRate();
    rate->SetActive(false);
  });
  MakeButton(ui, card, "Later", {0.5f, 0}, {170, 110}, {320, 130}, kWhite, nullptr, "Later",
             [rate] { rate->SetActive(false); });
  manager.rateUs = rate;

  hud.PopUpNoMoney = PopUp(ui, "PopUpNoMoney", {860, 700}, "Not enough coins",
                           "A hint costs 20 coins.", &card);
  MakeButton(ui, card, "Watch", {0.5f, 0}, {0, 250}, {480, 140}, kPink, &video, "+20 coins",
             [] { if (canvasmanager::instance) canvasmanager::instance->AdsCoin_Button(); });
  // The listener keeps a plain pointer to the pop-up. The Close button is inside that pop-up, so
  // it cannot be pressed once the pop-up is gone.
  GameObject* noMoney = hud.PopUpNoMoney.get();
  MakeButton(ui, card, "Close", {0.5f, 0}, {0, 90}, {480, 110}, kWhite, nullptr, "Close", [noMoney] {
    // Hides the pop-up first and then resumes the game, in the same order as the settings panel.
    noMoney->SetActive(false);
    if (UIController::instance) UIController::instance->ResumeGame();
  });

  hud.PopUpNoReward = PopUp(ui, "PopUpNoReward", {860, 600}, "No video right now",
                            "Please try again in a little while.", &card);
  GameObject* noReward = hud.PopUpNoReward.get();
  MakeButton(ui, card, "Close", {0.5f, 0}, {0, 100}, {400, 130}, kTeal, nullptr, "OK", [noReward] {
    noReward->SetActive(false);
    if (UIController::instance) UIController::instance->ResumeGame();
  });
  (void)level;
}

}  // namespace

// Makes the canvas with its controller and HUD components, then the HUD controls, the settings
// panel and the pop-ups, in that order. Later children are drawn over earlier ones, so the panels
// cover the HUD. `manager` must already exist, as several of its fields are filled in here.
void BuildLevelScreen(ml::Engine& engine, const levels::LevelFile& level, const LevelObjects& objects,
                      gameplay::GameManager& manager) {
  GameObject* canvasObj = engine.CreateObject("Canvas");
  canvasObj->AddComponent<ml::Canvas>();
  auto* click = canvasObj->AddComponent<ml::AudioSource>();
  // One click sound on the canvas serves all buttons and settings toggles; MakeButton and
  // BuildSettings copy the pointer into their listeners.
  click->clip = ml::AudioClip::Load("sounds/click.wav");
  auto* screen = canvasObj->AddComponent<levels::canvasmanager>();
  auto* hud = canvasObj->AddComponent<economy::UIController>();
  Ui ui{engine, canvasObj, click};

  screen->hintImage = objects.hintImage;
  // Must run before the check below, which uses the hintButton that BuildHud assigns.
  BuildHud(ui, *screen, *hud, manager);
  // A level without a hint picture sells none: 20 coins for nothing would be lost.
  if (!objects.hintImage) screen->hintButton->gameObject().SetActive(false);
  screen->settingButton = BuildSettings(ui, *hud);
  BuildPopUps(ui, *hud, *screen, manager, level);
}

}  // namespace scenes
