#pragma once
// SharingButton: the share control's handler. A press captures the whole screen as it looks
// at the end of that frame (world and UI, RGB without alpha), writes it to "shared img.png"
// in the cache folder (each share replaces the one before) and hands the file to the
// device's share sheet with the subject "My Game" and the text "Check it out!". The sheet's
// answer is only logged: "Share result: Shared, selected app: <app>".
//
// Each press runs its own capture and share; a file that cannot be written logs one error
// line naming it, and no sheet is shown.

#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace shell {

inline constexpr const char* kSharedFileName = "shared img.png";
inline constexpr const char* kShareSubject = "My Game";
inline constexpr const char* kShareText = "Check it out!";

class SharingButton : public ml::Component {
 public:
  // Bound to the share control.
  void ClickShare();

  // The file a share writes: the cache folder joined with "shared img.png".
  static std::string SharedFilePath();

 private:
  ml::Routine TakeScreenshotAndShare();
};

}  // namespace shell
