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

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace ml {

class Engine;
class GameObject;
class Image;
class Text;

class RewardedAdOverlay : public Component {
 public:
  float duration = 5.0f;  // seconds of real time from opening to the reward
  std::string adUnitId;   // shown small under the picture, so a tester sees which video ran
  std::function<void()> onWatched;  // once, when the countdown reaches 0
  std::function<void()> onClosed;   // once, when the close control is pressed

  // Builds the overlay as a new root object that survives scene changes.
  static RewardedAdOverlay* Open(Engine& engine, const std::string& adUnitId, float duration);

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
