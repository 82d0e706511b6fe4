/*
 * Puts up a share sheet for one request at a time and reports the outcome through that request.
 * Show builds the pop-up and hands the request to a view component on its root; each choice does
 * its work, then calls the view's Answer, which swaps the choices for a result line and a Done
 * button. Cancel, Done, the back key and the removal of the pop-up all end in the view's Close.
 * The button callbacks hold weak references to the view and do nothing once it is gone. A share
 * button installs this service itself, so no separate set-up call is needed.
 */
#include "screens/share/ShareSheetPopUp.h"

#include <fmt/format.h>

#include <ctime>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shell/PopUpStack.h"
#include "shell/ScreenShotKeys.h"
#include "shell/SharingButton.h"

namespace scenes {
namespace {

namespace colour = kit::colour;
namespace fs = std::filesystem;

// Over the scene's canvases, under the advert overlay.
constexpr int kSheetSortingOrder = 20000;

// "Missing Line 2026-12-23 20.41.07": the copy's name in the pictures folder.
std::string CopyName() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32] = {};
  // The stamp takes 19 characters and a terminator, well within the 32. Dots stand between the
  // time's parts because some file systems refuse a colon in a name.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
  return fmt::format("{} {}", shell::SafeFileName(shell::ProductName()), stamp);
}

}  // namespace

// The open sheet: holds the request until it is answered, and answers it NotShared when the
// sheet goes away unanswered.
class ShareSheetView : public ml::Component {
 public:
  std::shared_ptr<ml::ShareRequest> request;
  ml::Ref<ml::GameObject> canvas;
  ml::Ref<ml::GameObject> choices;
  ml::Ref<ml::GameObject> done;
  ml::Ref<ml::Text> where;

  // Reports the outcome, then turns the sheet to its result side. The sheet stays open so the
  // player can read the line; Done closes it.
  void Answer(ml::ShareResult result, const std::string& app, const std::string& line) {
    if (request) request->Answer(result, app);
    if (where) where->text = line;
    if (choices) choices->SetActive(false);
    if (done) done->SetActive(true);
  }
  // Can run more than once for one sheet: from a button, then again from the hooks below as the
  // canvas goes. It also sends NotShared after a choice has answered, so it relies on the
  // request's first answer being the one that counts.
  void Close() {
    if (request) request->Answer(ml::ShareResult::NotShared, {});
    if (canvas) engine().Destroy(canvas.get());
  }

 protected:
  void OnDisable() override { Close(); }
  void OnDestroy() override { Close(); }
};

