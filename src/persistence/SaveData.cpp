#include "persistence/SaveData.h"

#include <cmath>

namespace persistence {

int ClaimedDays(float savedFloat) {
  // Converting NaN or an out-of-range float to int is undefined, so range-check first.
  if (std::isnan(savedFloat) || savedFloat <= 0.0f) return 0;
  if (savedFloat >= 7.0f) return 7;
  return static_cast<int>(savedFloat);
}

}  // namespace persistence
