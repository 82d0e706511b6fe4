// The local advert service: loads answered on its worker, failures by fill rate and by
// unknown ad unit, and the overlay played with taps: watched to the end, or closed early. The
// worker is a thread on the desktop and main-loop work on the web; both are played here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/services/RewardedAdLocalService.h"
#include "platform/services/RewardedAdOverlay.h"
#include "support/GameHarness.h"

namespace {

using ml::RewardedAdLocalService;

RewardedAdLocalService::Config Fast(double fillRate = 1.0,
                                    ml::ServiceWork work = ml::ServiceWork::Thread) {
  RewardedAdLocalService::Config c;
  c.work = work;
  c.loadSeconds = 0.02f;
  c.videoSeconds = 1.0f;
  c.fillRate = fillRate;
  c.adUnits = {"local/rewarded/coin"};
  c.seed = 7;
  return c;
}

// What the handlers heard, and on which thread.
struct Events {
  std::vector<std::string> heard;
  std::vector<std::thread::id> threads;

  void Attach(ml::RewardedAd& ad) {
    ad.OnAdLoaded([this] { Note("loaded"); });
    ad.OnAdFailedToLoad([this](const std::string& why) { Note("failed: " + why); });
    ad.OnUserEarnedReward([this](const ml::AdReward& r) {
      Note("earned " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    });
    ad.OnAdClosed([this] { Note("closed"); });
  }
  void Note(std::string what) {
    heard.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  }
};

struct LoadCase {
  const char* name;  // of the test case
  const char* unit;
  double fillRate;
  const char* expected;
  bool errorLine;  // a set-up mistake, not bad luck
};

const char* WorkName(ml::ServiceWork work) {
  return work == ml::ServiceWork::Thread ? "Thread" : "MainLoop";
}

class LocalLoad : public ::testing::TestWithParam<std::tuple<LoadCase, ml::ServiceWork>> {};

TEST_P(LocalLoad, AnswersOnTheMainThreadAfterTheWorker) {
  const auto& [c, work] = GetParam();
  mltest::GameHarness h({.loadScene = false});
  RewardedAdLocalService service(h.engine(), Fast(c.fillRate, work));
  Events events;
  auto ad = service.CreateRewardedAd(c.unit);
  events.Attach(*ad);
  ad->LoadAd({});
  // Nothing answers inside LoadAd itself: the answer comes through the worker and a frame.
  EXPECT_TRUE(events.heard.empty());
  ASSERT_TRUE(h.StepUntil([&] { return !events.heard.empty(); }));
  EXPECT_EQ(events.heard, std::vector<std::string>{c.expected});
  EXPECT_EQ(events.threads.front(), std::this_thread::get_id());
  EXPECT_EQ(ad->IsLoaded(), std::string(c.expected) == "loaded");
  bool anyError = false;
  for (const auto& line : ml::Log::Captured()) anyError |= line.level == ml::Log::Level::Error;
  EXPECT_EQ(anyError, c.errorLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalLoad,
    ::testing::Combine(
        ::testing::Values(LoadCase{"Filled", "local/rewarded/coin", 1.0, "loaded", false},
                          LoadCase{"NoFill", "local/rewarded/coin", 0.0, "failed: no fill", false},
                          LoadCase{"UnknownUnit", "someone-elses/unit", 1.0,
                                   "failed: unknown ad unit", true}),
        ::testing::Values(ml::ServiceWork::Thread, ml::ServiceWork::MainLoop)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + WorkName(std::get<1>(info.param));
    });

// A load waits out its time on the game's clock, however fast the frames run: nothing
// answers before `loadSeconds` of the frames' time have passed, and a service that goes
// meanwhile never answers.
class LocalLoadWork : public ::testing::TestWithParam<ml::ServiceWork> {};

TEST_P(LocalLoadWork, WaitsItsTimeAndStopsWithTheService) {
  mltest::GameHarness h({.loadScene = false});
  auto config = Fast(1.0, GetParam());
  config.loadSeconds = 0.3f;
  Events events;
  const double start = h.engine().time().realtimeSinceStartup;
  {
    RewardedAdLocalService service(h.engine(), config);
    auto ad = service.CreateRewardedAd("local/rewarded/coin");
    events.Attach(*ad);
    ad->LoadAd({});
    ASSERT_TRUE(h.StepUntil([&] { return !events.heard.empty(); }));
    EXPECT_GE(h.engine().time().realtimeSinceStartup - start, 0.3);
    EXPECT_EQ(events.heard, std::vector<std::string>{"loaded"});

    events.heard.clear();
    auto second = service.CreateRewardedAd("local/rewarded/coin");
    events.Attach(*second);
    second->LoadAd({});
    h.Step();
  }
  // The service went with a load on its way: later frames run nothing of it.
  h.StepSeconds(0.5f);
  EXPECT_TRUE(events.heard.empty());
}

INSTANTIATE_TEST_SUITE_P(Work, LocalLoadWork,
                         ::testing::Values(ml::ServiceWork::Thread, ml::ServiceWork::MainLoop),
                         [](const auto& info) { return std::string(WorkName(info.param)); });

TEST(LocalShow, NotLoadedShowsNothing) {
  mltest::GameHarness h({.loadScene = false});
  RewardedAdLocalService service(h.engine(), Fast(0.0));
  auto ad = service.CreateRewardedAd("local/rewarded/coin");
  ad->Show();
  EXPECT_EQ(service.overlay(), nullptr);
  ad->LoadAd({});
  ASSERT_TRUE(h.StepUntil([&] {
    return ml::Log::Contains("Rewarded video local/rewarded/coin did not load: no fill",
                             ml::Log::Level::Info);
  }));
  ad->Show();
  EXPECT_EQ(service.overlay(), nullptr);
  EXPECT_TRUE(h.Logged("Rewarded video local/rewarded/coin is not loaded; nothing is shown",
                       ml::Log::Level::Error));
}

// Loads a video and opens it; the game's time stands still under the overlay.
std::unique_ptr<ml::RewardedAd> OpenVideo(mltest::GameHarness& h, RewardedAdLocalService& service,
                                          Events& events) {
  auto ad = service.CreateRewardedAd("local/rewarded/coin");
  events.Attach(*ad);
  ad->LoadAd({});
  EXPECT_TRUE(h.StepUntil([&] { return ad->IsLoaded(); }));
  events.heard.clear();
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
  h.Step();
  EXPECT_NE(h.Find("RewardedAdOverlay"), nullptr);
  EXPECT_EQ(h.engine().time().timeScale, 0.0f);
  return ad;
}

class LocalShowWork : public ::testing::TestWithParam<ml::ServiceWork> {};

TEST_P(LocalShowWork, WatchedToTheEndThenClosedWithATap) {
  mltest::GameHarness h({.loadScene = false});
  RewardedAdLocalService service(h.engine(), Fast(1.0, GetParam()));
  Events events;
  auto ad = OpenVideo(h, service, events);
  // The game lets go of a shown video (it loads a new one); its events still come.
  ad.reset();

  h.StepSeconds(0.5f);
  EXPECT_TRUE(events.heard.empty());
  // A tap on the picture is not a close.
  h.TapObject("RewardedAdOverlay/Picture");
  ASSERT_TRUE(h.StepUntil([&] { return !events.heard.empty(); }));
  EXPECT_EQ(events.heard, std::vector<std::string>{"earned coins 20"});
  EXPECT_NE(h.Find("RewardedAdOverlay"), nullptr);
  if (std::getenv("ML_TEST_SCREENSHOTS")) h.SaveCapture("rewarded-ad-overlay-watched.png");

  ASSERT_TRUE(h.TapObject("RewardedAdOverlay/Close"));
  ASSERT_TRUE(h.StepUntil([&] { return events.heard.size() == 2; }));
  EXPECT_EQ(events.heard.back(), "closed");
  for (auto id : events.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(h.Find("RewardedAdOverlay"), nullptr);
  EXPECT_EQ(h.engine().time().timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Work, LocalShowWork,
                         ::testing::Values(ml::ServiceWork::Thread, ml::ServiceWork::MainLoop),
                         [](const auto& info) { return std::string(WorkName(info.param)); });

TEST(LocalShow, ClosedEarlyRaisesOnlyClosed) {
  mltest::GameHarness h({.loadScene = false});
  RewardedAdLocalService service(h.engine(), Fast());
  Events events;
  auto ad = OpenVideo(h, service, events);
  h.StepSeconds(0.3f);
  if (std::getenv("ML_TEST_SCREENSHOTS")) h.SaveCapture("rewarded-ad-overlay.png");
  ASSERT_TRUE(h.TapObject("RewardedAdOverlay/Close"));
  ASSERT_TRUE(h.StepUntil([&] { return !events.heard.empty(); }));
  // Long past the end of the video: the reward never comes.
  h.StepSeconds(1.5f);
  EXPECT_EQ(events.heard, std::vector<std::string>{"closed"});
  EXPECT_EQ(h.Find("RewardedAdOverlay"), nullptr);
  EXPECT_EQ(h.engine().time().timeScale, 1.0f);
}

}  // namespace

namespace {

TEST(LocalConfig, ReadsSettingsAndRefusesValuesOutOfRange) {
  mltest::GameHarness h({.loadScene = false});
  {
    std::ofstream f(h.dataDir() / "settings.json");
    f << R"({"ads": {"fillRate": 3, "loadSeconds": -1, "videoSeconds": 2.5}})";
  }
  ml::Settings::Reload();
  RewardedAdLocalService::Config c =
      RewardedAdLocalService::ConfigFromSettings({"game/coin", "", "game/skip"});
  ml::Settings::Reload();
  EXPECT_EQ(c.fillRate, 1.0);
  EXPECT_EQ(c.loadSeconds, 1.5f);
  EXPECT_EQ(c.videoSeconds, 2.5f);
  // The ad units are the caller's, not settings keys of the service's own.
  EXPECT_EQ(c.adUnits, (std::vector<std::string>{"game/coin", "game/skip"}));
  EXPECT_TRUE(h.Logged("settings.json: ads.fillRate must be between 0 and 1, not 3; using 1",
                       ml::Log::Level::Error));
  EXPECT_TRUE(
      h.Logged("settings.json: ads.loadSeconds must be between 0 and 600 seconds, not -1; "
               "using 1.5",
               ml::Log::Level::Error));
}

}  // namespace
