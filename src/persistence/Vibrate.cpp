/*
 * Gates a fixed-length vibration behind one process-wide flag: Start forces it on and OnandOff
 * flips it for all instances together.
 */
#include "persistence/Vibrate.h"

#include "platform/services/Vibration.h"

namespace persistence {

namespace {
constexpr int kVibrationMs = 60;
}  // namespace

bool Vibrate::IsVibrate = false;

void Vibrate::Start() {
  IsVibrate = true;
}

void Vibrate::OnVibration() {
  if (IsVibrate) ml::VibrationService::Current().Vibrate(kVibrationMs);
}

void Vibrate::OnandOff() {
  IsVibrate = !IsVibrate;
}

}  // namespace persistence
