// The home screen's decor: the room's five pieces in "Room/RoomBackdrop" (and the wall carried on
// above the room, "wallAbove", for phones taller than it), the shop button in its
// slot, the shop panel that slides in from the left with an item card per item, the ink colour
// panel that slides in from the right, and the no-money pop-up.

#include <fmt/format.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "decor/HomeDecor.h"
#include "decor/InkColours.h"
#include "economy/UIController.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "scenes/HomeParts.h"
#include "shell/NormalButton.h"

namespace scenes {
namespace {

using decor::HomeDecor;
using ml::GameObject;
namespace colour = kit::colour;
namespace font = kit::font;

constexpr int kItemsPerPiece = 4;

struct PieceDef {
  const char* file;   // art/room/<file>-<i>.svg
  const char* title;  // the shop's heading
  ml::Ref<ml::Image> HomeDecor::*obj;
  std::vector<ml::Sprite> HomeDecor::*looks;
  std::vector<ml::Ref<shell::NormalButton>> HomeDecor::*buttons;
  std::vector<ml::Ref<ml::Toggle>> HomeDecor::*toggles;
  void (HomeDecor::*choose)(int);
  void (HomeDecor::*buy)(int);
};

// In the order the room draws them: the wall first, the sofa in front.
const std::array<PieceDef, 5> kPieces{{
    {"wall", "Wall", &HomeDecor::wallObj, &HomeDecor::wallList, &HomeDecor::wallBtnList,
     &HomeDecor::wallToggleList, &HomeDecor::ChangeWall, &HomeDecor::WallBuyButton},
    {"floor", "Floor", &HomeDecor::floorObj, &HomeDecor::floorList, &HomeDecor::floorBtnList,
     &HomeDecor::floorToggleList, &HomeDecor::ChangeFloor, &HomeDecor::FloorBuyButton},
    {"window", "Window", &HomeDecor::windowObj, &HomeDecor::windowList, &HomeDecor::windowBtnList,
     &HomeDecor::windowToggleList, &HomeDecor::ChangeWindow, &HomeDecor::WindowBuyButton},
    {"carpet", "Carpet", &HomeDecor::carpetObj, &HomeDecor::carpetList, &HomeDecor::carpetBtnList,
     &HomeDecor::carpetToggleList, &HomeDecor::ChangeCarpet, &HomeDecor::CarpetBuyButton},
    {"sofa", "Sofa", &HomeDecor::sofaObj, &HomeDecor::sofaList, &HomeDecor::sofarBtnList,
     &HomeDecor::sofarToggleList, &HomeDecor::ChangeSofa, &HomeDecor::SofarBuyButton},
}};

ml::Sprite RoomArt(const std::string& name) {
  return ml::Sprite::FromFile("art/room/" + name + ".svg", {1, 1});
}

// One item of the shop: its picture in a card, which is its toggle, a tick while chosen, and
// for a bought item a buy button over all of it.
void AddItem(const kit::Screen& ui, HomeDecor& decor, const PieceDef& piece, GameObject* row,
             ml::ToggleGroup* group, int i) {
  ml::Ref<HomeDecor> ref(&decor);
  const float x = -405.0f + static_cast<float>(i) * 270.0f;
  GameObject* card = kit::MakeCard(
      row, {.name = fmt::format("{}Item{}", piece.title, i),
            .place = {.anchor = {0.5f, 0}, .at = {x, 10}, .size = {250, 200}, .pivot = {0.5f, 0}},
            .color = colour::kWhite});
  kit::MakeIcon(card, {.name = "Look",
                       .place = {.size = {220, 170}},
                       .sprite = RoomArt(fmt::format("{}-{}-shop", piece.file, i))})
      ->preserveAspect = true;
  ml::Image* tick = kit::MakeIcon(
      card, {.name = "Chosen",
             .place = {.anchor = {1, 1}, .at = {-4, -4}, .size = {64, 64}, .pivot = {1, 1}},
             .sprite = kit::Art("tick")});
  auto* toggle = card->AddComponent<ml::Toggle>();
  toggle->graphic = tick;
  toggle->group = group;
  auto choose = piece.choose;
  toggle->onValueChanged.AddListener([ref, choose, i](bool on) {
    if (on && ref) ((*ref).*choose)(i);
  });
  (decor.*piece.toggles).emplace_back(toggle);
  if (i == 0) return;
  auto buy = piece.buy;
  // A press button: a double tap buys once.
  shell::AnimateButton* button = kit::MakePressButton(ui, card,
                                                      {.name = "Buy",
                                                       .place = {.fill = true},
                                                       .color = colour::kInk.WithAlpha(0.55f),
                                                       .onClick = [ref, buy, i] {
                                                         if (ref) ((*ref).*buy)(i);
                                                       }});
  GameObject* pill = kit::MakeCard(&button->gameObject(), {.name = "Price",
                                                           .place = {.size = {190, 80}},
                                                           .color = colour::kInk,
                                                           .radius = kit::radius::kPill,
                                                           .paintFill = true});
  kit::MakeIcon(pill, {.name = "Coin",
                       .place = {.anchor = {0, 0.5f}, .at = {40, 0}, .size = {56, 56}},
                       .sprite = kit::Art("coin")});
  decor.priceList.emplace_back(kit::MakeLabel(pill, {.name = "PriceText",
                                                     .place = {.at = {26, 0}, .size = {110, 70}},
                                                     .text = fmt::format("{}", decor::kItemPrice),
                                                     .fontSize = font::kRow,
                                                     .color = decor::kPriceAffordable}));
  (decor.*piece.buttons).emplace_back(button);
}

// A full-screen panel with a cream backdrop, a title and a close control; its list is a child.
GameObject* AddPanel(const kit::Screen& ui, const char* name, const char* title, ml::Vec2 closed,
                     std::function<void()> close) {
  ml::RectTransform* panel = ml::AddBox(ui.canvas, name, {.fill = true});
  panel->anchoredPosition = closed;
  ml::AddImage(&panel->gameObject(), {}, colour::kCream);
  kit::MakeLabel(&panel->gameObject(),
                 {.name = "Title",
                  .place = {.anchor = {0.5f, 1}, .at = {0, -75}, .size = {700, 100}},
                  .text = title,
                  .fontSize = font::kTitle});
  kit::MakeButton(ui, &panel->gameObject(),
                  {.name = fmt::format("Close{}", name),
                   .place = {.anchor = {0, 1}, .at = {90, -75}, .size = {120, 120}},
                   .color = colour::kTeal,
                   .paintFill = true,
                   .icon = kit::UiIcon("arrow-left"),
                   .iconSize = 80,
                   .onClick = std::move(close)});
  return &panel->gameObject();
}

ml::RectTransform* AddList(GameObject* panel, const char* name, ml::Vec2 closed) {
  ml::RectTransform* list =
      ml::AddBox(panel, name, {.anchor = {0.5f, 1}, .size = {1080, 1700}, .pivot = {0.5f, 1}});
  list->anchoredPosition = closed;
  return list;
}

// Which ink colours may be chosen, once the save record is read: a locked colour names the
// chapter that unlocks it and takes no touches.
class InkChoices : public ml::Component {
 public:
  std::vector<ml::Ref<ml::Toggle>> toggles;
  std::vector<ml::Ref<ml::Text>> names;

