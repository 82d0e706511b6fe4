/*
 * Records what is asked of the platform and holds back each check's callback until FinishChecks
 * runs it on a new thread. One mutex guards the lists and handlers; check callbacks run outside
 * it, so they may call back into the platform.
 */
#include "platform/services/ServicesPlatformScripted.h"

#include <thread>

namespace ml {

void ScriptedServicesPlatform::CheckDependenciesAsync(CheckDone done) {
  ++checksStarted;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(done));
}

void ScriptedServicesPlatform::ArmCrashReports() {
  std::lock_guard lock(mutex_);
  // Every call counts, but only the step from 0 to 1 records the thread.
  if (crashReportArms++ == 0) armThread = std::this_thread::get_id();
}

int ScriptedServicesPlatform::pendingChecks() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(pending_.size());
}

void ScriptedServicesPlatform::FinishChecks(DependencyStatus status) {
  std::vector<CheckDone> checks;
  {
    std::lock_guard lock(mutex_);
    // A check started from inside a `done` lands in the emptied list and waits for the next
    // FinishChecks.
    checks.swap(pending_);
  }
  for (CheckDone& done : checks) {
    std::thread worker([this, &done, status] {
      {
        std::lock_guard lock(mutex_);
        checkThreads_.push_back(std::this_thread::get_id());
      }
      done(status);
    });
    // Joining inside the loop runs the checks one at a time, in the order asked.
    worker.join();
  }
}

void ScriptedServicesPlatform::LogEvent(std::string_view name, const Params&) {
  std::lock_guard lock(mutex_);
  events_.emplace_back(name);
}

void ScriptedServicesPlatform::OnTokenReceived(TokenHandler handler) {
  std::lock_guard lock(mutex_);
  onToken_ = std::move(handler);
}

void ScriptedServicesPlatform::OnMessageReceived(MessageHandler handler) {
  std::lock_guard lock(mutex_);
  onMessage_ = std::move(handler);
}

bool ScriptedServicesPlatform::RaiseToken(const std::string& token) {
  std::lock_guard lock(mutex_);
  if (!onToken_) return false;
  // The task holds its own copy of the handler, so replacing onToken_ before the next frame does
  // not redirect this token.
  engine_.Post([h = onToken_, token] { h(token); });
  return true;
}

bool ScriptedServicesPlatform::RaiseMessage(const PushMessage& message) {
  std::lock_guard lock(mutex_);
  if (!onMessage_) return false;
  engine_.Post([h = onMessage_, message] { h(message); });
  return true;
}

std::vector<std::string> ScriptedServicesPlatform::events() {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::thread::id> ScriptedServicesPlatform::checkThreads() {
  std::lock_guard lock(mutex_);
  return checkThreads_;
}

}  // namespace ml
