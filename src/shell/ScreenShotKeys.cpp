/*
 * Turns a key press into a numbered PNG on disk. Update picks the kind and the scale, Capture
 * fixes the resolution text and starts a routine, and the routine does the rest once the frame has
 * ended: it reads the counter, grabs and encodes the picture, looks for a free name and stores the
 * next number. The counter is only a starting point for that search; what exists in the folder
 * decides the name.
 */
#include "shell/ScreenShotKeys.h"

#include <fmt/format.h>

#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/capture/ScreenCapture.h"

namespace shell {
namespace {

// How many taken names a capture passes over before it gives up (a folder of screenshots from
// a counter that was reset many times over).
constexpr long long kMaxNamesTried = 100000;

}  // namespace

std::string ProductName() {
  return ml::Settings::GetString("productName", "Missing Line");
}

std::string SafeFileName(const std::string& name) {
  std::string out = name;
  for (size_t i = 0; i < out.size(); ++i) {
    // Unsigned, since a UTF-8 byte above 0x7F could be negative as a plain char and pass for a
    // control character.
    const auto c = static_cast<unsigned char>(name[i]);
    const bool control = c < 0x20 || c == 0x7F;
    // Neighbours are looked up in `name`, not in `out`: "a..b" becomes "a__b", while in `out` the
    // first dot would already be '_' and the second would stay. A lone dot, as in "v1.2", is kept.
    const bool dotRun =
        c == '.' && ((i > 0 && name[i - 1] == '.') || (i + 1 < name.size() && name[i + 1] == '.'));
    const bool leadingDot = c == '.' && i == 0;
    if (control || c == '/' || c == '\\' || dotRun || leadingDot) out[i] = '_';
  }
  return out;
}

std::string ScreenShotFileName(const std::string& product, const std::string& kind,
                               const std::string& resolution, long long n, std::size_t limit) {
  const std::string rest = fmt::format("{}{}-{}.png", kind, resolution, n);
  // "_ScreenShot-1080X2160-0.png" takes 27 bytes, so a limit of 255 leaves 228 for the product.
  // The comparison keeps the unsigned subtraction from wrapping when the limit is smaller.
  const std::size_t room = limit > rest.size() ? limit - rest.size() : 0;
  return ml::CutToBytes(SafeFileName(product), room) + rest;
}

void ScreenShotKeys::Update() {
  const ml::Input& input = engine().input();
  if (input.GetKeyDown(ml::Key::G)) Capture("_ScreenShot-", 1);
  if (input.GetKeyDown(ml::Key::H)) Capture("_HIGH_ScreenShot-", kHighScreenShotMultiple);
}

void ScreenShotKeys::Capture(const char* kind, int multiple) {
  const ml::Size screen = engine().screenSize();
  resolution = fmt::format("{}X{}", screen.w, screen.h);
  // The routine takes its strings by value, so they outlive this call and a later change of
  // `resolution` does not reach it.
  StartRoutine(CaptureAtEndOfFrame(kind, resolution, multiple));
}

ml::Routine ScreenShotKeys::CaptureAtEndOfFrame(std::string kind, std::string size, int multiple) {
  co_await ml::EndOfFrame{};
  const std::filesystem::path folder = ml::Paths::PersistentDataPath();
  const std::size_t limit = ml::NameLimit(folder);
  const std::string product = ProductName();
  // Read just before: something else may have moved it on meanwhile.
  long long n = ml::Prefs::GetInt(kScreenShotCounterKey, 0);
  // A negative number would put a second '-' in the name.
  if (n < 0) n = 0;
  // Named before the capture, so that the error line has a file to name even when reading the
  // screen fails.
  std::filesystem::path path = folder / ScreenShotFileName(product, kind, size, n, limit);

  ml::Picture picture;
  std::vector<std::byte> png;
  std::string error;
  bool written = false;
  if (ml::ScreenCapture::ReadScreen(engine(), multiple, picture, error) &&
      ml::ScreenCapture::EncodePng(engine(), picture, png, error)) {
    // An earlier screenshot is never replaced (the counter was reset, or stands at its
    // largest): the next free number is taken.
    for (long long tried = 0; tried < kMaxNamesTried; ++tried, ++n) {
      path = folder / ScreenShotFileName(product, kind, size, n, limit);
      std::error_code ec;
      // The link itself is checked, not its target, so a dangling link counts as taken too.
      if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) continue;
      const ml::NewFile result = ml::WriteNewFile(path, std::span<const std::byte>(png), error);
      // The name was taken between the check and the write: on to the next number.
      if (result == ml::NewFile::Exists) continue;
      written = result == ml::NewFile::Written;
      break;
    }
    if (!written && error.empty())
      error = fmt::format("{} names in a row are taken", kMaxNamesTried);
  }
  if (written) {
    ml::Log::Info("Screenshot written to {} ({}x{})", path.string(), picture.w, picture.h);
  } else {
    ml::Log::Error("Cannot write the screenshot {}: {}", path.string(), error);
  }
  const int now = ml::Prefs::GetInt(kScreenShotCounterKey, 0);
  // A failed capture uses up its number too. With 7 and 8 taken, 9 is written and 10 stored; a
  // counter that meanwhile moved further is not set back.
  const long long next = std::max<long long>(now, n + 1);
  ml::Prefs::SetInt(kScreenShotCounterKey, next > INT_MAX ? INT_MAX : static_cast<int>(next));
}

}  // namespace shell
