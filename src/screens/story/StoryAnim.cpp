/*
 * Passes the Next press on to the animator, if set.
 */
#include "screens/story/StoryAnim.h"

namespace levels {

void StoryAnim::ShowSecondHalf() {
  if (containerAnim) containerAnim->Play(kStorySecondState);
}

}  // namespace levels