void ShareSheetPopUp::Show(ml::ShareRequest request) {
  // Done before the new request is checked, so even a request without files closes the sheet that
  // is up.
  if (open_) open_->Close();
  if (request.files().empty()) {
    ml::Log::Error("Cannot share: the request has no file");
    // Answered at once, so the requester is not left waiting for a sheet that never opens.
    request.Answer(ml::ShareResult::NotShared, {});
    return;
  }
  // Copied now, because the request is moved into the view below while the choices still need the
  // path.
  const fs::path file = request.files().front().path;

  ml::Engine::BuildScope scope(engine_);
  kit::Screen ui = kit::MakeScreen(engine_, "ShareSheet");
  ui.canvas->GetComponent<ml::Canvas>()->sortingOrder = kSheetSortingOrder;
  kit::PopUp pop =
      kit::MakePopUp(ui, {.name = "PopUpShare",
                          .cardSize = {900, 880},
                          .title = "Share this picture",
                          .text = "Keep a copy in your Pictures folder, or open the folder "
                                  "that holds it."});
  auto* view = pop.root->AddComponent<ShareSheetView>();
  view->request = std::make_shared<ml::ShareRequest>(std::move(request));
  view->canvas = ui.canvas;
  ml::Ref<ShareSheetView> self(view);
  shell::BackCloses::On(pop.root, [self] {
    if (self) self->Close();
  });

  ml::GameObject* choices = &ml::AddBox(pop.card, "Choices", {.fill = true})->gameObject();
  view->choices = choices;
  // Heights count up from the card's bottom edge. The choices sit at 470, 310 and 150, so buttons
  // 130 high have 30 between them.
  auto wide = [&](ml::GameObject* parent, const char* name, float y, ml::Color color,
                  const char* caption, std::function<void()> onClick) {
    kit::MakeButton(ui, parent,
                    {.name = name,
                     .place = {.anchor = {0.5f, 0}, .at = {0, y}, .size = {640, 130}},
                     .color = color,
                     .caption = caption,
                     .onClick = std::move(onClick)});
  };
  wide(choices, "SaveToPictures", 470, colour::kTeal, "Save to Pictures",
       [self, file, find = picturesFolder] {
         if (!self) return;
         // Both steps report into this one string. An empty folder skips the copy, and an empty
         // saved path then stands for failure of either step.
         std::string error;
         fs::path folder = find(error);
         fs::path saved = folder.empty()
                              ? fs::path()
                              : ml::desktop::SaveCopyInFolder(file, folder, CopyName(), error);
         if (saved.empty()) {
           ml::Log::Error("Cannot save a copy of {} in the pictures folder: {}", file.string(),
                          error);
           self->Answer(ml::ShareResult::NotShared, "pictures",
                        fmt::format("The copy could not be saved: {}", error));
           return;
         }
         ml::Log::Info("Shared picture saved to {}", saved.string());
         self->Answer(ml::ShareResult::Shared, "pictures",
                      fmt::format("Saved to {}", saved.string()));
       });
  wide(choices, "OpenFolder", 310, colour::kWhite, "Open folder", [self, file, open = openFolder] {
    if (!self) return;
    std::string error;
    // The folder opened is the one holding the shared file itself; no copy is made here.
    const fs::path folder = file.parent_path();
    if (!open(folder, error)) {
      ml::Log::Error("Cannot open the folder {}: {}", folder.string(), error);
      self->Answer(ml::ShareResult::NotShared, "file-manager",
                   fmt::format("The folder could not be opened: {}", error));
      return;
    }
    self->Answer(
        ml::ShareResult::Shared, "file-manager",
        fmt::format("The picture is \"{}\" in {}", file.filename().string(), folder.string()));
  });
  wide(choices, "CancelShare", 150, colour::kWhite, "Cancel", [self] {
    if (self) self->Close();
  });

  // Placed on the card, not inside the choices, so it stays visible when they are hidden and fills
  // the room they leave.
  view->where =
      kit::MakeLabel(pop.card, {.name = "Where",
                                .place = {.anchor = {0.5f, 0}, .at = {0, 420}, .size = {800, 260}},
                                .bold = false});
  // The line can carry a full path or an error message, whose length is not known in advance.
  view->where->shrinkToFit = true;
  ml::GameObject* done = &ml::AddBox(pop.card, "DoneBox", {.fill = true})->gameObject();
  wide(done, "DoneShare", 150, colour::kTeal, "Done", [self] {
    if (self) self->Close();
  });
  // Hidden until Answer shows it; its button takes the place Cancel had.
  done->SetActive(false);
  view->done = done;

  pop.root->SetActive(true);
  // Remembered so that the next Show can close this sheet first.
  open_ = view;
}

void InstallShareSheet(ml::Engine& engine) {
  ml::ShareSheetSystem& system = ml::ShareSheetSystem::Of(engine);
  // A service already present is left alone, so each share button can call this again without
  // replacing it.
  if (!system.service) system.service = std::make_unique<ShareSheetPopUp>(engine);
}

shell::NormalButton* MakeShareButton(const kit::Screen& ui, ml::GameObject* parent,
                                     const char* name, ml::Place place) {
  InstallShareSheet(ui.engine);
  // A press button: a double tap captures and opens the sheet once.
  shell::NormalButton* button = kit::MakePressButton(
      ui, parent, {.name = name, .place = place, .icon = kit::UiIcon("share"), .iconSize = 84});
  // On the control itself, so its capture lives exactly as long as the control is shown.
  ml::Ref<shell::SharingButton> sharing(button->gameObject().AddComponent<shell::SharingButton>());
  button->onClick().AddListener([sharing] {
    if (sharing) sharing->ClickShare();
  });
  return button;
}

}  // namespace scenes
