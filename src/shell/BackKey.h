#pragma once
// The back key of a scene, one component in every scene: a press first closes the topmost open
// pop-up or panel (PopUpStack.h's CloseTopmost, or the screen's own `closeTopmost` where it has
// panels that slide away rather than pop up), and only on a bare screen does what the scene table
// says back does in that scene:
//
//   Back::kNothing       nothing (the start scene, the end)
//   Back::kHome          the home scene (the album, the finale)
//   Back::kQuitPrompt    home: the quit prompt       } the screen's own step, `screenStep`,
//   Back::kSettings      a level: its settings       } handed over by the scene's builder; a
//   Back::kStoryOn       the story: what Next does   } scene without one (a level file that
//   Back::kReturn        the doodle pad: back where  } could not be read gives the end
//                        it was opened from          } scene) does nothing

#include <functional>

#include "platform/Component.h"

namespace shell {

enum class Back { kNothing, kHome, kQuitPrompt, kSettings, kStoryOn, kReturn };

class BackKey : public ml::Component {
 public:
  // What back does on the bare screen; the scene table's word for the scene.
  Back action = Back::kNothing;
  // The screen's part of `action`, for the actions that are the screen's own.
  std::function<void()> screenStep;
  // Closes the topmost open pop-up or panel; whether there was one. Empty: CloseTopmost.
  std::function<bool()> closeTopmost;

 protected:
  void Update() override;
};

}  // namespace shell
