#pragma once
// ScriptedServicesPlatform: the services platform of tests. It keeps what the game asked of
// it, and a dependency check finishes only when the test says so, on a thread of its own as
// the real check would:
//
//   auto services = std::make_shared<ml::ScriptedServicesPlatform>(engine);
//   engine.Get<ml::ServicesSystem>()->Use(services);
//   ... open the scene that starts the services ...
//   services->FinishChecks(ml::DependencyStatus::Available);
//   services->RaiseToken("secret-token");   // reaches the handler at the next frame
//
// Notifications are posted to the engine like the real ones.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/ServicesPlatform.h"

namespace ml {

class ScriptedServicesPlatform final : public ServicesPlatform, Analytics, PushMessaging {
 public:
  explicit ScriptedServicesPlatform(Engine& engine) : engine_(engine) {}

  void CheckDependenciesAsync(CheckDone done) override;
  void ArmCrashReports() override;
  void DefaultInstance() override { ++defaultInstanceFetches; }
  Analytics& analytics() override { return *this; }
  PushMessaging& messaging() override { return *this; }
  int earlierCrashReports() override { return earlierCrashes.load(); }

  // Analytics.
  void SetAnalyticsCollectionEnabled(bool on) override { analyticsEnabled = on; }
  void LogEvent(std::string_view name, const Params& params = {}) override;
  // Push messaging.
  void OnTokenReceived(TokenHandler handler) override;
  void OnMessageReceived(MessageHandler handler) override;

  // Checks started and not finished yet.
  int pendingChecks();
  // Finishes every pending check with `status`, each on a thread of its own (joined here).
  void FinishChecks(DependencyStatus status);
  // Posted to the handler set then; false when there is none.
  bool RaiseToken(const std::string& token);
  bool RaiseMessage(const PushMessage& message);

  std::atomic<int> checksStarted{0};
  std::atomic<int> defaultInstanceFetches{0};
  std::atomic<int> crashReportArms{0};
  // The thread crash reports were armed on (the first time).
  std::thread::id armThread;
  std::atomic<bool> analyticsEnabled{false};
  // What earlierCrashReports answers.
  std::atomic<int> earlierCrashes{0};
  // Event names logged, in order.
  std::vector<std::string> events();
  // The thread each check's `done` ran on.
  std::vector<std::thread::id> checkThreads();

 private:
  Engine& engine_;
  std::mutex mutex_;
  std::vector<CheckDone> pending_;
  std::vector<std::string> events_;
  std::vector<std::thread::id> checkThreads_;
  TokenHandler onToken_;
  MessageHandler onMessage_;
};

}  // namespace ml
