#pragma once
// ToggleGroup: toggles whose `group` is this one are exclusive: switching one on switches
// the others off (their value-changed actions run as well, when the change notifies).

#include <vector>

#include "platform/Component.h"

namespace ml {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;  // false: a press cannot switch off the group's only "on" toggle

  // The shown, enabled toggles of this group that are on.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  void SetAllTogglesOff(bool notify = true);
};

}  // namespace ml
