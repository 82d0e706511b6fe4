#include "platform/services/RewardedAdLocalService.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Settings.h"
#include "platform/services/RewardedAdOverlay.h"

namespace ml {

// The worker and what the service's videos share. A job is due at a time of the game's clock
// (Time::realtimeSinceStartup, the unscaled seconds the frames have stepped), so a load takes
// `loadSeconds` of the frames' time, however fast they run; a test steps it. Jobs run in the
// order of their due time (equal times in the order they were scheduled). While any wait, a
// task posted to the engine reads the clock at the start of each frame and has the jobs due
// by then run: on the worker thread, which the frame waits for (its jobs are short), or, as
// main-loop work, right there. A job that has something to tell the game posts it to the
// engine, and the game hears it at the start of the next frame. Only the main thread touches
// `overlay` and schedules jobs.
class RewardedAdLocalService::Core : public std::enable_shared_from_this<Core> {
 public:
  Core(Engine& e, Config c)
      : engine(e), config(std::move(c)), rng_(config.seed ? config.seed : std::random_device{}()) {
    if (config.work == ServiceWork::Thread) thread_ = std::thread([this] { Run(); });
  }
  ~Core() { Stop(); }
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  // Main thread only: `job` runs `seconds` of the game's clock from now.
  void Schedule(float seconds, std::function<void()> job) {
    const double due = engine.time().realtimeSinceStartup + std::max(seconds, 0.0f);
    bool post = false;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      jobs_.emplace(due, std::move(job));
      post = !std::exchange(pumping_, true);
    }
    if (post) PostPump();
  }

  // Raises an event on the worker; `deliver` then runs on the main thread.
  void Raise(std::function<void()> deliver) {
    // Events raised one after the other keep their order, since equal due times run in insertion
    // order: a reward raised before a close is posted before it.
    Schedule(0.0f, [this, d = std::move(deliver)]() mutable { engine.Post(std::move(d)); });
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    jobs_.clear();
  }

  // On the worker only.
  bool Serves(const std::string& unit) const {
    return std::find(config.adUnits.begin(), config.adUnits.end(), unit) != config.adUnits.end();
  }
  // The draw lies in [0, 1), so a rate of 1 fills every time and a rate of 0 never does. The
  // generator has no lock, which holds as long as only worker jobs call this.
  bool Fills() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < config.fillRate; }

  Engine& engine;
  const Config config;
  Ref<RewardedAdOverlay> overlay;

 private:
  // The worker thread: each time a frame hands it the clock, it runs the jobs due by then and
  // says so.
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || handed_; });
      if (stop_) return;
      RunDue(lock, now_);
      handed_ = false;
      ran_.notify_all();
    }
  }

  // With `lock` held: the jobs due by `now`, in order, each run unlocked.
  void RunDue(std::unique_lock<std::mutex>& lock, double now) {
    while (!stop_ && !jobs_.empty() && jobs_.begin()->first <= now) {
      std::function<void()> job = std::move(jobs_.begin()->second);
      jobs_.erase(jobs_.begin());
      lock.unlock();
      job();
      lock.lock();
    }
  }

  // The next frame runs the jobs due by then, and posts itself again while jobs wait. A
  // service stopped meanwhile is not touched.
  void PostPump() {
    engine.Post([weak = weak_from_this()] {
      if (auto core = weak.lock()) core->Pump();
    });
  }
  void Pump() {
    const double now = engine.time().realtimeSinceStartup;
    std::unique_lock lock(mutex_);
    if (config.work == ServiceWork::Thread) {
      now_ = now;
      handed_ = true;
      wake_.notify_all();
      ran_.wait(lock, [this] { return stop_ || !handed_; });
    } else {
      RunDue(lock, now);
    }
    if (stop_ || jobs_.empty()) {
      pumping_ = false;
      return;
    }
    lock.unlock();
    PostPump();
  }

  std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a frame handed it the clock, or stop
  std::condition_variable ran_;   // the frame: the worker ran what was due
  std::multimap<double, std::function<void()>> jobs_;  // by due time on the game's clock
  bool stop_ = false;
  bool pumping_ = false;  // a frame will run the jobs
  bool handed_ = false;   // the worker has jobs due by `now_` to run
  double now_ = 0.0;
  std::mt19937 rng_;
  std::thread thread_;  // the worker, when it is a thread
};

