/*
 * Checks on a background queue that the data folder can be written, and brings up crash reporting
 * and analytics in that folder. CheckDependenciesAsync queues a job; Run drains the queue on a
 * worker thread, RunWaiting drains it on the main loop, and the destructor waits until it is
 * empty. One mutex guards the queue, the folder and the once-only flags, and is released while a
 * job runs.
 */
#include "platform/services/ServicesPlatform.h"

#include <system_error>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/posix/System.h"
#include "platform/services/CrashReporter.h"

namespace fs = std::filesystem;

namespace ml {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableOther:
      break;
  }
  return "UnavailableOther";
}

LocalServicesPlatform::LocalServicesPlatform(Engine& engine, fs::path dataFolder, ServiceWork work)
    : engine_(engine),
      work_(work),
      self_(std::make_shared<LocalServicesPlatform*>(this)),
      folder_(std::move(dataFolder)),
      push_(engine) {}

// Dropping self_ first turns frame tasks still posted into no-ops, so the jobs left are run here
// instead. In thread mode the worker empties the queue before it heeds stop_, and the join waits
// for that.
LocalServicesPlatform::~LocalServicesPlatform() {
  self_.reset();
  if (work_ == ServiceWork::MainLoop) RunWaiting();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

fs::path LocalServicesPlatform::Folder() {
  std::lock_guard lock(mutex_);
  if (folder_.empty()) folder_ = Paths::PersistentDataPath();
  return folder_;
}

void LocalServicesPlatform::CheckDependenciesAsync(CheckDone done) {
  // Folder() locks mutex_ itself, and one thread cannot lock a std::mutex twice, so this stays
  // ahead of the lock below.
  const fs::path folder = Folder();
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    jobs_.push_back([folder, done = std::move(done)] {
      std::error_code ec;
      fs::create_directories(folder, ec);
      const bool writable = !ec && posix::MayWriteInto(folder);
      done(writable ? DependencyStatus::Available : DependencyStatus::UnavailablePermission);
    });
    if (work_ == ServiceWork::Thread && !worker_.joinable())
      worker_ = std::thread([this] { Run(); });
  }
  if (work_ == ServiceWork::MainLoop) {
    engine_.Post([self = std::weak_ptr<LocalServicesPlatform*>(self_)] {
      if (auto platform = self.lock()) (*platform)->RunWaiting();
    });
    return;
  }
  wake_.notify_one();
}

void LocalServicesPlatform::RunWaiting() {
  std::unique_lock lock(mutex_);
  // Three checks asked for in one frame post three tasks: the first runs all three jobs, the
  // others find the queue empty.
  while (!jobs_.empty()) {
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

void LocalServicesPlatform::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with nothing left to finish
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Unlocked so that `done` can call analytics() or DefaultInstance(), which lock mutex_.
    lock.unlock();
    job();
    lock.lock();
  }
}

void LocalServicesPlatform::ArmCrashReports() {
  const fs::path folder = Folder();
  {
    std::lock_guard lock(mutex_);
    if (crashReportsArmed_) return;
    crashReportsArmed_ = true;
  }
  CrashReporter::Arm(folder / CrashReporter::kFolderName);
}

void LocalServicesPlatform::DefaultInstance() {
  const fs::path folder = Folder();
  {
    std::lock_guard lock(mutex_);
    if (crashReportsUp_) return;
    crashReportsUp_ = true;
  }
  const fs::path reports = folder / CrashReporter::kFolderName;
  earlierCrashes_.store(CrashReporter::MentionUnseen(reports));
  // Does nothing when already armed; the separate flags let early arming leave the mention of old
  // reports still to come.
  ArmCrashReports();
}

Analytics& LocalServicesPlatform::analytics() {
  const fs::path folder = Folder();
  std::lock_guard lock(mutex_);
  if (!analytics_) analytics_ = std::make_unique<LocalAnalytics>(folder);
  return *analytics_;
}

}  // namespace ml
