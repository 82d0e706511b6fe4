/*
 * Builds a file name from the product name, the kind, the screen size and a stored counter,
 * requests the capture and then advances the counter. Advancing does not wait for the file, so G
 * and H in one frame get different numbers. The size in the name is the screen's own, also for H.
 */
#include "shell/TakeScreenShot.h"

#include <fmt/format.h>

#include <climits>
#include <filesystem>

#include "platform/Engine.h"
#include "platform/Paths.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/capture/ScreenCapture.h"

namespace shell {

std::string ProductName() {
  return ml::Settings::GetString("productName", "Missing Line");
}

std::string SafeFileName(const std::string& name) {
  std::string out = name;
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const bool control = c < 0x20 || c == 0x7F;
    // Neighbours are read from name, not from out, which is being changed: in "a..b" the second
    // dot still sees the first, giving "a__b".
    const bool dotRun =
        c == '.' && ((i > 0 && name[i - 1] == '.') || (i + 1 < name.size() && name[i + 1] == '.'));
    const bool leadingDot = c == '.' && i == 0;
    if (control || c == '/' || c == '\\' || dotRun || leadingDot) out[i] = '_';
  }
  return out;
}

void takeScreenShot::Update() {
  const ml::Input& input = engine().input();
  if (input.GetKeyDown(ml::Key::G)) Capture("_ScreenShot-", 1);
  if (input.GetKeyDown(ml::Key::H)) Capture("_HIGH_ScreenShot-", kHighScreenShotMultiple);
}

void takeScreenShot::Capture(const char* kind, int multiple) {
  const ml::Size screen = engine().screenSize();
  resolution = fmt::format("{}X{}", screen.w, screen.h);
  const int n = ml::Prefs::GetInt(kScreenShotCounterKey, 0);
  const std::string name =
      fmt::format("{}{}{}-{}.png", SafeFileName(ProductName()), kind, resolution, n);
  ml::ScreenCapture::CaptureScreenshot(
      *this, (std::filesystem::path(ml::Paths::PersistentDataPath()) / name).string(), multiple);
  // Read again just before: something else may have moved it on meanwhile.
  const int now = ml::Prefs::GetInt(kScreenShotCounterKey, 0);
  // INT_MAX stays as it is, because adding one would overflow a signed int.
  ml::Prefs::SetInt(kScreenShotCounterKey, now == INT_MAX ? now : now + 1);
}

}  // namespace shell
