#pragma once
// AudioSource: plays a clip from a scene object.
//
//   Play()        starts the clip from its beginning (a sound still playing restarts)
//   Stop()        stops it
//   hidden, disabled or destroyed: stops
//   shown (or enabled) with playOnShow: plays
//   every frame   volume and mute changes reach a playing sound
// A source with `music` set plays through the one music stream: a music source that plays
// replaces whatever music played before. With no sound device every call is silent.

#include <memory>

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"

namespace ml {

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;  // what Play plays
  float volume = 1.0f;                    // 0 to 1
  bool loop = false;
  bool mute = false;        // silent while set, keeps playing
  bool playOnShow = false;  // plays each time its object is shown
  bool music = false;       // plays through the music stream

  void Play();
  void Stop();
  // A sound is playing now (false without a sound device).
  bool isPlaying() const;
  // How many times it was started (also without a sound device).
  int playCount() const { return plays_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float EffectiveVolume() const;

  AudioDevice::VoiceId voice_ = 0;
  bool playingMusic_ = false;
  float appliedVolume_ = -1.0f;
  int plays_ = 0;
};

}  // namespace ml
