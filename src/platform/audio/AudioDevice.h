#pragma once
// AudioDevice: what the game plays sound through. The SDL backend implements it with
// SDL2_mixer (platform/sdl/SdlAudio.cpp): short clips are decoded into memory and mixed on
// channels; the one music stream is decoded as it plays.

#include <memory>
#include <string>

namespace ml {

class AudioDevice {
 public:
  using ClipId = int;   // 0: none
  using VoiceId = int;  // 0: none

  virtual ~AudioDevice() = default;

  // A WAV or OGG file by full path; 0 with `error` set when it cannot be read.
  virtual ClipId LoadClip(const std::string& path, std::string& error) = 0;
  virtual float ClipLength(ClipId clip) const = 0;  // seconds

  // Starts a clip; 0 when no channel is free. Volume 0 to 1.
  virtual VoiceId Play(ClipId clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;

  // The music stream: one at a time; a new one replaces the old.
  virtual bool PlayMusic(const std::string& path, float volume, bool loop, std::string& error) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual bool IsMusicPlaying() const = 0;

  // The process ends next: stop every sound now, and leave closing the device to the
  // system instead of waiting for the sound thread to finish.
  virtual void LeaveOpenAtExit() {}
};

}  // namespace ml
