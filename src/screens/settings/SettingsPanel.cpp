/*
 * Builds the settings card and wires its controls to a UIController. Building runs once from top
 * to bottom: the switches come from a small table and are stored in the HUD's own fields, then
 * come the corner buttons, then the bottom row, whose layout depends on which callbacks the caller
 * passed. After that only the click handlers do any work. The Close button and the back key share
 * one helper, so both ways out hide the card and resume the game.
 */
#include "screens/settings/SettingsPanel.h"

#include <string>

#include "economy/UIController.h"
#include "platform/Downloads.h"
#include "platform/GameObject.h"
#include "platform/Paths.h"
#include "platform/ui/Toggle.h"
#include "screens/doodle/DoodleScene.h"
#include "shell/PopUpStack.h"

namespace scenes {

using economy::UIController;

namespace {
// The panel is hidden, not destroyed, so the same one can be shown again. If the HUD is gone, the
// panel still closes and nothing is resumed.
void Close(ml::GameObject* panel, const ml::Ref<UIController>& hud) {
  panel->SetActive(false);
  if (hud) hud->ResumeGame();
}
}  // namespace

ml::GameObject* BuildSettingsPanel(const kit::Screen& ui, UIController& hud,
                                   std::function<void()> onHome, std::function<void()> onQuit) {
  kit::PopUp panel =
      kit::MakePopUp(ui, {.name = "SettingsPanel", .cardSize = {820, 860}, .title = "Settings"});
  struct Row {
    const char* name;
    const char* label;
    const char* icon;
    // Member pointers let one loop serve every setting: the finished switch is written into this
    // field of the HUD, replacing what it held.
    ml::Ref<ml::Toggle> UIController::*field;
    void (UIController::*handler)();
  };
  const Row rows[] = {
      {"MusicToggle", "Music", "note", &UIController::MusicTog, &UIController::OnClickMusic},
      {"SoundToggle", "Sound", "speaker", &UIController::SoundTog, &UIController::OnClickSound},
      {"VibrateToggle", "Vibration", "phone", &UIController::VibrateTog,
       &UIController::OnClickVibrate},
  };
  // Measured down from the card's top edge: the rows land at -310, -450 and -590. The switches are
  // 100 high, so a step of 140 leaves 40 between them.
  float y = -310;
  for (const Row& r : rows) {
    const std::string name = r.name;
    kit::MakeIcon(panel.card, {.name = name + "Icon",
                               .place = {.anchor = {0, 1}, .at = {110, y}, .size = {90, 90}},
                               .sprite = kit::UiIcon(r.icon)});
    kit::MakeLabel(panel.card, {.name = name + "Label",
                                .place = {.anchor = {0, 1}, .at = {320, y}, .size = {260, 90}},
                                .text = r.label,
                                .fontSize = kit::font::kRow,
                                .align = ml::TextAnchor::MiddleLeft});
    // One flip of the stored setting per press: the handler runs on a click only, never
    // when the scene shows the stored state.
    hud.*(r.field) = kit::MakeSwitch(
        ui, panel.card,
        {.name = name,
         .place = {.anchor = {1, 1}, .at = {-150, y}, .size = {200, 100}},
         .onChange = [self = ml::Ref<UIController>(&hud), handler = r.handler](bool) {
           // The switch's new position is ignored, since the handler takes no argument.
           if (self) (self.get()->*handler)();
         }});
    y -= 140;
  }
  ml::GameObject* root = panel.root;
  // The doodle pad, in the card's corner; its Back returns to this scene.
  ml::Engine* engine = &ui.engine;
  kit::MakeButton(ui, panel.card,
                  {.name = "Doodle",
                   .place = {.anchor = {0, 1}, .at = {115, -105}, .size = {160, 140}},
                   .icon = kit::UiIcon("pencil"),
                   .caption = "Doodle",
                   .onClick = [engine] { OpenDoodle(*engine); }});
  // Where the player cannot open the data folder (a web page), the newest file the game could
  // not read and kept aside (a damaged save) is offered as a download, in the other corner.
  if (auto* downloads = engine->Get<ml::FileDownloads>(); downloads && downloads->download) {
    // Looked up once, while building: a file kept aside later is not offered until the panel is
    // built again.
    const auto kept = ml::KeptCopies(ml::Paths::PersistentDataPath());
    if (!kept.empty())
      kit::MakeButton(ui, panel.card,
                      {.name = "DownloadKept",
                       .place = {.anchor = {1, 1}, .at = {-130, -105}, .size = {200, 140}},
                       .icon = kit::UiIcon("download"),
                       .caption = "Old save",
                       .onClick = [downloads, file = kept.front()] { downloads->download(file); }});
  }
  // Read before either callback is moved from below. With a second control, Close sits at 170 and
  // the other at -170; both are 300 wide, which leaves a gap of 40. Alone, Close is centred at 0.
  const bool home = static_cast<bool>(onHome) || static_cast<bool>(onQuit);
  kit::MakeButton(
      ui, panel.card,
      {.name = "Close",
       .place = {.anchor = {0.5f, 0}, .at = {home ? 170.0f : 0.0f, 100}, .size = {300, 120}},
       .color = kit::colour::kTeal,
       .caption = "Close",
       .onClick = [root, self = ml::Ref<UIController>(&hud)] { Close(root, self); }});
  shell::BackCloses::On(root, [root, self = ml::Ref<UIController>(&hud)] { Close(root, self); });
  if (onQuit)
    kit::MakeButton(ui, panel.card,
                    {.name = "Quit",
                     .place = {.anchor = {0.5f, 0}, .at = {-170, 100}, .size = {300, 120}},
                     .caption = "Quit",
                     .onClick = std::move(onQuit)});
  if (onHome)
    kit::MakeButton(ui, panel.card,
                    {.name = "Home",
                     .place = {.anchor = {0.5f, 0}, .at = {-170, 100}, .size = {300, 120}},
                     .caption = "Home",
                     .onClick = std::move(onHome)});
  return root;
}

}  // namespace scenes
