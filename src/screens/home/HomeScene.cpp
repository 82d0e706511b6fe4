#include "screens/home/HomeScene.h"

#include <fmt/format.h>

#include <memory>

#include "decor/HomeDecor.h"
#include "economy/NewDailyReward.h"
#include "economy/UIController.h"
#include "persistence/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Host.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/LevelNumbers.h"
#include "rules/Prices.h"
#include "screens/LevelLoader.h"
#include "screens/Preload.h"
#include "screens/home/HomeParts.h"
#include "screens/home/HomeScreen.h"
#include "screens/kit/StoryArt.h"
#include "screens/picker/ControlSlider.h"
#include "screens/settings/SettingsPanel.h"
#include "screens/share/ShareSheetPopUp.h"
#include "shell/BackKey.h"
#include "shell/ExitGame.h"
#include "shell/ExitManager.h"
#include "shell/NormalButton.h"
#include "shell/PopUpStack.h"

namespace scenes {
namespace {

using economy::UIController;
using ml::GameObject;
using ml::Vec2;
namespace colour = kit::colour;
namespace font = kit::font;

// Writes the level that Play opens under the Play control, once the loader knows it; after the
// last level, when the game starts again at level 1, Play says so.
class PlayCaption : public ml::Component {
 public:
  ml::Ref<levels::LevelLoader> loader;
  ml::Ref<ml::Text> label;
  ml::Ref<ml::Text> caption;

 protected:
  void Start() override {
    if (!loader || !label) return;
    label->text = fmt::format("Level {}", rules::LevelOfBuildIndex(loader->startLevel));
    const auto& save = persistence::SaveSystem::instance;
    const bool allWon = save && !save->playableLevelList.empty() &&
                        save->playableLevelList.back() >= rules::LevelBuildIndex(rules::kLastLevel);
    if (allWon && caption) {
      caption->text = "Play again";
      label->text = "From level 1";
    }
  }
};

constexpr Vec2 kCharacter{300, 433};
// The room's pictures are drawn for this rectangle. It keeps that shape, standing on the bottom
// of the screen: a taller phone shows more wall above it, never a stretched room.
constexpr Vec2 kRoom{1080, 1920};

// The room: a fixed backdrop with Leo and Mia in front of the sofa.
GameObject* BuildRoom(GameObject* canvas) {
  GameObject* room =
      &ml::AddBox(canvas, "Room", {.anchor = {0.5f, 0}, .size = kRoom, .pivot = {0.5f, 0}})
           ->gameObject();
  ml::AddPicture(room, {.name = "RoomBackdrop",
                        .place = {.fill = true},
                        .sprite = ml::Sprite::FromFile("art/home/room.svg", {1, 1}),
                        .color = colour::kWhite,
                        .raycastTarget = false});
  kit::MakeIcon(
      room,
      {.name = "Leo",
       .place = {.anchor = {0.5f, 0}, .at = {-150, 560}, .size = kCharacter, .pivot = {0.5f, 0}},
       .sprite = HappyCharacter("leo")});
  kit::MakeIcon(
      room,
      {.name = "Mia",
       .place = {.anchor = {0.5f, 0}, .at = {150, 560}, .size = kCharacter, .pivot = {0.5f, 0}},
       .sprite = HappyCharacter("mia")});
  return room;
}

// An empty place where a later control goes (the daily reward, the decor shop, sharing).
GameObject* Slot(GameObject* canvas, const char* name, ml::Place place) {
  return &ml::AddBox(canvas, name, place)->gameObject();
}

// What the back key closes on the home screen before it asks to quit, topmost first: a playing
// video or a pop-up, the daily reward, the ink colours, the decor shop, the level picker and
// the chapters. The panels that slide or grow are open while they are away from where they
// rest closed.
struct HomePanels {
  ml::Ref<economy::NewDailyReward> daily;
  ml::Ref<levels::ControlSlider> picker;
  ml::Ref<ml::RectTransform> chapters;
  ml::Ref<decor::HomeDecor> shop;

