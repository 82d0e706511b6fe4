/*
 * Routes vibration requests through one process-wide pointer, where null stands for g_local, so
 * Current() always has a service to return.
 */
#include "platform/services/Vibration.h"

#include <atomic>

#include "platform/Log.h"

namespace ml {
namespace {

LocalVibration g_local;
// Not owned: SetCurrent swaps the address and deletes nothing.
std::atomic<VibrationService*> g_current{nullptr};

}  // namespace

VibrationService& VibrationService::Current() {
  VibrationService* service = g_current.load();
  return service != nullptr ? *service : g_local;
}

void VibrationService::SetCurrent(VibrationService* service) {
  g_current.store(service);
}

void LocalVibration::Vibrate(int milliseconds) {
  Log::Info("vibrate {} ms", milliseconds);
}

}  // namespace ml
