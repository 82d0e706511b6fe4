// The home screen's decor: the room's five pieces in "Room/RoomBackdrop" (and the wall carried on
// above the room, "wallAbove", for phones taller than it), the shop button in its
// slot, the shop panel that slides in from the left with an item card per item, the ink colour
// panel that slides in from the right, and the no-money pop-up.

#include <fmt/format.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "decor/HomeDecor.h"
#include "decor/InkColours.h"
#include "economy/UIController.h"
#include "economy/Wallet.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "rules/Prices.h"
#include "screens/home/HomeParts.h"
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
  decor::Piece piece;
};

// In the order the room draws them: the wall first, the sofa in front.
const std::array<PieceDef, decor::kPieceCount> kPieces{{
    {"wall", "Wall", decor::Piece::Wall},
    {"floor", "Floor", decor::Piece::Floor},
    {"window", "Window", decor::Piece::Window},
    {"carpet", "Carpet", decor::Piece::Carpet},
    {"sofa", "Sofa", decor::Piece::Sofa},
}};

ml::Sprite RoomArt(const std::string& name) {
  return ml::Sprite::FromFile("art/room/" + name + ".svg", {1, 1});
}

// The size of an item's card in the shop, and of its picture in it.
constexpr ml::Vec2 kItemCard{250, 246};
constexpr ml::Vec2 kItemLook{220, 160};

// One item of the shop: its picture in a card, which is its toggle, a tick while chosen, and
// until it is bought a buy button over the card that takes the taps, with the price under the
// picture. Nothing covers the picture.
void AddItem(const kit::Screen& ui, HomeDecor& decor, const PieceDef& piece, GameObject* row,
             ml::ToggleGroup* group, int i) {
  ml::Ref<HomeDecor> ref(&decor);
  const float x = -405.0f + static_cast<float>(i) * 270.0f;
  GameObject* card = kit::MakeCard(
      row, {.name = fmt::format("{}Item{}", piece.title, i),
            .place = {.anchor = {0.5f, 0}, .at = {x, 8}, .size = kItemCard, .pivot = {0.5f, 0}},
            .color = colour::kWhite});
  kit::MakeIcon(
      card, {.name = "Look",
             .place = {.anchor = {0.5f, 1}, .at = {0, -16}, .size = kItemLook, .pivot = {0.5f, 1}},
             .sprite = RoomArt(fmt::format("{}-{}-shop", piece.file, i))})
      ->preserveAspect = true;
  ml::Image* tick = kit::MakeIcon(
      card, {.name = "Chosen",
             .place = {.anchor = {1, 1}, .at = {-4, -4}, .size = {64, 64}, .pivot = {1, 1}},
             .sprite = kit::Art("tick")});
  auto* toggle = card->AddComponent<ml::Toggle>();
  toggle->graphic = tick;
  toggle->group = group;
  const decor::Piece which = piece.piece;
  toggle->onValueChanged.AddListener([ref, which, i](bool on) {
    if (on && ref) ref->Choose(which, i);
  });
  decor.parts(which).toggles.emplace_back(toggle);
  if (i == 0) return;
  // A press button: a double tap buys once. It is clear, so the item shows through it.
  shell::AnimateButton* button = kit::MakePressButton(ui, card,
                                                      {.name = "Buy",
                                                       .place = {.fill = true},
                                                       .color = colour::kWhite.WithAlpha(0.0f),
                                                       .onClick = [ref, which, i] {
                                                         if (ref) ref->Buy(which, i);
                                                       }});
  GameObject* pill = kit::MakeCard(
      &button->gameObject(),
      {.name = "Price",
       .place = {.anchor = {0.5f, 0}, .at = {0, 10}, .size = {170, 58}, .pivot = {0.5f, 0}},
       .color = colour::kInk,
       .radius = 29,
       .paintFill = true});
  kit::MakeIcon(pill, {.name = "Coin",
                       .place = {.anchor = {0, 0.5f}, .at = {34, 0}, .size = {42, 42}},
                       .sprite = kit::Art("coin")});
  decor.priceList.emplace_back(
      kit::MakeLabel(pill, {.name = "PriceText",
                            .place = {.at = {22, 0}, .size = {100, 50}},
                            .text = fmt::format("{}", rules::kDecorItemPrice),
                            .fontSize = font::kCaption,
                            .color = decor::kPriceAffordable}));
  decor.parts(which).buyButtons.emplace_back(button);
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

// The shop's no-money pop-up says how many coins the player has, each time it opens.
class CoinsShort : public ml::Component {
 public:
  ml::Ref<ml::Text> text;

 protected:
  void OnEnable() override {
    if (text)
      text->text = fmt::format("You have {} coins, and an item costs {}. Win levels to earn more!",
                               economy::Wallet::Balance(), rules::kDecorItemPrice);
  }
};

// The shop's coin label: the balance as it is (the home counter counts; the shop tells).
class ShopBalance : public ml::Component {
 public:
  ml::Ref<ml::Text> label;

 protected:
  void Update() override {
    if (label) label->text = std::to_string(economy::Wallet::Balance());
  }
};

// What unlocks ink colour `ink` (1 and up: one more for each chapter finished).
std::string InkUnlock(int ink) {
  return fmt::format("Finish chapter {}", ink);
}

// A short pop of a label, replayed by the trigger "Pop": the answer to a tap on a locked colour.
std::shared_ptr<const ml::AnimatorController> PopController() {
  static const auto controller = [] {
    auto c = std::make_shared<ml::AnimatorController>();
    ml::AnimationTrack rest;
    rest.scale = {{0.0f, {1, 1}}};
    ml::AnimationTrack pop;
    pop.scale = {{0.0f, {0.85f, 0.85f}}, {0.12f, {1.12f, 1.12f}}, {0.3f, {1, 1}}};
    c->states = {{"Rest", {"Rest", 1.0f, true, {rest}}}, {"Pop", {"Pop", 0.3f, false, {pop}}}};
    c->transitions = {{"", "Pop", "Pop"}, {"Pop", "", "Rest"}};
    return std::shared_ptr<const ml::AnimatorController>(c);
  }();
  return controller;
}

// Which ink colours may be chosen, once the save record is read: a locked colour says what
// unlocks it, and a tap on it says so again under the colours.
class InkChoices : public ml::Component {
 public:
  std::vector<ml::Ref<ml::Toggle>> toggles;
  std::vector<ml::Ref<ml::Text>> names;
  // Over each locked colour, taking its taps.
  std::vector<ml::Ref<GameObject>> locks;
  ml::Ref<ml::Text> note;
  ml::Ref<ml::AudioSource> chooseSound;

  // A tap on locked colour `ink`.
  void Locked(int ink) {
    if (!note) return;
    note->text = fmt::format("{} to use {}.", InkUnlock(ink),
                             decor::kInkColours[static_cast<size_t>(ink)].name);
    note->gameObject().SetActive(true);
    if (auto* pop = note->gameObject().GetComponent<ml::Animator>()) pop->SetTrigger("Pop");
  }

  // A colour chosen by the player: the choose sound, as for the room's items.
  void Chosen(int ink) {
    if (decor::ChooseInk(ink)) kit::PlayClick(chooseSound.get());
  }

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
        names[i]->text = open ? std::string(decor::kInkColours[i].name) : InkUnlock(ink);
        names[i]->color = open ? colour::kInk : colour::kHeading;
      }
      if (i < locks.size() && locks[i]) locks[i]->SetActive(!open);
    }
  }
};

