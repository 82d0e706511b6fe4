#pragma once
// LateAudioDevice: a sound device opened on a worker thread, so that the game's first frame
// never waits for it (opening can take a tenth of a second on a machine without sound
// hardware, while the sound library gives up on it and falls back to a silent driver).
//
// Until the device is up:
//   LoadClip      names the clip at once; it is decoded as soon as the device is up (a file
//                 that cannot be decoded then logs "Cannot load the sound <path>: <why>")
//   Play          is dropped (returns 0): a short sound that came late would be out of step
//   PlayMusic     is kept, with its volume and loop, and the music starts when the device
//                 is up; StopMusic and SetMusicVolume change what is kept
// When the device cannot be opened at all, `report` hears why and the game stays silent.
// Once up, every call goes straight to the device. All calls come from the main thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace ml {

class LateAudioDevice final : public AudioDevice {
 public:
  // Runs on the worker: the device, or nullptr; `why` says what went wrong or was stood in
  // for (empty when all is well).
  using Opener = std::function<std::unique_ptr<AudioDevice>(std::string& why)>;
  // Runs on the worker once the device is open (or not) when `why` is not empty.
  using Reporter = std::function<void(const std::string& why)>;

  // The thread the opening runs on: runs `work` on a new thread and gives back what joins
  // it (one that cannot start a thread runs `work` itself and gives back nothing). By
  // default a std::thread; a backend may give its own library's threads.
  using Thread = std::function<void()>;  // joins
  using Spawner = std::function<Thread(std::function<void()> work)>;

  LateAudioDevice(Opener open, Reporter report, Spawner spawn = {});
  // Waits for a device still opening (it cannot be stopped half-way).
  ~LateAudioDevice() override;

  // Whether the device is still being opened.
  bool opening() const { return state_.load(std::memory_order_acquire) == State::Opening; }
  // Waits until it is not (for tests and tools).
  void WaitUntilOpen();

  ClipId LoadClip(const std::string& path, std::string& error) override;
  float ClipLength(ClipId clip) const override;
  VoiceId Play(ClipId clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  bool PlayMusic(const std::string& path, float volume, bool loop, std::string& error) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  bool IsMusicPlaying() const override;
  void LeaveOpenAtExit() override;

 private:
  enum class State { Opening, Open, Silent };
  struct Music {
    std::string path;
    float volume = 1.0f;
    bool loop = false;
  };

  void Run(Opener open, Reporter report);
  // The device when it is open, else nullptr.
  AudioDevice* Live() const {
    return state_.load(std::memory_order_acquire) == State::Open ? device_.get() : nullptr;
  }
  ClipId Inner(ClipId clip) const;

  std::atomic<State> state_{State::Opening};
  std::unique_ptr<AudioDevice> device_;  // written by the worker before the state turns Open
  mutable std::mutex mutex_;             // guards the two below while opening
  std::vector<std::string> pending_;     // clips named while opening: clip id i + 1 is [i]
  std::optional<Music> music_;           // the music asked for while opening
  std::vector<ClipId> inner_;            // the device's id of each of our clips (0: none)
  Thread join_;                          // joins the worker; empty once joined
};

}  // namespace ml
