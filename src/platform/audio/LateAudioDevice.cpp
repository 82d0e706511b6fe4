/*
 * Opens the sound device on a worker thread and stands in for it until it is up. While the state
 * is Opening, the calling thread records clips and music under `mutex_`; `Run` takes the same
 * lock, replays them on the new device, then publishes it by storing Open. The state leaves
 * Opening once, to Open or Silent, and stays there, which is why later calls can use `device_`
 * without the lock. Callers hold clip ids of this class's own, each translated through `inner_` to
 * the device's id.
 */
#include "platform/audio/LateAudioDevice.h"

#include <thread>

#include "platform/Log.h"

namespace ml {

LateAudioDevice::LateAudioDevice(Opener open, Reporter report, Spawner spawn) {
  std::function<void()> work = [this, open = std::move(open),
                                report = std::move(report)]() mutable {
    Run(std::move(open), std::move(report));
  };
  if (!spawn) {
    // A std::function must be copyable and a std::thread is not, so the thread sits behind a
    // shared_ptr that the joining closure holds.
    spawn = [](std::function<void()> w) -> Thread {
      auto t = std::make_shared<std::thread>(std::move(w));
      return [t] { t->join(); };
    };
  }
  join_ = spawn(std::move(work));
}

LateAudioDevice::~LateAudioDevice() {
  // The worker uses `this`, so it has to finish before the members go.
  WaitUntilOpen();
}

void LateAudioDevice::WaitUntilOpen() {
  if (join_) {
    // Emptied before the join, so a second call, such as the destructor's after an explicit wait,
    // does nothing.
    Thread join = std::move(join_);
    join_ = nullptr;
    join();
  }
}

void LateAudioDevice::Run(Opener open, Reporter report) {
  std::string why;
  // Opened without the lock, so the main thread can keep queuing clips and music during the slow
  // part.
  std::unique_ptr<AudioDevice> device = open ? open(why) : nullptr;
  if ((!device || !why.empty()) && report) report(why);
  std::lock_guard lock(mutex_);
  if (!device) {
    music_.reset();
    state_.store(State::Silent, std::memory_order_release);
    return;
  }
  // What the game asked for meanwhile. The main thread waits on the lock for these few
  // decodes instead of racing them.
  for (size_t i = 0; i < pending_.size(); ++i) {
    std::string error;
    // `pending_` and `inner_` grew together, so index i is the same clip in both: the clip handed
    // out as id 1 is at index 0. A failed decode leaves 0, which `Play` treats as nothing to play.
    inner_[i] = device->LoadClip(pending_[i], error);
    if (!inner_[i]) Log::Error("Cannot load the sound {}: {}", pending_[i], error);
  }
  pending_.clear();
  if (music_) {
    std::string error;
    if (!device->PlayMusic(music_->path, music_->volume, music_->loop, error))
      Log::Error("Cannot play the music {}: {}", music_->path, error);
    music_.reset();
  }
  // The pointer must be in place before the release store; the acquire load in `Live` then sees a
  // complete device.
  device_ = std::move(device);
  state_.store(State::Open, std::memory_order_release);
}

AudioDevice::ClipId LateAudioDevice::Inner(ClipId clip) const {
  std::lock_guard lock(mutex_);
  // Ids start at 1 so that 0 can mean no clip: id 3 reads `inner_[2]`, and an id out of range
  // gives 0.
  return clip > 0 && static_cast<size_t>(clip) <= inner_.size()
             ? inner_[static_cast<size_t>(clip) - 1]
             : 0;
}

AudioDevice::ClipId LateAudioDevice::LoadClip(const std::string& path, std::string& error) {
  std::unique_lock lock(mutex_);
  switch (state_.load(std::memory_order_acquire)) {
    case State::Opening:
      pending_.push_back(path);  // side by side with inner_ while opening
      inner_.push_back(0);
      return static_cast<ClipId>(inner_.size());
    case State::Silent:
      // Named, so the game can hold it, and plays nothing.
      inner_.push_back(0);
      return static_cast<ClipId>(inner_.size());
    case State::Open:
      break;
  }
  // Decoding runs unlocked, as the state is final by now. A clip that fails takes no id here,
  // unlike one queued while opening.
  lock.unlock();
  ClipId id = device_->LoadClip(path, error);
  if (!id) return 0;
  lock.lock();
  inner_.push_back(id);
  return static_cast<ClipId>(inner_.size());
}

float LateAudioDevice::ClipLength(ClipId clip) const {
  AudioDevice* d = Live();
  ClipId inner = Inner(clip);
  return d && inner ? d->ClipLength(inner) : 0.0f;
}

AudioDevice::VoiceId LateAudioDevice::Play(ClipId clip, float volume, bool loop) {
  AudioDevice* d = Live();
  ClipId inner = d ? Inner(clip) : 0;
  return inner ? d->Play(inner, volume, loop) : 0;
}

void LateAudioDevice::Stop(VoiceId voice) {
  if (AudioDevice* d = Live()) d->Stop(voice);
}

void LateAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (AudioDevice* d = Live()) d->SetVolume(voice, volume);
}

bool LateAudioDevice::IsPlaying(VoiceId voice) const {
  AudioDevice* d = Live();
  return d && d->IsPlaying(voice);
}

bool LateAudioDevice::PlayMusic(const std::string& path, float volume, bool loop,
                                std::string& error) {
  {
    std::lock_guard lock(mutex_);
    State s = state_.load(std::memory_order_acquire);
    if (s == State::Silent) return true;
    if (s == State::Opening) {
      // A later request replaces the kept one, so just the last music asked for starts.
      music_ = Music{path, volume, loop};
      return true;
    }
  }
  return device_->PlayMusic(path, volume, loop, error);
}

void LateAudioDevice::StopMusic() {
  {
    std::lock_guard lock(mutex_);
    if (state_.load(std::memory_order_acquire) != State::Open) {
      music_.reset();
      return;
    }
  }
  device_->StopMusic();
}

void LateAudioDevice::SetMusicVolume(float volume) {
  {
    std::lock_guard lock(mutex_);
    if (state_.load(std::memory_order_acquire) != State::Open) {
      if (music_) music_->volume = volume;
      return;
    }
  }
  device_->SetMusicVolume(volume);
}

bool LateAudioDevice::IsMusicPlaying() const {
  {
    std::lock_guard lock(mutex_);
    // Music that is kept but not yet started counts as playing; in the Silent state nothing is
    // kept, so the answer is false.
    if (state_.load(std::memory_order_acquire) != State::Open) return music_.has_value();
  }
  return device_->IsMusicPlaying();
}

void LateAudioDevice::LeaveOpenAtExit() {
  // Waits first, so that a device still opening is also told.
  WaitUntilOpen();
  if (AudioDevice* d = Live()) d->LeaveOpenAtExit();
}

}  // namespace ml
