// The level screen: HUD, controls and pop-ups on a 1080 x 1920 canvas, bound to the level
// screen controller (LevelScreen), the HUD (UIController) and the GameManager.

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "economy/AdManager.h"
#include "economy/UIController.h"
#include "gameplay/DetectShapes.h"
#include "gameplay/DrawLine.h"
#include "gameplay/GameManager.h"
#include "levelfile/LevelFile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "rules/LevelNumbers.h"
#include "rules/Prices.h"
#include "screens/kit/Kit.h"
#include "screens/kit/StoryArt.h"
#include "screens/level/LevelSceneParts.h"
#include "screens/level/LevelScreen.h"
#include "screens/settings/SettingsPanel.h"
#include "screens/share/ShareSheetPopUp.h"
#include "shell/BackKey.h"
#include "shell/NormalButton.h"
#include "shell/PopUpStack.h"

namespace scenes {
namespace {

using economy::UIController;
using levels::LevelScreen;
using ml::GameObject;
using ml::Vec2;
namespace colour = kit::colour;
namespace font = kit::font;

// Calls `f` on this screen's controller, or on its HUD, while it lives.
template <class F>
std::function<void()> OnScreen(LevelScreen& screen, F f) {
  return [self = ml::Ref<LevelScreen>(&screen), f] {
    if (self) f(*self);
  };
}
template <class F>
std::function<void()> OnHud(UIController& hud, F f) {
  return [self = ml::Ref<UIController>(&hud), f] {
    if (self) f(*self);
  };
}

// Controls that can do nothing more once the level is won go out of the way, in the frame
// after the win.
class HideWhenWon : public ml::Component {
 public:
  ml::Ref<gameplay::DetectShapes> detector;
  std::vector<ml::Ref<GameObject>> controls;