  static bool Away(const ml::Ref<ml::RectTransform>& panel, Vec2 closed) {
    return panel && ml::Length(panel->anchoredPosition - closed) > 1.0f;
  }

  bool CloseTopmost(ml::Engine& engine) const {
    if (shell::CloseTopmost(engine)) return true;
    if (daily && daily->containerDaily && daily->containerDaily->enabled()) {
      daily->ClosePanel();
      return true;
    }
    if (shop) {
      if (Away(shop->skinPanel, decor::kSkinPanelClosed)) {
        shop->CloseSkinPanel();
        return true;
      }
      if (Away(shop->homeDecorPanel, decor::kShopPanelClosed)) {
        shop->CloseHomeDecorPanel();
        return true;
      }
    }
    if (picker && Away(picker->levelPicker, levels::kPickerHidden)) {
      picker->LevelPickerOff();
      return true;
    }
    if (Away(chapters, levels::kSliderLevelStart)) {
      ml::Tween::AnchorPos(*chapters, levels::kSliderLevelStart, kChaptersSlide);
      return true;
    }
    return false;
  }
};

// The back key's quit prompt, over everything: Quit (and back again) leaves the game, Stay closes
// it.
void BuildQuitPrompt(const kit::Screen& ui, shell::ExitManager* exit) {
  kit::PopUp prompt = kit::MakePopUp(ui, {.name = "QuitPrompt",
                                          .cardSize = {860, 480},
                                          .title = "Quit the game?",
                                          .text = "Press back again to quit."});
  exit->quitObject = prompt.root;
  ml::Ref<shell::ExitManager> manager(exit);
  // "Press back again to quit."
  shell::BackCloses::On(prompt.root, [manager] {
    if (manager) manager->Quit();
  });
  kit::MakePressButton(ui, prompt.card,
                       {.name = "Quit",
                        .place = {.anchor = {0.5f, 0}, .at = {-190, 110}, .size = {320, 130}},
                        .color = colour::kPink,
                        .caption = "Quit",
                        .onClick = [manager] {
                          if (manager) manager->Quit();
                        }});
  kit::MakePressButton(ui, prompt.card,
                       {.name = "Stay",
                        .place = {.anchor = {0.5f, 0}, .at = {190, 110}, .size = {320, 130}},
                        .color = colour::kTeal,
                        .caption = "Stay",
                        .onClick = [manager] {
                          if (manager) manager->Stay();
                        }});
}

}  // namespace

std::vector<ArtPiece> HomeArt(Vec2 /*canvas*/) {
  std::vector<ArtPiece> out = {{ml::Sprite::FromFile("art/home/room.svg", {1, 1}), kRoom},
                               {HappyCharacter("leo"), kCharacter},
                               {HappyCharacter("mia"), kCharacter}};
  for (const ArtPiece& p : PickerArt()) out.push_back(p);
  for (const ArtPiece& p : ChapterArt()) out.push_back(p);
  return out;
}

void BuildHomeScene(ml::Engine& engine, shell::BackKey& back) {
  // First, so the record is read before the HUD and the picker look at it.
  auto* loader = engine.CreateObject("LevelLoader")->AddComponent<levels::LevelLoader>();
  // The level Play opens (the picker's and the chapters' first choice too) is made ready.
  PreloadNextScenes(engine, [ref = ml::Ref<levels::LevelLoader>(loader)] {
    return ref ? std::vector<int>{ref->startLevel} : std::vector<int>{};
  });

  kit::Screen ui = kit::MakeScreen(engine);
  GameObject* c = ui.canvas;
  auto* hud = c->AddComponent<UIController>();
  auto* videos = c->AddComponent<economy::HomeScreen>();
  BuildRoom(c);

  // Top: the coins in the middle, settings on the right.
  hud->coinText = kit::MakeCoinCounter(
      c, {.place = {.anchor = {0.5f, 1}, .at = {0, -60}, .size = {300, 110}, .pivot = {0.5f, 1}}});
  // The back key's quit prompt and the settings panel's Quit control (a browser tab is closed
  // by the browser, so the web page has none).
  GameObject* exitObject = engine.CreateObject("Exit");
  auto* exit = exitObject->AddComponent<shell::ExitManager>();
  std::function<void()> quit;
  if (ml::kHostLetsTheGameQuit) {
    quit = [game = ml::Ref<shell::ExitGame>(exitObject->AddComponent<shell::ExitGame>())] {
      if (game) game->Exitgame();
    };
  }
  exit->quits = static_cast<bool>(quit);
  // The settings panel is built further down, over the home controls; the gear opens it.
  auto settings = std::make_shared<ml::Ref<GameObject>>();
  kit::MakeButton(ui, c,
                  {.name = "SettingsButton",
                   .place = {.anchor = {1, 1}, .at = {-80, -95}, .size = {120, 120}},
                   .icon = kit::UiIcon("gear"),
                   .iconSize = 84,
                   .onClick = [settings, self = ml::Ref<UIController>(hud)] {
                     if (!*settings) return;
                     if (self) self->PauseGame();
                     (*settings)->SetActive(true);
                   }});

  // The places of the controls that join the home screen: the daily reward at the top left,
  // sharing beside the settings, the decor shop on the right under them.
  Slot(c, "DailyRewardSlot", {.anchor = {0, 1}, .at = {80, -95}, .size = {120, 120}});
  MakeShareButton(ui,
                  Slot(c, "ShareSlot", {.anchor = {1, 1}, .at = {-205, -95}, .size = {120, 120}}),
                  "ShareButton", {.size = {120, 120}});
  Slot(c, "DecorShopSlot", {.anchor = {1, 1}, .at = {-100, -300}, .size = {150, 150}});

  // Left: the videos, for coins and for a gift of coins.
  ml::Ref<economy::HomeScreen> ads(videos);
  // The videos and Play are press buttons: a double tap acts once.
  kit::MakePressButton(ui, c,
                       {.name = "CoinVideoButton",
                        .place = {.anchor = {0, 1}, .at = {100, -300}, .size = {150, 150}},
                        .color = colour::kPink,
                        .paintFill = true,
                        .icon = kit::UiIcon("video"),
                        .caption = fmt::format("+{}", rules::kVideoRewardCoins),
                        .onClick = [ads] {
                          if (ads) ads->WatchCoinVideo();
                        }});
  kit::MakePressButton(ui, c,
                       {.name = "GiftVideoButton",
                        .place = {.anchor = {0, 1}, .at = {100, -470}, .size = {150, 150}},
                        .icon = kit::UiIcon("gift"),
                        .caption = "gift",
                        .onClick = [ads] {
                          if (ads) ads->WatchGiftVideo();
                        }});

  // Right, under the shop: the album of the player's drawings.
  ml::Engine* album = &engine;
  kit::MakePressButton(ui, c,
                       {.name = "AlbumButton",
                        .place = {.anchor = {1, 1}, .at = {-100, -470}, .size = {150, 150}},
                        .icon = kit::UiIcon("album"),
                        .caption = "album",
                        .onClick = [album] { album->LoadScene(rules::kAlbumBuildIndex); }});

  // Bottom: Play, and under it the picker and the chapters.
  ml::Ref<levels::LevelLoader> play(loader);
  shell::AnimateButton* playButton =
      kit::MakePressButton(ui, c,
                           {.name = "PlayButton",
                            .place = {.anchor = {0.5f, 0}, .at = {0, 380}, .size = {600, 200}},
                            .color = colour::kGreen,
                            .radius = kit::radius::kBadge,
                            .paintFill = true,
                            .caption = "Play",
                            .captionSize = font::kHeadline,
                            .onClick = [play] {
                              if (play) play->StartLevel();
                            }});
  GameObject* caption = playButton->gameObject().Find("Caption");
  caption->GetComponent<ml::RectTransform>()->anchoredPosition = {0, 22};
  auto* level =
      kit::MakeLabel(&playButton->gameObject(), {.name = "Level",
                                                 .place = {.at = {0, -52}, .size = {560, 50}},
                                                 .fontSize = font::kCaption,
                                                 .bold = false});
  auto* playCaption = playButton->gameObject().AddComponent<PlayCaption>();
  playCaption->loader = loader;
  playCaption->label = level;
  playCaption->caption = caption->GetComponent<ml::Text>();

  // The picker and the chapter panel cover these two, so they are built later and handed to
  // them once they are.
  auto pickerPanel = std::make_shared<ml::Ref<levels::ControlSlider>>();
  auto chapterPanel = std::make_shared<ml::Ref<ml::RectTransform>>();
  kit::MakeButton(ui, c,
                  {.name = "LevelsButton",
                   .place = {.anchor = {0.5f, 0}, .at = {-165, 170}, .size = {300, 140}},
                   .caption = "Levels",
                   .onClick = [pickerPanel] {
                     if (*pickerPanel) (*pickerPanel)->LevelPickerOn();
                   }});
  kit::MakeButton(ui, c,
                  {.name = "ChaptersButton",
                   .place = {.anchor = {0.5f, 0}, .at = {165, 170}, .size = {300, 140}},
                   .caption = "Chapters",
                   .onClick = [chapterPanel] {
                     if (*chapterPanel)
                       ml::Tween::AnchorPos(**chapterPanel, kChaptersShown, kChaptersSlide);
                   }});

  // Over the home screen: the chapter panel, the picker above it (a slide opens the picker
  // over the slides), then the pop-ups.
  LevelPicker picker = BuildLevelPicker(ui, *loader);
  picker.slider->hud = hud;
  GameObject* chapters = BuildChapterSlides(ui, picker);
  *pickerPanel = picker.slider;
  *chapterPanel = chapters->GetComponent<ml::RectTransform>();
  // Moved to the end of the canvas, over the slides (a move to the parent it already has would
  // leave it where it is, under them).
  picker.slider->gameObject().SetParent(nullptr);
  picker.slider->gameObject().SetParent(c);

  kit::PopUp noReward = kit::MakePopUp(ui, {.name = "PopUpNoReward",
                                            .cardSize = {860, 600},
                                            .title = "No video right now",
                                            .text = "Please try again in a little while."});
  hud->PopUpNoReward = noReward.root;
  kit::MakeButton(ui, noReward.card,
                  {.name = "Close",
                   .place = {.anchor = {0.5f, 0}, .at = {0, 100}, .size = {400, 130}},
                   .color = colour::kTeal,
                   .caption = "OK",
                   .onClick = kit::CloseAndResume(noReward.root, *hud)});

  // The decor shop and its panels, then the daily reward, which opens by itself over everything on
  // a day with a claim due.
  decor::HomeDecor* shop = BuildHomeDecor(ui);
  // Settings over every home control and panel, so its veil takes every touch while it is open;
  // the daily reward and the quit prompt can still come over it.
  *settings = BuildSettingsPanel(ui, *hud, {}, std::move(quit));
  economy::NewDailyReward* daily = BuildDailyReward(ui);
  BuildQuitPrompt(ui, exit);
  back.closeTopmost =
      [panels = HomePanels{daily, picker.slider, chapters->GetComponent<ml::RectTransform>(), shop},
       &engine] { return panels.CloseTopmost(engine); };
  back.screenStep = [manager = ml::Ref<shell::ExitManager>(exit)] {
    if (manager) manager->Ask();
  };
}

}  // namespace scenes
