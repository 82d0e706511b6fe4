#pragma once
// The settings pop-up of the level and home screens: the music, sound and vibration
// switches bound to the HUD (UIController), a Close control, on a level a Home control
// beside it, and in the card's corner a pencil that opens the doodle pad; where the host
// offers downloads (a web page) and the game kept a file it could not read, a download of
// that file in the other corner ("DownloadKept"). Built hidden;
// opening it is the screen's business; Close and the back key close it and let the game run
// again.

#include <functional>

#include "screens/kit/Kit.h"

namespace economy {
class UIController;
}
namespace ml {
class GameObject;
}

namespace scenes {

// `onHome` empty: no Home control; `onQuit` empty: no Quit control (they take the same place).
ml::GameObject* BuildSettingsPanel(const kit::Screen& ui, economy::UIController& hud,
                                   std::function<void()> onHome = {},
                                   std::function<void()> onQuit = {});

}  // namespace scenes