namespace {

// What a video and the events on their way share. Main thread only: the worker never holds it.
struct LocalAdState {
  // LoadAd moves Idle, Failed or Loaded to Loading, and the answer moves that to Loaded or Failed.
  // Show moves Loaded to Shown, which is final.
  enum class Status { Idle, Loading, Loaded, Failed, Shown };

  explicit LocalAdState(std::string unit) : adUnitId(std::move(unit)) {}

  const std::string adUnitId;
  Status status = Status::Idle;
  RewardedAd::Handler loaded;
  RewardedAd::FailHandler failed;
  RewardedAd::RewardHandler earned;
  RewardedAd::Handler closed;
};

class LocalRewardedAd final : public RewardedAd {
 public:
  LocalRewardedAd(std::string adUnitId, std::weak_ptr<RewardedAdLocalService::Core> core)
      : state_(std::make_shared<LocalAdState>(std::move(adUnitId))), core_(std::move(core)) {}

  const std::string& adUnitId() const override { return state_->adUnitId; }
  void OnAdLoaded(Handler h) override { state_->loaded = std::move(h); }
  void OnAdFailedToLoad(FailHandler h) override { state_->failed = std::move(h); }
  void OnUserEarnedReward(RewardHandler h) override { state_->earned = std::move(h); }
  void OnAdClosed(Handler h) override { state_->closed = std::move(h); }
  bool IsLoaded() const override { return state_->status == LocalAdState::Status::Loaded; }

  void LoadAd(const RewardedAdRequest& /*request*/) override {
    using Status = LocalAdState::Status;
    // The locked pointer keeps Core alive until this call returns.
    auto core = core_.lock();
    if (!core) {
      Log::Error("Rewarded video {} cannot load: the advert service has stopped", adUnitId());
      return;
    }
    if (state_->status == Status::Loading) return;
    if (state_->status == Status::Shown) {
      Log::Error("Rewarded video {} was shown already and cannot load again", adUnitId());
      return;
    }
    state_->status = Status::Loading;
    std::weak_ptr<LocalAdState> weak = state_;
    // The job holds a plain pointer because Core owns the job: a shared one in Core's own queue
    // would keep Core alive. It stays valid while the job runs, since Core joins its worker before
    // it goes.
    RewardedAdLocalService::Core* c = core.get();
    // The worker gets a copy of the identifier, never the state: a dropped video is then
    // freed on the main thread, with its handlers.
    c->Schedule(c->config.loadSeconds, [c, weak, unit = adUnitId()] {
      // Empty means loaded. The text is passed to the failure handler, and "no fill" is also
      // compared below, so both places must change together.
      std::string failure;
      if (!c->Serves(unit))
        failure = "unknown ad unit";
      else if (!c->Fills())
        failure = "no fill";
      c->engine.Post([weak, unit, failure] {
        // Locked on the main thread only. If the video was dropped while loading, nothing is left
        // to lock and the answer is ignored.
        auto s = weak.lock();
        if (!s || s->status != Status::Loading) return;
        if (failure.empty()) {
          s->status = Status::Loaded;
          if (s->loaded) s->loaded();
          return;
        }
        s->status = Status::Failed;
        if (failure == "no fill")
          Log::Info("Rewarded video {} did not load: no fill", unit);
        else
          Log::Error(
              "Rewarded video {} did not load: {} (not one of the ad units the game asked "
              "the advert service to serve)",
              unit, failure);
        if (s->failed) s->failed(failure);
      });
    });
  }

