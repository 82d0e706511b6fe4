#pragma once
// ScreenShotKeys: the developer's screenshot keys, in every scene. G saves the screen at its
// own size, H at five times its width and height, each as a PNG in the persistent data folder
// named after the product:
//   "<product>_ScreenShot-1080X2160-0.png", "<product>_HIGH_ScreenShot-1080X2160-1.png"
// The number is the preference "number" (0 when absent), one more after every capture, for
// the app's lifetime on the device. Both keys in one frame make two files, G's first. The
// capture is taken at the end of the frame; one that fails logs one error line naming the
// file, and the game goes on. An existing file is never replaced: when the number's name is
// taken (the preferences were reset, the counter stands at its largest) the next free number
// is used. A product name too long for the file system is shortened to fit.

#include <cstddef>
#include <string>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Routine.h"

namespace shell {

inline constexpr const char* kScreenShotCounterKey = "number";
inline constexpr int kHighScreenShotMultiple = 5;

// The product's name, from the setting "productName" ("Missing Line" when it is not set).
std::string ProductName();
// `name` made fit to be part of a file name: '/', '\', NUL and other control characters, a
// run of dots and a leading dot each become '_'. Anything else stays as it is.
std::string SafeFileName(const std::string& name);
// The file name of screenshot `n`: the product's safe name, shortened so that the whole name
// fits in `limit` bytes, then `kind`, `resolution`, "-", n, ".png".
std::string ScreenShotFileName(const std::string& product, const std::string& kind,
                               const std::string& resolution, long long n, std::size_t limit);

class ScreenShotKeys : public ml::Component {
 public:
  ml::Key key = ml::Key::Unknown;  // set by the scene; the keys are always G and H
  std::string resolution;          // the screen size of the last capture, as "1080X2160"

 protected:
  void Update() override;

 private:
  void Capture(const char* kind, int multiple);
  ml::Routine CaptureAtEndOfFrame(std::string kind, std::string size, int multiple);
};

}  // namespace shell