// The ink colours: a swatch per colour, a toggle each in one group.
void BuildInkChoices(const kit::Screen& ui, GameObject* list, const HomeDecor& decor) {
  auto* group = list->AddComponent<ml::ToggleGroup>();
  auto* choices = list->AddComponent<InkChoices>();
  auto* sound = list->AddComponent<ml::AudioSource>();
  sound->clip = decor.chooseClip;
  choices->chooseSound = sound;
  ml::Ref<InkChoices> self(choices);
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
    ml::Text* name =
        kit::MakeLabel(card, {.name = "Name",
                              .place = {.anchor = {0.5f, 0}, .at = {0, 60}, .size = {400, 60}},
                              .text = decor::kInkColours[i].name,
                              .fontSize = font::kCaption});
    name->gameObject().AddComponent<ml::Animator>()->controller = PopController();
    choices->names.emplace_back(name);
    ml::Image* tick = kit::MakeIcon(
        card, {.name = "Chosen",
               .place = {.anchor = {1, 1}, .at = {-6, -6}, .size = {70, 70}, .pivot = {1, 1}},
               .sprite = kit::Art("tick")});
    auto* toggle = card->AddComponent<ml::Toggle>();
    toggle->graphic = tick;
    toggle->group = group;
    toggle->onValueChanged.AddListener([self, ink](bool on) {
      if (on && self) self->Chosen(ink);
    });
    choices->toggles.emplace_back(toggle);
    // A locked colour takes its taps here and answers them.
    ml::Ref<ml::Text> label(name);
    ml::Button* lock =
        kit::MakeButton(ui, card,
                        {.name = "Locked",
                         .place = {.fill = true},
                         .color = colour::kWhite.WithAlpha(0.0f),
                         .onClick = [self, ink, label] {
                           if (label)
                             if (auto* pop = label->gameObject().GetComponent<ml::Animator>())
                               pop->SetTrigger("Pop");
                           if (self) self->Locked(ink);
                         }});
    lock->gameObject().SetActive(false);
    choices->locks.emplace_back(&lock->gameObject());
  }
  const float below = -40.0f - static_cast<float>((decor::kInkColours.size() + 1) / 2) * 330.0f;
  ml::Text* note = kit::MakeLabel(
      list, {.name = "InkNote",
             .place = {.anchor = {0.5f, 1}, .at = {0, below - 40}, .size = {960, 80}},
             .fontSize = font::kRow});
  note->gameObject().AddComponent<ml::Animator>()->controller = PopController();
  note->gameObject().SetActive(false);
  choices->note = note;
}