 protected:
  void Start() override {
    const int unlocked = decor::UnlockedInks();
    const int chosen = decor::ChosenInk();
    for (size_t i = 0; i < toggles.size() && i < names.size(); ++i) {
      const int ink = static_cast<int>(i);
      const bool open = ink < unlocked;
      if (toggles[i]) {
        toggles[i]->interactable = open;
        toggles[i]->SetIsOnWithoutNotify(ink == chosen);
      }
      if (names[i]) {
        names[i]->text =
            open ? std::string(decor::kInkColours[i].name) : fmt::format("Chapter {}", ink);
        names[i]->color = open ? colour::kInk : colour::kLocked;
      }
    }
  }
};

// The ink colours: a swatch per colour, a toggle each in one group.
void BuildInkChoices(GameObject* list) {
  auto* group = list->AddComponent<ml::ToggleGroup>();
  auto* choices = list->AddComponent<InkChoices>();
  for (size_t i = 0; i < decor::kInkColours.size(); ++i) {
    const int ink = static_cast<int>(i);
    const float x = ink % 2 == 0 ? -250.0f : 250.0f;
    const float y = -40.0f - static_cast<float>(ink / 2) * 330.0f;
    GameObject* card = kit::MakeCard(
        list,
        {.name = fmt::format("Ink{}", ink),
         .place = {.anchor = {0.5f, 1}, .at = {x, y}, .size = {440, 300}, .pivot = {0.5f, 1}}});
    ml::AddPicture(card, {.name = "Swatch",
                          .place = {.at = {0, 30}, .size = {360, 60}},
                          .sprite = ml::RoundedRectSprite(360, 60, 30),
                          .color = decor::kInkColours[i].color,
                          .raycastTarget = false});
    choices->names.emplace_back(
        kit::MakeLabel(card, {.name = "Name",
                              .place = {.anchor = {0.5f, 0}, .at = {0, 60}, .size = {400, 60}},
                              .text = decor::kInkColours[i].name,
                              .fontSize = font::kCaption}));
    ml::Image* tick = kit::MakeIcon(
        card, {.name = "Chosen",
               .place = {.anchor = {1, 1}, .at = {-6, -6}, .size = {70, 70}, .pivot = {1, 1}},
               .sprite = kit::Art("tick")});
    auto* toggle = card->AddComponent<ml::Toggle>();
    toggle->graphic = tick;
    toggle->group = group;
    toggle->onValueChanged.AddListener([ink](bool on) {
      if (on) decor::ChooseInk(ink);
    });
    choices->toggles.emplace_back(toggle);
  }
}

// The strip of wall above the room, on a phone taller than the room's pictures: it shows the
// chosen wall's pattern carried on upward, and follows the wall when another one is chosen.
class WallAbove : public ml::Component {
 public:
  ml::Ref<ml::Image> wall;
  ml::Ref<ml::Image> strip;
  std::vector<ml::Sprite> walls;   // the wall's looks, item by item
  std::vector<ml::Sprite> strips;  // the strip of each

