#pragma once
// PointsScript: one checkpoint of a level. Its object also carries the collider that the
// checkpoint collector's point test finds under the finger.

#include "platform/Component.h"

namespace gameplay {

class PointsScript : public ml::Component {
 public:
  // True once the held pointer has passed over this checkpoint since the last judgment.
  bool isTouched = false;
};

}  // namespace gameplay
