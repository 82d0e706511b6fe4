#include "screens/story/StoryAnim.h"

namespace levels {

void StoryAnim::clickStoryAnim() {
  if (containerAnim) containerAnim->Play(kStorySecondState);
}

}  // namespace levels