// How far, in canvas units, the strip above the room reaches down over the wall's top.
constexpr float kWallAboveOverlap = 4.0f;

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
      decor::PieceParts& parts = decor->parts(piece.piece);
      for (int i = 0; i < kItemsPerPiece; ++i)
        parts.looks.push_back(RoomArt(fmt::format("{}-{}", piece.file, i)));
      parts.shown = ml::AddPicture(under, {.name = fmt::format("{}Obj", piece.file),
                                           .place = {.fill = true},
                                           .sprite = parts.looks[0],
                                           .color = colour::kWhite,
                                           .raycastTarget = false});
    }
    auto* above = under->AddComponent<WallAbove>();
    above->wall = decor->parts(decor::Piece::Wall).shown;
    above->walls = decor->parts(decor::Piece::Wall).looks;
    for (int i = 0; i < kItemsPerPiece; ++i)
      above->strips.push_back(RoomArt(fmt::format("wall-{}-above", i)));
    // It reaches a little way down over the wall's top edge, which has its colour: each
    // picture is drawn on whole pixels, so two that only met could leave a row of the clear
    // colour between them (a thin dark line across the screen).
    above->strip = ml::AddPicture(under, {.name = "wallAbove",
                                          .place = {.anchor = {0.5f, 1},
                                                    .at = {0, -kWallAboveOverlap},
                                                    .size = {1080, 840 + kWallAboveOverlap},
                                                    .pivot = {0.5f, 0}},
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
                                   .at = {0, -30.0f - static_cast<float>(p) * 312.0f},
                                   .size = {1080, 306},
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
  // The player's coins, at the top right of the shop.
  ml::Text* balance = kit::MakeCoinCounter(
      shop, {.name = "ShopCoins",
             .labelName = "ShopCoinText",
             .place = {.anchor = {1, 1}, .at = {-170, -75}, .size = {250, 100}},
             .icon = {.anchor = {0, 0.5f}, .at = {52, 0}, .size = {68, 68}},
             .label = {.at = {38, 0}, .size = {150, 70}}});
  shop->AddComponent<ShopBalance>()->label = balance;
  // The ink colours, under the items.
  kit::MakeButton(ui, shop,
                  {.name = "InkButton",
                   .place = {.anchor = {0.5f, 0}, .at = {0, 100}, .size = {460, 112}},
                   .color = colour::kMustard,
                   .paintFill = true,
                   .caption = "Ink colours",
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
  BuildInkChoices(ui, &skinList->gameObject(), *decor);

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
                          .text = fmt::format("Every item costs {} coins. Win levels to earn more!",
                                              rules::kDecorItemPrice)});
  decor->PopUpNoMoney = noMoney.root;
  GameObject* noMoneyRoot = noMoney.root;
  if (GameObject* text = noMoney.card->Find("Text"))
    noMoneyRoot->AddComponent<CoinsShort>()->text = text->GetComponent<ml::Text>();
  kit::MakeButton(ui, noMoney.card,
                  {.name = "Close",
                   .place = {.anchor = {0.5f, 0}, .at = {0, 100}, .size = {400, 130}},
                   .color = colour::kTeal,
                   .caption = "OK",
                   .onClick = [noMoneyRoot] { noMoneyRoot->SetActive(false); }});
  return decor;
}

}  // namespace scenes
