#pragma once
// GameManager: shows the level number and plays the celebration after a won stroke.
//
// The completion routine, started by the checkpoint collector in the frame of the win:
//   t = 0     tutorial hand hidden; "Done", "Done2", "Done3" fired on the characters that
//             exist; the hit effect shown; the hint and coin-video buttons hidden
//   t = 0.5   saved again; final effect and tick shown (the tick sounds when sound is on);
//             the rating prompt shown at build indices 7, 23, 33 unless "Rated" exists
//   t = 0.8   the next-level control shown (t = 2.0 at every fifth level)

#include <functional>

#include "persistence/PlayerSettings.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace gameplay {

// The settings flags are GameManager's too: GameManager::SoundOn() reads the stored flag.
class GameManager : public ml::Component, public persistence::PlayerSettings {
 public:
  // The number shown to the player: build index of the level scene - 1.
  int levelNo = 0;
  // Shows levelNo (may be absent).
  ml::Ref<ml::Text> levelText;
  // Shown as soon as the level is won.
  ml::Ref<ml::GameObject> HitEffect;
  // Shown 0.5 s after the win, with the tick.
  ml::Ref<ml::GameObject> FinalEffect;
  // The tick mark; its AudioSource sounds when it is shown, if sound is on.
  ml::Ref<ml::GameObject> tick;
  // The next-level control, shown at the end of the sequence.
  ml::Ref<ml::GameObject> NextLevel;
  // True in a level that shows the tutorial hand.
  bool tutorial = false;
  // The tutorial hand.
  ml::Ref<ml::GameObject> Hand;
  // The story characters (each may be absent).
  ml::Ref<ml::Animator> maleAnim;
  ml::Ref<ml::Animator> femaleAnim;
  ml::Ref<ml::Animator> vicarAnim;
  // The rating prompt.
  ml::Ref<ml::GameObject> rateUs;
  // What the completion asks of the level screen, handed over by its builder (either may be
  // empty): whether the level being played is a fifth level, which waits longer (none is
  // without it), and hiding the screen's hint and coin-video buttons at the win.
  std::function<bool()> playingFifthLevel;
  std::function<void()> hideLevelButtons;

  // The completion routine, not yet started (the checkpoint collector runs it).
  ml::Routine GameCompleteMethod();
  // Hides the tutorial hand in a tutorial level.
  void HideTutorial();
  // Applies the music setting to the volume of the music source on AdManager's object.
  void OpenMusic();

 protected:
  void Awake() override;
};

// Build indices whose win offers the rating prompt (levels 6, 22 and 32).
inline constexpr int kRatingBuildIndices[] = {7, 23, 33};

}  // namespace gameplay