 protected:
  void Update() override {
    if (!detector || !detector->IsChange) return;
    for (const auto& control : controls)
      if (control) control->SetActive(false);
    SetEnabled(false);
  }
};

void BuildHud(const kit::Screen& ui, LevelScreen& screen, UIController& hud,
              gameplay::GameManager& manager) {
  GameObject* c = ui.canvas;
  // Top left: the level number.
  GameObject* badge = kit::MakeCard(
      c, {.name = "LevelBadge",
          .place = {.anchor = {0, 1}, .at = {40, -40}, .size = {240, 150}, .pivot = {0, 1}},
          .color = colour::kMustard,
          .radius = kit::radius::kBadge});
  kit::MakeLabel(badge, {.name = "Caption",
                         .place = {.anchor = {0.5f, 1.0f}, .at = {0, -34}, .size = {220, 40}},
                         .text = "LEVEL",
                         .fontSize = font::kSmall});
  manager.levelText =
      kit::MakeLabel(badge, {.name = "LevelNumber",
                             .place = {.anchor = {0.5f, 0.0f}, .at = {0, 50}, .size = {220, 80}},
                             .fontSize = font::kNumber});
  // Top middle: the coins.
  hud.coinText = kit::MakeCoinCounter(
      c, {.place = {.anchor = {0.5f, 1}, .at = {0, -60}, .size = {300, 110}, .pivot = {0.5f, 1}}});
  // Top right: restart and settings.
  kit::MakeButton(ui, c,
                  {.name = "RestartButton",
                   .place = {.anchor = {1, 1}, .at = {-205, -95}, .size = {120, 120}},
                   .icon = kit::UiIcon("restart"),
                   .iconSize = 80,
                   .onClick = OnScreen(screen, [](LevelScreen& s) { s.RestartLevel(); })});
  kit::MakeButton(ui, c,
                  {.name = "SettingsButton",
                   .place = {.anchor = {1, 1}, .at = {-80, -95}, .size = {120, 120}},
                   .icon = kit::UiIcon("gear"),
                   .iconSize = 84,
                   .onClick = OnScreen(screen, [](LevelScreen& s) { s.OpenSettings(); })});

  // Across the bottom, 190 wide: hint, coin video in the middle, skip video. After a win
  // they go (HideWhenWon below, and the GameManager), and a big Next takes the middle.
  // No eraser: a line goes by itself when the finger lifts, so there is never one to rub out.
  const Vec2 tile{190, 170};
  // The controls that spend coins or start a video are press buttons: a double tap acts once.
  screen.hintButton =
      kit::MakePressButton(ui, c,
                           {.name = "HintButton",
                            .place = {.anchor = {0, 0}, .at = {115, 125}, .size = tile},
                            .icon = kit::UiIcon("bulb"),
                            .caption = fmt::format("{}", rules::kHintPrice),
                            .onClick = OnScreen(screen, [](LevelScreen& s) { s.OpenHint(); })});
  screen.addRewardedCoin = kit::MakePressButton(
      ui, c,
      {.name = "CoinVideoButton",
       .place = {.anchor = {0.5f, 0}, .at = {0, 125}, .size = tile},
       .icon = kit::UiIcon("video"),
       .caption = fmt::format("+{}", rules::kVideoRewardCoins),
       .onClick = OnScreen(screen, [](LevelScreen& s) { s.WatchCoinVideo(); })});
  kit::MakePressButton(ui, c,
                       {.name = "SkipVideoButton",
                        .place = {.anchor = {1, 0}, .at = {-115, 125}, .size = tile},
                        .icon = kit::UiIcon("skip"),
                        .caption = "skip",
                        .onClick = OnScreen(screen, [](LevelScreen& s) { s.WatchSkipVideo(); })});
  // A press button: a double tap on it moves on once.
  shell::AnimateButton* next =
      kit::MakePressButton(ui, c,
                           {.name = "NextLevel",
                            .place = {.anchor = {0.5f, 0}, .at = {0, 130}, .size = {560, 190}},
                            .color = colour::kGreen,
                            .caption = "Next",
                            .captionSize = font::kTitle,
                            .onClick = OnScreen(screen, [](LevelScreen& s) { s.NextLevel(); })});
  // Sharing the won picture, beside Next and shown with it, under the picture.
  MakeShareButton(ui, &next->gameObject(), "ShareButton",
                  {.anchor = {1, 0.5f}, .at = {40, 0}, .size = {130, 130}, .pivot = {0, 0.5f}});
  next->gameObject().SetActive(false);
  manager.NextLevel = &next->gameObject();
}

// The coin bonus: "+10" floats up from the coin counter and fades.
//
// The bonus and the card after it show one amount, after a fifth level's first win and after a
// tenth level's first skip alike.
static_assert(rules::kFifthLevelBonus == rules::kTenthLevelSkipBonus,
              "the coin bonus shows one amount for both of its bonuses");
void BuildCoinBonus(const kit::Screen& ui, UIController& hud, LevelScreen& screen) {
  GameObject* c10 =
      &ml::AddBox(ui.canvas, "coin10", {.anchor = {0.5f, 1}, .at = {0, -222}, .size = {220, 96}})
           ->gameObject();
  // Under the coin counter, over the band above the picture; it rises into the counter.
  GameObject* inner = kit::MakeCard(c10, {.name = "Badge",
                                          .place = {.size = {220, 96}},
                                          .color = colour::kMustard,
                                          .radius = kit::radius::kPill});
  kit::MakeIcon(inner, {.name = "CoinIcon",
                        .place = {.anchor = {0, 0.5f}, .at = {52, 0}, .size = {66, 66}},
                        .sprite = kit::Art("coin")});
  kit::MakeLabel(inner, {.name = "Amount",
                         .place = {.at = {30, 0}, .size = {130, 70}},
                         .text = fmt::format("+{}", rules::kFifthLevelBonus),
                         .fontSize = font::kAmount});
  inner->GetComponent<ml::Image>()->raycastTarget = false;
  auto controller = std::make_shared<ml::AnimatorController>();
  ml::AnimationClip pop{"Pop", 2.2f, false, {}};
  ml::AnimationTrack t;
  t.path = "Badge";
  t.scale = {{0.0f, {0.2f, 0.2f}}, {0.25f, {1.15f, 1.15f}}, {0.4f, {1, 1}}};
  t.position = {{0.0f, {0, 0}}, {1.6f, {0, 40}}};
  t.color = {{0.0f, {1, 1, 1, 1}}, {1.6f, {1, 1, 1, 1}}, {2.2f, {1, 1, 1, 0}}};
  pop.tracks.push_back(t);
  for (const char* child : {"Badge/CoinIcon", "Badge/Amount"}) {
    ml::AnimationTrack fade;
    fade.path = child;
    fade.color = t.color;
    if (std::string(child) == "Badge/Amount")
      for (auto& k : fade.color) k.value = colour::kInk.WithAlpha(k.value.a);
    pop.tracks.push_back(fade);
  }
  controller->states = {{"Pop", pop}};
  c10->AddComponent<ml::Animator>()->controller = controller;
  auto* sound = c10->AddComponent<ml::AudioSource>();
  sound->clip = ml::AudioClip::Load("sounds/coins.wav");
  sound->playOnShow = true;
  screen.fiveLevelAudio = sound;
  c10->SetActive(false);
  hud.coin10 = c10;
}

// The caption of a control that starts a coin video: "+20 coins".
std::string VideoCoinsCaption() {
  return fmt::format("+{} coins", rules::kVideoRewardCoins);
}

// A pop-up's button: the wide ones across the bottom of a card.
kit::ButtonDef Wide(const char* name, float y, Vec2 size, ml::Color color, std::string caption,
                    std::function<void()> onClick, bool video = false) {
  return {.name = name,
          .place = {.anchor = {0.5f, 0}, .at = {0, y}, .size = size},
          .color = color,
          .icon = video ? kit::UiIcon("video") : ml::Sprite{},
          .caption = std::move(caption),
          .onClick = std::move(onClick)};
}

// A line of a bottom card, left-aligned from `x` (canvas units from the card's left edge);
// `y` is its middle, down from the card's top. It stays on one line, drawn smaller if it must.
ml::Text* CardLine(GameObject* card, const char* name, float x, float y, float width,
                   const std::string& text, float size, bool bold = true) {
  ml::Text* label = kit::MakeLabel(
      card,
      {.name = name,
       .place = {.anchor = {0, 1}, .at = {x, -y}, .size = {width, size * 1.4f}, .pivot = {0, 0.5f}},
       .text = text,
       .fontSize = size,
       .bold = bold,
       .align = ml::TextAnchor::MiddleLeft});
  label->wrap = false;
  label->shrinkToFit = true;
  return label;
}

// A button on the right of a bottom card: `top` true for the upper one of two.
kit::ButtonDef Side(const char* name, bool top, float width, ml::Color color, const char* caption,
                    std::function<void()> onClick, bool video = false) {
  return {.name = name,
          .place = {.anchor = {1, top ? 1.0f : 0.0f},
                    .at = {-20 - width / 2, top ? -72.0f : 70.0f},
                    .size = {width, top ? 110.0f : 104.0f}},
          .color = color,
          .icon = video ? kit::UiIcon("video") : ml::Sprite{},
          .caption = caption,
          .onClick = std::move(onClick)};
}

// The picture the chapter-complete card shows: the next chapter's, or after the last level
// the wedding of the finale.
ml::Sprite NextChapterPicture(int level) {
  if (level < rules::kLastLevel) return ChapterPicture(rules::ChapterOf(level) + 1);
  return FinaleThumbnail();
}

void BuildPopUps(const kit::Screen& ui, UIController& hud, LevelScreen& screen,
                 gameplay::GameManager& manager) {
  BuildCoinBonus(ui, hud, screen);
  const int level = rules::LevelOfBuildIndex(ui.engine.activeSceneIndex());

  // The three cards that open after a win sit under the picture, one at a time.
  auto* queue = ui.canvas->AddComponent<shell::PopUpQueue>();
  hud.popUps = queue;

  kit::PopUp watch = kit::MakeBottomCard(ui, {.name = "PopUpWatchAds"});
  hud.PopUpWatchAds = watch.root;
  kit::MakeIcon(watch.card, {.name = "Coins",
                             .place = {.anchor = {0, 0.5f}, .at = {95, 0}, .size = {120, 120}},
                             .sprite = kit::Art("coin")});
  CardLine(watch.card, "Title", 175, 82, 380, fmt::format("+{} coins!", rules::kFifthLevelBonus),
           font::kTitle);
  CardLine(watch.card, "Text", 175, 170, 380,
           fmt::format("{} more for a short video?", rules::kVideoRewardCoins), font::kBody, false);
  kit::MakePressButton(ui, watch.card,
                       Side("Watch", true, 420, colour::kPink, "Watch",
                            OnScreen(screen, [](LevelScreen& s) { s.WatchGiftVideo(); }), true));
  kit::MakeButton(ui, watch.card,
                  Side("NoThanks", false, 420, colour::kWhite, "No, thanks",
                       OnHud(hud, [](UIController& h) { h.CloseDoublePanel(); })));
  shell::BackCloses::On(watch.root, OnHud(hud, [](UIController& h) { h.CloseDoublePanel(); }));

  // What the finished chapter opens: the next chapter, shown by its picture; after the last
  // level the finale.
  const bool last = level >= rules::kLastLevel;
  const int chapter = rules::ChapterOf(std::clamp(level, 1, rules::kLastLevel));
  kit::PopUp done = kit::MakeBottomCard(ui, {.name = "PopUpCompleteChapter"});
  hud.PopUpCompleteChapter = done.root;
  {
    auto* sound = done.root->AddComponent<ml::AudioSource>();
    sound->clip = ml::AudioClip::Load("sounds/ting.wav");
    sound->playOnShow = true;
    screen.chapterCompleteAudio = sound;
  }
  GameObject* frame =
      kit::MakeCard(done.card, {.name = "NextPicture",
                                .place = {.anchor = {0, 0.5f}, .at = {185, 0}, .size = {330, 222}},
                                .radius = kit::radius::kButton});
  kit::MakeIcon(
      frame,
      {.name = "Picture", .place = {.size = {312, 204}}, .sprite = NextChapterPicture(level)});
  CardLine(
      done.card, "Title", 370, 50, 650,
      last ? std::string("The story is complete!") : fmt::format("Chapter {} complete!", chapter),
      font::kAmount);
  CardLine(done.card, "Text", 370, 110, 650,
           last ? std::string("Next: Leo and Mia's big day")
                : fmt::format("Next: Chapter {} · {}", chapter + 1, ChapterTitle(chapter + 1)),
           font::kBody, false);
  kit::MakeButton(ui, done.card,
                  {.name = "Continue",
                   .place = {.anchor = {0, 0}, .at = {370 + 155, 68}, .size = {310, 110}},
                   .color = colour::kGreen,
                   .caption = "Continue",
                   .onClick = OnHud(hud, [](UIController& h) { h.CloseThisPanel(); })});
  // The way out of a finished chapter is on: back continues.
  shell::BackCloses::On(done.root, OnHud(hud, [](UIController& h) { h.CloseThisPanel(); }));
  kit::MakePressButton(
      ui, done.card,
      {.name = "Watch",
       .place = {.anchor = {0, 0}, .at = {370 + 330 + 155, 68}, .size = {310, 110}},
       .color = colour::kPink,
       .icon = kit::UiIcon("video"),
       .caption = VideoCoinsCaption(),
       .onClick = OnScreen(screen, [](LevelScreen& s) { s.WatchChapterVideo(); })});

  // Rating: gold stars under grey covers; pressing star n clears the covers up to n.
  kit::PopUp rate = kit::MakeBottomCard(ui, {.name = "rateUs"});
  CardLine(rate.card, "Title", 40, 62, 560, "Enjoying the story?", font::kAmount);
  for (int i = 0; i < 5; ++i) {
    // An invisible card takes the touch.
    ml::Button* star =
        kit::MakeButton(ui, rate.card,
                        {.name = fmt::format("Star{}", i),
                         .place = {.anchor = {0, 0},
                                   .at = {100 + static_cast<float>(i) * 112.0f, 82},
                                   .size = {110, 120}},
                         .color = colour::kCream.WithAlpha(0.0f),
                         .onClick = OnHud(hud, [i](UIController& h) { h.RatePopUP(i); })});
    kit::MakeIcon(
        &star->gameObject(),
        {.name = "Gold", .place = {.size = {100, 100}}, .sprite = kit::UiIcon("star-gold")});
    hud.starImgs[static_cast<size_t>(i)] = kit::MakeIcon(
        &star->gameObject(),
        {.name = "Cover", .place = {.size = {100, 100}}, .sprite = kit::UiIcon("star-grey")});
  }
  GameObject* rateRoot = rate.root;
  kit::MakeButton(ui, rate.card,
                  Side("Submit", true, 320, colour::kGreen, "Rate",
                       [rateRoot, rater = OnHud(hud, [](UIController& h) { h.GotoRate(); })] {
                         rater();
                         rateRoot->SetActive(false);
                       }));
  kit::MakeButton(ui, rate.card, Side("Later", false, 320, colour::kWhite, "Later", [rateRoot] {
                    rateRoot->SetActive(false);
                  }));
  manager.rateUs = rateRoot;
  queue->cards = {ml::Ref<GameObject>(watch.root), ml::Ref<GameObject>(done.root),
                  ml::Ref<GameObject>(rateRoot)};

  kit::PopUp noMoney =
      kit::MakePopUp(ui, {.name = "PopUpNoMoney",
                          .title = "Not enough coins",
                          .text = fmt::format("A hint costs {} coins.", rules::kHintPrice)});
  hud.PopUpNoMoney = noMoney.root;
  kit::MakePressButton(ui, noMoney.card,
                       Wide("Watch", 250, {480, 140}, colour::kPink, VideoCoinsCaption(),
                            OnScreen(screen, [](LevelScreen& s) { s.WatchCoinVideo(); }), true));
  kit::MakeButton(ui, noMoney.card,
                  Wide("Close", 90, {480, 110}, colour::kWhite, "Close",
                       kit::CloseAndResume(noMoney.root, hud)));
  shell::BackCloses::On(noMoney.root, kit::CloseAndResume(noMoney.root, hud));

  kit::PopUp noReward = kit::MakePopUp(ui, {.name = "PopUpNoReward",
                                            .cardSize = {860, 600},
                                            .title = "No video right now",
                                            .text = "Please try again in a little while."});
  hud.PopUpNoReward = noReward.root;
  kit::MakeButton(
      ui, noReward.card,
      Wide("Close", 100, {400, 130}, colour::kTeal, "OK", kit::CloseAndResume(noReward.root, hud)));
  shell::BackCloses::On(noReward.root, kit::CloseAndResume(noReward.root, hud));
}

}  // namespace

void BuildLevelScreen(ml::Engine& engine, const levels::LevelFile& level,
                      const LevelObjects& objects, gameplay::GameManager& manager,
                      shell::BackKey& back) {
  (void)level;
  kit::Screen ui = kit::MakeScreen(engine);
  auto* screen = ui.canvas->AddComponent<LevelScreen>();
  auto* hud = ui.canvas->AddComponent<UIController>();

  screen->hintImage = objects.hintImage;
  // The HUD's pause flag and pop-ups, for the screen and for the stroke.
  screen->hud = hud;
  if (objects.detector) objects.detector->hud = hud;
  if (objects.drawer) objects.drawer->hud = hud;
  BuildHud(ui, *screen, *hud, manager);
  // A level without a hint picture sells none: its price would buy nothing.
  if (!objects.hintImage) screen->hintButton->gameObject().SetActive(false);
  // Home, from any level: the home scene.
  ml::Engine* e = &engine;
  screen->settingButton =
      BuildSettingsPanel(ui, *hud, [e] { e->LoadScene(rules::kHomeBuildIndex); });
  BuildPopUps(ui, *hud, *screen, manager);
  back.screenStep = [level = ml::Ref<LevelScreen>(screen)] {
    if (level) level->OpenSettings();
  };
  // The cards after a win wait while the player has the settings or a coin pop-up open.
  if (hud->popUps)
    hud->popUps->blockers = {screen->settingButton, hud->PopUpNoMoney, hud->PopUpNoReward};
  auto* won = ui.canvas->AddComponent<HideWhenWon>();
  won->detector = objects.detector;
  for (const char* name : {"HintButton", "CoinVideoButton", "SkipVideoButton"})
    if (GameObject* control = ui.canvas->Find(name)) won->controls.emplace_back(control);

  // What the game asks of this screen: the level being played, what a win does to the screen,
  // the next level and a watched skip.
  ml::Ref<LevelScreen> self(screen);
  if (objects.detector) {
    objects.detector->levelBuildIndex = [self, e] {
      return self ? self->levelNo : e->activeSceneIndex();
    };
    objects.detector->onLevelWon = [self] {
      if (self) self->LevelWon();
    };
  }
  manager.playingFifthLevel = [self] {
    return self && rules::IsFifthLevel(rules::LevelOfBuildIndex(self->levelNo));
  };
  manager.hideLevelButtons = [self] {
    if (self) self->HideButtonsAtWin();
  };
  hud->nextLevel = [self] {
    if (self) self->NextLevel();
  };
  if (const auto& ads = economy::AdManager::instance) {
    ads->skipLevel = [self] {
      if (!self) return false;
      self->Skip();
      return true;
    };
  }
}

}  // namespace scenes
