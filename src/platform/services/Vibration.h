#pragma once
// Device vibration for a number of milliseconds. The game asks the current service; a phone
// backend installs one that drives the motor, the desktop has the local one (there is no motor,
// so it logs "vibrate 60 ms"), and tests install a recording double.

#include <vector>

namespace ml {

class VibrationService {
 public:
  virtual ~VibrationService() = default;
  virtual void Vibrate(int milliseconds) = 0;

  // The service in use: the local one unless another was set.
  static VibrationService& Current();
  // Makes `service` the current one; nullptr goes back to the local one. The service must
  // stay alive while it is current.
  static void SetCurrent(VibrationService* service);
};

// The desktop's vibration: one information line per request.
class LocalVibration final : public VibrationService {
 public:
  void Vibrate(int milliseconds) override;
};

// A test double that remembers every request, in order.
class RecordingVibration final : public VibrationService {
 public:
  void Vibrate(int milliseconds) override { requests.push_back(milliseconds); }
  std::vector<int> requests;
};

}  // namespace ml

namespace ml::services {

// The game's one call to vibrate: it goes to the current service.
struct Vibration {
  static void Vibrate(int milliseconds) { VibrationService::Current().Vibrate(milliseconds); }
};

}  // namespace ml::services
