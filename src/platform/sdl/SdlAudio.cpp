// AudioDevice over SDL2_mixer: clips are decoded chunks mixed on channels, music streams.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/LateAudioDevice.h"
#include "platform/posix/System.h"
#include "platform/sdl/SdlMedia.h"

namespace ml {
namespace {

// SDL2_mixer, and the thirty-odd libraries its decoders bring (MIDI synthesis, MOD, Opus, a
// sound server's client...), are loaded when the sound is opened, beside the game's first
// frames, not when the program starts. In a page it is linked in.
// The mixer's functions the game calls, each named once here: Mix_<name>.
// clang-format off
#define ML_MIXER_FUNCTIONS(X)                                                          \
  X(OpenAudio) X(Init) X(AllocateChannels) X(HaltChannel) X(HaltMusic) X(FreeChunk)  \
  X(FreeMusic) X(CloseAudio) X(Quit) X(LoadWAV_RW) X(QuerySpec) X(PlayChannelTimed) \
  X(Volume) X(Playing) X(LoadMUS) X(VolumeMusic) X(PlayMusic) X(PlayingMusic)
// clang-format on

struct Mixer {
#define ML_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
  ML_MIXER_FUNCTIONS(ML_MIXER_FIELD)
#undef ML_MIXER_FIELD
};

const Mixer* g_mix = nullptr;

// Loads the mixer once; false, with the reason, when it cannot be had.
bool LoadMixer(std::string& why) {
  static std::string failed;
  static const Mixer* loaded = []() -> const Mixer* {
    static Mixer m;
#ifdef __EMSCRIPTEN__
#define ML_MIXER_LINKED(name) m.name = &::Mix_##name;
    ML_MIXER_FUNCTIONS(ML_MIXER_LINKED)
#undef ML_MIXER_LINKED
#else
    void* lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!lib) {
      failed = SDL_GetError();
      return nullptr;
    }
    // Kept loaded for the life of the process.
    bool all = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
      all = all && fn != nullptr;
    };
#define ML_MIXER_LOOKUP(name) get(m.name, "Mix_" #name);
    ML_MIXER_FUNCTIONS(ML_MIXER_LOOKUP)
#undef ML_MIXER_LOOKUP
    if (!all) {
      failed = "libSDL2_mixer-2.0.so.0 lacks a function the game uses";
      return nullptr;
    }
#endif
    return &m;
  }();
  if (!loaded) why = failed;
  g_mix = loaded;
  return loaded != nullptr;
}

