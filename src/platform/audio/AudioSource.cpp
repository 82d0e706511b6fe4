/*
 * Loads sounds by asset path and plays them on a device voice or on the single music stream.
 * AudioClip::Load and Stream ask the engine's AudioSystem, which keeps each clip for reuse, and an
 * AudioSource then plays the clip at its own volume times the mix level. The system's musicOwner
 * says which source holds the stream; a source stops or adjusts the music only while it is that
 * owner. Without a system or device, Play makes no sound and reports the silence.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/AtomicFile.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/audio/AudioSystem.h"

namespace ml {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device, const std::string& why)
    : device_(std::move(device)) {
  // A given reason is reported even when a device was passed in.
  if (!device_ || !why.empty()) ReportSilent(why);
}

// The clips go before the device that loaded them.
AudioSystem::~AudioSystem() {
  clips_.clear();
  streams_.clear();
}

void AudioSystem::SetMix(float musicLevel, float soundLevel) {
  musicLevel_ = std::clamp(musicLevel, 0.0f, 1.0f);
  soundLevel_ = std::clamp(soundLevel, 0.0f, 1.0f);
}

void AudioSystem::LeaveOpenAtExit() {
  if (device_) device_->LeaveOpenAtExit();
}

void AudioSystem::ReportSilent(const std::string& why) {
  // The flag is static, so the whole process logs this once, with the first reason given, however
  // many systems or sources report silence.
  static std::once_flag once;
  std::call_once(once, [&] {
    Log::Info("No sound device: playing silently ({})", why.empty() ? "none installed" : why);
  });
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(const std::string& assetPath) {
  if (auto it = clips_.find(assetPath); it != clips_.end()) return it->second;
  std::string full = Paths::Asset(assetPath).string();
  AudioDevice::ClipId id = 0;
  float length = 0.0f;
  if (device_) {
    std::string error;
    id = device_->LoadClip(full, error);
    if (id)
      length = device_->ClipLength(id);
    else
      Log::Error("Cannot load the sound {}: {}", full, error);
  }
  auto clip = std::make_shared<const AudioClip>(assetPath, full, id, length);
  // A failed load is kept too, so a bad file is logged once and not read again on later requests.
  clips_[assetPath] = clip;
  return clip;
}

std::shared_ptr<const AudioClip> AudioSystem::StreamClip(const std::string& assetPath) {
  if (auto it = streams_.find(assetPath); it != streams_.end()) return it->second;
  std::string full = Paths::Asset(assetPath).string();
  std::string error;
  bool ok = IsReadableRegularFile(full, error);
  if (!ok) Log::Error("Cannot load the sound {}: {}", full, error);
  // Id and length stay 0 because nothing is decoded; `ok` becomes the streamed flag, and that
  // alone makes loaded() true for such a clip.
  auto clip = std::make_shared<const AudioClip>(assetPath, full, 0, 0.0f, ok);
  streams_[assetPath] = clip;
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Stream(const std::string& assetPath) {
  AudioSystem* audio = Engine::Exists() ? Engine::Get().Get<AudioSystem>() : nullptr;
  if (audio) return audio->StreamClip(assetPath);
  // With no system the file is not checked, and the clip reports itself as not loaded.
  return std::make_shared<const AudioClip>(assetPath, Paths::Asset(assetPath).string(), 0, 0.0f);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& assetPath) {
  AudioSystem* audio = Engine::Exists() ? Engine::Get().Get<AudioSystem>() : nullptr;
  if (audio) return audio->Clip(assetPath);
  // No sound at all: a clip that keeps its name and plays nothing.
  return std::make_shared<const AudioClip>(assetPath, Paths::Asset(assetPath).string(), 0, 0.0f);
}

namespace {

// The sound device of the engine `source` lives in, or nullptr.
AudioSystem* AudioOf(const Component& source) {
  return source.engine().Get<AudioSystem>();
}

}  // namespace

// A volume of 0.8 on a music source with the music level at 0.5 gives 0.4. Without an audio system
// the level counts as 1.
float AudioSource::EffectiveVolume() const {
  if (mute) return 0.0f;
  const AudioSystem* s = AudioOf(*this);
  const float level = !s ? 1.0f : music ? s->musicLevel() : s->soundLevel();
  return std::clamp(volume, 0.0f, 1.0f) * level;
}

void AudioSource::Play() {
  if (!clip) {
    Log::Error("The sound of {} has no clip to play", gameObject().name);
    return;
  }
  // Counted before the device check, so plays add up even when there is no sound.
  ++plays_;
  AudioSystem* s = AudioOf(*this);
  if (!s || !s->device()) {
    AudioSystem::ReportSilent({});
    return;
  }
  // Ends this source's earlier sound first, so it does not lose track of a voice that is still
  // playing.
  Stop();
  appliedVolume_ = EffectiveVolume();
  if (music) {
    std::string error;
    if (!s->device()->PlayMusic(clip->fullPath(), appliedVolume_, loop, error)) {
      Log::Error("Cannot play the music {}: {}", clip->fullPath(), error);
      return;
    }
    // The previous owner's playingMusic_ stays true, but its Stop and isPlaying compare the owner
    // as well, so it can neither end this music nor claim it as its own.
    s->musicOwner = this;
    playingMusic_ = true;
    return;
  }
  if (clip->loaded()) voice_ = s->device()->Play(clip->id(), appliedVolume_, loop);
}

void AudioSource::Stop() {
  AudioSystem* s = AudioOf(*this);
  if (!s || !s->device()) return;
  if (voice_) s->device()->Stop(voice_);
  voice_ = 0;
  // If another source has taken the stream since, only this source's own flag is cleared and the
  // music plays on.
  if (playingMusic_ && s->musicOwner == this) {
    s->device()->StopMusic();
    s->musicOwner = nullptr;
  }
  playingMusic_ = false;
}

bool AudioSource::isPlaying() const {
  AudioSystem* s = AudioOf(*this);
  if (!s || !s->device()) return false;
  if (playingMusic_) return s->musicOwner == this && s->device()->IsMusicPlaying();
  return voice_ && s->device()->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnShow) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

// Carries changes of volume, mute or mix level into a sound that is already playing. Muting sets
// the volume to 0 without stopping, so the sound runs on and is heard again from its current place
// after unmuting.
void AudioSource::Update() {
  AudioSystem* s = AudioOf(*this);
  float v = EffectiveVolume();
  // Comparing with the last volume sent spares the device a call in frames where nothing changed.
  if (!s || !s->device() || v == appliedVolume_) return;
  appliedVolume_ = v;
  if (playingMusic_ && s->musicOwner == this)
    s->device()->SetMusicVolume(v);
  else if (voice_)
    s->device()->SetVolume(voice_, v);
}

}  // namespace ml
