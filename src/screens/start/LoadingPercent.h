#pragma once
// LoadingPercent: the start scene's percentage. Every frame `percentText` shows the bar's
// value x 100 cut to a whole number, then "%" (0.999 shows "99%", 1 shows "100%"). It only
// reads the bar; what fills the bar is the start scene's business.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace levels {

class LoadingPercent : public ml::Component {
 public:
  ml::Ref<ml::Text> percentText;
  ml::Ref<ml::Slider> runSlider;

 protected:
  void Update() override;
};

}  // namespace levels
