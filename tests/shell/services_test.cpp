// The outside services as the start scene brings them up: the dependency checks finish on
// worker threads, the push token stays out of the log, a crash leaves a report that the next
// start mentions once, and files that cannot be written are logged once while the game goes on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "gameplay/LevelFixture.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/ServicesPlatform.h"
#include "platform/services/ServicesPlatformScripted.h"
#include "rules/LevelNumbers.h"

namespace {

namespace fs = std::filesystem;
using ml::DependencyStatus;
using mltest::GameHarness;

bool LogHas(std::string_view part) {
  for (const ml::Log::Line& line : ml::Log::Captured())
    if (line.text.find(part) != std::string::npos) return true;
  return false;
}

int LinesWith(std::string_view part) {
  int n = 0;
  for (const ml::Log::Line& line : ml::Log::Captured())
    n += line.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// The start scene over a scripted services platform.
struct Scripted {
  GameHarness h{mltest::HarnessOptions{.loadScene = false}};
  std::shared_ptr<ml::ScriptedServicesPlatform> services =
      std::make_shared<ml::ScriptedServicesPlatform>(h.engine());
  Scripted() {
    h.engine().Get<ml::ServicesSystem>()->Use(services);
    h.engine().LoadSceneNow(rules::kStartBuildIndex);
    h.Step();
  }
};

TEST(Services, ChecksFinishOnWorkerThreadsAndSubscribeWhateverTheStatus) {
  struct Case {
    DependencyStatus status;
    int fetches;        // default app instance (crash reporting up)
    const char* error;  // or nullptr
  };
  const Case cases[] = {
      {DependencyStatus::Available, 1, nullptr},
      {DependencyStatus::UnavailablePermission, 0,
       "Could not resolve all of the services' dependencies: UnavailablePermission"},
  };
  for (const Case& c : cases) {
    Scripted s;
    ASSERT_EQ(s.services->checksStarted, 2) << "one check for messaging, one for crash reports";
    EXPECT_FALSE(s.services->analyticsEnabled) << "nothing before the check is done";
    s.services->FinishChecks(c.status);
    for (std::thread::id id : s.services->checkThreads()) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(s.services->analyticsEnabled);
    EXPECT_EQ(s.services->defaultInstanceFetches, c.fetches);
    if (c.error) {
      EXPECT_TRUE(GameHarness::Logged(c.error, ml::Log::Level::Error));
    }

    ASSERT_TRUE(s.services->RaiseToken("tok-5ecret-value"));
    ASSERT_TRUE(s.services->RaiseMessage({.from = "news\nforged line", .text = "hi"}));
    s.h.Step();
    EXPECT_TRUE(GameHarness::Logged("Received a registration token"));
    EXPECT_FALSE(LogHas("5ecret")) << "the token stays out of the log";
    EXPECT_TRUE(GameHarness::Logged("Received a new message from: news?forged line"));
  }
}

TEST(Services, AnalyticsEventsAreOneLineEach) {
  const std::string line =
      ml::LocalAnalytics::EventLine("level won!", {{"level", "12"}, {"note\nx", "two\nlines\r"}});
  EXPECT_EQ(line, "level_won_ level=12 note_x=two lines ");
}

// Starts the game at the start scene in `dataDir` and waits for crash reporting to be up.
void StartAndWaitForCrashReports(GameHarness& h) {
  ASSERT_TRUE(h.StepUntilTheWorkerAnswers(
      [&] { return ml::CrashReporter::ReportPath().rfind(h.dataDir().string(), 0) == 0; }));
}

TEST(Services, ACrashLeavesAReportThatTheNextStartMentionsOnce) {
  mltest::TempDir data;
  const fs::path reports = data.path() / ml::CrashReporter::kFolderName;
  EXPECT_DEATH(
      {
        GameHarness h(
            mltest::HarnessOptions{.buildIndex = rules::kStartBuildIndex, .dataDir = data.path()});
        StartAndWaitForCrashReports(h);
        std::raise(SIGSEGV);
      },
      "");
  ASSERT_EQ(ml::CrashReporter::Unseen(reports).size(), 1u);
  std::ifstream in(ml::CrashReporter::Unseen(reports).front());
  std::stringstream report;
  report << in.rdbuf();
  EXPECT_NE(report.str().find("signal: 11 SIGSEGV"), std::string::npos) << report.str();

  constexpr const char* kMention = "The game closed unexpectedly last time";
  {
    GameHarness h(
        mltest::HarnessOptions{.buildIndex = rules::kStartBuildIndex, .dataDir = data.path()});
    StartAndWaitForCrashReports(h);
    EXPECT_EQ(LinesWith(kMention), 1);
    h.Step();
    EXPECT_TRUE(h.Shown("CrashNotice")) << "the player is told too";
  }
  EXPECT_TRUE(ml::CrashReporter::Unseen(reports).empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(reports), fs::directory_iterator()), 1)
      << "the report is kept, marked seen";
  {
    GameHarness h(
        mltest::HarnessOptions{.buildIndex = rules::kStartBuildIndex, .dataDir = data.path()});
    StartAndWaitForCrashReports(h);
    h.Step();
    EXPECT_EQ(LinesWith(kMention), 0) << "said once only";
    EXPECT_FALSE(h.Shown("CrashNotice"));
  }
  ml::CrashReporter::Disarm();
}

TEST(Services, FilesThatCannotBeWrittenAreLoggedOnceAndTheGameGoesOn) {
  mltest::TempDir data;
  // A folder where the analytics file goes and a file where the reports' folder goes: no
  // write can succeed there, even for the superuser.
  fs::create_directories(data.path() / "analytics.log");
  std::ofstream(data.path() / ml::CrashReporter::kFolderName) << "not a folder";
  GameHarness h(
      mltest::HarnessOptions{.buildIndex = rules::kStartBuildIndex, .dataDir = data.path()});
  ASSERT_TRUE(h.StepUntilTheWorkerAnswers([] {
    return LogHas("Cannot write the analytics file") && LogHas("Cannot write crash reports");
  }));
  auto& analytics = h.engine().Get<ml::ServicesSystem>()->platform().analytics();
  for (int i = 0; i < 3; ++i) analytics.LogEvent("level_won", {{"level", "1"}});
  EXPECT_EQ(LinesWith("Cannot write the analytics file"), 1);
  EXPECT_EQ(LinesWith("Cannot write crash reports"), 1);

  // The start scene moves on to the story as on any first run.
  h.StepSeconds(6.0f);
  EXPECT_EQ(h.engine().activeSceneIndex(), rules::kStoryBuildIndex);
}

TEST(Services, AnalyticsGoToTheDataFolderWithoutThePlayersData) {
  GameHarness h(rules::kStartBuildIndex);
  const fs::path file = h.dataDir() / "analytics.log";
  ASSERT_TRUE(h.StepUntilTheWorkerAnswers([&] { return fs::exists(file); }));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(" session_start\n"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find(h.dataDir().string()), std::string::npos);
}

TEST(Services, CrashReportsAreArmedOnTheMainThreadBeforeAnyCheckFinishes) {
  Scripted s;
  EXPECT_EQ(s.services->pendingChecks(), 2) << "no check has finished";
  EXPECT_EQ(s.services->crashReportArms, 1);
  EXPECT_EQ(s.services->armThread, std::this_thread::get_id());
  s.services->FinishChecks(DependencyStatus::Available);
  EXPECT_EQ(s.services->defaultInstanceFetches, 1);
}

TEST(Services, AFifoWhereTheAnalyticsFileGoesBlocksNothing) {
  mltest::TempDir data;
  const fs::path fifo = data.path() / "analytics.log";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  bool refused = false;
  {
    GameHarness h(
        mltest::HarnessOptions{.buildIndex = rules::kStartBuildIndex, .dataDir = data.path()});
    StartAndWaitForCrashReports(h);
    refused =
        h.StepUntilTheWorkerAnswers([] { return LogHas("analytics.log is not a regular file"); });
    if (!refused) {
      // The services' thread is stuck opening the FIFO: a reader lets it go, so that the game
      // can end and the test can say what went wrong.
      const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      h.StepSeconds(0.5f);
      ::close(reader);
    }
  }
  ml::CrashReporter::Disarm();
  EXPECT_TRUE(refused) << "the analytics file was waited on";
}

TEST(Services, AReportIsMarkedSeenWithoutReplacingAnEarlierOneAndItsNameStaysOnOneLine) {
  mltest::TempDir data;
  const fs::path reports = data.path() / ml::CrashReporter::kFolderName;
  fs::create_directories(reports);
  // A report whose name carries a line of its own, and a copy of that name already seen.
  const std::string name = "crash-1-2\n[error] Game data could not be saved";
  std::ofstream(reports / (name + ".txt")) << "signal: 11 SIGSEGV\n";
  std::ofstream(reports / (name + ".seen.txt")) << "an earlier report\n";
  {
    GameHarness h(
        mltest::HarnessOptions{.buildIndex = rules::kStartBuildIndex, .dataDir = data.path()});
    StartAndWaitForCrashReports(h);
    ASSERT_TRUE(h.StepUntilTheWorkerAnswers(
        [] { return LogHas("The game closed unexpectedly last time"); }));
  }
  ml::CrashReporter::Disarm();
  for (const ml::Log::Line& line : ml::Log::Captured())
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
  EXPECT_TRUE(LogHas("crash-1-2\\x0a[error] Game data could not be saved.txt"));
  const auto read = [](const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  EXPECT_EQ(read(reports / (name + ".seen.txt")), "an earlier report\n");
  EXPECT_EQ(read(reports / (name + ".seen.1.txt")), "signal: 11 SIGSEGV\n");
  EXPECT_TRUE(ml::CrashReporter::Unseen(reports).empty());
}

}  // namespace
