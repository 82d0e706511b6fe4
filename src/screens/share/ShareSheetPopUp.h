#pragma once
// Sharing in the scenes: the share control, and the desktop's share sheet, a pop-up in the
// game's look over everything else on the screen.
//
//   "ShareSheet"                 the sheet's canvas (a root object of the scene)
//   ".../PopUpShare"             the pop-up: "Share this picture" with three choices
//   ".../SaveToPictures"         copies the file into the player's pictures folder
//                                (answers Shared, selected app "pictures")
//   ".../OpenFolder"             opens the folder that holds the file (answers Shared,
//                                selected app "file-manager")
//   ".../CancelShare"            closes the sheet (answers NotShared)
//   ".../Where"                  after a choice: where the file went, or why it did not
//   ".../DoneShare"              after a choice: closes the sheet
// A sheet closed any other way (the back key, a scene change) answers NotShared. A second
// request while a sheet is up closes the first one.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/Ref.h"
#include "platform/services/ShareDesktop.h"
#include "platform/services/ShareSheet.h"
#include "screens/kit/Kit.h"
#include "shell/NormalButton.h"

namespace scenes {

class ShareSheetView;

class ShareSheetPopUp final : public ml::ShareSheetService {
 public:
  explicit ShareSheetPopUp(ml::Engine& engine) : engine_(engine) {}
  void Show(ml::ShareRequest request) override;

  // What the choices do; a test may put its own in.
  std::function<std::filesystem::path(std::string& error)> picturesFolder =
      ml::desktop::PicturesFolder;
  std::function<bool(const std::filesystem::path& folder, std::string& error)> openFolder =
      ml::desktop::OpenFolder;

 private:
  ml::Engine& engine_;
  ml::Ref<ShareSheetView> open_;
};

// Installs the desktop's share sheet in the engine, unless one is there already.
void InstallShareSheet(ml::Engine& engine);

// The share control named `name`: a press captures this frame and shares it (SharingButton).
shell::NormalButton* MakeShareButton(const kit::Screen& ui, ml::GameObject* parent,
                                     const char* name, ml::Place place);

}  // namespace scenes