  void Show() override {
    auto core = core_.lock();
    if (state_->status != LocalAdState::Status::Loaded) {
      Log::Error("Rewarded video {} is not loaded; nothing is shown", adUnitId());
      return;
    }
    if (!core) {
      Log::Error("Rewarded video {} cannot be shown: the advert service has stopped", adUnitId());
      return;
    }
    // An overlay that is closed but not yet gone does not block the next video.
    if (core->overlay && !core->overlay->closed()) {
      Log::Error("Rewarded video {} is not shown: another video is on screen", adUnitId());
      return;
    }
    state_->status = LocalAdState::Status::Shown;
    RewardedAdOverlay* overlay = RewardedAdOverlay::Open(
        core->engine, adUnitId(), core->config.videoSeconds, core->config.look);
    core->overlay = overlay;
    std::weak_ptr<RewardedAdLocalService::Core> weakCore = core;
    // A strong reference, unlike the one in LoadAd: the overlay's callbacks keep the state and its
    // handlers alive after the game drops the video object.
    std::shared_ptr<LocalAdState> s = state_;
    overlay->onWatched = [weakCore, s] {
      if (auto c = weakCore.lock())
        c->Raise([s, reward = c->config.reward] {
          if (s->earned) s->earned(reward);
        });
    };
    overlay->onClosed = [weakCore, s] {
      if (auto c = weakCore.lock())
        c->Raise([s] {
          if (s->closed) s->closed();
        });
    };
  }

 private:
  std::shared_ptr<LocalAdState> state_;
  std::weak_ptr<RewardedAdLocalService::Core> core_;
};

float ReadSeconds(std::string_view key, float fallback) {
  const double v = Settings::GetNumber(key, fallback);
  // Written as a negated range test so that NaN, which fails every comparison, is refused too. For
  // example, 700 gives the fallback.
  if (!(v >= 0.0 && v <= 600.0)) {
    Log::Error("settings.json: {} must be between 0 and 600 seconds, not {}; using {}", key, v,
               fallback);
    return fallback;
  }
  return static_cast<float>(v);
}

}  // namespace

RewardedAdLocalService::Config RewardedAdLocalService::ConfigFromSettings(
    std::vector<std::string> adUnits) {
  Config c;
  c.loadSeconds = ReadSeconds("ads.loadSeconds", c.loadSeconds);
  c.videoSeconds = ReadSeconds("ads.videoSeconds", c.videoSeconds);
  const double fill = Settings::GetNumber("ads.fillRate", c.fillRate);
  if (fill >= 0.0 && fill <= 1.0)
    c.fillRate = fill;
  else
    Log::Error("settings.json: ads.fillRate must be between 0 and 1, not {}; using {}", fill,
               c.fillRate);
  c.reward.type = Settings::GetString("ads.rewardType", c.reward.type);
  c.reward.amount = Settings::GetNumber("ads.rewardAmount", c.reward.amount);
  for (std::string& unit : adUnits)
    if (!unit.empty()) c.adUnits.push_back(std::move(unit));
  return c;
}

// config_ is declared before core_, so it copies the configuration before the argument is moved
// into Core.
RewardedAdLocalService::RewardedAdLocalService(Engine& engine, Config config)
    : config_(config), core_(std::make_shared<Core>(engine, std::move(config))) {}

RewardedAdLocalService::~RewardedAdLocalService() {
  // The worker stops first, so it posts nothing more while the overlay is taken down.
  core_->Stop();
  if (RewardedAdOverlay* o = core_->overlay.get()) {
    // Clearing the callbacks keeps the overlay from raising events on its way out and releases the
    // video state they hold.
    o->onWatched = nullptr;
    o->onClosed = nullptr;
    core_->engine.Destroy(&o->gameObject());
  }
}

std::unique_ptr<RewardedAd> RewardedAdLocalService::CreateRewardedAd(const std::string& adUnitId) {
  return std::make_unique<LocalRewardedAd>(adUnitId, core_);
}

RewardedAdOverlay* RewardedAdLocalService::overlay() const {
  return core_->overlay.get();
}

}  // namespace ml
