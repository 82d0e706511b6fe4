// The desktop host: frames in a plain loop; files stay where the data folder is.

#include "platform/Host.h"

#include <system_error>

#include "platform/Log.h"

namespace ml {

void InstallHost(Engine&) {}

void RunFrameLoop(std::function<bool()> frame) {
  while (frame()) {
  }
}

bool SharePicture(const std::filesystem::path& picture) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(picture, ec)) {
    Log::Error("Cannot share {}: there is no such picture", picture.string());
    return false;
  }
  // A desktop has no share sheet: the picture stays where it was saved.
  Log::Info("The picture is saved at {}", picture.string());
  return true;
}

}  // namespace ml
