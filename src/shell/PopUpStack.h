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

#include "platform/Component.h"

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

}  // namespace shell
