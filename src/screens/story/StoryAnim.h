#pragma once
// StoryAnim: the story scene's one control. ShowSecondHalf (the Next control) switches the
// story's animation to its second half, the state "StoryAnim2"; everything else in the
// scene plays by itself.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/anim/Animator.h"

namespace levels {

class StoryAnim : public ml::Component {
 public:
  ml::Ref<ml::Animator> containerAnim;

  void ShowSecondHalf();
};

// The second half of the story.
inline constexpr const char* kStorySecondState = "StoryAnim2";

}  // namespace levels
