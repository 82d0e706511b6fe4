/*
 * Captures the finished frame, saves it as a PNG and hands its path to the share sheet within one
 * routine, in that order because the sheet receives only the path.
 */
#include "shell/SharingButton.h"

#include <filesystem>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/services/ShareSheet.h"

namespace shell {

void SharingButton::ClickShare() {
  StartRoutine(TakeScreenshotAndShare());
}

std::string SharingButton::SharedFilePath() {
  return (std::filesystem::path(ml::Paths::CachePath()) / kSharedFileName).string();
}

ml::Routine SharingButton::TakeScreenshotAndShare() {
  // After everything of this frame has been drawn.
  co_await ml::EndOfFrame{};
  const std::string path = SharedFilePath();
  {
    ml::Picture picture;
    std::string error;
    // SavePng runs only if ReadScreen succeeded; a failure of either ends the routine before a
    // request is built.
    if (!ml::ScreenCapture::ReadScreen(engine(), 1, picture, error) ||
        !ml::ScreenCapture::SavePng(engine(), picture, path, error)) {
      ml::Log::Error("Cannot write the screenshot {}: {}", path, error);
      co_return;
    }
  }  // the picture is freed here, before the sheet opens
  ml::ShareRequest request;
  request.AddFile(path)
      .SetSubject(kShareSubject)
      .SetText(kShareText)
      .SetCallback([](ml::ShareResult result, const std::string& selectedApp) {
        // The lambda captures nothing, so it does not need this component to be alive when the
        // answer comes.
        ml::Log::Info("Share result: {}, selected app: {}", ml::ShareResultName(result),
                      selectedApp);
      });
  ml::ShareSheetSystem::ShowIn(engine(), std::move(request));
}

}  // namespace shell
