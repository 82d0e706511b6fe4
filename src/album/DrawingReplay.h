#pragma once
// DrawingReplay: draws a drawing's stroke again as the player drew it, on a StrokeImage.
//
//   Play(drawing)   the stroke starts from nothing; every frame (scaled game time) it grows
//                   along the drawing's points at the pace of ReplayTimes (the player's own,
//                   rests shortened, a long stroke sped up)
//   end reached     the whole stroke shows and `onDrawn` runs, once per Play
//   Show(drawing)   the whole stroke at once, nothing running

#include <functional>
#include <vector>

#include "album/Drawing.h"
#include "album/StrokeImage.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace album {

class DrawingReplay : public ml::Component {
 public:
  ml::Ref<StrokeImage> stroke;
  // Runs when a replay has drawn the whole stroke.
  std::function<void()> onDrawn;

  void Play(const Drawing& drawing);
  void Show(const Drawing& drawing);

  bool playing() const { return playing_; }
  // Seconds the replay takes.
  float duration() const { return times_.empty() ? 0.0f : times_.back(); }

 protected:
  void Update() override;

 private:
  std::vector<StrokePoint> points_;
  std::vector<float> times_;
  float t_ = 0.0f;
  bool playing_ = false;
};

}  // namespace album
