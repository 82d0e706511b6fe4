#pragma once
// HomeDecor: Leo and Mia's room on the home screen, made of five pieces (wall, floor, window,
// sofa, carpet), and the shop that buys and chooses their items.
//
// Item 0 of every piece is owned from the start; item k (k >= 1) costs 100 coins and is bought
// with buy button k - 1, which covers toggle k until the item is owned. A piece's toggle i
// chooses item i: switching it on shows look i in the room and saves the choice. The owned
// lists of the save record hold the bought k >= 1, once each, in the order of purchase.
//
// When the room is built (before the first frame) the buy buttons of owned items go and each
// piece's chosen toggle is switched on, which replays the choice. An owned entry or a chosen
// item that names no item of its piece (a save edited by hand) is skipped: the room shows
// item 0 for that piece.
//
// Every frame the price labels are gold while the player has 100 coins or more, red below.
// The shop panel slides in from the left, the second panel (the ink colours) from the right.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SpriteRenderer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/NormalButton.h"

namespace decor {

// The room's five pieces.
enum class Piece { Wall, Floor, Window, Sofa, Carpet };
inline constexpr int kPieceCount = 5;
constexpr size_t IndexOf(Piece piece) {
  return static_cast<size_t>(piece);
}

// One piece of the room and its row in the shop (set by the scene, but `chosen`).
struct PieceParts {
  // The room's picture of the piece.
  ml::Ref<ml::Image> shown;
  // Item i's look.
  std::vector<ml::Sprite> looks;
  // Buy button k - 1 buys item k (k >= 1); it goes once the item is owned.
  std::vector<ml::Ref<shell::NormalButton>> buyButtons;
  // Toggle i chooses item i.
  std::vector<ml::Ref<ml::Toggle>> toggles;
  // The item shown, read from the save record at the start.
  int chosen = 0;
};

class HomeDecor : public ml::Component {
 public:
  ml::Ref<ml::RectTransform> homeDecorPanel;
  ml::Ref<ml::RectTransform> skinPanel;
  ml::Ref<ml::RectTransform> homeDecorList;
  ml::Ref<ml::RectTransform> skinList;
  ml::Ref<ml::GameObject> PopUpNoMoney;
  ml::Ref<ml::AudioSource> chooseAudio;
  std::shared_ptr<const ml::AudioClip> chooseClip;

  // Each piece's parts, by Piece.
  std::array<PieceParts, kPieceCount> pieces;
  std::vector<ml::Ref<ml::Text>> priceList;

  PieceParts& parts(Piece p) { return pieces[IndexOf(p)]; }

  void OpenHomeDecorPanel();
  void CloseHomeDecorPanel();
  void OpenSkinPanel();
  void CloseSkinPanel();

  // Toggle `item` of the piece switched on: shows its look and saves the choice.
  void Choose(Piece p, int item);
  // Buy button of `item` (1 or more) of the piece pressed: 100 coins, or the no-money pop-up.
  void Buy(Piece p, int item);

 protected:
  void Start() override;
  void Update() override;

 private:
  void RemoveOwnedButtons(Piece p);
  void SwitchOnChosen(Piece p);

  ml::Routine TurnOnAudio();
  ml::Routine OpenHomeDecor2nd();
  ml::Routine OpenSkin2nd();

  // While Start shows the chosen items: a chosen item put right waits for one save at the end.
  bool showingChosen_ = false;
  bool putRight_ = false;
};

inline constexpr ml::Color kPriceAffordable{1.0f, 200 / 255.0f, 0.0f, 1.0f};
inline constexpr ml::Color kPriceTooDear{240 / 255.0f, 35 / 255.0f, 35 / 255.0f, 1.0f};
inline constexpr float kChooseVolumeDelay = 1.0f;
inline constexpr ml::Vec2 kPanelOpen{0, 0};
inline constexpr ml::Vec2 kShopPanelClosed{-2160, 0};
inline constexpr ml::Vec2 kSkinPanelClosed{2160, 0};
inline constexpr ml::Vec2 kListOpen{0, -125};
inline constexpr ml::Vec2 kShopListClosed{-1080, -125};
inline constexpr ml::Vec2 kSkinListClosed{1080, -125};
inline constexpr float kListSlide = 0.2f;
inline constexpr float kListDelay = 0.1f;

}  // namespace decor
