#pragma once
// HomeScreen: the home screen's video buttons. Each first asks AdManager for its
// video, then sets the pending reward kind (1 coins, 2 gift, 3 chapter, 4 skip), so a video
// that is not ready still leaves the kind set for the next reward.
//
// Kinds 3 and 4 act on a running level screen (next level, skip); on the home screen there
// is none, so their reward grants the coins of kind 3 and skips nothing for kind 4.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace economy {

class HomeScreen : public ml::Component {
 public:
  void WatchCoinVideo();
  void WatchGiftVideo();
  void WatchChapterVideo();
  void WatchSkipVideo();
  // Reloads the pending kind's video 0.1 s later; ends unfinished with this screen.
  void RequestAllAds();

 private:
  void Ask(int rewardKind);
};

}  // namespace economy
