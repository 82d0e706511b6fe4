// The local services platform's start-up check on its two kinds of worker: a thread (the
// desktop) and main-loop work (the web page, which has no threads). Either way the check
// answers after the call, from the data folder's state, and a platform that goes first
// finishes the checks asked of it.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

#include "platform/services/ServicesPlatform.h"
#include "support/GameHarness.h"

namespace {

using ml::DependencyStatus;
using ml::ServiceWork;

const char* WorkName(ServiceWork work) {
  return work == ServiceWork::Thread ? "Thread" : "MainLoop";
}

class ServicesCheck : public ::testing::TestWithParam<std::tuple<ServiceWork, bool>> {};

TEST_P(ServicesCheck, AnswersAfterTheCallFromTheFolder) {
  const auto [work, writable] = GetParam();
  mltest::GameHarness h({.loadScene = false});
  mltest::TempDir dir;
  // A folder that cannot be made, even by root: a file stands where its parent would be.
  { std::ofstream(dir.path() / "file") << "not a folder"; }
  const std::filesystem::path folder = dir.path() / (writable ? "data" : "file/data");
  std::atomic<int> answers{0};
  std::atomic<DependencyStatus> status{DependencyStatus::UnavailableOther};
  std::atomic<std::thread::id> on{};
  ml::LocalServicesPlatform platform(h.engine(), folder, work);
  platform.CheckDependenciesAsync([&](DependencyStatus s) {
    status = s;
    on = std::this_thread::get_id();
    ++answers;
  });
  if (work == ServiceWork::MainLoop) {
    EXPECT_EQ(answers.load(), 0) << "answered inside the call";
  }
  ASSERT_TRUE(h.StepUntilTheWorkerAnswers([&] { return answers.load() == 1; }));
  EXPECT_EQ(status.load(),
            writable ? DependencyStatus::Available : DependencyStatus::UnavailablePermission);
  // Main-loop work runs on the game's own thread, a thread worker never does.
  EXPECT_EQ(on.load() == std::this_thread::get_id(), work == ServiceWork::MainLoop);
  h.Step(5);
  EXPECT_EQ(answers.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Work, ServicesCheck,
                         ::testing::Combine(::testing::Values(ServiceWork::Thread,
                                                              ServiceWork::MainLoop),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(WorkName(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) ? "Writable" : "ReadOnly");
                         });

class ServicesGoing : public ::testing::TestWithParam<ServiceWork> {};

// A platform swapped out before the frame that would run its check still answers it, once,
// and the frames after it do not reach the platform that is gone.
TEST_P(ServicesGoing, FinishesItsChecksFirst) {
  mltest::GameHarness h({.loadScene = false});
  mltest::TempDir dir;
  int answers = 0;
  {
    ml::LocalServicesPlatform platform(h.engine(), dir.path(), GetParam());
    platform.CheckDependenciesAsync([&](DependencyStatus) { ++answers; });
    platform.CheckDependenciesAsync([&](DependencyStatus) { ++answers; });
  }
  EXPECT_EQ(answers, 2);
  h.Step(3);
  EXPECT_EQ(answers, 2);
}

INSTANTIATE_TEST_SUITE_P(Work, ServicesGoing,
                         ::testing::Values(ServiceWork::Thread, ServiceWork::MainLoop),
                         [](const auto& info) { return std::string(WorkName(info.param)); });

}  // namespace
