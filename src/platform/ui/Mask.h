#pragma once
// Mask: clips its object's children to its rectangle, in drawing and in hit-testing (a
// child's part outside the mask is neither drawn nor hit). With a turned mask the clip is
// the rectangle's screen bounds.

#include "platform/Component.h"

namespace ml {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;  // false: the graphic on the mask's own object is not drawn
};

}  // namespace ml
