// Audio sources on SDL's silent driver (the tests run with SDL_AUDIODRIVER=dummy).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/LateAudioDevice.h"
#include "platform/sdl/SdlMedia.h"

namespace {

// A mono 16-bit WAV of a 440 Hz tone.
void WriteTone(const std::filesystem::path& path, float seconds) {
  // One channel at two bytes a sample: 2 s gives 44100 samples and 88200 bytes.
  const uint32_t rate = 22050, n = static_cast<uint32_t>(seconds * rate), bytes = n * 2;
  std::ofstream out(path, std::ios::binary);
  // Both helpers write a number in the machine's own byte order, which must be little-endian for
  // the result to be a valid WAV.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out the 8 bytes up to and including itself: 4 for WAVE, 24 for the format
  // chunk and 8 for the data header make 36, plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // The format chunk is 16 bytes: PCM as format 1, one channel, the sample rate, bytes per second,
  // bytes per sample frame and bits per sample. The order and widths are fixed, so no field can be
  // moved.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // The samples peak at 8000 of a possible 32767. The cast through int16_t before uint16_t keeps
  // the bit pattern of the negative half of the wave.
  for (uint32_t i = 0; i < n; ++i)
    u16(static_cast<uint16_t>(
        static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
}

TEST(AudioSource, PlaysStopsWhenHiddenAndPlaysWhenShown) {
  mltest::UiScene ui;
  auto wav = ui.game.dataDir() / "tick.wav";
  WriteTone(wav, 2.0f);
  auto clip = ml::AudioClip::Load(wav.string());
  ASSERT_TRUE(clip->loaded());
  EXPECT_NEAR(clip->length(), 2.0f, 0.05f);

  ml::GameObject* tick = ui.game.engine().CreateObject("tick");
  auto* src = tick->AddComponent<ml::AudioSource>();
  src->clip = clip;
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  tick->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  src->playOnShow = true;
  tick->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  // One start came from Play and one from showing the object with playOnShow set; hiding it
  // stopped the sound without adding to the count.
  EXPECT_EQ(src->playCount(), 2);

  // The music stream: one source at a time.
  auto* music = ui.game.engine().CreateObject("music")->AddComponent<ml::AudioSource>();
  music->clip = clip;
  music->music = true;
  music->loop = true;
  music->Play();
  EXPECT_TRUE(music->isPlaying());
  music->volume = 0.0f;  // the music setting switched off
  // The changed volume is given a frame to take effect, so the next check shows that silent music
  // goes on playing and is not stopped.
  ui.game.Step();
  EXPECT_TRUE(music->isPlaying());
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
}

TEST(AudioSource, AnUnreadableFileIsNamedInTheLogAndPlaysNothing) {
  mltest::UiScene ui;
  auto bad = ui.game.dataDir() / "nothing.ogg";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // clip is loaded.
  std::ofstream(bad) << "not a sound";
  auto clip = ml::AudioClip::Load(bad.string());
  // A failed load still returns a clip object that only reports itself as not loaded, so a source
  // can hold it and Play does nothing.
  EXPECT_FALSE(clip->loaded());
  auto* src = ui.game.engine().CreateObject("s")->AddComponent<ml::AudioSource>();
  src->clip = clip;
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  bool named = false;
  for (const auto& line : ml::Log::Captured())
    named |= line.level == ml::Log::Level::Error &&
             line.text.starts_with("Cannot load the sound " + bad.string());
  EXPECT_TRUE(named);
}

namespace audio_late {

// A sound device that records what reaches it.
struct FakeDevice final : ml::AudioDevice {
  // Kept apart from the device and shared with it, because the device is handed over to its owner
  // and the test still needs to read what happened.
  struct Calls {
    std::vector<std::string> loaded;  // paths asked to decode
    std::vector<ClipId> played;       // clips started
    float volume = -1.0f;             // of the last clip started or changed
    std::string music;                // the music playing, "" for none
    float musicVolume = -1.0f;
    bool musicLoop = false;
  };
  explicit FakeDevice(std::shared_ptr<Calls> c) : calls(std::move(c)) {}
  ClipId LoadClip(const std::string& path, std::string& error) override {
    calls->loaded.push_back(path);
    if (path.find("broken") != std::string::npos) {
      error = "not a sound";
      return 0;
    }
    // Ids count the load requests, failed ones included. After tick.wav as 101 and a broken second
    // file, the third request gets 103. 0 is kept for failure.
    return static_cast<ClipId>(100 + calls->loaded.size());
  }
  float ClipLength(ClipId) const override { return 1.5f; }
  VoiceId Play(ClipId clip, float volume, bool) override {
    calls->volume = volume;
    calls->played.push_back(clip);
    // Voices are numbered from 1, since the first clip is recorded before the count is taken; 0
    // can therefore mean that nothing was started.
    return static_cast<VoiceId>(calls->played.size());
  }
  void Stop(VoiceId) override {}
  void SetVolume(VoiceId, float v) override { calls->volume = v; }
  // Stop records nothing here, so a voice counts as playing for good once it has been handed out.
  bool IsPlaying(VoiceId v) const override { return v != 0; }
  bool PlayMusic(const std::string& path, float volume, bool loop, std::string&) override {
    calls->music = path;
    calls->musicVolume = volume;
    calls->musicLoop = loop;
    return true;
  }
  void StopMusic() override { calls->music.clear(); }
  void SetMusicVolume(float v) override { calls->musicVolume = v; }
  bool IsMusicPlaying() const override { return !calls->music.empty(); }
  std::shared_ptr<Calls> calls;
};

// A late device whose opening waits until `open` is set.
struct Slow {
  // The order of these members matters. The device is built from calls and open, so they come
  // first, and it is destroyed before reports, which its failure callback writes to.
  std::shared_ptr<FakeDevice::Calls> calls = std::make_shared<FakeDevice::Calls>();
  std::promise<bool> open;  // true: the device comes up; false: it never does
  std::vector<std::string> reports;
  std::unique_ptr<ml::LateAudioDevice> device = std::make_unique<ml::LateAudioDevice>(
      [calls = calls,
       ready = open.get_future().share()](std::string& why) -> std::unique_ptr<ml::AudioDevice> {
        // Blocks the opening until the test sets the promise, which lets a test hold the device in
        // its opening state as long as it likes. The future is shared because get on a plain one
        // cannot be called through a lambda's const capture.
        if (ready.get()) return std::make_unique<FakeDevice>(calls);
        why = "no card";
        return nullptr;
      },
      [this](const std::string& why) { reports.push_back(why); });
};

TEST(LateAudio, WhileOpeningClipsWaitSoundsDropAndTheMusicStartsOnceUp) {
  Slow s;
  std::string error;
  auto tick = s.device->LoadClip("tick.wav", error);
  auto broken = s.device->LoadClip("broken.wav", error);
  EXPECT_NE(tick, 0);
  // Nothing can be decoded yet, so even the broken file gets a usable id; its failure appears as a
  // log line once the device is up.
  EXPECT_NE(broken, 0);
  EXPECT_TRUE(s.device->opening());
  EXPECT_EQ(s.device->Play(tick, 1.0f, false), 0) << "a sound asked for early is dropped";
  ASSERT_TRUE(s.device->PlayMusic("music.ogg", 1.0f, true, error));
  s.device->SetMusicVolume(0.25f);  // the music setting, before the device is up
  // While opening, the answer reflects the music asked for, not what the device is really doing.
  EXPECT_TRUE(s.device->IsMusicPlaying());

  ml::Log::ClearCaptured();
  s.open.set_value(true);
  // The promise only lets the opening go on. Without this wait the checks below could run before
  // the stored requests have reached the device.
  s.device->WaitUntilOpen();
  EXPECT_FALSE(s.device->opening());
  EXPECT_EQ(s.calls->loaded, (std::vector<std::string>{"tick.wav", "broken.wav"}));
  // Clips and music are held back and passed on, but the early tick is not: a sound effect played
  // late would no longer match its moment.
  EXPECT_TRUE(s.calls->played.empty());
  EXPECT_EQ(s.calls->music, "music.ogg");
  // The level set while waiting replaces the 1.0 given to PlayMusic.
  EXPECT_EQ(s.calls->musicVolume, 0.25f);
  EXPECT_TRUE(s.calls->musicLoop);
  EXPECT_TRUE(
      ml::Log::Contains("Cannot load the sound broken.wav: not a sound", ml::Log::Level::Error));
  EXPECT_TRUE(s.reports.empty());

  // Up: everything goes straight through.
  EXPECT_NE(s.device->Play(tick, 1.0f, false), 0);
  // The id handed out early now leads to the device's own id, 101 for the first file loaded, while
  // the broken clip leads to nothing and plays as 0.
  EXPECT_EQ(s.calls->played, std::vector<ml::AudioDevice::ClipId>{101});
  EXPECT_EQ(s.device->Play(broken, 1.0f, false), 0);
  EXPECT_FLOAT_EQ(s.device->ClipLength(tick), 1.5f);
  auto later = s.device->LoadClip("coins.wav", error);
  EXPECT_NE(s.device->Play(later, 1.0f, false), 0);
  EXPECT_EQ(s.calls->played.back(), 103);
  // With the device up a bad file fails at once, with 0 and the reason in error, unlike the broken
  // file loaded while it was opening.
  EXPECT_EQ(s.device->LoadClip("broken2.wav", error), 0);
  EXPECT_EQ(error, "not a sound");
  s.device->StopMusic();
  EXPECT_FALSE(s.device->IsMusicPlaying());
}

TEST(LateAudio, MusicStoppedBeforeTheDeviceIsUpNeverStarts) {
  Slow s;
  std::string error;
  s.device->PlayMusic("music.ogg", 1.0f, true, error);
  s.device->StopMusic();
  EXPECT_FALSE(s.device->IsMusicPlaying());
  s.open.set_value(true);
  s.device->WaitUntilOpen();
  // The stop cancels the waiting request, so the device comes up with no music to start.
  EXPECT_EQ(s.calls->music, "");
}

TEST(LateAudio, ADeviceThatNeverComesUpLeavesTheGameSilentWithOneReport) {
  Slow s;
  std::string error;
  auto tick = s.device->LoadClip("tick.wav", error);
  s.device->PlayMusic("music.ogg", 1.0f, true, error);
  s.open.set_value(false);
  s.device->WaitUntilOpen();
  EXPECT_EQ(s.reports, std::vector<std::string>{"no card"});
  EXPECT_FALSE(s.device->IsMusicPlaying());
  EXPECT_EQ(s.device->Play(tick, 1.0f, false), 0);
  // After a failed opening, loads still give an id and PlayMusic still returns true, so a caller
  // sees no new errors; only the playing checks and the voice 0 show the silence.
  EXPECT_NE(s.device->LoadClip("coins.wav", error), 0);
  EXPECT_TRUE(s.device->PlayMusic("music.ogg", 1.0f, true, error));
  EXPECT_FALSE(s.device->IsMusicPlaying());
  s.device->LeaveOpenAtExit();
}

// The SDL device opened beside the game (as the window does) plays once it is up, and a
// game that quits while it is still opening waits for it rather than crash.
TEST(LateAudio, TheSdlDeviceOpensInTheBackgroundAndPlays) {
  mltest::UiScene ui;  // SDL set up as the game has it, with the silent driver
  auto wav = ui.game.dataDir() / "tick.wav";
  WriteTone(wav, 0.5f);
  {
    std::string why;
    auto device = ml::CreateSdlAudioDevice(why, /*inBackground=*/true);
    ASSERT_NE(device, nullptr);
    std::string error;
    auto clip = device->LoadClip(wav.string(), error);
    ASSERT_NE(clip, 0);
    // The cast relies on a device opened in the background being a LateAudioDevice. The wait has
    // to come before Play, because a sound asked for during opening is dropped.
    static_cast<ml::LateAudioDevice&>(*device).WaitUntilOpen();
    auto voice = device->Play(clip, 1.0f, false);
    EXPECT_NE(voice, 0);
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_NEAR(device->ClipLength(clip), 0.5f, 0.05f);
  }
  {
    std::string why;
    // The device goes out of scope as soon as it is made, with no wait, which is the early quit;
    // the test passes by getting past the closing brace.
    auto device = ml::CreateSdlAudioDevice(why, /*inBackground=*/true);
  }
}

}  // namespace audio_late

// Music is streamed from its file, never decoded into memory.
TEST(AudioSource, MusicIsStreamedNotDecoded) {
  auto calls = std::make_shared<audio_late::FakeDevice::Calls>();
  ml::Engine engine;
  engine.Add<ml::AudioSystem>(std::make_unique<audio_late::FakeDevice>(calls));
  mltest::TempDir dir;
  auto ogg = dir.path() / "music.ogg";
  // The text is not real audio, yet the clip counts as loaded and no decode is requested:
  // streaming needs only a file it can find at this point.
  std::ofstream(ogg) << "a stream";
  auto clip = ml::AudioClip::Stream(ogg.string());
  EXPECT_TRUE(clip->loaded());
  EXPECT_TRUE(clip->streamed());
  EXPECT_TRUE(calls->loaded.empty());
  auto* music = engine.CreateObject("music")->AddComponent<ml::AudioSource>();
  music->clip = clip;
  music->music = true;
  music->Play();
  EXPECT_EQ(calls->music, ogg.string());
  EXPECT_TRUE(music->isPlaying());

  ml::Log::ClearCaptured();
  // A missing file is reported when the stream is made, before a source tries to play it.
  auto missing = ml::AudioClip::Stream((dir.path() / "none.ogg").string());
  EXPECT_FALSE(missing->loaded());
  bool named = false;
  for (const auto& line : ml::Log::Captured())
    named |= line.level == ml::Log::Level::Error &&
             line.text.starts_with("Cannot load the sound " + (dir.path() / "none.ogg").string());
  EXPECT_TRUE(named);
}

}  // namespace

// The mix levels scale every source, at the start and through later volume changes.
TEST(AudioSource, PlaysAtItsVolumeTimesItsGroupsLevel) {
  auto calls = std::make_shared<audio_late::FakeDevice::Calls>();
  ml::Engine engine;
  auto& audio = engine.Add<ml::AudioSystem>(std::make_unique<audio_late::FakeDevice>(calls));
  // The first level is for music and the second for other sounds, as the volumes below show: 1.0 x
  // 0.6 for the ting and 1.0 x 0.5 for the music.
  audio.SetMix(0.5f, 0.6f);
  mltest::TempDir dir;
  auto wav = dir.path() / "ting.wav";
  WriteTone(wav, 0.2f);
  auto* ting = engine.CreateObject("ting")->AddComponent<ml::AudioSource>();
  ting->clip = ml::AudioClip::Load(wav.string());
  ting->Play();
  EXPECT_FLOAT_EQ(calls->volume, 0.6f);
  auto* music = engine.CreateObject("music")->AddComponent<ml::AudioSource>();
  music->clip = ml::AudioClip::Stream(wav.string());
  music->music = true;
  music->Play();
  EXPECT_FLOAT_EQ(calls->musicVolume, 0.5f);
  music->volume = 0.0f;  // the music setting off
  ting->volume = 0.5f;
  // The new volumes are plain field writes, so the device hears of them during a step: 0.5 x 0.6 =
  // 0.3 for the ting and 0 for the music.
  engine.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(calls->musicVolume, 0.0f);
  EXPECT_FLOAT_EQ(calls->volume, 0.3f);
  EXPECT_EQ(music->volume, 0.0f) << "the source keeps the volume the game gave it";
}
