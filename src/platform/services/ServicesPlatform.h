#pragma once
// ServicesPlatform: the outside services of the app shell (push messaging, analytics and
// crash reports) behind one start-up check, as a phone's services platform has them.
//
//   CheckDependenciesAsync(done)   checks that the services can run; `done(status)` runs on
//                                  the platform's worker, never inside the call, and may
//                                  only call the services and log (it touches no game state)
//   ArmCrashReports()              arms crash reports for this run, on the calling thread
//                                  (the main thread, first of all the services: nothing it
//                                  does can block)
//   DefaultInstance()              the default app instance: fetching it brings crash
//                                  reporting up (arming it, if not armed yet, and mentioning
//                                  the reports of earlier runs)
//   analytics(), messaging()       the services themselves (Analytics.h, Push.h)
//   earlierCrashReports()          how many reports of earlier runs crash reporting found
//                                  (and mentioned) as it came up; 0 until then
//
// Implementations: LocalServicesPlatform below (a desktop with no network: its files go to
// the data folder) and ScriptedServicesPlatform (tests). The engine holds the one in use in
// its ServicesSystem, which Boot adds with a local platform.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Push.h"
#include "platform/services/ServiceWork.h"

namespace ml {

enum class DependencyStatus {
  Available,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableOther
};
std::string_view DependencyStatusName(DependencyStatus status);

class ServicesPlatform {
 public:
  using CheckDone = std::function<void(DependencyStatus)>;
  virtual ~ServicesPlatform() = default;
  virtual void CheckDependenciesAsync(CheckDone done) = 0;
  virtual void ArmCrashReports() {}
  virtual void DefaultInstance() = 0;
  virtual Analytics& analytics() = 0;
  virtual PushMessaging& messaging() = 0;
  virtual int earlierCrashReports() { return 0; }
};

// The desktop's services. The check runs on the platform's worker: the services are
// available when the data folder can be written (analytics and crash reports live there),
// and "UnavailablePermission" otherwise. Bringing crash reporting up mentions the reports
// of earlier runs (once each) and arms the handler for this one. The worker is a thread, or
// main-loop work (the start of the next frame) where the build has no threads; either way
// the platform finishes the checks asked of it before it goes.
class LocalServicesPlatform final : public ServicesPlatform {
 public:
  // `dataFolder` empty: the game's data folder (Paths::PersistentDataPath) when used.
  LocalServicesPlatform(Engine& engine, std::filesystem::path dataFolder = {},
                        ServiceWork work = kDefaultServiceWork);
  ~LocalServicesPlatform() override;

  void CheckDependenciesAsync(CheckDone done) override;
  void ArmCrashReports() override;
  void DefaultInstance() override;
  Analytics& analytics() override;
  PushMessaging& messaging() override { return push_; }
  LocalPushMessaging& push() { return push_; }
  int earlierCrashReports() override { return earlierCrashes_.load(); }

 private:
  std::filesystem::path Folder();
  void Run();
  void RunWaiting();  // main-loop work: the checks asked for so far

  Engine& engine_;
  const ServiceWork work_;
  // Main-loop work: the frame's task finds the platform through this, and not once it is gone.
  std::shared_ptr<LocalServicesPlatform*> self_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::thread worker_;  // started with the first check, when the worker is a thread
  std::filesystem::path folder_;
  std::unique_ptr<LocalAnalytics> analytics_;
  bool crashReportsArmed_ = false;
  bool crashReportsUp_ = false;
  std::atomic<int> earlierCrashes_{0};
  LocalPushMessaging push_;
};

// The engine's services platform (one per engine). Use() swaps in another one, before the
// scene that starts the services opens (tests); the old one finishes its work first.
class ServicesSystem final : public EngineSystem {
 public:
  explicit ServicesSystem(std::shared_ptr<ServicesPlatform> platform)
      : platform_(std::move(platform)) {}
  ServicesPlatform& platform() { return *platform_; }
  void Use(std::shared_ptr<ServicesPlatform> platform) { platform_ = std::move(platform); }

 private:
  std::shared_ptr<ServicesPlatform> platform_;
};

}  // namespace ml