 protected:
  void Update() override {
    if (!wall || !strip || wall->sprite.path == shown_) return;
    shown_ = wall->sprite.path;
    for (size_t i = 0; i < walls.size() && i < strips.size(); ++i)
      if (walls[i].path == shown_) strip->sprite = strips[i];
  }

 private:
  std::string shown_;
};

}  // namespace

HomeDecor* BuildHomeDecor(const kit::Screen& ui) {
  GameObject* c = ui.canvas;
  GameObject* room = c->Find("Room");
  auto* decor = c->AddChild("HomeDecor")->AddComponent<HomeDecor>();
  ml::Ref<HomeDecor> ref(decor);

  // The room: one picture per piece over the whole room, the first item's look until the
  // chosen toggles replay the choices. They go in the fixed backdrop's place (as its children,
  // its own picture switched off), so Leo and Mia stay in front.
  GameObject* backdrop = room ? room->Find("RoomBackdrop") : nullptr;
  if (GameObject* under = backdrop ? backdrop : room) {
    if (backdrop)
      if (auto* picture = backdrop->GetComponent<ml::Image>()) picture->SetEnabled(false);
    for (const PieceDef& piece : kPieces) {
      for (int i = 0; i < kItemsPerPiece; ++i)
        (decor->*piece.looks).push_back(RoomArt(fmt::format("{}-{}", piece.file, i)));
      decor->*piece.obj = ml::AddPicture(under, {.name = fmt::format("{}Obj", piece.file),
                                                 .place = {.fill = true},
                                                 .sprite = (decor->*piece.looks)[0],
                                                 .color = colour::kWhite,
                                                 .raycastTarget = false});
    }
    auto* above = under->AddComponent<WallAbove>();
    above->wall = decor->wallObj;
    above->walls = decor->wallList;
    for (int i = 0; i < kItemsPerPiece; ++i)
      above->strips.push_back(RoomArt(fmt::format("wall-{}-above", i)));
    above->strip = ml::AddPicture(
        under, {.name = "wallAbove",
                .place = {.anchor = {0.5f, 1}, .size = {1080, 840}, .pivot = {0.5f, 0}},
                .sprite = above->strips[0],
                .color = colour::kWhite,
                .raycastTarget = false});
  }

  // The choose sound: silent until a second after the scene opens, so the replayed choices
  // make no sound.
  auto* audio = decor->gameObject().AddComponent<ml::AudioSource>();
  audio->volume = 0.0f;
  decor->chooseAudio = audio;
  decor->chooseClip = ml::AudioClip::Load("sounds/choose.wav");

  // The shop.
  GameObject* shop = AddPanel(ui, "homeDecorPanel", "Decor shop", decor::kShopPanelClosed, [ref] {
    if (ref) ref->CloseHomeDecorPanel();
  });
  decor->homeDecorPanel = shop->GetComponent<ml::RectTransform>();
  ml::RectTransform* list = AddList(shop, "homeDecorList", decor::kShopListClosed);
  decor->homeDecorList = list;
  for (size_t p = 0; p < kPieces.size(); ++p) {
    const PieceDef& piece = kPieces[p];
    GameObject* row = &ml::AddBox(&list->gameObject(), fmt::format("{}Row", piece.title),
                                  {.anchor = {0.5f, 1},
                                   .at = {0, -40.0f - static_cast<float>(p) * 300.0f},
                                   .size = {1080, 280},
                                   .pivot = {0.5f, 1}})
                           ->gameObject();
    kit::MakeLabel(
        row, {.name = "Heading",
              .place = {.anchor = {0, 1}, .at = {60, -25}, .size = {400, 50}, .pivot = {0, 0.5f}},
              .text = piece.title,
              .fontSize = font::kCaption,
              .color = colour::kHeading,
              .align = ml::TextAnchor::MiddleLeft});
    auto* group = row->AddComponent<ml::ToggleGroup>();
    for (int i = 0; i < kItemsPerPiece; ++i) AddItem(ui, *decor, piece, row, group, i);
  }
  kit::MakeButton(ui, shop,
                  {.name = "InkButton",
                   .place = {.anchor = {1, 1}, .at = {-130, -75}, .size = {200, 110}},
                   .color = colour::kMustard,
                   .paintFill = true,
                   .caption = "Ink",
                   .captionSize = font::kButton,
                   .onClick = [ref] {
                     if (ref) ref->OpenSkinPanel();
                   }});

  // The ink colours of the line.
  GameObject* skin = AddPanel(ui, "skinPanel", "Ink colours", decor::kSkinPanelClosed, [ref] {
    if (ref) ref->CloseSkinPanel();
  });
  decor->skinPanel = skin->GetComponent<ml::RectTransform>();
  ml::RectTransform* skinList = AddList(skin, "skinList", decor::kSkinListClosed);
  decor->skinList = skinList;
  BuildInkChoices(&skinList->gameObject());

  // The shop control under the settings.
  if (GameObject* slot = c->Find("DecorShopSlot"))
    kit::MakeButton(ui, slot,
                    {.name = "DecorShopButton",
                     .place = {.size = {150, 150}},
                     .color = colour::kMustard,
                     .paintFill = true,
                     .icon = RoomArt("sofa-0-shop"),
                     .iconSize = 110,
                     .caption = "shop",
                     .onClick = [ref] {
                       if (ref) ref->OpenHomeDecorPanel();
                     }});

  kit::PopUp noMoney =
      kit::MakePopUp(ui, {.name = "PopUpNoMoney",
                          .cardSize = {860, 620},
                          .title = "Not enough coins",
                          .text = "Every item costs 100 coins. Win levels to earn more!"});
  decor->PopUpNoMoney = noMoney.root;
  GameObject* noMoneyRoot = noMoney.root;
  kit::MakeButton(ui, noMoney.card,
                  {.name = "Close",
                   .place = {.anchor = {0.5f, 0}, .at = {0, 100}, .size = {400, 130}},
                   .color = colour::kTeal,
                   .caption = "OK",
                   .onClick = [noMoneyRoot] { noMoneyRoot->SetActive(false); }});
  return decor;
}

}  // namespace scenes
