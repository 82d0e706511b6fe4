#pragma once
// The engine's sound: the device the backend handed over (or none), the clips loaded
// through it, and which source owns the one music stream.

#include <map>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace ml {

class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  // nullptr: no sound device, and the game runs silently. `why` says what failed; with no
  // device, or a device that stands in for the one that failed, that is logged once.
  explicit AudioSystem(std::unique_ptr<AudioDevice> device, const std::string& why = {});
  ~AudioSystem() override;

  AudioDevice* device() const { return device_.get(); }
  // A clip by asset path, loaded once through this system's device.
  std::shared_ptr<const AudioClip> Clip(const std::string& assetPath);
  // A streamed clip by asset path (see AudioClip::Stream).
  std::shared_ptr<const AudioClip> StreamClip(const std::string& assetPath);
  // The process ends next: every sound stops, and the device is left for the system to
  // close, so quitting does not wait for the sound thread.
  void LeaveOpenAtExit();
  // The source that plays the music stream now, if any.
  Ref<AudioSource> musicOwner;

  // The mix: every source plays at its own volume times its group's level (0 to 1), the
  // music stream's or the other sounds'. Levels below 1 leave room for sounds that play
  // together, so their sum stays under full scale. Both 1 unless the game sets them.
  void SetMix(float musicLevel, float soundLevel);
  float musicLevel() const { return musicLevel_; }
  float soundLevel() const { return soundLevel_; }

  // Logs, once per process, that the game runs without sound.
  static void ReportSilent(const std::string& why);

 private:
  std::unique_ptr<AudioDevice> device_;
  float musicLevel_ = 1.0f;
  float soundLevel_ = 1.0f;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
  std::map<std::string, std::shared_ptr<const AudioClip>> streams_;
};

}  // namespace ml
