#pragma once
// The back key's view of a screen: which pop-up or panel is open on top, and closing it.
//
// A pop-up or panel takes part by carrying a BackCloses component on its root object (every
// pop-up the screen kit builds does). The local advert service's video counts as well, above
// everything, while it plays: a back press closes it the way its close control does (a video
// closed before its countdown ends grants nothing).
//
//   TopmostOpen(engine)   the shown pop-up drawn last (highest canvas, then latest in the
//                         scene tree), the playing video first; nullptr when none is open
//   CloseTopmost(engine)  closes that one with its own close action; false when none is open
//
// A screen's back key: `if (!shell::CloseTopmost(engine())) ...what back does on a bare screen`.

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace ml {
class Engine;
class GameObject;
}  // namespace ml

namespace shell {

class BackCloses : public ml::Component {
 public:
  // What closing the pop-up does, as its own close control would (resume the game, move on...).
  // Empty: the pop-up's root object is hidden.
  std::function<void()> close;

  // Sets `obj`'s close action, adding the component when it has none.
  static BackCloses* On(ml::GameObject* obj, std::function<void()> close);
};

ml::GameObject* TopmostOpen(ml::Engine& engine);
bool CloseTopmost(ml::Engine& engine);

// One card at a time: of the cards it keeps apart, a card asked for while another is open
// waits, hidden, until that one closes; the waiting ones open in the order they were asked
// for, one each time the open one closes.
//
// A pop-up the player opened (the settings, no coins) comes before them: while one of
// `blockers` is open no card shows, and a card that was open waits, first in line, until it
// closes.
//
//   Show(card)      none of `cards` is open or waiting and no blocker is open: the card opens
//                   now; otherwise it waits
//   every frame     a blocker is open: an open card goes back to the front of the line;
//                   none is open and one waits: the first waiting card opens; one of
//                   `cards` opened directly (not through Show) over another goes back in line
//                   behind the cards already waiting
class PopUpQueue : public ml::Component {
 public:
  // The cards kept apart (the level screen's win cards).
  std::vector<ml::Ref<ml::GameObject>> cards;
  // Pop-ups that the cards wait for.
  std::vector<ml::Ref<ml::GameObject>> blockers;

  void Show(ml::GameObject* card);
  // Whether `card` waits for its turn.
  bool Waiting(const ml::GameObject* card) const;

 protected:
  void Update() override;

 private:
  // The first of `cards` that is open, other than `except`.
  ml::GameObject* OpenCard(const ml::GameObject* except = nullptr) const;
  bool Blocked() const;

  std::vector<ml::Ref<ml::GameObject>> waiting_;
  // The card that was open at the end of the last frame.
  ml::Ref<ml::GameObject> shown_;
};

}  // namespace shell
