#pragma once
// RewardedAdOverlay: the local advert service's video, a full-screen overlay drawn over the
// game with a countdown and a close control. It survives scene changes and takes every
// touch, so nothing under it is pressed while it is up.
//
//   opened        the countdown starts at `duration`; the game's scaled time stands still
//                 (time scale 0), as a phone's game does while an advert covers it
//   every frame   the countdown runs on real time; the label and the bar follow it
//   reaches 0     onWatched runs once; the label says the reward is earned
//   close pressed onClosed runs once, early or not; the overlay goes away and the game's
//                 time scale is what it was before
// Object names, for tests and screenshots: "RewardedAdOverlay" (the root),
// "RewardedAdOverlay/Countdown" (the label), "RewardedAdOverlay/Close" (the close button).
// It stands in for a network's advert, so its look is its own (dark, whatever the game's
// colours); the caller gives the title on the picture (the game's name), and may change
// the rest.

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace ml {

class Engine;
class GameObject;
class Image;
class Text;

// How the overlay looks; the defaults are the stand-in advert's own look, with no title.
struct RewardedAdOverlayLook {
  std::string title;  // large, on the picture
  std::string subtitle = "A rewarded video";
  Color backdrop = Color::Hex(0x120E1A);  // the whole screen, and the close control's cross
  Color text = Color::Hex(0xFFFFFF);      // title, subtitle, countdown, the ball
  Color track = Color::Hex(0x3C344C);     // the progress bar's track
  Color fill = Color::Hex(0xFFC43D);      // the progress bar
  Color close = Color::Hex(0xFFFFFF, 230.0f / 255.0f);  // the close control's disc
  float titleSize = 96.0f;
  float subtitleSize = 48.0f;
  float countdownSize = 48.0f;
  float crossSize = 96.0f;
  int pictureRadius = 60;
  int barRadius = 12;
};

class RewardedAdOverlay : public Component {
 public:
  using Look = RewardedAdOverlayLook;

  float duration = 5.0f;            // seconds of real time from opening to the reward
  std::string adUnitId;             // which video this is (for code and tests; never on screen)
  std::function<void()> onWatched;  // once, when the countdown reaches 0
  std::function<void()> onClosed;   // once, when the close control is pressed

  // Builds the overlay as a new root object that survives scene changes.
  static RewardedAdOverlay* Open(Engine& engine, const std::string& adUnitId, float duration,
                                 const Look& look = {});

  float remaining() const { return remaining_; }  // seconds until the reward, 0 once watched
  bool watched() const { return watched_; }
  bool closed() const { return closed_; }
  // What the close control does.
  void Close();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void RestoreTime();

  float remaining_ = 0.0f;
  float elapsed_ = 0.0f;
  bool watched_ = false;
  bool closed_ = false;
  bool timeHeld_ = false;
  float heldTimeScale_ = 1.0f;
  Ref<Text> countdown_;
  Ref<Image> bar_;
  Ref<GameObject> ball_;
};

}  // namespace ml
