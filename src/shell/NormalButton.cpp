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

bool NormalButton::Free(const ml::PointerEvent& e) {
  if (e.button != ml::PointerButton::Primary) return false;
  EndStaleBlock();
  return !blockInput && interactable;
}

void NormalButton::OnPointerDown(ml::PointerEvent& e) {
  if (!Free(e)) return;
  Selectable::OnPointerDown(e);
  // In a scroll view the press waits for the click: the finger may be starting a swipe.
  if (e.dragged) return;
  Accept();
}

void NormalButton::OnPointerClick(ml::PointerEvent& e) {
  // A press taken when the pointer went down has run already.
  if (!e.dragged || !Free(e)) return;
  Accept();
}

void NormalButton::Accept() {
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