int ToMixVolume(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

bool OpenMixer(std::string& error) {
  if (g_mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice() {
    g_mix->Init(MIX_INIT_OGG);
    g_mix->AllocateChannels(kChannels);
    voices_.assign(kChannels, 0);
  }
  ~SdlAudioDevice() override {
    g_mix->HaltChannel(-1);
    g_mix->HaltMusic();
    for (auto& [id, c] : chunks_) g_mix->FreeChunk(c);
    for (auto& [path, m] : music_) g_mix->FreeMusic(m);
    // Closing waits for SDL's sound thread to finish its buffer (tens of milliseconds);
    // at the end of the process the system closes the device instead.
    if (leaveOpen_) return;
    g_mix->CloseAudio();
    g_mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void LeaveOpenAtExit() override {
    g_mix->HaltChannel(-1);
    g_mix->HaltMusic();
    leaveOpen_ = true;
  }

  ClipId LoadClip(const std::string& path, std::string& error) override {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, error)) return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
      error = SDL_GetError();
      return 0;
    }
    // The file is closed here: SDL_mixer 2.6 leaks it when it cannot read the sound.
    Mix_Chunk* chunk = g_mix->LoadWAV_RW(rw, 0);
    if (!chunk) error = SDL_GetError();
    SDL_RWclose(rw);
    if (!chunk) return 0;
    ClipId id = nextClip_++;
    chunks_[id] = chunk;
    return id;
  }

  float ClipLength(ClipId clip) const override {
    auto it = chunks_.find(clip);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (it == chunks_.end() || !g_mix->QuerySpec(&freq, &format, &channels)) return 0.0f;
    int bytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return bytes > 0 && freq > 0
               ? static_cast<float>(it->second->alen) / static_cast<float>(bytes * freq)
               : 0.0f;
  }

  VoiceId Play(ClipId clip, float volume, bool loop) override {
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) return 0;
    int ch = g_mix->PlayChannelTimed(-1, it->second, loop ? -1 : 0, -1);
    if (ch < 0) {
      // Every channel is busy: make room for more rather than drop the sound.
      int n = g_mix->AllocateChannels(-1);
      g_mix->AllocateChannels(n * 2);
      voices_.resize(static_cast<size_t>(n) * 2, 0);
      ch = g_mix->PlayChannelTimed(-1, it->second, loop ? -1 : 0, -1);
      if (ch < 0) return 0;
    }
    g_mix->Volume(ch, ToMixVolume(volume));
    VoiceId v = nextVoice_++;
    voices_[static_cast<size_t>(ch)] = v;
    return v;
  }

  void Stop(VoiceId voice) override {
    int ch = ChannelOf(voice);
    if (ch >= 0) g_mix->HaltChannel(ch);
  }

  void SetVolume(VoiceId voice, float volume) override {
    int ch = ChannelOf(voice);
    if (ch >= 0) g_mix->Volume(ch, ToMixVolume(volume));
  }

  bool IsPlaying(VoiceId voice) const override {
    int ch = ChannelOf(voice);
    return ch >= 0 && g_mix->Playing(ch) != 0;
  }

  bool PlayMusic(const std::string& path, float volume, bool loop, std::string& error) override {
    Mix_Music* m = nullptr;
    if (auto it = music_.find(path); it != music_.end()) {
      m = it->second;
    } else {
      // Streamed from the file by the sound library, so checked first: never a FIFO.
      if (!IsReadableRegularFile(path, error)) return false;
      m = g_mix->LoadMUS(path.c_str());
      if (!m) {
        error = SDL_GetError();
        return false;
      }
      music_[path] = m;
    }
    g_mix->VolumeMusic(ToMixVolume(volume));
    if (g_mix->PlayMusic(m, loop ? -1 : 1) != 0) {
      error = SDL_GetError();
      return false;
    }
    return true;
  }
  void StopMusic() override { g_mix->HaltMusic(); }
  void SetMusicVolume(float volume) override { g_mix->VolumeMusic(ToMixVolume(volume)); }
  bool IsMusicPlaying() const override { return g_mix->PlayingMusic() != 0; }

 private:
  static constexpr int kChannels = 16;

  int ChannelOf(VoiceId voice) const {
    if (!voice) return -1;
    for (size_t i = 0; i < voices_.size(); ++i)
      if (voices_[i] == voice) return static_cast<int>(i);
    return -1;
  }

  std::map<ClipId, Mix_Chunk*> chunks_;
  std::map<std::string, Mix_Music*> music_;
  std::vector<VoiceId> voices_;  // the voice each channel last started
  ClipId nextClip_ = 1;
  VoiceId nextVoice_ = 1;
  bool leaveOpen_ = false;
};

// Opens SDL's sound and the mixer on it, falling back to the silent driver. Touches no
// hint, so it may run beside the main thread.
std::unique_ptr<AudioDevice> OpenSdlAudio(std::string& why) {
  if (!LoadMixer(why)) return nullptr;
  posix::SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  std::string error;
  if (OpenMixer(error)) return std::make_unique<SdlAudioDevice>();
  why = error;
  // A machine without a sound card: the dummy driver keeps the game's timing without output.
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  if (chosen && *chosen) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The subsystem stays initialised; this swaps its driver.
  if (SDL_AudioInit("dummy") != 0 || !OpenMixer(error)) {
    if (SDL_GetCurrentAudioDriver() == nullptr) error = SDL_GetError();
    why += "; the silent driver failed too: " + error;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioDevice>();
}

#ifndef __EMSCRIPTEN__
// Work on a thread of SDL's own: SDL keeps per-thread state (its error text) that it frees
// only when one of its own threads ends.
LateAudioDevice::Thread SpawnSdlThread(std::function<void()> work) {
  auto* job = new std::function<void()>(std::move(work));
  SDL_Thread* thread = SDL_CreateThread(
      [](void* p) -> int {
        std::unique_ptr<std::function<void()>> w(static_cast<std::function<void()>*>(p));
        (*w)();
        return 0;
      },
      "ml-audio-open", job);
  if (!thread) {
    std::unique_ptr<std::function<void()>> w(job);
    (*w)();
    return {};
  }
  return [thread] { SDL_WaitThread(thread, nullptr); };
}
#endif

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string& why, bool inBackground) {
#ifndef __EMSCRIPTEN__
  if (inBackground)
    return std::make_unique<LateAudioDevice>(OpenSdlAudio, &AudioSystem::ReportSilent,
                                             SpawnSdlThread);
#else
  (void)inBackground;
#endif
  return OpenSdlAudio(why);
}

}  // namespace ml
