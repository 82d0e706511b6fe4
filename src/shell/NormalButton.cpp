#include "shell/NormalButton.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"

namespace shell {

void NormalButton::Start() {
  blockInput = false;
}

void NormalButton::OnEnable() {
  EndStaleBlock();
}

void NormalButton::EndStaleBlock() {
  // The same small allowance as the engine's timed waits, so both agree on the moment.
  constexpr double kSlack = 1e-6;
  if (blockInput && engine().time().time + kSlack >= blockedUntil_) blockInput = false;
}

void NormalButton::OnPointerDown(ml::PointerEvent& e) {
  if (e.button != ml::PointerButton::Primary) return;
  EndStaleBlock();
  if (blockInput || !interactable) return;
  Selectable::OnPointerDown(e);
  blockInput = true;
  blockedUntil_ = engine().time().time + static_cast<double>(preventSpamDelayTime);
  Press();
  StartRoutine(BlockInputTemporarily());
}

bool NormalButton::Press() {
  if (!isActiveAndEnabled()) return false;
  StartRoutine(InvokeOnClickAction());
  return true;
}

ml::Routine NormalButton::InvokeOnClickAction() {
  co_await ml::Wait{proceedOnClickDelayTime};
  m_onClick.Invoke();
}

ml::Routine NormalButton::BlockInputTemporarily() {
  co_await ml::Wait{preventSpamDelayTime};
  blockInput = false;
}

void AnimateButton::Awake() {
  NormalButton::Awake();
  animator = gameObject().GetComponent<ml::Animator>();
}

bool AnimateButton::Press() {
  if (!NormalButton::Press()) return false;
  if (animator) animator->SetTrigger(pressedTriggerParameter);
  return true;
}

}  // namespace shell
