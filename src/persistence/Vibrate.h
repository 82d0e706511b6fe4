#pragma once
// Vibrate: a second vibration switch for scene controls, independent of the isVibrate
// setting and never stored. Every Vibrate that starts switches it back on.

#include "platform/Component.h"

namespace persistence {

class Vibrate : public ml::Component {
 public:
  // Process-wide; off until the first Vibrate starts.
  static bool IsVibrate;

  // Vibrates for 60 ms when the switch is on.
  void OnVibration();
  // Flips the switch.
  void OnandOff();

 protected:
  void Start() override;
};

}  // namespace persistence
