#include "screens/start/LoadingPercent.h"

#include <cmath>
#include <string>

namespace levels {

void LoadingPercent::Update() {
  if (!percentText || !runSlider) return;
  // As a float, like the bar: 0.456 x 100 is 45.6000023 and shows 45.
  const float percent = runSlider->value() * 100.0f;
  percentText->text = std::to_string(static_cast<int>(std::trunc(percent))) + "%";
}

}  // namespace levels
