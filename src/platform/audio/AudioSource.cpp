#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace ml {
namespace {

struct AudioState {
  std::unique_ptr<AudioDevice> device;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips;
  Ref<AudioSource> musicOwner;
};
AudioState& State() {
  static AudioState s;
  return s;
}

}  // namespace

void Audio::Install(std::unique_ptr<AudioDevice> device, const std::string& why) {
  AudioState& s = State();
  s.clips.clear();
  s.musicOwner = nullptr;
  s.device = std::move(device);
  if (!s.device) ReportSilent(why);
}

AudioDevice* Audio::device() { return State().device.get(); }

void Audio::ReportSilent(const std::string& why) {
  static std::once_flag once;
  std::call_once(once, [&] {
    Log::Info("No sound device ({}): the game runs silently", why.empty() ? "none installed" : why);
  });
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& assetPath) {
  AudioState& s = State();
  if (auto it = s.clips.find(assetPath); it != s.clips.end()) return it->second;
  std::string full = Paths::Asset(assetPath).string();
  AudioDevice::ClipId id = 0;
  float length = 0.0f;
  if (s.device) {
    std::string error;
    id = s.device->LoadClip(full, error);
    if (id) length = s.device->ClipLength(id);
    else Log::Error("Cannot load the sound {}: {}", full, error);
  }
  auto clip = std::make_shared<const AudioClip>(assetPath, full, id, length);
  s.clips[assetPath] = clip;
  return clip;
}

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
  if (!clip) {
    Log::Error("The sound of {} has no clip to play", gameObject().name);
    return;
  }
  ++plays_;
  AudioState& s = State();
  if (!s.device) {
    Audio::ReportSilent({});
    return;
  }
  Stop();
  appliedVolume_ = EffectiveVolume();
  if (music) {
    std::string error;
    if (!s.device->PlayMusic(clip->fullPath(), appliedVolume_, loop, error)) {
      Log::Error("Cannot play the music {}: {}", clip->fullPath(), error);
      return;
    }
    s.musicOwner = this;
    playingMusic_ = true;
    return;
  }
  if (clip->loaded()) voice_ = s.device->Play(clip->id(), appliedVolume_, loop);
}

void AudioSource::Stop() {
  AudioState& s = State();
  if (!s.device) return;
  if (voice_) s.device->Stop(voice_);
  voice_ = 0;
  if (playingMusic_ && s.musicOwner == this) {
    s.device->StopMusic();
    s.musicOwner = nullptr;
  }
  playingMusic_ = false;
}

bool AudioSource::isPlaying() const {
  AudioState& s = State();
  if (!s.device) return false;
  if (playingMusic_) return s.musicOwner == this && s.device->IsMusicPlaying();
  return voice_ && s.device->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnShow) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  AudioState& s = State();
  float v = EffectiveVolume();
  if (!s.device || v == appliedVolume_) return;
  appliedVolume_ = v;
  if (playingMusic_ && s.musicOwner == this) s.device->SetMusicVolume(v);
  else if (voice_) s.device->SetVolume(voice_, v);
}

}  // namespace ml
