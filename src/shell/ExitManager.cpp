/*
 * Opens and closes the quit prompt, with clickedBefore and timer_ as its state: Ask sets both, and
 * the countdown's end or Stay clears them.
 */
#include "shell/ExitManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace shell {

void ExitManager::Ask() {
  if (clickedBefore || !quits) return;
  ml::Log::Info("Back Button pressed for the first time");
  clickedBefore = true;
  if (quitObject) quitObject->SetActive(true);
  timer_ = StartRoutine(QuitPromptTimer());
}

ml::Routine ExitManager::QuitPromptTimer() {
  // Counting from the frame after the press.
  co_await ml::NextFrame{};
  float counter = 0.0f;
  while (counter < kQuitWindow) {
    counter += engine().time().deltaTime;
    co_await ml::NextFrame{};
  }
  if (quitObject) quitObject->SetActive(false);
  clickedBefore = false;
  timer_ = 0;
}

void ExitManager::Quit() {
  ml::Log::Info("Quitting the game");
  engine().Quit();
}

void ExitManager::Stay() {
  // Stopped here so that an old countdown cannot hide a prompt that a later Ask opens.
  if (timer_ != 0) StopRoutine(timer_);
  timer_ = 0;
  if (quitObject) quitObject->SetActive(false);
  clickedBefore = false;
}

}  // namespace shell
